#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

// The statement ends the program with status 1, and what it prints on standard output matches the pattern.
#define EXPECT_FATAL(statement, pattern) \
    EXPECT_EXIT((dup2(STDERR_FILENO, STDOUT_FILENO), statement), testing::ExitedWithCode(1), pattern)
