// Running a benchmark program as a child process and reading its report lines.
#include "childrun.h"

#include "benchclock.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildRun RunChild(const std::string& program, const std::vector<std::string>& args, const std::string& directory,
                  const std::string& logFile, int timeoutSeconds)
{
    ChildRun run;
    std::vector<char*> argv;
    // argv[0] is the path itself; the pointers stay valid because program and args outlive execv,
    // and const_cast is needed because execv takes char* elements.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return run;
    // If the log cannot be opened, the child keeps the driver's standard error.
    int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    // Taken before fork, so measured start-up includes fork and exec.
    run.startNs = MonotonicNanoseconds();
    pid_t pid = fork();
    if (pid == 0) {
        // However the benchmark ends, the program it times ends with it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(pipeFds[1], 1);
        if (log >= 0)
            dup2(log, 2);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (!directory.empty() && chdir(directory.c_str()) != 0)
            _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    if (log >= 0)
        close(log);
    if (pid < 0) {
        close(pipeFds[0]);
        return run;
    }

    // Helpers that the child leaves behind may hold the pipe open: the child's exit ends the reading.
    fcntl(pipeFds[0], F_SETFL, O_NONBLOCK);
    std::string output;
    std::int64_t deadline = run.startNs + static_cast<std::int64_t>(timeoutSeconds) * 1000000000;
    bool timedOut = false;
    bool exited = false;
    int status = 0;
    while (!exited) {
        pollfd wanted = {pipeFds[0], POLLIN, 0};
        // Waits at most 20 ms, so the exit and deadline checks run at least that often.
        poll(&wanted, 1, 20);
        // Exit is checked before draining, so output written just before exit is still read in
        // this pass.
        exited = waitpid(pid, &status, WNOHANG) == pid;
        char buffer[4096];
        ssize_t got;
        // Non-blocking reads end the loop with -1 once the pipe is empty, instead of blocking on
        // helpers that still hold it.
        while ((got = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(got));
        if (!exited && MonotonicNanoseconds() > deadline) {
            timedOut = true;
            kill(pid, SIGKILL);
            // Retries on EINTR so the killed child is reaped and status is filled.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            break;
        }
    }
    close(pipeFds[0]);
    run.ok = !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;

    size_t begin = 0;
    // A final newline adds no empty line: "a\nb\n" gives "a" and "b".
    while (begin < output.size()) {
        size_t end = output.find('\n', begin);
        if (end == std::string::npos)
            end = output.size();
        run.lines.push_back(output.substr(begin, end - begin));
        begin = end + 1;
    }
    return run;
}
