#pragma once
// The pseudo-random generator and the local clock the attraction draws from.
// Tests script every draw and every hour.
#include <QTime>
#include <optional>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Seeds the generator anew from the clock.
    virtual void Randomize() = 0;
    // A uniform integer in 0..n-1 (0 when n < 1).
    virtual int Random(int n) = 0;
};

void Randomize();
int Random(int n);
// For tests: the previous source is returned; nullptr goes back to the clock-seeded one.
RandomSource* SetRandomSource(RandomSource* source);

// The local time of day.
QTime LocalTime();
void OverrideLocalTime(std::optional<QTime> time);
