/*
 * Draws pass to a test-installed RandomSource when there is one, else to a clock-seedable Mersenne
 * Twister. Local time can be pinned in the same way through a stored optional time.
 */
#include "platform/random_source.h"

#include <chrono>
#include <random>

namespace {
class ClockSeededRandom : public RandomSource {
public:
    void Randomize() override
    {
        engine_.seed(std::mt19937::result_type(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    }
    int Random(int n) override
    {
        // With n below 1 the range 0..n-1 would be empty, so nothing is drawn.
        if (n < 1)
            return 0;
        return std::uniform_int_distribution<int>(0, n - 1)(engine_);
    }

private:
    // Until Randomize is called the engine runs from a seed taken from std::random_device.
    std::mt19937 engine_{std::random_device{}()};
};

RandomSource*& Current()
{
    static RandomSource* current = nullptr;
    return current;
}

RandomSource& Active()
{
    static ClockSeededRandom standard;
    // The source installed with SetRandomSource is not owned here; the caller keeps it alive while
    // it is set.
    return Current() ? *Current() : standard;
}

std::optional<QTime>& TimeOverride()
{
    static std::optional<QTime> time;
    return time;
}
}  // namespace

void Randomize() { Active().Randomize(); }
int Random(int n) { return Active().Random(n); }

RandomSource* SetRandomSource(RandomSource* source)
{
    RandomSource* previous = Current();
    Current() = source;
    return previous;
}

// An override stays in force until it is reset with nullopt.
QTime LocalTime() { return TimeOverride() ? *TimeOverride() : QTime::currentTime(); }
void OverrideLocalTime(std::optional<QTime> time) { TimeOverride() = time; }
