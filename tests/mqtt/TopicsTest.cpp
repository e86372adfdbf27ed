/*
 * Checks the strings that name a board at the broker: the default base topic and client id, the
 * topics and subscriptions under a base, the base turned into an id, and the refusal of a base
 * that cannot serve as a prefix. The client id is derived from the base and not from the computer
 * name, so the two are tested as a pair.
 */
#include "kio/serve/mqtt/Topics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace kio::serve::mqtt;

// The name is a std::string so that it can hold a NUL. The device is signed, and a negative one
// gives two hyphens, as in "desk--3": the separator and then the minus sign.
struct BaseCase {
    std::string computerName;
    int32_t device;
    const char* base;
    const char* clientId;
};

TEST(TopicsTest, TheDefaultBaseIsTheComputerAndDeviceInLowerCaseIdCharacters) {
    const std::vector<BaseCase> cases = {
        {"DESK", 0, "korvel/desk-0", "korvel-desk-0"},
        {"Lab-PC_2", 3, "korvel/lab-pc_2-3", "korvel-lab-pc_2-3"},
        {"DESK PC", 0, "korvel/desk_pc-0", "korvel-desk_pc-0"},
        // The library's designated board has a negative index.
        {"DESK", -3, "korvel/desk--3", "korvel-desk--3"},
        // Wildcards, separators and NUL never reach a topic.
        {"A+B#C/D", 1, "korvel/a_b_c_d-1", "korvel-a_b_c_d-1"},
        {std::string("X\0Y", 3), 0, "korvel/x_y-0", "korvel-x_y-0"},
        // One "_" for each character of UTF-8, not for each byte: "MÜHLE" (Ü is two bytes), "工場" (three each).
        {"M\xC3\x9CHLE", 0, "korvel/m_hle-0", "korvel-m_hle-0"},
        {"\xE5\xB7\xA5\xE5\xA0\xB4", 2, "korvel/__-2", "korvel-__-2"},
        {"", 0, "korvel/-0", "korvel--0"},
    };
    for (const BaseCase& c : cases) {
        // For "DESK PC" and 0 the space becomes "_" and the letters lower case, giving
        // korvel/desk_pc-0; the client id then differs only in "-" for the slash.
        const std::string base = DefaultBaseTopic(c.computerName, c.device);
        EXPECT_EQ(base, c.base) << c.computerName;
        EXPECT_EQ(DefaultClientId(base), c.clientId) << c.computerName;
    }
}

TEST(TopicsTest, EveryTopicLiesUnderTheBase) {
    const std::string base = "korvel/desk-0";
    EXPECT_EQ(StatusTopic(base), "korvel/desk-0/status");
    EXPECT_EQ(StateTopic(base), "korvel/desk-0/state");
    EXPECT_EQ(OutputTopic(base, 0), "korvel/desk-0/out/0");
    EXPECT_EQ(OutputTopic(base, 15), "korvel/desk-0/out/15");
    EXPECT_EQ(InputTopic(base, 7), "korvel/desk-0/in/7");
    EXPECT_EQ(SetTopic(base, 3), "korvel/desk-0/out/3/set");
    EXPECT_EQ(PulseTopic(base, 12), "korvel/desk-0/out/12/pulse");
    // In MQTT "+" stands for exactly one level, so this filter matches out/3/set but neither out/3
    // nor out/3/set/x.
    EXPECT_EQ(SetSubscription(base), "korvel/desk-0/out/+/set");
    EXPECT_EQ(PulseSubscription(base), "korvel/desk-0/out/+/pulse");
}

// The mapping cannot be reversed: "/", "-", a space and "_" itself all end as "_".
TEST(TopicsTest, TheBaseAsAnIdHasOnlyLowerCaseLettersDigitsAndUnderscores) {
    EXPECT_EQ(BaseAsId("korvel/desk_pc-0"), "korvel_desk_pc_0");
    EXPECT_EQ(BaseAsId("Plant/Hall 2/Board"), "plant_hall_2_board");
    // Here each byte of a UTF-8 character gives its own "_", while DefaultBaseTopic gives one for
    // the whole character.
    EXPECT_EQ(BaseAsId("m\xC3\x9C"), "m__");
}

struct PrefixCase {
    std::string prefix;
    // A part of the problem, or nullptr when the prefix is fit.
    const char* problem;
};

TEST(TopicsTest, ABaseGivenByTheUserIsRefusedWhenItCannotBeATopicPrefix) {
    // The rows that are not UTF-8 are a lead byte with nothing after it, an overlong form of "/",
    // a surrogate and a code point above U+10FFFF. Valid UTF-8 and spaces are allowed. The length
    // limit is inclusive: 200 bytes pass, 201 do not.
    const std::vector<PrefixCase> cases = {
        {"korvel/desk-0", nullptr},
        {"plant/hall 2/board", nullptr},
        {"werk/m\xC3\xBChle", nullptr},
        {"single", nullptr},
        {"", "is empty"},
        {"korvel/+", "wildcard"},
        {"korvel/#", "wildcard"},
        {"a+b", "wildcard"},
        {std::string("korvel\0x", 8), "control character"},
        {"korvel\tx", "control character"},
        {"korvel\x7Fx", "control character"},
        {"$SYS/korvel", "begins with $"},
        {"/korvel", "empty level"},
        {"korvel/", "empty level"},
        {"korvel//desk", "empty level"},
        {"bad\xC3", "not UTF-8"},
        {"bad\xC0\xAF", "not UTF-8"},
        {"bad\xED\xA0\x80", "not UTF-8"},
        {"bad\xF5\x80\x80\x80", "not UTF-8"},
        {std::string(200, 'a'), nullptr},
        {std::string(201, 'a'), "longer than 200 bytes"},
    };
    for (const PrefixCase& c : cases) {
        const std::string problem = TopicPrefixProblem(c.prefix, "--mqtt-base");
        if (!c.problem)
            EXPECT_EQ(problem, "") << c.prefix;
        else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.prefix << " gave: " << problem;
            // The second argument must open the message, so that the user sees which setting is
            // meant.
            EXPECT_EQ(problem.rfind("--mqtt-base", 0), 0u) << problem;
        }
    }
}

} // namespace
