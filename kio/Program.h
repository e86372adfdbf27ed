// kio from its command line to its exit code: the global options, the command of the table, and every error as one
// line on standard error.
#pragma once

#include <string>
#include <vector>

namespace kio {

// The words after the program's name, UTF-8; returns the exit code.
int RunProgram(const std::vector<std::string>& words);

} // namespace kio
