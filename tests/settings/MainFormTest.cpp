// The main window built in-process: its design data, the order of start-up and the Exit command.
#include "MainWindowFixture.h"

#include "harness/MessageLog.h"
#include "harness/MessagePump.h"

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

// Builds the real main window and compares it with its design data, then follows it through
// showing, painting and use of its menus. Tests on the stored data construct the form without
// showing it; the fixture's tests work on the shown window, where the circles have added their
// menus and the image has moved. Clicking a circle's entry opens its popup pinned, and the popup
// takes over the circle's panel. Results that need the message loop are awaited with PumpUntil,
// and the state is then checked separately. The last test uses a small form to pin down the
// loading order.
TEST(MainForm, CarriesItsDesignData) {
    MainWindow form(new TMainForm(nullptr));
    EXPECT_EQ(form->Caption(), "Setup");
    EXPECT_EQ(form->Color(), clWhite);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    // Bounds takes left, top, width and height. The form is marked maximised but has not been
    // shown, so its bounds are still the designed ones.
    EXPECT_EQ(form->BoundsRect(), TRect::Bounds(384, 159, 873, 753));
    EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
    // A negative height gives the character height in pixels without the internal leading; 11
    // pixels is about 8 points at 96 DPI.
    EXPECT_EQ(form->Font().Height(), -11);
    EXPECT_EQ(form->Font().Color(), clWindowText);

    auto* image = form->BoardImage1;
    EXPECT_EQ(image->Parent(), form.get());
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(166, 42, 600, 659));
    EXPECT_FALSE(image->AutoSize());
    EXPECT_EQ(image->Menu(), form->MainMenu1);
    EXPECT_EQ(image->Picture()->Width(), 600);
    EXPECT_EQ(image->Picture()->Height(), 659);
    EXPECT_STREQ(image->Picture()->Graphic()->ClassName(), "TJPEGImage");
    // The ratio is height over width, about 1.098 for this image.
    EXPECT_DOUBLE_EQ(image->AspectRatio(), 659.0 / 600.0);
    EXPECT_EQ(form->FindComponent("boardimage1"), image) << "names are found without regard to case";

    // The menu as stored: captions, order and nesting.
    TMenuItem* bar = form->MainMenu1->Items();
    // Two entries before the window is shown. The Settings and Options menus are not stored in the
    // design, and the shown window has four.
    ASSERT_EQ(bar->Count(), 2);
    EXPECT_EQ(bar->Items(0)->Caption(), "&File");
    EXPECT_EQ(bar->Items(1)->Caption(), "&Help");
    ASSERT_EQ(form->File1->Count(), 1);
    EXPECT_EQ(form->File1->Items(0), form->Exit2);
    EXPECT_EQ(form->Exit2->Caption(), "&Exit");
    ASSERT_EQ(form->Help1->Count(), 2);
    EXPECT_EQ(form->Help1->Items(0)->Caption(), "H&ow to use this program");
    EXPECT_EQ(form->Help1->Items(1)->Caption(), "&Technical Support");
    EXPECT_EQ(form->Menu(), form->MainMenu1);

    // Loading is over for every component once the window exists.
    for (int i = 0; i < form->ComponentCount(); ++i)
        EXPECT_FALSE(form->Components(i)->IsLoading()) << form->Components(i)->Name();
}

TEST(MainForm, PaintsTheBoardImageBeforeTheFirstIdleCall) {
    MainWindow form(new TMainForm(nullptr));
    bool idleCalled = false;
    bool paintedBeforeIdle = false;
    // Assigned after construction because the form's creation handler replaces OnIdle. The painted
    // state is sampled at the first idle call alone, since a later one could hide a late paint.
    // DesignPosSaved serves as the sign that the image has painted.
    Application->OnIdle = [&](TObject*, bool& done) {
        if (!idleCalled)
            paintedBeforeIdle = form->BoardImage1->DesignPosSaved();
        idleCalled = true;
        done = false;
    };
    form->Show();
    harness::PumpUntil([&] { return idleCalled; });
    // The handler refers to this test's locals and must not outlive them. Clearing it before the
    // ASSERT covers the early return as well.
    Application->OnIdle = nullptr;
    ASSERT_TRUE(idleCalled);
    EXPECT_TRUE(paintedBeforeIdle);
    EXPECT_EQ(form->BoardImage1->DesignLeft(), 166);
    EXPECT_EQ(form->BoardImage1->DesignTop(), 42);
    // Maximised, so centred on the window's outer size.
    EXPECT_TRUE(IsZoomed(form->Handle()));
    // Integer division drops the half pixel: an outer width of 1937 gives (1937 - 600) / 2 = 668.
    // A window lower than 659 pixels gives a negative top.
    EXPECT_EQ(form->BoardImage1->Left(), (form->Width() - 600) / 2);
    EXPECT_EQ(form->BoardImage1->Top(), (form->Height() - 659) / 2);
    // The restored bounds stay those of the design data.
    EXPECT_EQ(form->RestoredBounds(), TRect::Bounds(384, 159, 873, 753));
}

