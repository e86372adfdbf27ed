// A verified write against the simulated board: only the outputs that are otherwise are written, then one read-back
// tells which did not follow.
#include "SimulatedBoard.h"

#include "board/SignalIo.h"
#include "board/UsbLibrary.h"
#include "board/VerifiedWrite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Device 0 of the simulated board through the bound library.
class SimulatedDevice : public board::BoardAccess {
public:
    board::SignalRead Read() override { return board::ReadAllSignals(0); }
    int32_t Write(int output, bool on) override { return board::WriteOutput(0, output, on); }
};

// Each test starts from the latched word 0xFDFE, which is 0xFFFF without bit 0 (0x0001) and bit 9
// (0x0200), as a clear bit means an energized output.
class VerifiedWrite : public testing::Test {
protected:
    void SetUp() override {
        // A failure here ends SetUp and GoogleTest skips the test body, so no test goes on without
        // a bound library.
        ASSERT_FALSE(board::BindUsbLibrary().has_value());
        // Outputs 0 and 9 on.
        board_.LatchOutputs(0xFDFE);
        // The tests compare the whole call log, so it has to begin empty.
        board_.ForgetCalls();
    }

    // Output 5 asked on of the board configured so.
    board::VerifiedWrite SwitchOutputFiveOn(const std::string& configuration) {
        board_.Configure(configuration);
        board_.ForgetCalls();
        board::AskedOutputs asked;
        asked[5] = true;
        return board::SwitchOutputs(asked, device_);
    }

    SimulatedBoard board_;
    SimulatedDevice device_;
};

TEST_F(VerifiedWrite, WritesOnlyTheOutputsThatDifferInTheirOrderThenReadsBackOnce) {
    board::AskedOutputs asked;
    // Outputs 0 and 12 already are as asked; 3 is off and 9 is on, so just these two need a write.
    asked[0] = true;
    asked[3] = true;
    asked[9] = false;
    asked[12] = false;
    const board::VerifiedWrite write = board::SwitchOutputs(asked, device_);
    EXPECT_TRUE(write.Succeeded());
    // The last argument is the level written: 0 energizes output 3, -1 switches output 9 off.
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"DIO_ReadAll 0 -> 0", "DIO_Write1 0 3 0 -> 0",
                                                        "DIO_Write1 0 9 -1 -> 0", "DIO_ReadAll 0 -> 0"}));
    ASSERT_EQ(write.Switches.size(), 2u);
    EXPECT_EQ(write.Switches[0].Output, 3);
    EXPECT_TRUE(write.Switches[0].On);
    EXPECT_EQ(write.Switches[1].Output, 9);
    EXPECT_FALSE(write.Switches[1].On);
    EXPECT_TRUE(write.Read);
    // Here a set bit means on, the reverse of the latched word: outputs 0 and 3 give 0x0001 +
    // 0x0008 = 0x0009.
    EXPECT_EQ(write.States.OnMask(), 0x0009) << "the read-back after switching";
}

TEST_F(VerifiedWrite, OutputsAsAskedAlreadyAreOnlyRead) {
    board::AskedOutputs asked;
    asked[0] = true;
    asked[1] = false;
    const board::VerifiedWrite write = board::SwitchOutputs(asked, device_);
    EXPECT_TRUE(write.Succeeded());
    // With nothing switched there is no second read.
    EXPECT_EQ(board_.Calls(), std::vector<std::string>{"DIO_ReadAll 0 -> 0"});
}

TEST_F(VerifiedWrite, AFailedWriteAndAnOutputThatDidNotFollowAreTold) {
    const board::VerifiedWrite write = SwitchOutputFiveOn("device 0\nproduct 0x8011\nfail write\n");
    EXPECT_FALSE(write.Succeeded());
    ASSERT_EQ(write.Switches.size(), 1u);
    EXPECT_EQ(write.Switches[0].Result, 2);
    // The board can still be read, so the read-back shows output 5 off although it was asked on.
    EXPECT_EQ(write.NotFollowed, std::vector<int>{5});
}

TEST_F(VerifiedWrite, NothingIsWrittenWhenTheBoardCannotBeRead) {
    const board::VerifiedWrite write = SwitchOutputFiveOn("device 0\nproduct 0x8011\nfail readall\n");
    EXPECT_FALSE(write.Succeeded());
    EXPECT_FALSE(write.Read);
    EXPECT_EQ(write.ReadFailure, 2);
    // Without the present states it is unknown which outputs differ, so the attempt ends after the
    // failed read.
    EXPECT_EQ(board_.Calls(), std::vector<std::string>{"DIO_ReadAll 0 -> 2"});
}

} // namespace
