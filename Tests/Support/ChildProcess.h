#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

// Runs Body in a forked child process so that process-wide module state (the host engine
// pointer, the early allocation table) starts fresh. Body returns "" on success or a
// description of what went wrong, which the test then prints.
#define QUORIFY_EXPECT_IN_CHILD(Body)                                                                  \
    EXPECT_EXIT(                                                                                       \
        {                                                                                              \
            const std::string QuorifyChildError = (Body)();                                            \
            if (!QuorifyChildError.empty())                                                            \
            {                                                                                          \
                std::fputs(QuorifyChildError.c_str(), stderr);                                         \
                std::fflush(stderr);                                                                   \
                _exit(1);                                                                              \
            }                                                                                          \
            _exit(0);                                                                                  \
        },                                                                                             \
        ::testing::ExitedWithCode(0), "")

// Collects failed checks inside a child body.
struct ChildChecks
{
    std::string Errors;
    void Check(bool Condition, const std::string& What)
    {
        if (!Condition)
        {
            Errors += "failed: " + What + "\n";
        }
    }
};
