#pragma once
// The program from start to end: application set-up, the eight windows, the message
// loop, the windows' destruction in reverse order.
int RunProgram(int argc, char** argv);

// Maps the fonts the windows are laid out for onto metric-similar free fonts.
void InstallFontSubstitutes();
