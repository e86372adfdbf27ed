// Binding TRELUSB.dll: once bound the four calls of TRELUSB.h reach the library; before, each raises an error.
#include "SimulatedBoard.h"
#include "TestFiles.h"

#include "board/BoardError.h"
#include "board/UsbLibrary.h"

#include "TRELUSB.h"

#include "harness/ProgramProcess.h"
#include "harness/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Walks the whole path from the configuration through the bound library to the call log. The
// configuration must be in place before the calls, because the answers checked below come from it.
TEST(UsbLibrary, TheLibraryBesideTheProgramIsBoundOnceAndAnswersTheFourCalls) {
    SimulatedBoard board;
    board.Configure("device 2\nproduct 0x8012\nname Bench\n");
    ASSERT_FALSE(board::BindUsbLibrary().has_value());
    EXPECT_FALSE(board::BindUsbLibrary().has_value()) << "bound before: ready at once";
    // Clears whatever was logged so far, so that the final comparison holds exactly the four calls
    // that follow.
    board.ForgetCalls();

    // The mask has one bit per device index, so device 2 alone gives 1 << 2 = 0x4.
    EXPECT_EQ(GetDevices(), 0x4);
    int32_t productId = 0;
    // Goes in as the size of the buffer, 16, and comes back as the length of the name, 5 for
    // "Bench".
    int32_t nameLength = 16;
    char name[16] = {};
    EXPECT_EQ(QueryDeviceInfo(2, &productId, &nameLength, name, nullptr, nullptr), 0);
    EXPECT_EQ(productId, 0x8012);
    EXPECT_EQ(std::string(name, static_cast<size_t>(nameLength)), "Bench");
    EXPECT_EQ(DIO_Write1(2, 3, 0), 0);
    uint8_t bytes[4] = {};
    EXPECT_EQ(DIO_ReadAll(2, bytes), 0);
    // Writing 0 to output 3 clears bit 3: 0xFFFF becomes 0xFFF7, stored low byte first as F7 FF.
    // The inputs loop the outputs back, so the same two bytes follow.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{0xF7, 0xFF, 0xF7, 0xFF}));
    EXPECT_EQ(board.Calls(), (std::vector<std::string>{"GetDevices -> 4", "QueryDeviceInfo 2 -> 0",
                                                       "DIO_Write1 2 3 0 -> 0", "DIO_ReadAll 2 -> 0"}));
}

// Run only in a process of its own that has bound nothing (see the next test), since a bound library stays bound.
TEST(UsbLibraryUnbound, DISABLED_EveryCallRaisesUntilTheLibraryIsBound) {
    // The DISABLED_ prefix keeps the case out of a normal run, where another test may already have
    // bound the library.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"GetDevices", [] { GetDevices(); }},
        {"QueryDeviceInfo", [] { QueryDeviceInfo(-3, nullptr, nullptr, nullptr, nullptr, nullptr); }},
        {"DIO_ReadAll",
         [] {
             uint8_t bytes[4];
             DIO_ReadAll(0, bytes);
         }},
        {"DIO_Write1", [] { DIO_Write1(0, 0, -1); }},
    };
    for (const auto& [name, call] : calls) {
        try {
            call();
            ADD_FAILURE() << name << " raised nothing";
        } catch (const board::BoardError& error) {
            // Comparing the text as well as the type shows that the error comes from the missing
            // binding and not from the odd arguments.
            EXPECT_EQ(std::string(error.what()), "TRELUSB.dll is not bound") << name;
        }
    }
}

// Starts this test program again, limited by the filter to the disabled case, so that the case
// meets a process in which nothing is bound yet.
TEST(UsbLibrary, CallsBeforeBindingRaiseAnError) {
    harness::TempFolder folder("unb");
    const std::string report = folder.Path() + "report.xml";
    const harness::RunOutcome run =
        harness::RunToTheEnd(harness::Quoted(harness::BesideTestExecutable("board_tests.exe")) +
                                 " --gtest_also_run_disabled_tests --gtest_filter=UsbLibraryUnbound.*" +
                                 " --gtest_output=xml:" + harness::Quoted(report),
                             "", 60000, CREATE_NO_WINDOW);
    ASSERT_TRUE(run.Started) << run.StartError;
    EXPECT_TRUE(run.EndedInTime);
    EXPECT_EQ(run.ExitCode, 0u) << "the unbound calls' case failed in its own process";
    // Exit code 0 is not proof enough, because gtest can also return it when the filter matches no
    // test. The XML report must therefore show that the case was run and completed.
    const std::string xml = ReadWholeFile(report);
    const size_t testCase = xml.find("<testcase name=\"DISABLED_EveryCallRaisesUntilTheLibraryIsBound\"");
    ASSERT_NE(testCase, std::string::npos) << xml;
    // Cuts out the opening tag of this one case, up to its '>', so that the status of another
    // element cannot satisfy the check.
    const std::string tag = xml.substr(testCase, xml.find('>', testCase) - testCase);
    EXPECT_NE(tag.find("status=\"run\" result=\"completed\""), std::string::npos) << "the case ran: " << tag;
    EXPECT_EQ(xml.find("<failure"), std::string::npos) << xml;
}

} // namespace
