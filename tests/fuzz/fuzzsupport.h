// Shared set-up of the fuzz targets: the GUI library, a private directory, faults made loud.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// For the targets' own models of what the code under test should do: their branches are no news
// to the fuzzer, and tracing them byte by byte would slow every run down several times.
#define UNTRACED __attribute__((no_sanitize("coverage"), noinline))

// Starts the library once per process; with a display (GTK under $DISPLAY) only for targets that
// measure or draw. Makes a private directory and sets HOME to it; the working directory stays, as
// the fuzzer reads its corpus through relative paths.
void StartLibrary(bool withDisplay);

// A library assertion that the library recovers from and that the target's own checks cover is
// passed over; every other one aborts.
void TolerateAssert(const std::string& file, const std::string& condition);

// The private directory made by StartLibrary, without a trailing separator.
const std::string& PrivateDir();

// Removes everything in the private directory, so that no input sees files of the one before.
void ClearPrivateDir();

void WriteBytes(const std::string& path, const std::string& bytes);

// Prints the reason and aborts, so that the fuzzer keeps the input that led here.
[[noreturn]] void Fail(const std::string& reason);

// The input cut at every NUL byte: the first piece and then each piece after a NUL.
std::vector<std::string> SplitAtNul(const uint8_t* data, size_t size);
