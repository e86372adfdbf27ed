// The configuration file against sections of the test's own: every value through its option's parser, every refusal
// naming file, line and key, the command line over the file, and what --check prints.
#include "kio/config/ConfigFile.h"
#include "kio/CommandError.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using kio::CommandError;
using kio::config::ConfigFile;
using kio::config::ConfigFromText;
using kio::config::ConfigSections;
using kio::config::ParseIniText;

// Each entry holds the section's name, its options and the keys whose values are secret, here
// mqtt-password alone. The list is built on the first call and lives to the end of the program, so
// the returned reference stays valid for the tests that loop over it.
const ConfigSections& Sections() {
    static const ConfigSections sections = {
        {"board",
         {kio::ValueOption("device", "N", "board", kio::WholeNumberValue(-3, 7, "-3 or 0 to 7")),
          kio::ValueOption("poll", "T", "poll", kio::DurationValue(10, 60000, "10ms to 1m"))},
         {}},
        {"modbus",
         {kio::ValueOption("listen", "ADDR:PORT", "where",
                           kio::CheckedValue<std::string>(
                               [](const std::string& text) -> std::optional<std::string> {
                                   // An empty result is how the check refuses a value. The text
                                   // given beside it then completes the sentence, as in: listen
                                   // takes ADDR:PORT, not "502".
                                   if (text.find(':') == std::string::npos)
                                       return std::nullopt;
                                   return text;
                               },
                               "ADDR:PORT")),
          kio::SwitchOption("read-only", "no writes")},
         {}},
        {"mqtt",
         {kio::ValueOption("mqtt-user", "NAME", "user",
                           kio::CheckedValue<std::string>([](const std::string& text) { return text; }, "a name")),
          kio::ValueOption("mqtt-password", "SECRET", "password",
                           kio::CheckedValue<std::string>(
                               [](const std::string& text) -> std::optional<std::string> {
                                   // A limit on the password gives the tests a value that unseals
                                   // well and is still refused: "much-too-long" has 13 characters,
                                   // while "s3cret" with 6 passes.
                                   if (text.size() > 8)
                                       return std::nullopt;
                                   return text;
                               },
                               "at most 8 characters"))},
         {"mqtt-password"}},
    };
    return sections;
}

// Stands in for DPAPI: "dpapi:sealed-X" reveals X, any other protected value was sealed elsewhere.
std::optional<std::string> FakeReveal(const std::string& stored) {
    const std::string prefix = "dpapi:sealed-";
    // A text shorter than the prefix compares unequal too, so "dpapi:AAAA" ends here and substr is
    // reached only with the whole prefix present.
    if (stored.compare(0, prefix.size(), prefix) != 0)
        return std::nullopt;
    return stored.substr(prefix.size());
}

// Parses the text into lines, then checks them against the sections. "kio.ini" is just the name
// the messages carry; no file is opened.
ConfigFile Read(const std::string& text) {
    return ConfigFromText(ParseIniText("kio.ini", text), Sections(), &FakeReveal);
}

// Gives the message of the refusal, or "(accepted)" when nothing was thrown, so a text wrongly let
// through shows up as a plain mismatch in the comparison. An exception of another type is not
// caught and fails the test by itself.
std::string RefusalOf(const std::string& text) {
    try {
        Read(text);
    } catch (const CommandError& error) {
        EXPECT_EQ(error.ExitCode(), kio::ExitUsage);
        return error.what();
    }
    return "(accepted)";
}

TEST(ConfigFile, EveryRefusalNamesFileLineAndKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"[board]\ndevice = 9\n", "kio.ini:2: device takes -3 or 0 to 7, not \"9\""},
        // The duration parser's own sentence, the place inside it.
        {"[board]\n\n; comment\npoll = 5ms\n", "bad duration \"5ms\" for kio.ini:4: poll: give 10ms to 1m as a number "
                                               "with h, m, s or ms, such as 250ms, 1.5s, 2m or 1m30s"},
        {"[modbus]\nlisten = 502\n", "kio.ini:2: listen takes ADDR:PORT, not \"502\""},
        {"[modbus]\nread-only = maybe\n", "kio.ini:2: read-only takes yes or no, not \"maybe\""},
        {"[modbus]\nlisen = 1:2\n", "kio.ini:2: lisen is not a setting of [modbus]; did you mean listen?"},
        {"[modbus]\ndevice = 0\n", "kio.ini:2: device is not a setting of [modbus]"},
        {"[board]\ndevice = 0\n[modbsu]\n",
         "kio.ini:3: [modbsu] is not a section kio knows; the sections are [board], [modbus], [mqtt]"},
        {"device = 0\n", "kio.ini:1: device stands before any [section]"},
        {"[board]\ndevice = 0\ndevice = 1\n", "kio.ini:3: device is set twice in [board]"},
        {"[board]\ndevice 0\n", "kio.ini:2: a setting is written key = value, not \"device 0\""},
        {"[board\n", "kio.ini:1: a section is written [name], not \"[board\""},
        {"[board]\n= 0\n", "kio.ini:2: a setting is written key = value, not \"= 0\""},
        {"[mqtt]\nmqtt-password = hunter2\n",
         "kio.ini:2: mqtt-password is written in the clear; store it with kio service secret mqtt-password"},
        {"[mqtt]\nmqtt-password = dpapi:AAAA\n",
         "kio.ini:2: mqtt-password cannot be unprotected on this machine; store it again with kio service secret "
         "mqtt-password"},
        // The option refuses the unprotected value: its message would quote the secret.
        {"[mqtt]\nmqtt-password = dpapi:sealed-much-too-long\n",
         "kio.ini:2: mqtt-password: the protected value is not one --mqtt-password takes"},
        {"[board]\r\ndevice = \xC4\r\n", "kio.ini:2: not UTF-8 text (save the file as UTF-8)"},
    };
    for (const auto& [text, refusal] : cases)
        EXPECT_EQ(RefusalOf(text), refusal) << text;
}

