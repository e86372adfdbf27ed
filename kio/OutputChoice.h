// Which output a word on the command line means: a number 0 to 15, or the name of exactly one output.
#pragma once

#include "board/SignalNames.h"

#include <string>

namespace kio {

// A word of digits alone is always a number, and "out" and a number 0 to 15 (any case: "out3", "OUT3"), as get and
// names print it, always that output. Any other word is an output's name, matched without regard to case
// (of any letter, not only ASCII) against the names of the 16 outputs; an empty name never matches. A number out of
// range, a name no output has (an input's "in3" is told to be an input) and a name several outputs share are usage
// errors (CommandError).
int OutputNamedBy(const std::string& word, const board::SignalNameList& names);

} // namespace kio
