#include "support/KillPoints.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kCannotTrace = 97;

struct Outcome {
    bool traced = false;
    int stops = 0;
    bool finished = false; // the work ran to its end and the child exited normally
};

// Runs the work in a traced child, killing it at stop killAt (never when negative).
Outcome run(const std::function<void()>& work, int killAt) {
    Outcome outcome;
    const pid_t child = ::fork();
    if (child < 0) return outcome;
    if (child == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(kCannotTrace);
        ::raise(SIGSTOP);
        work();
        // No exit handlers: they belong to the parent's test run.
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        if (!WIFEXITED(status)) ::kill(child, SIGKILL), ::waitpid(child, &status, 0);
        return outcome;
    }
    outcome.traced = true;
    ::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACESYSGOOD);
    int signal = 0;
    for (;;) {
        if (outcome.stops == killAt) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return outcome;
        }
        ::ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
        if (::waitpid(child, &status, 0) != child) return outcome;
        if (WIFEXITED(status)) {
            outcome.finished = WEXITSTATUS(status) == 0;
            return outcome;
        }
        if (WIFSIGNALED(status)) return outcome;
        signal = 0;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80))
            ++outcome.stops;
        else
            signal = WSTOPSIG(status); // a signal of the child's own: deliver it
    }
}

} // namespace

std::optional<int> KillPoints::count(const std::function<void()>& work) {
    const Outcome outcome = run(work, -1);
    if (!outcome.traced) return std::nullopt;
    EXPECT_TRUE(outcome.finished) << "the work did not run to its end in the child";
    return outcome.stops;
}

void KillPoints::killAt(const std::function<void()>& work, int n) {
    const Outcome outcome = run(work, n);
    EXPECT_TRUE(outcome.traced);
}

} // namespace testsupport
