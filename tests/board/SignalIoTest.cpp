// Reading and switching the signals through the bound library: the calls made, and a failing read told by its result.
#include "SimulatedBoard.h"

#include "board/SignalIo.h"
#include "board/UsbLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SignalIo, ReadsGiveTheStatesOnSuccessAndTheLibrarysResultOnFailure) {
    // The simulated board comes before the binding, so that its environment variable and
    // configuration file are in place when the library is bound.
    SimulatedBoard board;
    ASSERT_FALSE(board::BindUsbLibrary().has_value());
    board.Configure("device 1\nproduct 0x8011\ninputs 0x00FE\n");
    // The word 0x8001 is read back low byte first as "01 80", and the inputs 0x00FE likewise as
    // "FE 00".
    board.LatchOutputs(0x8001, 1);
    // Clears what was logged so far, so that the list at the end holds the four reads alone.
    board.ForgetCalls();

    const board::SignalRead read = board::ReadAllSignals(1);
    EXPECT_EQ(read.Result, 0);
    ASSERT_TRUE(read.States.has_value());
    EXPECT_EQ(read.States->Raw(), "01 80 FE 00");
    EXPECT_EQ(board::ReadSignals(1), read.States);

    // Replaces the whole configuration, so from here on the reads of device 1 fail.
    board.Configure("device 1\nproduct 0x8011\nfail readall\n");
    const board::SignalRead failed = board::ReadAllSignals(1);
    EXPECT_EQ(failed.Result, 2) << "the simulated fault's code";
    EXPECT_FALSE(failed.States.has_value()) << "the bytes of a failed read mean nothing";
    EXPECT_FALSE(board::ReadSignals(1).has_value());
    EXPECT_EQ(board.Calls(), (std::vector<std::string>{"DIO_ReadAll 1 -> 0", "DIO_ReadAll 1 -> 0", "DIO_ReadAll 1 -> 2",
                                                       "DIO_ReadAll 1 -> 2"}));
}

TEST(SignalIo, OnWritesZeroAndOffWritesAllBitsSet) {
    SimulatedBoard board;
    ASSERT_FALSE(board::BindUsbLibrary().has_value());
    board.ForgetCalls();
    EXPECT_EQ(board::WriteOutput(0, 3, true), 0);
    // Switching output 3 on clears bit 3 and leaves the others set: 0xFFFF without 0x0008 is
    // 0xFFF7.
    EXPECT_EQ(board.LatchedOutputs(), 0xFFF7);
    EXPECT_EQ(board::WriteOutput(0, 3, false), 0);
    EXPECT_EQ(board.LatchedOutputs(), 0xFFFF);
    // The last argument is the value written: 0 for on, and -1, which has all bits set, for off.
    EXPECT_EQ(board.Calls(), (std::vector<std::string>{"DIO_Write1 0 3 0 -> 0", "DIO_Write1 0 3 -1 -> 0"}));
}

} // namespace
