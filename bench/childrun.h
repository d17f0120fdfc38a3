// Running a benchmark program as a child process and reading its report lines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ChildRun {
    bool ok = false;               // exited with status 0 within the time limit
    std::int64_t startNs = 0;      // monotonic time just before the child was created
    std::vector<std::string> lines; // its standard output, line by line
};

// Runs program with args in directory (empty: the current one); standard error goes to logFile.
ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                  const std::string& logFile, int timeoutSeconds);
