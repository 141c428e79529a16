/*
 * Sets the display platform first; returns 1 where the program cannot run.
 */
#include "app/display_platform.h"
#include "app/program.h"

int main(int argc, char** argv)
{
    if (!PrepareDisplayPlatform(argc, argv))
        return 1;
    return RunProgram(argc, argv);
}
