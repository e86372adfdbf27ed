// A secret read from standard input: typed on a console without echo, or one line from a pipe or a file. Never
// taken from the command line, where other users and the shell's history would see it.
#pragma once

#include <string>

namespace kio {

// Whether standard input is a console that a person types on.
bool InputIsConsole();

// One line of standard input without its line end; on a console the prompt goes to standard error first and what
// is typed is not shown.
std::string ReadSecretLine(const std::string& prompt);

} // namespace kio
