// A fresh main window for the tests of the highlight circles: a board image holding a plain grey picture, a main
// menu with "&File" and "&Help", and helpers that add circles and panels, drive the pointer and read back what the
// circles, their popups and their menu entries show.
#pragma once

#include "setupctrls/SetupCtrls.h"

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace highlighttest {

// Where the pointer rests between tests: a corner that no test puts a circle under.
constexpr POINT PointerParking{1279, 1023};

class HighlightFixture : public ::testing::Test {
protected:
    // The board image stands at (10, 10) of the form and does not centre itself, so that it stays where its design
    // position was recorded unless a test moves it; the picture is 400 x 300 of grey 128.
    static constexpr int BoardLeft = 10;
    static constexpr int BoardTop = 10;
    static constexpr int PictureWidth = 400;
    static constexpr int PictureHeight = 300;

    void SetUp() override;
    void TearDown() override;
    // Frees the form with everything on it and builds a fresh one, for tests that loop over cases.
    void Rebuild();

    // Room for a 50 x 50 circle along the top of the board, away from where the popups open.
    static vcl::TRect Slot(int index) { return vcl::TRect::Bounds(20 + 60 * index, 20, 50, 50); }
    // A circle on the board image, owned by the form; titles and types decide its group.
    setupctrls::TBoardHighlight* AddCircle(const std::string& name, const std::string& title,
                                           setupctrls::THighlightType type, vcl::TRect bounds);
    // An invisible radio panel on the form, as design data lays it out.
    setupctrls::TRadioPanel* AddPanel(const std::string& name, vcl::TRect bounds,
                                      std::initializer_list<std::string> lines = {});
    // Replaces the menu bar's items by items with these captions.
    void SetBar(const std::vector<std::string>& captions);
    // Shows the form and lets it paint until every circle has had its first paint.
    void ShowBoard();
    // Dispatches what is pending and waits until the board image has painted everything.
    void Settle();

    // Screen positions of a point of the board image and of a circle's centre.
    POINT BoardPoint(int x, int y);
    POINT CentreOf(vcl::TControl* control);
    // A point of the board image that no circle or popup of these tests covers.
    POINT AwayOnBoard();

    // Which prepared look the circle shows on screen at its centre: "normal", "lit", "hot", or what was found.
    std::string LookOf(setupctrls::TBoardHighlight* circle);

    // The entry of a title in the type menu with this caption, or nullptr.
    vcl::TMenuItem* EntryOf(const std::string& typeCaption, const std::string& title);
    // The menu bar's captions and a type menu's entry captions, as the window's menu shows them.
    std::vector<std::string> BarCaptions();
    std::vector<std::string> EntryCaptions(const std::string& typeCaption);
    // The check mark of an item in the window's menu.
    bool MenuChecked(vcl::TMenuItem* item);
    // Chooses a menu item as the user would: the window receives its command. The command, a button's click and a
    // resize are handled synchronously; these helpers then dispatch what the handling queued.
    void ChooseMenuItem(vcl::TMenuItem* item);

    // One of the popup's controls, by component name.
    template <class T> static T* PopupControl(setupctrls::TPopupForm* popup, const char* name) {
        return dynamic_cast<T*>(popup->FindComponent(name));
    }
    // Presses one of the popup's buttons ("PreviousButton", "NextButton", "DoneButton") with a real click message.
    static void PressButton(setupctrls::TPopupForm* popup, const char* name);
    // A control's rectangle in its parent window's client area, read from the windows themselves.
    static vcl::TRect WindowRectInParent(HWND window);
    // Resizes the popup's window by this much, as dragging its frame does, and lets it lay out its controls.
    static void ResizePopupBy(setupctrls::TPopupForm* popup, int dx, int dy);

    // The state of a group with its popup, named as the group states are: "Idle", "Shown", "Held", "Pinned", or a
    // list of what was found when the parts disagree.
    std::string GroupState(const std::vector<setupctrls::TBoardHighlight*>& group);
    // The member that owns the group's popup, or nullptr.
    static setupctrls::TBoardHighlight* OwnerOf(const std::vector<setupctrls::TBoardHighlight*>& group);
    // The popup forms that exist now, in creation order.
    static std::vector<setupctrls::TPopupForm*> Popups();

    vcl::TForm* form = nullptr;
    vcl::TMainMenu* menu = nullptr;
    setupctrls::TBoardImage* image = nullptr;
    // Errors that reached the application's error report while the test ran; none is expected.
    std::vector<std::string> errors;
};

} // namespace highlighttest
