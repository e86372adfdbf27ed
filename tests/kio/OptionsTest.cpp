// The command line's words without a program around them: durations, "did you mean", and options declared once and
// given on the command line or, as a settings file will, by name and text.
#include "kio/Options.h"
#include "kio/CommandError.h"
#include "kio/Suggestion.h"
#include "kio/ValueParsing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using kio::CommandError;
using kio::OptionList;
using kio::OptionValues;

TEST(Durations, PartsFromTheLargestUnitDownAddUpToWholeMilliseconds) {
    // Each part is scaled by its unit and added: "1H2M3S4MS" is 3600000 + 120000 + 3000 + 4 =
    // 3723004. Units may be in either case, zeros may lead or trail, and the last part may have a
    // fraction, so "1h0.5m" is 3600000 + 30000.
    const std::pair<const char*, int64_t> taken[] = {
        {"250ms", 250},      {"1.5s", 1500},         {"2s", 2000},        {"1m30s", 90000}, {"2m500ms", 120500},
        {"1h", 3600000},     {"1h30m", 5400000},     {"1h0.5m", 3630000}, {"1.5M", 90000},  {"0.001s", 1},
        {"1m0.001s", 60001}, {"1H2M3S4MS", 3723004}, {"1.0000s", 1000},   {"007s", 7000},
    };
    for (const auto& [text, milliseconds] : taken)
        EXPECT_EQ(kio::ParseMilliseconds(text), milliseconds) << text;

    // Refused are a missing number or unit, units that repeat or grow, a fraction before the last
    // part, a point without digits on both sides, and spaces, signs or exponents. "1.0005s" would
    // be 1000.5 ms and "0.00000001h" 0.036 ms, neither of them whole. "1000000000s" is refused for
    // its size, although its 10^12 ms would fit in 64 bits.
    for (const char* text : {"", "1", "m", "1min", "30s1m", "1m1m", "1ms1ms", "1.5m30s", ".5s", "1.s", "1.0005s",
                             "0.00000001h", "1s ", " 1s", "-1s", "1e3ms", "1000000000s", "1,5s", "1m 30s"})
        EXPECT_EQ(kio::ParseMilliseconds(text), std::nullopt) << text;
}

TEST(Suggestion, TheNearestKnownWordWithinASlipOfTheFingers) {
    const std::vector<std::string> commands = {"list", "get", "set", "pulse", "watch", "names", "serve"};
    // One slip is a letter missing, a letter too many or two neighbours swapped, and case does not
    // count. "servers" and "watches" are two letters away from "serve" and "watch", so they get no
    // suggestion.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"gte", "get"},         {"GET", "get"},      {"lst", "list"},           {"pluse", "pulse"},
        {"wacth", "watch"},     {"serv", "serve"},   {"nmaes", "names"},        {"sett", "set"},
        {"frob", std::nullopt}, {"x", std::nullopt}, {"servers", std::nullopt}, {"watches", std::nullopt},
    };
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(kio::NearestWord(typed, commands), expected) << typed;
    // Of two as near, the first declared.
    EXPECT_EQ(kio::NearestWord("--bb", {"--ba", "--ab"}), std::string("--ba"));
}

// Declares one option of each kind, a switch, a duration and a whole number, for the tests to
// parse against. The last text given to a value's parser is the wording that its error message
// repeats.
class DeclaredOptions : public testing::Test {
protected:
    const OptionList options_ = {
        kio::SwitchOption("read-only", "Refuses writes."),
        kio::ValueOption("interval", "T", "Reads every T.", kio::DurationValue(10, 10000, "10ms to 10s")),
        kio::ValueOption("count", "N", "Ends after N.", kio::WholeNumberValue(1, 99, "a number from 1 to 99")),
    };
    // Kept apart from options_, as the parser takes the options valid everywhere as a list of its
    // own; they too can be suggested for a mistyped word.
    const OptionList globals_ = {kio::SwitchOption("help", "This text.", {"-h"})};

    // The result is dereferenced unchecked, so the name must be one declared in options_.
    const kio::Option& Declared(const char* name) const { return *kio::FindOption(options_, name); }

