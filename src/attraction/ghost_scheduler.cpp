/*
 * Gives the main window's ghost timer handler an empty body.
 */
#include "ui/fm_main.h"

void TfmMain::Timer_GhostTimer() {}
