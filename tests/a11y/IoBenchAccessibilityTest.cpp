// IoBench read by a screen reader in another process: the 32 lamps as check buttons named from the names file, their
// states from the simulated board's read-back, an output switched by its default action, a failing read, the names
// following the edits, and the WinEvents a poll raises.
#include "SimulatedBoard.h"
#include "TestFiles.h"

#include "ProcessProbe.h"

#include "harness/AccessibleClient.h"
#include "harness/MessagePump.h"
#include "harness/ProgramProcess.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// What the board holds: output 3 energized (bit clear), inputs 4 to 7 high.
const char* const Board = "device 0\nproduct 0x8011\nname Bench board\ninputs 0x00F0\n";
constexpr uint16_t LatchedOutputs = 0xFFF7;

// The signal names file: output 3 "Pump", input 5 (key 16 + 5) "Door".
const char* const NamesFile = "[names]\r\nSignal3=Pump\r\nSignal21=Door\r\n";

// Repeats the two entries of NamesFile; a signal without an entry is known by its kind and number
// alone.
std::string LampName(bool output, int n) {
    std::string name = (output ? "Output " : "Input ") + std::to_string(n);
    if (output && n == 3)
        name += ": Pump";
    if (!output && n == 5)
        name += ": Door";
    return name;
}

// IoBench on a simulated board in a folder of its own, as installed, with its lamps read through their accessible
// objects.
class IoBenchAccessibility : public testing::Test {
protected:
    // The board's state, the DLL and the names file have to be in place before the program starts,
    // because the tests expect the lamps to carry those names from the beginning.
    void SetUp() override {
        board.Configure(Board);
        board.LatchOutputs(LatchedOutputs);
        const std::string folder = board.Folder();
        ASSERT_TRUE(
            CopyFileA(harness::WindowsPathOfBuildFile(IOBENCH_EXE).c_str(), (folder + "IoBench.exe").c_str(), FALSE));
        ASSERT_TRUE(CopyFileA(harness::WindowsPathOfBuildFile(SIMULATED_BOARD_DLL).c_str(),
                              (folder + "TRELUSB.dll").c_str(), FALSE));
        WriteWholeFile(folder + "IoBench.INI", NamesFile);
        program = std::make_unique<harness::ProgramProcess>(harness::Quoted(folder + "IoBench.exe"), folder);
        ASSERT_TRUE(program->Started());
        bench = program->WaitForWindow(nullptr, "USB-ZEPR and QUVO IoBench", 20000);
        ASSERT_NE(bench, nullptr);
        for (HWND window : probe::ChildrenOf(bench)) {
            if (probe::ClassOf(window) != "TSignalLamp")
                continue;
            harness::AccessibleRef object = harness::AccessibleOfWindow(window);
            ASSERT_TRUE(object);
            // The name is read before the object is moved into the map. It stays the key for the
            // whole test, even after an edit has changed the lamp's accessible name.
            const std::string name = harness::FactsOf(*object).Name;
            lamps.emplace(name, Lamp{window, std::move(object)});
        }
        // emplace drops a second lamp of the same name, so this count also shows that the 32 names
        // differ.
        ASSERT_EQ(lamps.size(), 32u);
        // The first poll comes a second after the start.
        ASSERT_TRUE(WaitForValue("Output 0", "off"));
    }

    struct Lamp {
        HWND Window;
        harness::AccessibleRef Object;
    };

    // The exception makes a mistyped name fail the test at once instead of adding an empty entry,
    // as operator[] would.
    Lamp& LampNamed(const std::string& name) {
        const auto found = lamps.find(name);
        if (found == lamps.end())
            throw std::runtime_error("no lamp named " + name);
        return found->second;
    }

    harness::AccessibleFacts Facts(const std::string& lamp) { return harness::FactsOf(*LampNamed(lamp).Object); }

    // Waits through the bench's polls (one a second) for the lamp's value.
    bool WaitForValue(const std::string& lamp, const std::string& value) {
        // Five seconds leave room for several polls, so one slow poll does not fail the test.
        return harness::PumpUntil([&] { return Facts(lamp).Value == value; }, 5000);
    }

