/*
 * Sets the splash window's language value and has the help window apply it.
 */
#include "support/child_windows.h"

void ChildWindows::UseLanguage(int languare)
{
    fmLogo->Languare = languare;
    fmHelp->ApplyLanguage();
}
