// Lists inside a sentence, as the programs' messages name folders, functions and devices.
#pragma once

#include <string>
#include <vector>

namespace board {

// "A", "A and B", "A, B and C"; empty for no items.
std::string ListInProse(const std::vector<std::string>& items);

// The same for numbers: "0 and 3".
std::string ListInProse(const std::vector<int>& numbers);

} // namespace board
