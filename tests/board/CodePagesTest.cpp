// Names from the system's ANSI calls as UTF-16 and UTF-8, non-ASCII letters included.
#include "board/CodePages.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

// One text in three forms: the bytes of the given code page and the two results expected from
// them.
struct ConversionCase {
    const char* label;
    UINT codePage;
    std::string ansi;
    std::wstring utf16;
    std::string utf8;
};

TEST(CodePages, LettersOfTheCodePageBecomeTheirUnicodeCharacters) {
    // The byte FC of code page 1252 becomes U+00FC, which UTF-8 writes as C3 BC. The euro sign
    // shows that a byte is not simply widened: 80 becomes U+20AC. The text with a zero inside is
    // built with its length, since a plain literal would end at the zero.
    const ConversionCase cases[] = {
        {"ASCII", 1252, "Pump 3", L"Pump 3", "Pump 3"},
        {"empty", 1252, "", L"", ""},
        {"Western letters", 1252, "K\xFChler \xE9t\xE9 \xC5", L"K\u00FChler \u00E9t\u00E9 \u00C5",
         "K\xC3\xBChler \xC3\xA9t\xC3\xA9 \xC3\x85"},
        {"the euro sign of Windows-1252", 1252, "\x80", L"\u20AC", "\xE2\x82\xAC"},
        {"Cyrillic", 1251, "\xCD\xE0\xF1\xEE\xF1", L"\u041D\u0430\u0441\u043E\u0441",
         "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81"},
        {"a zero character is kept", 1252, std::string("a\0b", 3), std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(board::AnsiToUtf16(c.ansi, c.codePage), c.utf16);
        EXPECT_EQ(board::AnsiToUtf8(c.ansi, c.codePage), c.utf8);
    }
}

TEST(CodePages, UnicodeTextGoesToUtf8AndBackUnchanged) {
    // Paired by index with the UTF-8 texts below. The character U+1F600 takes two UTF-16 units,
    // D83D DE00, and four bytes in UTF-8.
    const std::wstring texts[] = {L"",
                                  L"Pump 3",
                                  L"K\u00FChler \u03A9",
                                  L"\u041D\u0430\u0441\u043E\u0441",
                                  L"\U0001F600 beyond the basic plane",
                                  std::wstring(L"a\0b", 3)};
    const std::string utf8[] = {"",
                                "Pump 3",
                                "K\xC3\xBChler \xCE\xA9",
                                "\xD0\x9D\xD0\xB0\xD1\x81\xD0\xBE\xD1\x81",
                                "\xF0\x9F\x98\x80 beyond the basic plane",
                                std::string("a\0b", 3)};
    for (size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_EQ(board::Utf16ToUtf8(texts[i]), utf8[i]) << i;
        EXPECT_EQ(board::Utf8ToUtf16(utf8[i]), texts[i]) << i;
    }
}

// Which character FC stands for depends on the machine's code page, so the default is compared
// with an explicit GetACP() and not with a fixed text.
TEST(CodePages, TheSystemsAnsiCodePageIsTheDefault) {
    const std::string ansi = "K\xFChler";
    EXPECT_EQ(board::AnsiToUtf16(ansi), board::AnsiToUtf16(ansi, GetACP()));
    EXPECT_EQ(board::AnsiToUtf8(ansi), board::AnsiToUtf8(ansi, GetACP()));
}

} // namespace