// The shown main window, with helpers that click a circle's menu entry and tell whether its popup is pinned.
class ShownMainForm : public ShownMainWindow {
protected:
    // The circle's entry in its type menu, clicked as the menu would click it.
    void ClickEntry(setupctrls::TBoardHighlight* circle) {
        // The bar is searched across its menus until one holds an entry with the circle's title,
        // so callers need not know the circle's type. A failed ASSERT here leaves only this
        // helper, not the calling test, and a timeout of PumpUntil is not reported. Callers have
        // to check ShownPinned or the popup themselves.
        TMenuItem* entry = nullptr;
        TMenuItem* bar = form->MainMenu1->Items();
        for (int i = 0; i < bar->Count() && !entry; ++i)
            entry = bar->Items(i)->Find(circle->Title());
        ASSERT_NE(entry, nullptr) << circle->Title();
        entry->Click();
        harness::PumpUntil([&] { return ShownPinned(circle); });
    }

    // Popup() can still be null while this is polled, so it is tested before the popup is asked
    // whether it is visible.
    bool ShownPinned(setupctrls::TBoardHighlight* circle) {
        return circle->Popup() && circle->Popup()->Visible() && circle->Pinned();
    }
};

TEST(MainForm, CarriesTheGuidesCirclesAndPanels) {
    MainWindow form(new TMainForm(nullptr));
    using setupctrls::htOptions;
    using setupctrls::htSettings;
    // The rows stand in the order of the image's child controls, because the index is compared
    // with Controls(i). Bounds are relative to the image, the circles' parent.
    const struct {
        setupctrls::TBoardHighlight* circle;
        const char* name;
        TRect bounds;
        setupctrls::THighlightType type;
        const char* title;
        setupctrls::TRadioPanel* panel;
    } circles[] = {
        {form->PowerHighlight, "PowerHighlight", TRect::Bounds(312, 555, 44, 72), htSettings, "Power Selection Jumper",
         form->PowerPanel},
        {form->USBHighlight, "USBHighlight", TRect::Bounds(217, 546, 83, 110), htOptions, "&USB Connector",
         form->USBPanel},
        {form->DCINHighlight, "DCINHighlight", TRect::Bounds(431, 547, 69, 101), htOptions, "External Power Plug",
         form->DCINPanel},
        {form->DataHighlight, "DataHighlight", TRect::Bounds(538, 77, 61, 469), htOptions, "Output Header",
         form->DataPanel},
        {form->LedHighlight, "LedHighlight", TRect::Bounds(111, 551, 34, 82), htOptions, "LED", form->LEDPanel},
        {form->InputHighlight, "InputHighlight", TRect::Bounds(3, 63, 35, 288), htOptions, "Input Header",
         form->InputPanel},
        {form->FilterHighlight, "FilterHighlight", TRect::Bounds(246, 31, 57, 286), htSettings, "Filter Jumpers",
         form->FilterPanel},
    };
    ASSERT_EQ(form->BoardImage1->ControlCount(), 7);
    for (int i = 0; i < 7; ++i) {
        const auto& c = circles[i];
        EXPECT_EQ(form->BoardImage1->Controls(i), c.circle) << "painting order " << i;
        EXPECT_EQ(c.circle->Name(), c.name);
        EXPECT_EQ(c.circle->BoundsRect(), c.bounds) << c.name;
        EXPECT_EQ(c.circle->HighlightType(), c.type) << c.name;
        EXPECT_EQ(c.circle->Title(), c.title) << c.name;
        EXPECT_EQ(c.circle->RadioPanel(), c.panel) << c.name << ": every link passes, each circle has a panel";
        EXPECT_TRUE(c.circle->CreatePopup()) << c.name;
    }
    // First() gives the circle at the end of the painting order, not Controls(0).
    EXPECT_EQ(form->BoardImage1->First(), form->FilterHighlight);

    // This order differs from that of the circles: the LED panel comes before the DCIN panel. The
    // index stands for the tab order, which starts at 1 with PowerPanel and ends at 7 with
    // FilterPanel. These bounds are relative to the form, so some panels lie partly or wholly left
    // of its edge, such as USBPanel at -112.
    const struct {
        setupctrls::TRadioPanel* panel;
        const char* name;
        TRect bounds;
        std::vector<std::string> lines;
    } panels[] = {
        {form->PowerPanel,
         "PowerPanel",
         TRect::Bounds(329, 352, 296, 145),
         {"You can use the provided external power supply for higher current capabilities. To do so, set the "
          "jumper position to VEXT and plug in power before plugging in the USB cable.",
          "This is only necessary if you need higher current than is provided by the USB bus. For low current "
          "operations it is recommended that you use the USB bus, and do not plug in the AC adapter."}},
        {form->USBPanel,
         "USBPanel",
         TRect::Bounds(-112, 584, 242, 9),
         {"The USB connector on this board is a USB type B socket."}},
        {form->DataPanel,
         "DataPanel",
         TRect::Bounds(792, 328, 242, 9),
         {"The relay outputs are on this  50-pin header.", " "}},
        {form->LEDPanel, "LEDPanel", TRect::Bounds(-56, 432, 145, 9), {"LED indicates Power and Activity"}},
        {form->DCINPanel,
         "DCINPanel",
         TRect::Bounds(792, 544, 113, 9),
         {"Recommended power connector input: 9 VDC / 1 Amp"}},
        {form->InputPanel,
         "InputPanel",
         TRect::Bounds(-48, 96, 193, 9),
         {"The digital inputs are located on this 34-pin header"}},
        {form->FilterPanel,
         "FilterPanel",
         TRect::Bounds(488, 72, 201, 9),
         {"Install these jumpers to activate the input filters. The filters are required for AC input, and are "
          "optional for DC Input."}},
    };
    for (int i = 0; i < 7; ++i) {
        const auto& p = panels[i];
        EXPECT_EQ(p.panel->Name(), p.name);
        EXPECT_EQ(p.panel->Parent(), form.get()) << p.name;
        EXPECT_EQ(p.panel->TabOrder(), i + 1) << p.name;
        EXPECT_EQ(p.panel->BoundsRect(), p.bounds) << p.name;
        EXPECT_FALSE(p.panel->Visible()) << p.name;
        EXPECT_EQ(p.panel->BevelOuter(), TBevelCut::bvNone) << p.name;
        EXPECT_EQ(p.panel->MemoHeight, 58) << p.name;
        EXPECT_EQ(p.panel->FinalAnchors(), akLeft | akTop) << p.name;
        // A line holding one space still counts, so DataPanel has two. The ASSERT also keeps the
        // loop below from reading past the expected lines.
        ASSERT_EQ(p.panel->Lines().Count(), static_cast<int>(p.lines.size())) << p.name;
        for (int line = 0; line < p.panel->Lines().Count(); ++line)
            EXPECT_EQ(p.panel->Lines()[line], p.lines[static_cast<size_t>(line)]) << p.name << " line " << line;
    }
}

