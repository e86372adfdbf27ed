// The switchable trace: off unless units are named, one line per event of the units named, nothing made when off.
#include "vcl/Trace.h"
#include "vcl/Forms.h"
#include "vcl/SysUtils.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/PointerInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// A windowless square that paints itself grey.
class Patch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    const char* ClassName() const override { return "TPatch"; }

protected:
    void Paint() override {
        Canvas().Brush.Color = clGray;
        Canvas().FillRect(ClientRect());
    }
};

// Collects the trace's lines for one test; tracing is off again afterwards.
class TraceTest : public ::testing::Test {
protected:
    // The sink writes into this fixture, so it may stay set only until TearDown. Without a border,
    // client points match the form's 200 by 120 bounds.
    void SetUp() override {
        SetTraceSink([this](const std::string& line) { lines.push_back(line); });
        form.reset(new TForm(nullptr));
        form->SetName("TraceForm");
        form->SetBorderStyle(TFormBorderStyle::bsNone);
        form->SetBounds(120, 120, 200, 120);
        patch = new Patch(form.get());
        patch->SetName("Patch");
        patch->SetParent(form.get());
        patch->SetBounds(20, 20, 60, 60);
        // Parks the pointer near the screen's corner, off the form at 120, 120, so the first move
        // in Exercise enters the patch from no control.
        harness::MovePointer(harness::ClientToScreenPoint(nullptr, 5, 5));
    }
    // Units, sink and environment would otherwise carry over into the next test. A null value
    // removes the variable. The form is destroyed after this, when no sink points at the fixture
    // any more.
    void TearDown() override {
        SetTraceUnits("");
        SetTraceSink(nullptr);
        SetEnvironmentVariableA("KORVEL_TRACE", nullptr);
    }

    // Shows the form, paints it and moves the pointer onto the patch and off it again.
    void Exercise() {
        form->Show();
        form->Repaint();
        // 40, 40 lies in the patch, which spans 20 to 80 on both axes; 150, 100 lies outside it.
        harness::MovePointer(harness::ClientToScreenPoint(form->Handle(), 40, 40));
        harness::ClickAt(harness::ClientToScreenPoint(form->Handle(), 40, 40));
        harness::MovePointer(harness::ClientToScreenPoint(form->Handle(), 150, 100));
        for (int i = 0; i < 5; ++i)
            Application->ProcessMessages();
    }

    std::vector<std::string> LinesOf(const std::string& unit) const {
        std::vector<std::string> found;
        // rfind from position 0 can match only at the start, so a unit's name later in a line
        // doesn't count.
        for (const std::string& line : lines)
            if (line.rfind(unit + ": ", 0) == 0)
                found.push_back(line);
        return found;
    }

    std::vector<std::string> lines;
    harness::Owned<TForm> form;
    // Made with the form as its owner, so it is set anew whenever the form is replaced.
    Patch* patch = nullptr;
};

TEST_F(TraceTest, OffWritesNothing) {
    SetTraceUnits("");
    Exercise();
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(TraceTest, OnlyTheNamedUnitsWriteOneLinePerEvent) {
    SetTraceUnits("pointer");
    Exercise();
    // One line per change of the control under the pointer: the click between the two moves adds
    // none.
    const std::vector<std::string> expected = {
        "pointer: from none to TPatch Patch",
        "pointer: from TPatch Patch to TForm TraceForm",
    };
    EXPECT_EQ(LinesOf("pointer"), expected);
    EXPECT_EQ(LinesOf("pointer").size(), lines.size()) << "only the pointer unit writes";
}

TEST_F(TraceTest, UnitNamesIgnoreCaseAndAllTracesEveryUnit) {
    // Covers letter case, a semicolon as separator, "1" with the same effect as "all", and
    // separators without names, which turn nothing on.
    const struct {
        const char* units;
        std::vector<const char*> writing;
        std::vector<const char*> silent;
    } cases[] = {
        {"Paint; MESSAGES", {"paint", "messages"}, {"pointer"}},
        {"all", {"paint", "messages", "pointer"}, {}},
        {"1", {"paint", "messages", "pointer"}, {}},
        {" , ", {}, {"paint", "messages", "pointer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        // Each case starts with no lines and a form not yet shown, so painting happens afresh.
        lines.clear();
        form.reset(new TForm(nullptr));
        form->SetBounds(120, 120, 200, 120);
        patch = new Patch(form.get());
        patch->SetParent(form.get());
        patch->SetBounds(20, 20, 60, 60);
        SetTraceUnits(c.units);
        Exercise();
        SetTraceUnits("");
        for (const char* unit : c.writing)
            EXPECT_FALSE(LinesOf(unit).empty()) << unit;
        for (const char* unit : c.silent)
            EXPECT_TRUE(LinesOf(unit).empty()) << unit;
    }
}

TEST_F(TraceTest, TheEnvironmentNamesTheUnits) {
    SetEnvironmentVariableA("KORVEL_TRACE", "paint");
    LoadTraceUnitsFromEnvironment();
    Exercise();
    ASSERT_FALSE(LinesOf("paint").empty());
    EXPECT_EQ(LinesOf("paint").front().rfind("paint: TForm TraceForm paints (", 0), 0u) << LinesOf("paint").front();
    EXPECT_TRUE(LinesOf("pointer").empty());
}

TEST_F(TraceTest, AnEventOfAUnitThatIsOffMakesNoText) {
    const TTraceUnit unit("quiet");
    int made = 0;
    auto text = [&made] {
        ++made;
        return std::string("an event");
    };
    SetTraceUnits("paint");
    // The same unit object follows later changes: this call leaves the lambda alone, and the one
    // after "quiet" is named runs it once.
    unit(text);
    EXPECT_EQ(made, 0);
    SetTraceUnits("quiet");
    unit(text);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(lines, std::vector<std::string>{"quiet: an event"});
}

} // namespace
