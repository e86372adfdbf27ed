// The main window built in-process: its design data, the order of start-up and the Exit command.
#include "template.h"

#include "harness/MessagePump.h"

#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// Builds windows in the test's own process and checks what loading their design data leaves
// behind, what has happened by the first idle call, and in which order the loading steps run. The
// main window serves for the first two; a small form that records its own events stands in for the
// last, as its steps can be watched from inside. Each form is held by a unique_ptr whose deleter
// calls Free, so it also goes when an assertion ends the test early.
struct FormDeleter {
    void operator()(TCustomForm* form) const { form->Free(); }
};

TEST(MainForm, CarriesItsDesignData) {
    std::unique_ptr<TMainForm, FormDeleter> form(new TMainForm(nullptr));
    EXPECT_EQ(form->Caption(), "Setup");
    EXPECT_EQ(form->Color(), clWhite);
    EXPECT_EQ(form->WindowState(), TWindowState::wsMaximized);
    EXPECT_EQ(form->BoundsRect(), TRect::Bounds(384, 159, 873, 753));
    EXPECT_EQ(form->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(form->Font().Height(), -11);
    EXPECT_EQ(form->Font().Color(), clWindowText);

    auto* image = form->BoardImage1;
    EXPECT_EQ(image->Parent(), form.get());
    EXPECT_EQ(image->BoundsRect(), TRect::Bounds(166, 42, 600, 659));
    // The bounds have the picture's size, 600 x 659, without AutoSize having set them.
    EXPECT_FALSE(image->AutoSize());
    EXPECT_EQ(image->Menu(), form->MainMenu1);
    EXPECT_EQ(image->Picture()->Width(), 600);
    EXPECT_EQ(image->Picture()->Height(), 659);
    EXPECT_STREQ(image->Picture()->Graphic()->ClassName(), "TJPEGImage");
    // The ratio is height over width, about 1.098 here, not the more usual width over height.
    EXPECT_DOUBLE_EQ(image->AspectRatio(), 659.0 / 600.0);
    EXPECT_EQ(form->FindComponent("boardimage1"), image) << "names are found without regard to case";

    // The menu as stored: captions, order and nesting.
    TMenuItem* bar = form->MainMenu1->Items();
    // A wrong count ends the test here, before the items are fetched by index.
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
    std::unique_ptr<TMainForm, FormDeleter> form(new TMainForm(nullptr));
    bool idleCalled = false;
    bool paintedBeforeIdle = false;
    // Takes the place of any idle handler set while the form was created. Only the first call
    // records whether the image was painted, so painting that comes later cannot make the test
    // pass.
    Application->OnIdle = [&](TObject*, bool& done) {
        if (!idleCalled)
            paintedBeforeIdle = form->BoardImage1->DesignPosSaved();
        idleCalled = true;
        // In the VCL, done left true lets the application wait for the next message; false keeps
        // it from blocking.
        done = false;
    };
    form->Show();
    // The limit of 1000 rounds turns an idle call that never comes into a failed assertion instead
    // of an endless loop.
    for (int i = 0; i < 1000 && !idleCalled; ++i)
        Application->HandleMessage();
    // The handler refers to locals of this test, so it is removed before the assertion below can
    // leave the function.
    Application->OnIdle = nullptr;
    ASSERT_TRUE(idleCalled);
    EXPECT_TRUE(paintedBeforeIdle);
    // The design position stays at 166, 42 while Left and Top move with the centring.
    EXPECT_EQ(form->BoardImage1->DesignLeft(), 166);
    EXPECT_EQ(form->BoardImage1->DesignTop(), 42);
    // Maximised, so centred on the window's outer size.
    EXPECT_TRUE(IsZoomed(form->Handle()));
    // With a window 1936 wide, for example, Left is (1936 - 600) / 2 = 668.
    EXPECT_EQ(form->BoardImage1->Left(), (form->Width() - 600) / 2);
    EXPECT_EQ(form->BoardImage1->Top(), (form->Height() - 659) / 2);
    // The restored bounds stay those of the design data.
    EXPECT_EQ(form->RestoredBounds(), TRect::Bounds(384, 159, 873, 753));
}

// A window built from design data the same way as the main window, recording the order of events.
class OrderForm : public TForm {
public:
    std::vector<std::string> events;
    TComponent* part = nullptr;
    // Stays null until the second loading step, which lets the creation handler tell whether it
    // ran before or after that step.
    TComponent* reference = nullptr;

    explicit OrderForm(TComponent* owner) : TForm(owner) {
        LoadDesign(
            [this] {
                // Set within the first loading step, so it is in place by the time the form calls
                // it. It reads part, which therefore has to exist by then.
                OnCreate = [this](TObject*) {
                    events.push_back(std::string("create, reference ") + (reference ? "set" : "unset") +
                                     (part->IsLoading() ? ", loading" : ", loaded"));
                };
                // The form is passed as owner and so frees the part; reference only points to the
                // same object.
                part = new TComponent(this);
                events.push_back(part->IsLoading() ? "part created loading" : "part created");
            },
            [this] {
                reference = part;
                events.push_back("references resolved");
            });
    }
};

TEST(DesignData, CreationHandlerRunsAfterReferencesAreResolvedAndLoadingEnded) {
    std::unique_ptr<OrderForm, FormDeleter> form(new OrderForm(nullptr));
    const std::vector<std::string> expected = {"part created loading", "references resolved",
                                               "create, reference set, loaded"};
    // Compares the whole list, so a missing, repeated or misplaced event fails, such as a creation
    // handler that runs twice.
    EXPECT_EQ(form->events, expected);
}

} // namespace
