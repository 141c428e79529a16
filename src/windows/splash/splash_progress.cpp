/*
 * Per tick the bar grows by 5, or by 3 at ticks 6, 13 and 21, reaching 99; the done sign shows at
 * tick 20 and the splash closes from tick 31.
 */
#include "windows/splash/splash_progress.h"

SplashStep SplashStepAt(int tick)
{
    SplashStep step;
    if (tick == 6 || tick == 13 || tick == 21)
        step.gaugeAdd = 3;
    else if (tick >= 1 && tick <= 20)
        step.gaugeAdd = 5;
    step.showDone = tick == 20;
    step.close = tick >= 31;
    return step;
}
