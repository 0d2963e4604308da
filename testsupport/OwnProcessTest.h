// One test of this test program run in a process of its own, started afresh: a second program
// beside the test's (two windows on one project), or a window that is killed. Only the new
// process runs windows: a fork of a process that has run them could hang on a lock one of its
// threads held, so the child only redirects its output and starts the test program again.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Runs the test NAME ("Suite.DISABLED_Name": it runs only when started so) with the environment
// variables VARIABLES ("NAME=value") added to this process's, its output going to the file LOG;
// the wait status, or -1 when it could not be started.
int RunTestInOwnProcess(const std::string& name, const std::vector<std::string>& variables, const std::string& log);
// The same, calling WHILE_RUNNING about every 10 ms until the process ends, so that a window of
// this process the other one talks to (its clipboard) keeps answering; a process still running
// after MOST_SECONDS is killed, and -1 returned.
int RunTestInOwnProcess(const std::string& name, const std::vector<std::string>& variables, const std::string& log,
                        const std::function<void()>& whileRunning, int mostSeconds);