    // The lamp's place in its signal box's client area.
    POINT PlaceInBox(const std::string& lamp) {
        // GetWindowRect gives screen coordinates, so the corner is converted to the parent box's
        // client area and does not depend on where the window opened.
        HWND window = LampNamed(lamp).Window;
        RECT rect;
        GetWindowRect(window, &rect);
        POINT place{rect.left, rect.top};
        ScreenToClient(GetParent(window), &place);
        return place;
    }

    // Members are destroyed in reverse order: the lamps' references go first, then the program,
    // then the board, and the COM apartment last, after the objects that need it.
    harness::ComApartment apartment;
    SimulatedBoard board;
    std::unique_ptr<harness::ProgramProcess> program;
    HWND bench = nullptr;
    std::map<std::string, Lamp> lamps;
};

TEST_F(IoBenchAccessibility, TheLampsAreCheckButtonsNamedFromTheNamesFileWithTheStatesOfTheReadBack) {
    for (bool output : {true, false}) {
        for (int n = 0; n < 16; ++n) {
            const std::string name = LampName(output, n);
            ASSERT_EQ(lamps.count(name), 1u) << name;
            const harness::AccessibleFacts facts = Facts(name);
            EXPECT_EQ(facts.Role, ROLE_SYSTEM_CHECKBUTTON) << name;
            // Outputs are on where the latch bit is clear, which in 0xFFF7 is bit 3 alone. Inputs
            // are high where the bit is set, which in 0x00F0 is bits 4 to 7.
            const bool checked = output ? n == 3 : (n >= 4 && n <= 7);
            const char* value = output ? (checked ? "on" : "off") : (checked ? "high" : "low");
            EXPECT_EQ(facts.Value, value) << name;
            // The whole state is compared, not single bits, so an extra flag such as focusable
            // fails the test as well.
            const long state = (checked ? STATE_SYSTEM_CHECKED : 0) | (output ? 0 : STATE_SYSTEM_READONLY);
            EXPECT_EQ(facts.State, state) << name << ": no focus, as the lamps take none";
            EXPECT_EQ(facts.DefaultAction, output ? "Switch" : "") << name;
        }
    }
    // Each name belongs to the lamp at that signal's place.
    struct Place {
        const char* Lamp;
        POINT Expected;
    };
    // Higher numbers lie further up in the box: output 0 is at y 200 and output 3 at y 128, 24
    // pixels a row. The samples take both ends of each group and its named lamp.
    const Place places[] = {
        {"Output 0", {47, 200}}, {"Output 3: Pump", {47, 128}}, {"Output 15", {184, 32}},
        {"Input 0", {40, 200}},  {"Input 5: Door", {40, 80}},   {"Input 15", {192, 32}},
    };
    for (const Place& place : places) {
        const POINT at = PlaceInBox(place.Lamp);
        EXPECT_EQ(at.x, place.Expected.x) << place.Lamp;
        EXPECT_EQ(at.y, place.Expected.y) << place.Lamp;
    }
}

TEST_F(IoBenchAccessibility, AnOutputsDefaultActionSwitchesItOnTheBoard) {
    // Forgets the calls made during start-up, so that a write found below comes from the switch.
    board.ForgetCalls();
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    // CHILDID_SELF addresses the lamp itself and not a child element of it.
    self.lVal = CHILDID_SELF;
    ASSERT_EQ(LampNamed("Output 5").Object->accDoDefaultAction(self), S_OK);
    EXPECT_TRUE(WaitForValue("Output 5", "on"));
    EXPECT_EQ(Facts("Output 5").State, STATE_SYSTEM_CHECKED);
    ASSERT_TRUE(harness::PumpUntil([&] { return !board.Calls().empty(); }, 5000));
    bool written = false;
    // Polls may add calls of their own, so the write is looked for among all of them. Comparing
    // rfind at position 0 tests the beginning of the call, and the closing space keeps the 0 from
    // matching a longer number.
    for (const std::string& call : board.Calls())
        written = written || call.rfind("DIO_Write1 -3 5 0 ", 0) == 0;
    EXPECT_TRUE(written) << "output 5 energized on the board";
    // A clear bit means energized, so switching output 5 on clears mask 0x20 in the latch and
    // switching it off sets it again.
    EXPECT_EQ(board.LatchedOutputs() & (1u << 5), 0u);

    // The same action a second time has to undo the first, which shows that it toggles and does
    // not merely switch on.
    ASSERT_EQ(LampNamed("Output 5").Object->accDoDefaultAction(self), S_OK);
    EXPECT_TRUE(WaitForValue("Output 5", "off"));
    EXPECT_NE(board.LatchedOutputs() & (1u << 5), 0u);

    EXPECT_EQ(LampNamed("Input 5: Door").Object->accDoDefaultAction(self), DISP_E_MEMBERNOTFOUND)
        << "inputs are read only";
}

