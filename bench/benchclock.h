// Timing helpers shared by the benchmark programs.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Nanoseconds on the system-wide monotonic clock, comparable between processes.
std::int64_t MonotonicNanoseconds();

// Peak resident set of this process in KiB (VmHWM), or -1 when it cannot be read.
long PeakResidentKiB();

double Median(std::vector<double> values);

// Times a against b in alternating rounds (a first in even rounds, b first in odd ones) and returns
// the median of the per-round ratios a / b; the medians of the two times land in *aSeconds and
// *bSeconds. Each call of run is one timed sample of count operations (the time is per operation);
// prepare runs untimed before each sample.
struct Operation {
    std::function<void()> run;
    std::function<void()> prepare = nullptr;
    int count = 1;
};
double CompareMedian(const Operation& a, const Operation& b, int rounds, double* aSeconds, double* bSeconds);

// One line of results for the driver: key, ratio, and the two median times in seconds.
void PrintResult(const std::string& key, double ratio, double aSeconds, double bSeconds);
