// Main-window operations whose real bodies come with the quick-settings panels; until
// then they do nothing.
#include "ui/fm_main.h"

void TfmMain::ShowGhostSpecial(int) {}
void TfmMain::ShowGhostRegime(int) {}
void TfmMain::ShowGhostNrav(int) {}
void TfmMain::ShowGhostVolume(int) {}