TEST(ConfigFile, ValuesAsWrittenWithTheirLines) {
    const ConfigFile file = Read("\xEF\xBB\xBF# kio service\r\n[board]\r\n  device =  -3 \r\npoll=250ms\r\n"
                                 "[modbus]\r\nlisten = 127.0.0.1:502\r\nread-only = yes\r\n"
                                 "[mqtt]\r\nmqtt-user = k\xC3\xA4ser\r\nmqtt-password = dpapi:sealed-s3cret\r\n");
    // Has to stop the test on a mismatch: the loop runs over file.Values and indexes the six
    // expected entries, so a seventh value would read past them.
    ASSERT_EQ(file.Values.size(), 6u);
    const std::tuple<const char*, const char*, const char*, int, bool> expected[] = {
        {"board", "device", "-3", 3, false},
        {"board", "poll", "250ms", 4, false},
        {"modbus", "listen", "127.0.0.1:502", 6, false},
        {"modbus", "read-only", "yes", 7, false},
        {"mqtt", "mqtt-user", "k\xC3\xA4ser", 9, false},
        {"mqtt", "mqtt-password", "s3cret", 10, true},
    };
    for (size_t i = 0; i < file.Values.size(); ++i) {
        const auto& [section, key, text, line, secret] = expected[i];
        EXPECT_EQ(file.Values[i].Section, section);
        EXPECT_EQ(file.Values[i].Key, key);
        EXPECT_EQ(file.Values[i].Text, text);
        EXPECT_EQ(file.Values[i].Line, line);
        // The flag goes by key and not by section: mqtt-user stands beside mqtt-password and stays
        // unflagged.
        EXPECT_EQ(file.Values[i].Secret, secret);
    }
}

// Covers the ways a value can arrive: device is in both places and the command line's 5 beats the
// file's 2, listen is on the command line alone, poll and read-only are in the file alone, and
// mqtt-user is in neither and stays absent.
TEST(ConfigFile, TheCommandLineWinsOverTheFile) {
    const ConfigFile file = Read("[board]\ndevice = 2\npoll = 1s\n[modbus]\nread-only = yes\n");
    kio::OptionList all;
    // A command line has no sections, so the options of the sections are joined into one list
    // before the words are parsed.
    for (const auto& section : Sections())
        all.insert(all.end(), section.Options.begin(), section.Options.end());
    const std::vector<std::string> words = {"--device", "5", "--listen=127.0.0.1:1502"};
    const kio::ParsedWords parsed = kio::ParseOptionWords(all, words, {}, {});

    const kio::OptionValues values = kio::config::WithConfigFile(file, Sections(), parsed.Values);
    EXPECT_EQ(values.Find<long long>("device"), 5);
    // The file's "1s" arrives as milliseconds, having gone through the same duration parser as the
    // option.
    EXPECT_EQ(values.Find<int64_t>("poll"), 1000);
    EXPECT_EQ(values.Find<std::string>("listen"), "127.0.0.1:1502");
    EXPECT_TRUE(values.Switched("read-only"));
    EXPECT_FALSE(values.Has("mqtt-user"));
}

TEST(ConfigFile, CheckPrintsWhatWouldBeUsedAndWhereFromWithSecretsHidden) {
    const ConfigFile file = Read("[board]\ndevice = 2\n[modbus]\nread-only = no\n[mqtt]\n"
                                 "mqtt-password = dpapi:sealed-s3cret\n");
    kio::OptionList all;
    for (const auto& section : Sections())
        all.insert(all.end(), section.Options.begin(), section.Options.end());
    // Keeps the words as texts for the report. A bare --read-only has no text of its own and is
    // reported as yes, here over the file's no.
    const auto given = kio::config::CommandLineTexts(all, {"--device=5", "--read-only", "--listen", "127.0.0.1:9"});

    EXPECT_EQ(kio::config::SettingsReport(Sections(), file, given), "[board]\n"
                                                                    "device = 5  ; command line\n"
                                                                    "poll = (default)\n"
                                                                    "[modbus]\n"
                                                                    "listen = 127.0.0.1:9  ; command line\n"
                                                                    "read-only = yes  ; command line\n"
                                                                    "[mqtt]\n"
                                                                    "mqtt-user = (default)\n"
                                                                    "mqtt-password = (set)  ; kio.ini:6\n");
    // Without command line texts the report rests on the file alone, and the unsealed password
    // must still not appear in it.
    EXPECT_EQ(kio::config::SettingsReport(Sections(), file, {}).find("s3cret"), std::string::npos);
}

TEST(ConfigFile, AFileThatCannotBeReadIsNamed) {
    try {
        kio::config::LoadConfigFile("C:\\no such folder\\kio.ini", Sections());
        FAIL() << "accepted";
    } catch (const CommandError& error) {
        EXPECT_EQ(error.ExitCode(), kio::ExitUsage);
        // rfind with position 0 tests for a prefix. The reason after the colon comes from the
        // system and can differ, so it is left out of the comparison.
        EXPECT_EQ(std::string(error.what()).rfind("cannot read C:\\no such folder\\kio.ini: ", 0), 0u) << error.what();
    }
}

} // namespace
