// The device scan and the choice of the device to serve, against the simulated board.
#include "SimulatedBoard.h"

#include "board/DeviceScan.h"
#include "board/UsbLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using board::DeviceChoice;
using Outcome = board::DeviceChoice::Outcome;

// Each test gets a fresh fixture, so the simulated board is built before SetUp binds the USB
// library, and no configuration carries over from another test. The class shares its name with
// board::DeviceScan, so the tests must qualify the scan's own type.
class DeviceScan : public testing::Test {
protected:
    // A value here means binding failed; the fatal assertion then keeps the test body from running
    // against an unbound library.
    void SetUp() override { ASSERT_FALSE(board::BindUsbLibrary().has_value()); }

    SimulatedBoard board_;
};

TEST_F(DeviceScan, ReadsTheMaskOnceThenEachPresentIndexInOrder) {
    board_.Configure("device 0\nproduct 0x8011\nname First\n"
                     "device 2\nproduct 0x8020\nname Other product\n"
                     "device 3\nfail query\n"
                     "device 5\nname " +
                     std::string(300, 'L') +
                     "\nnamelength 300\n"
                     "device 9\nname Beyond the scan\n");
    // Clears the call list so that it holds the scan's own calls and nothing from the setup.
    board_.ForgetCalls();
    const board::DeviceScan scan = board::ScanDevices();
    // The mask 557 is 1 + 4 + 8 + 32 + 512, bits 0, 2, 3, 5 and 9. Comparing the whole list also
    // proves that absent indices are not queried, and that 9 is passed over because it lies beyond
    // the listed indices.
    EXPECT_EQ(board_.Calls(),
              (std::vector<std::string>{"GetDevices -> 557", "QueryDeviceInfo 0 -> 0", "QueryDeviceInfo 2 -> 0",
                                        "QueryDeviceInfo 3 -> 2", "QueryDeviceInfo 5 -> 0"}));

    struct Expected {
        bool present;
        bool answered;
        int32_t productId;
        std::string name;
        bool supported;
    };
    // One row per index. Index 3 is in the mask but its query returns 2, so it is present without
    // an answer and keeps an empty name and product 0. Index 5 sets no product and still reads
    // 0x8011; its 300-character name is cut to DeviceNameBufferSize.
    const Expected expected[board::ListedDevices] = {
        {true, true, 0x8011, "First", true},
        {false, false, 0, "", false},
        {true, true, 0x8020, "Other product", false},
        {true, false, 0, "", false},
        {false, false, 0, "", false},
        {true, true, 0x8011, std::string(board::DeviceNameBufferSize, 'L'), true},
        {false, false, 0, "", false},
        {false, false, 0, "", false},
    };
    for (int i = 0; i < board::ListedDevices; ++i) {
        SCOPED_TRACE(testing::Message() << "index " << i);
        EXPECT_EQ(scan[i].Index, i);
        EXPECT_EQ(scan[i].Present, expected[i].present);
        EXPECT_EQ(scan[i].Answered, expected[i].answered);
        EXPECT_EQ(scan[i].ProductId, expected[i].productId);
        EXPECT_EQ(scan[i].Name, expected[i].name);
        EXPECT_EQ(scan[i].Supported(), expected[i].supported);
    }
    // Index 2 answers but drops out, as its product 0x8020 is one past the supported range.
    EXPECT_EQ(board::SupportedDevices(scan), (std::vector<int>{0, 5}));
}

struct ChoiceCase {
    const char* label;
    std::string devices;
    Outcome outcome;
    // The index chosen when exactly one supported device is found by the scan; -3 in the other
    // outcomes.
    int32_t device;
    // Filled only when several devices are supported, in ascending index order.
    std::vector<int> candidates;
};

