// kio set: every OUT=STATE checked before anything is written, the writes in the order given, then one read-back that
// verifies the last state asked for each output.
#include "KioTest.h"

#include <string>
#include <vector>

namespace {

using SetCommand = KioTest;

TEST_F(SetCommand, WritesInTheOrderGivenThenOneReadBackVerifiesEachOutput) {
    WriteNames({{0, L"Pump"}, {3, L"K\u00FChler"}, {16, L"Door"}});
    const KioOutcome outcome = Run(L"set 3=on pump=1 K\u00DCHLER=off 15=ON 0=0");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "");
    EXPECT_EQ(board_.Calls(),
              (std::vector<std::string>{"QueryDeviceInfo -3 -> 0", "DIO_Write1 -3 3 0 -> 0", "DIO_Write1 -3 0 0 -> 0",
                                        "DIO_Write1 -3 3 -1 -> 0", "DIO_Write1 -3 15 0 -> 0", "DIO_Write1 -3 0 -1 -> 0",
                                        "DIO_ReadAll -3 -> 0"}));
    EXPECT_EQ(board_.LatchedOutputs(), 0x7FFF) << "output 15 on, 0 and 3 off as last asked";
}

TEST_F(SetCommand, ANumberIsAlwaysANumberAndAnEmptyNameNeverMatches) {
    WriteNames({{5, L"3"}, {6, L""}, {7, L"=x"}});
    const KioOutcome outcome = Run(L"set 3=on 007=on =x=on");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(Writes(),
              (std::vector<std::string>{"DIO_Write1 -3 3 0 -> 0", "DIO_Write1 -3 7 0 -> 0", "DIO_Write1 -3 7 0 -> 0"}));
}

// The ids that get and names print name the outputs too, in any case, before any name does; a name may still hold
// commas and equals signs.
TEST_F(SetCommand, AnOutputIsNamedByItsIdInAnyCase) {
    WriteNames({{5, L"out3"}, {6, L"Valve=1,2"}});
    const KioOutcome outcome = Run(L"set out3=on OUT4=off Out15=1 out03=0 Valve=1,2=on");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(Writes(),
              (std::vector<std::string>{"DIO_Write1 -3 3 0 -> 0", "DIO_Write1 -3 4 -1 -> 0", "DIO_Write1 -3 15 0 -> 0",
                                        "DIO_Write1 -3 3 -1 -> 0", "DIO_Write1 -3 6 0 -> 0"}));
}

TEST_F(SetCommand, AfterDoubleDashEveryWordIsASwitchRequestEvenOneThatLooksLikeAnOption) {
    WriteNames({{2, L"--odd"}});
    const KioOutcome outcome = Run(L"set --no-verify -- --odd=on");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(Writes(), std::vector<std::string>{"DIO_Write1 -3 2 0 -> 0"});
}

TEST_F(SetCommand, ABadSwitchRequestAnywhereIsAUsageErrorAndNothingIsWritten) {
    WriteNames({{0, L"Pump"}, {2, L"Twin"}, {7, L"twin"}, {9, L"TWIN"}, {11, L"Pair"}, {12, L"pair"}, {16, L"Door"}});
    ExpectUsageErrors({
        {L"set 16=on", "there is no output 16; the outputs are numbered 0 to 15"},
        {L"set 3=maybe", "\"3=maybe\": the state must be on, off, 1 or 0"},
        {L"set 3=", "\"3=\": the state must be on, off, 1 or 0"},
        {L"set Heater=on", "no output is named \"Heater\"; kio names lists the names"},
        {L"set Door=on", "no output is named \"Door\"; kio names lists the names"},
        {L"set pair=off",
         "the name \"pair\" is ambiguous: outputs 11 and 12 are both named so; use the output's number"},
        {L"set twin=on",
         "the name \"twin\" is ambiguous: outputs 2, 7 and 9 are all named so; use the output's number"},
        {L"set =on", "an output must be named by its number 0 to 15 or by its name, not by nothing"},
        {L"set 3", "\"3\" is no OUT=STATE, such as 3=on or Pump=off"},
        {L"set 3=on 16=off", "there is no output 16; the outputs are numbered 0 to 15"},
        {L"set 3=on 4=maybe", "\"4=maybe\": the state must be on, off, 1 or 0"},
        {L"set", "set needs at least one OUT=STATE, such as 3=on or Pump=off"},
        {L"set --no-verify", "set needs at least one OUT=STATE, such as 3=on or Pump=off"},
        {L"set --verify 3=on", "unknown option --verify; kio --help shows the usage"},
        {L"set in3=on", "\"in3\" is an input; only outputs can be switched"},
        {L"set IN15=off", "\"IN15\" is an input; only outputs can be switched"},
        {L"set out16=on", "there is no output out16; the outputs are out0 to out15"},
        {L"set 3=on,4=on", "\"3=on,4=on\": OUT=STATE pairs are separated by spaces, not commas"},
        {L"set 3=on,Pump=off,5=1", "\"3=on,Pump=off,5=1\": OUT=STATE pairs are separated by spaces, not commas"},
        {L"set 3=on,4", "\"3=on,4\": the state must be on, off, 1 or 0"},
    });
}

TEST_F(SetCommand, OutputsThatDidNotFollowAreNamedWithExitCodeSix) {
    board_.LatchOutputs(0xFFDF);
    board_.Configure("device 0\nproduct 0x8011\nfail write\n");
    const KioOutcome outcome = Run(L"set 3=on 5=off 4=off");
    EXPECT_EQ(outcome.ExitCode, 6u);
    EXPECT_EQ(outcome.Out, "");
    EXPECT_EQ(outcome.Err, "kio: outputs 3 and 5 did not follow (read back: 3 off instead of on, 5 on instead of off)."
                           "\r\n");
    EXPECT_EQ(board_.Calls(),
              (std::vector<std::string>{"QueryDeviceInfo -3 -> 0", "DIO_Write1 -3 3 0 -> 2", "DIO_Write1 -3 5 -1 -> 2",
                                        "DIO_Write1 -3 4 -1 -> 2", "DIO_ReadAll -3 -> 0"}));
}

TEST_F(SetCommand, AReadBackThatFailsIsExitCodeSix) {
    board_.Configure("device 0\nproduct 0x8011\nfail readall\n");
    const KioOutcome outcome = Run(L"set 3=on");
    EXPECT_EQ(outcome.ExitCode, 6u);
    EXPECT_EQ(outcome.Err, "kio: the board could not be read: DIO_ReadAll on device -3 failed with code 2, so the "
                           "outputs are not verified.\r\n");
    EXPECT_EQ(Writes(), std::vector<std::string>{"DIO_Write1 -3 3 0 -> 0"});
}

TEST_F(SetCommand, WithoutVerificationThereIsNoReadBackAndTheLibrarysResultsDecide) {
    KioOutcome outcome = Run(L"set --no-verify 3=on");
    EXPECT_EQ(outcome.ExitCode, 0u) << outcome.Err;
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo -3 -> 0", "DIO_Write1 -3 3 0 -> 0"}));

    board_.Configure("device 0\nproduct 0x8011\nfail write\n");
    outcome = Run(L"set 3=off 4=on --no-verify");
    EXPECT_EQ(outcome.ExitCode, 6u);
    EXPECT_EQ(outcome.Err, "kio: the USB library failed to switch outputs 3 off (code 2) and 4 on (code 2).\r\n");
}

} // namespace
