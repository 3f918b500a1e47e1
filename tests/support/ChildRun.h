#pragma once

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

// Runs work in a forked child and returns its exit code; nothing when the child was still
// running at the limit (it is killed then) or ended by a signal. A loop that might never end
// fails its test in seconds this way instead of holding the whole program until its time-out.
// The child must not use test assertions: its answer is the exit code work returns.
template <typename Work>
std::optional<int> ExitCodeWithin(std::chrono::seconds limit, Work work)
{
    const pid_t child = fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0)
        _exit(work());
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return std::nullopt;
        }
        usleep(10000);
    }
    if (!WIFEXITED(status))
        return std::nullopt;
    return WEXITSTATUS(status);
}

// Once a child never finished, every later test running the same code would hang the program:
// the program ends, failed, before the next test starts (after the current one's result is out).
inline void StopTheRunAfterThisTest()
{
    class EndBeforeNextTest : public ::testing::EmptyTestEventListener
    {
        void OnTestStart(const ::testing::TestInfo&) override
        {
            std::fflush(stdout);
            std::_Exit(1);
        }
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new EndBeforeNextTest);
}