    // The sentence of the usage error, or "" when there was none.
    template <class Action> static std::string UsageErrorOf(Action action) {
        // Only a CommandError is caught; another exception passes through and fails the test.
        try {
            action();
        } catch (const CommandError& error) {
            EXPECT_EQ(error.ExitCode(), 1);
            return error.what();
        }
        return "";
    }
};

// The second list stands for the words after the double dash: "--count=3" there is an operand and
// leaves count unset. "-5s" is an operand as well, although it begins with a dash. Of 20ms and 1s
// for the interval the later wins, giving 1000.
TEST_F(DeclaredOptions, TheCommandLineGivesValuesBothWaysALaterOneWinningAndOperandsAfterTheDoubleDash) {
    const kio::ParsedWords parsed = kio::ParseOptionWords(
        options_, {"--interval", "20ms", "-5s", "--read-only", "--interval=1s", "x"}, {"--count=3"}, globals_);
    EXPECT_TRUE(parsed.Values.Switched("read-only"));
    EXPECT_EQ(parsed.Values.Find<int64_t>("interval"), 1000);
    EXPECT_FALSE(parsed.Values.Has("count"));
    EXPECT_EQ(parsed.Operands, (std::vector<std::string>{"-5s", "x", "--count=3"}));
}

TEST_F(DeclaredOptions, WhatTheDeclarationsDoNotAllowIsAUsageErrorNamingTheOption) {
    const auto parse = [this](std::vector<std::string> words) {
        return UsageErrorOf([&] { kio::ParseOptionWords(options_, words, {}, globals_); });
    };
    EXPECT_EQ(parse({"--interval"}), "--interval needs a value");
    EXPECT_EQ(parse({"--count", "100"}), "--count takes a number from 1 to 99, not \"100\"");
    // A switch takes no value on the command line, so the whole word is unknown, although a
    // setting may say yes or no.
    EXPECT_EQ(parse({"--read-only=yes"}), "unknown option --read-only=yes; kio --help shows the usage");
    // The suggestion is sought for the part before the equals sign, while the message quotes the
    // whole word.
    EXPECT_EQ(parse({"--intervall=1s"}), "unknown option --intervall=1s; did you mean --interval?");
    EXPECT_EQ(parse({"--hlep"}), "unknown option --hlep; did you mean --help?");
}

// A settings file names an option by its long name and gives its value as text, a switch as yes or no; a message
// names the option as the file's reader says.
TEST_F(DeclaredOptions, ASettingGoesThroughTheSameParsingAsTheCommandLine) {
    // One object takes all the settings below, each replacing the one before it for the same
    // option.
    OptionValues values;
    values.Take(Declared("interval"), "2.5s", "interval");
    EXPECT_EQ(values.Find<int64_t>("interval"), 2500);
    for (const char* yes : {"yes", "On", "TRUE", "1"}) {
        values.Take(Declared("read-only"), yes, "read-only");
        EXPECT_TRUE(values.Switched("read-only")) << yes;
    }
    for (const char* no : {"no", "OFF", "false", "0"}) {
        values.Take(Declared("read-only"), no, "read-only");
        EXPECT_FALSE(values.Switched("read-only")) << no;
        // A switch set to no still counts as given, which sets it apart from one never mentioned.
        EXPECT_TRUE(values.Has("read-only"));
    }
    EXPECT_EQ(UsageErrorOf([&] { values.Take(Declared("read-only"), "maybe", "read-only in [serve] on line 3"); }),
              "read-only in [serve] on line 3 takes yes or no, not \"maybe\"");
    // "1m" is a well-formed duration, but its 60000 ms exceed the declared 10000, and the message
    // is the one for a malformed text.
    EXPECT_EQ(UsageErrorOf([&] { values.Take(Declared("interval"), "1m", "interval in [watch] on line 4"); }),
              "bad duration \"1m\" for interval in [watch] on line 4: give 10ms to 10s as a number with h, m, s or "
              "ms, such as 250ms, 1.5s, 2m or 1m30s");
}

} // namespace