// A device named by its index is asked for alone, as the scan asks each present one.
TEST_F(DeviceScan, AQueriedDeviceIsAskedWithoutTheMask) {
    board_.Configure("device 0\nproduct 0x8011\nname First\ndevice 4\nproduct 0x8020\nname Other\ndevice 6\n"
                     "fail query\n");
    board_.ForgetCalls();
    const board::DeviceInfo first = board::QueryDevice(0);
    const board::DeviceInfo other = board::QueryDevice(4);
    const board::DeviceInfo failing = board::QueryDevice(6);
    EXPECT_EQ(board_.Calls(),
              (std::vector<std::string>{"QueryDeviceInfo 0 -> 0", "QueryDeviceInfo 4 -> 0", "QueryDeviceInfo 6 -> 2"}));
    EXPECT_TRUE(first.Supported());
    EXPECT_EQ(first.Name, "First");
    EXPECT_EQ(first.ProductId, 0x8011);
    EXPECT_TRUE(other.Answered);
    EXPECT_FALSE(other.Supported());
    EXPECT_FALSE(failing.Answered);
    // Both ends belong to the range, so 0x8020 on device 4 is the first product above it.
    EXPECT_EQ(board::SupportedProductsText(), "0x8010 to 0x801F");
}

TEST_F(DeviceScan, ChoiceIsTheLibrarysOwnElseTheOnlySupportedDeviceElseNoneOrSeveral) {
    // The products sit on the edges of the range: 0x800F and 0x8020 fall just outside, 0x8010 and
    // 0x801F just inside. Cases with "autoselect off" force the choice to come from the scan.
    const ChoiceCase cases[] = {
        {"the library designates the single supported board",
         "device 4\nproduct 0x8011\n",
         Outcome::Designated,
         -3,
         {}},
        {"one supported beside an unsupported one, the library designating none",
         "autoselect off\ndevice 2\nproduct 0x8012\ndevice 5\nproduct 0x8020\n",
         Outcome::OnlySupported,
         2,
         {}},
        {"a device that does not answer is not a second one",
         "autoselect off\ndevice 0\nproduct 0x8011\ndevice 1\nfail query\ndevice 2\nvanished\n",
         Outcome::OnlySupported,
         0,
         {}},
        {"no device", "", Outcome::NoneSupported, -3, {}},
        {"unsupported ones only",
         "device 0\nproduct 0x8020\ndevice 4\nproduct 0x800F\n",
         Outcome::NoneSupported,
         -3,
         {}},
        {"a supported device beyond the eight indices only",
         "autoselect off\ndevice 9\nproduct 0x8011\n",
         Outcome::NoneSupported,
         -3,
         {}},
        {"several supported",
         "device 1\nproduct 0x8010\ndevice 3\nproduct 0x801F\ndevice 6\nproduct 0x8011\n",
         Outcome::SeveralSupported,
         -3,
         {1, 3, 6}},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each configuration has to replace the one before it, or the "no device" case would still
        // find the supported device 0 of the previous case.
        board_.Configure(c.devices);
        const DeviceChoice choice = board::ChooseDevice();
        EXPECT_EQ(choice.Result, c.outcome);
        EXPECT_EQ(choice.Device, c.device);
        EXPECT_EQ(choice.Candidates, c.candidates);
    }
}

TEST_F(DeviceScan, DesignatedBoardIsTakenWithoutAScan) {
    board_.ForgetCalls();
    EXPECT_TRUE(board::LibraryDesignatesDevice());
    EXPECT_EQ(board::ChooseDevice().Result, Outcome::Designated);
    // Both functions put the same question with index -3, and neither reuses the other's answer,
    // hence two equal entries. No GetDevices call appears, so the mask was not read.
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo -3 -> 0", "QueryDeviceInfo -3 -> 0"}));

    board_.Configure("autoselect off\ndevice 0\n");
    board_.ForgetCalls();
    // Device 0 is there, but with autoselect off the query for -3 returns 1, which counts as not
    // designated; no scan follows from this call.
    EXPECT_FALSE(board::LibraryDesignatesDevice());
    EXPECT_EQ(board_.Calls(), (std::vector<std::string>{"QueryDeviceInfo -3 -> 1"}));
}

} // namespace
