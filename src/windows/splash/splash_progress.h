#pragma once
// The splash's 100-ms progress: what each tick of its timer does.
struct SplashStep {
    int gaugeAdd = 0;       // added to the progress bar (which stops at its maximum)
    bool showDone = false;  // the "loading" sign gives way to the "done" sign
    bool close = false;     // the splash closes
};

// For the tick count after it was incremented (1, 2, ...).
SplashStep SplashStepAt(int splashTick);