TEST_F(ShownMainForm, TheCirclesRegisterTheirTypeMenusBeforeHelp) {
    TMenuItem* bar = form->MainMenu1->Items();
    // Entries follow the painting order of the circles within each type. Component names come from
    // the caption without spaces and ampersand, plus a number: "&USB Connector" becomes
    // USBConnector1. Exit2 is the one entry here whose number is not 1.
    const struct {
        const char* caption;
        const char* name;
        std::vector<std::pair<std::string, std::string>> entries; // caption, component name
    } expected[] = {
        {"&File", "File1", {{"&Exit", "Exit2"}}},
        {"&Settings",
         "Settings1",
         {{"Power Selection Jumper", "PowerSelectionJumper1"}, {"Filter Jumpers", "FilterJumpers1"}}},
        {"&Options",
         "Options1",
         {{"&USB Connector", "USBConnector1"},
          {"External Power Plug", "ExternalPowerPlug1"},
          {"Output Header", "OutputHeader1"},
          {"LED", "LED1"},
          {"Input Header", "InputHeader1"}}},
        {"&Help",
         "Help1",
         {{"H&ow to use this program", "Howtousethisprogram1"}, {"&Technical Support", "TechnicalSupport1"}}},
    };
    // Both counts are asserted because the loops index the expected table by the position in the
    // real menu.
    ASSERT_EQ(bar->Count(), 4);
    for (int i = 0; i < 4; ++i) {
        TMenuItem* menu = bar->Items(i);
        EXPECT_EQ(menu->Caption(), expected[i].caption);
        EXPECT_EQ(menu->Name(), expected[i].name);
        EXPECT_EQ(menu->Owner(), form.get()) << expected[i].caption;
        ASSERT_EQ(menu->Count(), static_cast<int>(expected[i].entries.size())) << expected[i].caption;
        for (int j = 0; j < menu->Count(); ++j) {
            EXPECT_EQ(menu->Items(j)->Caption(), expected[i].entries[static_cast<size_t>(j)].first);
            EXPECT_EQ(menu->Items(j)->Name(), expected[i].entries[static_cast<size_t>(j)].second);
            // Entries are checked when their circle's popup is pinned, and at this point none has
            // been opened.
            EXPECT_FALSE(menu->Items(j)->Checked()) << menu->Items(j)->Caption();
        }
    }
}

