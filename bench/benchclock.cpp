// Timing helpers shared by the benchmark programs.
#include "benchclock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

// Widening tv_sec to 64 bits before multiplying keeps the nanosecond count from overflowing;
// CLOCK_MONOTONIC is unaffected by changes to the wall clock.
std::int64_t MonotonicNanoseconds()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

long PeakResidentKiB()
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, "VmHWM:", 6) == 0) {
            // strtol skips the spaces after the tag and stops at the " kB" unit, so "VmHWM:
            // 20480 kB" gives 20480; with no such line, -1 is returned.
            kib = std::strtol(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kib;
}

// Takes the vector by value, so sorting leaves the caller's copy alone; {3,1,2} gives 2, {4,1,3,2}
// gives (2+3)/2 = 2.5, and an empty vector gives 0.
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t middle = values.size() / 2;
    if (values.size() % 2)
        return values[middle];
    return (values[middle - 1] + values[middle]) / 2;
}

static double TimeOnce(const Operation& operation)
{
    if (operation.prepare)
        operation.prepare();
    std::int64_t start = MonotonicNanoseconds();
    operation.run();
    // Dividing by count gives seconds per operation: 20 drag steps in 2 ms give 0.0001.
    return (MonotonicNanoseconds() - start) / 1e9 / operation.count;
}

double CompareMedian(const Operation& a, const Operation& b, int rounds, double* aSeconds, double* bSeconds)
{
    std::vector<double> ratios, aTimes, bTimes;
    for (int round = 0; round < rounds; ++round) {
        double aTime, bTime;
        // Swapping the order each round keeps one side from always running second on warmed
        // caches.
        if (round % 2 == 0) {
            aTime = TimeOnce(a);
            bTime = TimeOnce(b);
        } else {
            bTime = TimeOnce(b);
            aTime = TimeOnce(a);
        }
        aTimes.push_back(aTime);
        bTimes.push_back(bTime);
        // One ratio per round, so a slowdown that hits both runs of a round largely cancels; the
        // median of ratios need not equal the ratio of the two medians.
        ratios.push_back(aTime / bTime);
    }
    *aSeconds = Median(aTimes);
    *bSeconds = Median(bTimes);
    return Median(ratios);
}

void PrintResult(const std::string& key, double ratio, double aSeconds, double bSeconds)
{
    std::printf("RESULT %s %.6g %.6g %.6g\n", key.c_str(), ratio, aSeconds, bSeconds);
    // Flushing matters because the work benchmarks end with _exit, which does not flush stdio
    // buffers.
    std::fflush(stdout);
}
