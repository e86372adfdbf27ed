// Lists inside a sentence.
#include "board/Prose.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Prose, ItemsAreJoinedWithCommasAndTheLastWithAnd) {
    // The lengths 0, 1, 2 and 4 cover each form: nothing, the item alone, "and" without a comma,
    // and commas with none before the "and".
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"GetDevices"}, "GetDevices"},
        {{"C:\\Tools", "C:\\Windows\\system32"}, "C:\\Tools and C:\\Windows\\system32"},
        {{"a", "b", "c", "d"}, "a, b, c and d"},
    };
    for (const auto& [items, prose] : cases)
        EXPECT_EQ(board::ListInProse(items), prose);
    // Numbers are accepted as well as strings and are written in decimal, with their sign.
    EXPECT_EQ(board::ListInProse(std::vector<int>{0, 3, 5}), "0, 3 and 5");
    EXPECT_EQ(board::ListInProse(std::vector<int>{-3}), "-3");
}

} // namespace