TEST_F(ShownMainForm, PreviousAndNextWalkTheTypeMenuAndWrap) {
    ClickEntry(form->USBHighlight);
    // Stops the test here if the popup did not open, since the following lines use Popup() without
    // a null test.
    ASSERT_TRUE(ShownPinned(form->USBHighlight));
    EXPECT_EQ(form->USBHighlight->Popup()->Caption(), "USB Connector");

    // "&USB Connector" is the first options entry: Previous wraps round to the last, "Input Header".
    auto* previous = static_cast<TButton*>(form->USBHighlight->Popup()->FindComponent("PreviousButton"));
    ASSERT_NE(previous, nullptr);
    previous->Click();
    // Pumps until the neighbour's popup is up. The return value is dropped because the
    // expectations below check the state it waits for.
    harness::PumpUntil([&] { return ShownPinned(form->InputHighlight); });
    EXPECT_FALSE(form->USBHighlight->Popup()->Visible());
    EXPECT_FALSE(form->USBHighlight->Lit());
    EXPECT_TRUE(ShownPinned(form->InputHighlight));
    // The check mark moves along with the pinned popup: the entry reached gains it and the entry
    // left loses it. The null test comes first so that a missing component fails the expectation
    // instead of crashing.
    EXPECT_TRUE(form->FindComponent("InputHeader1") &&
                static_cast<TMenuItem*>(form->FindComponent("InputHeader1"))->Checked());
    EXPECT_FALSE(static_cast<TMenuItem*>(form->FindComponent("USBConnector1"))->Checked());

    // Settings has two entries: Next from "Filter Jumpers" goes to "Power Selection Jumper" and back.
    ClickEntry(form->FilterHighlight);
    static_cast<TButton*>(form->FilterHighlight->Popup()->FindComponent("NextButton"))->Click();
    harness::PumpUntil([&] { return ShownPinned(form->PowerHighlight); });
    EXPECT_TRUE(ShownPinned(form->PowerHighlight));
    EXPECT_FALSE(form->FilterHighlight->Popup()->Visible());
    // Power is the first of the two settings entries and Filter the last, so the earlier Next
    // wrapped round and this one simply steps forward.
    static_cast<TButton*>(form->PowerHighlight->Popup()->FindComponent("NextButton"))->Click();
    harness::PumpUntil([&] { return ShownPinned(form->FilterHighlight); });
    EXPECT_TRUE(ShownPinned(form->FilterHighlight));
    EXPECT_FALSE(form->PowerHighlight->Popup()->Visible());
    // Other types' popups are left alone.
    EXPECT_TRUE(ShownPinned(form->InputHighlight));
}

