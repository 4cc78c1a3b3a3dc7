#pragma once

#include <string>

// A library that comes with plchost: where the install put it, relative to the executable's
// folder, when it is there; else ../lib/inBuildTree, where the build puts it.
std::string PlchostFile(const char* installed, const char* inBuildTree);