TEST_F(IoBenchAccessibility, AFailedReadLeavesEveryLampUnknown) {
    // Changes the board under the running program: the inputs stay as they were and only the added
    // line makes the reads fail.
    board.Configure(std::string(Board) + "fail readall\n");
    EXPECT_TRUE(WaitForValue("Input 5: Door", "unknown"));
    for (auto& [name, lamp] : lamps) {
        const harness::AccessibleFacts facts = harness::FactsOf(*lamp.Object);
        EXPECT_EQ(facts.Value, "unknown") << name;
        // The mask leaves out the read-only flag, which inputs carry and outputs do not. An
        // unknown lamp has to be mixed and must not keep the checked flag from its last good read.
        EXPECT_EQ(facts.State & (STATE_SYSTEM_MIXED | STATE_SYSTEM_CHECKED), STATE_SYSTEM_MIXED) << name;
    }
}

TEST_F(IoBenchAccessibility, AScreenReaderHearsALampChangeAfterAPollAndNothingOfTheLampsThatStayed) {
    // The hook covers the whole range of event numbers between the two, which includes name
    // changes, so a needless one of those would be caught too.
    harness::WinEventRecorder events(EVENT_OBJECT_STATECHANGE, EVENT_OBJECT_VALUECHANGE);
    // More than one period of the bench's 1000 ms poll, in which an event that should not come would come.
    harness::PumpMessages(1500);
    EXPECT_TRUE(events.Events().empty()) << "a poll that finds everything as it was raises nothing";

    // From 0x00F0 to 0x00F1 only bit 0 changes, so input 0 is the one lamp with something to
    // report.
    board.Configure("device 0\nproduct 0x8011\nname Bench board\ninputs 0x00F1\n");
    ASSERT_TRUE(WaitForValue("Input 0", "high"));
    const HWND input0 = LampNamed("Input 0").Window;
    // Events from another process arrive through the message queue and may come after the value
    // has changed, hence the pumping. The count has to be exactly one of each kind.
    EXPECT_TRUE(harness::PumpUntil(
        [&] {
            return events.Count(EVENT_OBJECT_STATECHANGE, input0, CHILDID_SELF) == 1 &&
                   events.Count(EVENT_OBJECT_VALUECHANGE, input0, CHILDID_SELF) == 1;
        },
        5000));
    // Another poll period, in which an event for a lamp that stayed would come.
    harness::PumpMessages(1500);
    for (const harness::WinEventRecorder::Event& event : events.Events())
        EXPECT_EQ(event.Window, input0) << "only the lamp that changed";
}

TEST_F(IoBenchAccessibility, ALampsNameFollowsItsEdit) {
    // The edit beside output 0, in the same row of the outputs box.
    HWND box = GetParent(LampNamed("Output 0").Window);
    // The point lies ten pixels inside the edit's expected corner at (73, 202). The class check
    // below catches a layout in which something else is there.
    HWND edit = ChildWindowFromPoint(box, POINT{73 + 10, 202 + 10});
    ASSERT_EQ(probe::ClassOf(edit), "Edit");
    harness::AccessibleRef editObject = harness::AccessibleOfWindow(edit);
    ASSERT_TRUE(editObject);
    EXPECT_EQ(harness::FactsOf(*editObject).Name, "Output 0 name");
    harness::WinEventRecorder events(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE);
    // SendMessage returns only after the edit has handled the text, so the new name can be read
    // straight away, without waiting for a poll.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Valve"));
    // "Output 0" here is the map key from the start of the test; the name it is compared with
    // comes fresh from the lamp.
    EXPECT_EQ(Facts("Output 0").Name, "Output 0: Valve");
    const HWND lamp = LampNamed("Output 0").Window;
    EXPECT_TRUE(
        harness::PumpUntil([&] { return events.Count(EVENT_OBJECT_NAMECHANGE, lamp, CHILDID_SELF) == 1; }, 5000));
    // An emptied edit has to take the colon away along with the name.
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    EXPECT_EQ(Facts("Output 0").Name, "Output 0");
}

} // namespace
