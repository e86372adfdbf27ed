// Fields and records of comma-separated values as RFC 4180 writes them.
#include "board/CsvField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct FieldCase {
    std::string text;
    std::string field;
};

TEST(CsvField, QuotedOnlyWhenACommaQuoteOrLineBreakIsInsideWithQuotesDoubled) {
    // A quote inside is doubled and the whole then wrapped: 12" valve becomes "12"" valve", and a
    // lone quote becomes four. A carriage return or a line feed alone is enough for quoting;
    // spaces, semicolons, tabs and non-ASCII bytes are not.
    const FieldCase cases[] = {
        {"Pump", "Pump"},
        {"", ""},
        {" leading and trailing spaces ", " leading and trailing spaces "},
        {"on", "on"},
        {"Pump, left", "\"Pump, left\""},
        {"12\" valve", "\"12\"\" valve\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"line\nfeed", "\"line\nfeed\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"semi;colon\ttab", "semi;colon\ttab"},
        {"Heater \xE9t\xE9", "Heater \xE9t\xE9"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(board::CsvField(c.text), c.field) << "text [" << c.text << "]";
}

TEST(CsvField, RecordsSeparateTheirFieldsWithCommas) {
    // The record carries no line break at its end.
    EXPECT_EQ(board::CsvRecord({"2026-12-16T09:30:05.123", "out3", "Pump, left", "on"}),
              "2026-12-16T09:30:05.123,out3,\"Pump, left\",on");
    // Empty fields still count: three of them leave two commas.
    EXPECT_EQ(board::CsvRecord({"", "", ""}), ",,");
    EXPECT_EQ(board::CsvRecord({"only"}), "only");
    EXPECT_EQ(board::CsvRecord({}), "");
}

} // namespace
