// Entries added to a form's system menu: where they stand, and WM_SYSCOMMAND routed to their handlers while the
// system's own commands keep working.
#include "vcl/SystemMenu.h"
#include "vcl/Forms.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// The system menu's entries as text: the caption, or "-" for a separator.
std::vector<std::string> Entries(HWND window) {
    HMENU menu = GetSystemMenu(window, FALSE);
    std::vector<std::string> entries;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        char caption[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
        entries.push_back(info.fType & MFT_SEPARATOR ? "-" : caption);
    }
    return entries;
}

std::vector<std::string> Last(const std::vector<std::string>& entries, size_t count) {
    return std::vector<std::string>(entries.end() - static_cast<std::ptrdiff_t>(count), entries.end());
}

TEST(SystemMenu, EntriesFollowTheSystemsOwnWhetherAddedBeforeOrAfterTheWindowIsMade) {
    harness::Owned<TForm> form(new TForm(nullptr));
    HWND plain =
        CreateWindowExA(0, "STATIC", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    const std::vector<std::string> systems = Entries(plain);
    DestroyWindow(plain);

    auto* menu = new TSystemMenu(form.get());
    EXPECT_EQ(form->SystemMenu(), menu);
    EXPECT_EQ(menu->Add("-", nullptr), 0u);
    const UINT first = menu->Add("&First...", nullptr);
    form->Show();
    const UINT second = menu->Add("&Second", nullptr);

    std::vector<std::string> expected = systems;
    expected.insert(expected.end(), {"-", "&First...", "&Second"});
    EXPECT_EQ(Entries(form->Handle()), expected);
    EXPECT_EQ(menu->Count(), 3);
    EXPECT_EQ(menu->Caption(1), "&First...");
    EXPECT_EQ(menu->Command(1), first);
    // The system keeps the lowest four bits of a command for itself and has the commands from 0xF000 up.
    for (UINT command : {first, second}) {
        EXPECT_EQ(command & 0xF, 0u);
        EXPECT_LT(command, 0xF000u);
    }
    EXPECT_EQ(GetMenu(form->Handle()), nullptr) << "no menu bar";

    // A window made anew gets the entries again.
    form->Hide();
    form->DestroyHandle();
    form->Show();
    EXPECT_EQ(Last(Entries(form->Handle()), 3), (std::vector<std::string>{"-", "&First...", "&Second"}));
}

TEST(SystemMenu, AChoiceReachesItsHandlerAndTheSystemsCommandsStillWork) {
    harness::Owned<TForm> form(new TForm(nullptr));
    auto* menu = new TSystemMenu(form.get());
    std::vector<std::string> clicks;
    const UINT first = menu->Add("&First", [&](TObject* sender) {
        EXPECT_EQ(sender, menu);
        clicks.push_back("first");
    });
    const UINT second = menu->Add("&Second", [&](TObject*) { clicks.push_back("second"); });
    form->Show();

    SendMessageA(form->Handle(), WM_SYSCOMMAND, second, 0);
    // The system may set the lowest bits, as for a choice made with the keyboard.
    SendMessageA(form->Handle(), WM_SYSCOMMAND, first | 0x2, 0);
    EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first"}));

    SendMessageA(form->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_TRUE(harness::PumpUntil([&] { return IsIconic(form->Handle()) != FALSE; })) << "not minimized";
    EXPECT_EQ(clicks.size(), 2u);
}

} // namespace
