// Texts as JSON strings: what must be escaped is, everything else passes as it is.
#include "board/JsonText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text is a std::string rather than a C string because one case carries a nul in its middle.
struct JsonCase {
    std::string text;
    std::string json;
};

TEST(JsonText, QuotesBackslashesAndControlCharactersAreEscapedOtherCharactersKept) {
    const JsonCase cases[] = {
        {"", "\"\""},
        {"Pump", "\"Pump\""},
        {"12\" valve", "\"12\\\" valve\""},
        {"C:\\Bench", "\"C:\\\\Bench\""},
        {"tab\tline\nreturn\rfeed\fback\b", "\"tab\\tline\\nreturn\\rfeed\\fback\\b\""},
        {std::string("nul\0unit\x1F", 9), "\"nul\\u0000unit\\u001F\""},
        {"slash / and delete \x7F", "\"slash / and delete \x7F\""},
        {"K\xC3\xBChler \xCE\xA9, left", "\"K\xC3\xBChler \xCE\xA9, left\""},
    };
    for (const JsonCase& c : cases)
        EXPECT_EQ(board::JsonString(c.text), c.json) << "text [" << c.text << "]";
}

} // namespace
