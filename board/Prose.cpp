/*
 * Joins items into a phrase for a sentence; numbers are turned into text first and take the same
 * path.
 */
#include "board/Prose.h"

namespace board {

std::string ListInProse(const std::vector<std::string>& items) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        // Of three items, the second gets a comma before it and the last " and ".
        if (i > 0)
            text += i + 1 == items.size() ? " and " : ", ";
        text += items[i];
    }
    return text;
}

std::string ListInProse(const std::vector<int>& numbers) {
    std::vector<std::string> items;
    for (int number : numbers)
        items.push_back(std::to_string(number));
    return ListInProse(items);
}

} // namespace board