TEST_F(ShownMainForm, TheTourOpensTheFilterPopupPinnedWhereItsPanelWasDesigned) {
    // Sends the tour message straight to the image, without the help window and its Start button.
    SendMessageA(form->BoardImage1->Handle(), setupctrls::WM_STARTTOUR, 0, 0);
    harness::PumpUntil([&] { return ShownPinned(form->FilterHighlight); });
    ASSERT_TRUE(ShownPinned(form->FilterHighlight));
    setupctrls::TPopupForm* popup = form->FilterHighlight->Popup();
    EXPECT_EQ(popup->Caption(), "Filter Jumpers");
    EXPECT_TRUE(static_cast<TMenuItem*>(form->FindComponent("FilterJumpers1"))->Checked());
    // The panel's designed place relative to the image's, from where the image has moved to.
    EXPECT_EQ(popup->Left(), form->BoardImage1->Left() + (488 - 166));
    EXPECT_EQ(popup->Top(), form->BoardImage1->Top() + (72 - 42));
}

TEST_F(ShownMainForm, ThePowerPopupHoldsItsPanelAboveTheMemoAndButtons) {
    ClickEntry(form->PowerHighlight);
    setupctrls::TPopupForm* popup = form->PowerHighlight->Popup();
    ASSERT_NE(popup, nullptr);
    // The same rule as for the filter popup, worked out: 329 - 166 = 163 and 352 - 42 = 310.
    EXPECT_EQ(popup->Left(), form->BoardImage1->Left() + 163);
    EXPECT_EQ(popup->Top(), form->BoardImage1->Top() + 310);
    EXPECT_EQ(popup->ClientWidth(), 296);
    // The panel takes 145 pixels, the memo starts one pixel below at 146 and ends at 204, which
    // leaves 50 for the buttons. The width is the panel's own 296, and the memo's 284 is that less
    // 6 on either side.
    EXPECT_EQ(popup->ClientHeight(), 254);
    // The panel changes its parent but not its owner. It is displayed inside the popup at the
    // client origin with its size kept, while its lifetime stays tied to the main form.
    EXPECT_EQ(form->PowerPanel->Parent(), popup);
    EXPECT_TRUE(form->PowerPanel->Visible());
    EXPECT_EQ(form->PowerPanel->BoundsRect(), TRect::Bounds(0, 0, 296, 145));
    EXPECT_EQ(form->PowerPanel->Owner(), form.get()) << "the window still owns the panel";
    auto* memo = static_cast<TMemo*>(popup->FindComponent("StatusMemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->BoundsRect(), TRect::Bounds(6, 146, 284, 58));
    // The panel's two texts arrive as two memo lines, so wrapping on screen does not add to the
    // count.
    EXPECT_EQ(memo->Lines().Count(), 2);
    EXPECT_EQ(memo->Lines()[1].substr(0, 22), "This is only necessary");
}

// A window built from design data the same way as the main window, logging the order of events with what held at
// each.
class OrderForm : public TForm {
public:
    // Both start as null. The first loading step sets part and the second sets reference, which
    // lets the handler tell whether references were resolved before it ran.
    TComponent* part = nullptr;
    TComponent* reference = nullptr;

    // LoadDesign takes two steps: the first creates components and attaches handlers, the second
    // links components to one another. The log is held by reference and has to outlive the form.
    OrderForm(TComponent* owner, harness::MessageLog& log) : TForm(owner) {
        LoadDesign(
            [this, &log] {
                // Attached in the first step, before part even exists. Since the handler reads
                // part->IsLoading(), it must not run until the component has been created.
                OnCreate = [this, &log](TObject*) {
                    log.Event("form", std::string("OnCreate, reference ") + (reference ? "set" : "unset") +
                                          (part->IsLoading() ? ", part loading" : ", part loaded"));
                };
                // The form is passed as owner, so the component needs no delete of its own.
                part = new TComponent(this);
                log.Event("part", part->IsLoading() ? "created loading" : "created");
            },
            [this, &log] {
                reference = part;
                log.Event("form", "references resolved");
            });
    }
};

TEST(DesignData, CreationHandlerRunsAfterReferencesAreResolvedAndLoadingEnded) {
    // Declared before the form and so destroyed after it, which keeps the handler's reference to
    // the log valid.
    harness::MessageLog log;
    std::unique_ptr<OrderForm, MainWindowDeleter> form(new OrderForm(nullptr, log));
    // The handler's two conditions are part of its event text. Had it run too early, the log would
    // read "reference unset" or "part loading" and the expected event would not be found.
    EXPECT_TRUE(log.Holds({harness::EventOf("part", "created loading"), harness::EventOf("form", "references resolved"),
                           harness::EventOf("form", "OnCreate, reference set, part loaded")}));
}

} // namespace
