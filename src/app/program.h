#pragma once
// The program from start to end: application set-up, the eight windows, the message
// loop, the windows' destruction in reverse order.
int RunProgram(int argc, char** argv);

// The part of the run after the application object exists: windows, signals, message
// loop, destruction. Returns the exit code.
int RunProgramWindows();

// Maps the fonts the windows are laid out for onto metric-similar free fonts.
void InstallFontSubstitutes();

// The program's icon on every window it shows (task bars and window switchers show it).
void InstallProgramIcon();
