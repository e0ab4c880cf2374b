#pragma once
// Kills a piece of work at a chosen system call. The work runs in a forked child that the test traces
// and stops at every system call's entry and exit; killed at the n-th stop, the child leaves the disk
// exactly as a kill at that instant would. The same work makes the same calls, so a test can kill it
// at each stop in turn, with no timing involved.
#include <functional>
#include <optional>

namespace testsupport {

class KillPoints {
public:
    // The number of stops the work makes when left to finish, or nothing when this system does not let
    // a process trace its child (the test should skip). The work runs in the child only.
    static std::optional<int> count(const std::function<void()>& work);
    // Runs the work in a child and kills it at stop n (0 is before its first system call).
    static void killAt(const std::function<void()>& work, int n);
};

} // namespace testsupport
