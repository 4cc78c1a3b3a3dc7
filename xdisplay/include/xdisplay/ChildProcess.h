#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

// Starts a program with arguments (no shell), its standard output to a pipe when output is
// given and dropped otherwise, with environment entries that replace this process's own of the
// same names; its standard error is dropped. -1 when it does not start.
pid_t Spawn(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
            int* output = nullptr);

// Ends a child: SIGTERM, then waits for it.
void Stop(pid_t child);

// Calls done until it answers true or the time is up; answers the last answer. For conditions
// that no program can wait on by itself.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);
