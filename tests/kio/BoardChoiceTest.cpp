// Which board kio serves: the bench's choice (the library's own, else the only supported board of a scan) or the one
// named with --device; exit code 7 when there is none to serve or several to choose from.
#include "KioTest.h"

#include <string>
#include <vector>

namespace {

using BoardChoice = KioTest;

// Holds the simulated devices, the command line and what must follow from them. The calls are
// compared only where the exit code is 0.
struct ChoiceCase {
    const char* label;
    const char* devices;
    const wchar_t* arguments;
    DWORD exitCode;
    // The board read, or the error.
    std::vector<std::string> calls;
    // Without the leading "kio: " and the closing full stop and line end, which the test adds;
    // empty means that nothing goes to the error output.
    std::string error;
};

// Both products lie in the supported range 0x8010 to 0x801F, the second at its upper end.
const char* const TwoSupported = "device 0\nproduct 0x8011\nname First\ndevice 3\nproduct 0x801F\nname Second\n";
// Product 0x8020 is the first one past the supported range.
const char* const OneUnsupported = "device 1\nproduct 0x8020\nname USB-ZEPR-32\n";

// Index -3 asks for the library's own choice. In the second case that query fails with 1, so a
// scan follows: GetDevices returns 6, binary 110, for devices 1 and 2, and each is queried. Only
// device 2 has a supported product, so it is the one read. A board named with --device is queried
// directly, without a scan.
TEST_F(BoardChoice, TheLibrarysChoiceElseTheOnlySupportedBoardElseNoneOrSeveral) {
    const ChoiceCase cases[] = {
        {"the library designates the board",
         "device 2\nproduct 0x8012\n",
         L"get",
         0,
         {"QueryDeviceInfo -3 -> 0", "DIO_ReadAll -3 -> 0"},
         ""},
        {"the only supported board of a scan",
         "autoselect off\ndevice 1\nproduct 0x8020\ndevice 2\nproduct 0x8012\n",
         L"get",
         0,
         {"QueryDeviceInfo -3 -> 1", "GetDevices -> 6", "QueryDeviceInfo 1 -> 0", "QueryDeviceInfo 2 -> 0",
          "DIO_ReadAll 2 -> 0"},
         ""},
        {"several supported boards",
         TwoSupported,
         L"get",
         7,
         {},
         "several supported boards found, at device indices 0 and 3; choose one with --device"},
        {"no supported board", OneUnsupported, L"get", 7, {}, "no supported board found"},
        {"no board at all", "", L"set 3=on", 7, {}, "no supported board found"},
        {"one of several named",
         TwoSupported,
         L"get --device 3",
         0,
         {"QueryDeviceInfo 3 -> 0", "DIO_ReadAll 3 -> 0"},
         ""},
        {"the library's choice named",
         "device 2\nproduct 0x8012\n",
         L"--device -3 get",
         0,
         {"QueryDeviceInfo -3 -> 0", "DIO_ReadAll -3 -> 0"},
         ""},
        {"the library's choice named where it has none",
         TwoSupported,
         L"--device -3 get",
         7,
         {},
         "the USB library designates no board by itself (--device -3); kio list shows the boards to choose from "
         "with --device 0 to 7"},
        {"an index without a board named",
         TwoSupported,
         L"get --device 5",
         7,
         {},
         "no board answers at device index 5; kio list shows the devices that the USB library reports"},
        {"an unsupported board named",
         OneUnsupported,
         L"get --device 1",
         7,
         {},
         "the device at index 1 (USB-ZEPR-32, product 0x8020) is not a supported board; supported are products "
         "0x8010 to 0x801F"},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        board_.Configure(c.devices);
        // Forgetting the calls here keeps those of the previous case out of this one's list.
        board_.ForgetCalls();
        const KioOutcome outcome = Run(c.arguments);
        EXPECT_EQ(outcome.ExitCode, c.exitCode);
        EXPECT_EQ(outcome.Err, c.error.empty() ? "" : "kio: " + c.error + ".\r\n");
        if (c.exitCode == 0) {
            EXPECT_EQ(board_.Calls(), c.calls);
            // All cases that succeed run "get", which prints 32 lines; one that succeeds with
            // another command would need its own check.
            EXPECT_EQ(LinesOf(outcome.Out).size(), 32u);
        } else {
            EXPECT_EQ(outcome.Out, "");
            EXPECT_EQ(Writes(), std::vector<std::string>{});
            // Queries and scans are allowed in a refused run, but no call whose name starts with
            // DIO_, be it a read or a write.
            for (const std::string& call : board_.Calls())
                EXPECT_EQ(call.rfind("DIO_", 0), std::string::npos) << "no board is served: " << call;
        }
    }
}

} // namespace
