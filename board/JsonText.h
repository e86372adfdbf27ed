// JSON text as RFC 8259 writes it, for programs that print what they read from the board for other programs.
#pragma once

#include <string>

namespace board {

// A UTF-8 text as one JSON string, in double quotes: a double quote and a backslash escaped with a backslash, the
// control characters below U+0020 as \b, \f, \n, \r, \t or \u00XX; every other character as it is.
std::string JsonString(const std::string& utf8);

} // namespace board
