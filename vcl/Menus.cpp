#include "Menus.h"

#include "SysUtils.h"

#include <algorithm>

namespace vcl {

namespace {
UINT NextCommand() {
    static UINT next = 100;
    return next++;
}
} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(NextCommand()) {}

TMenuItem::~TMenuItem() {
    while (!FItems.empty())
        Remove(FItems.back());
    if (FParent)
        FParent->Remove(this);
}

void TMenuItem::SetCaption(const std::string& caption) {
    if (caption == FCaption)
        return;
    FCaption = caption;
    Changed();
}

void TMenuItem::SetChecked(bool checked) {
    if (checked == FChecked)
        return;
    FChecked = checked;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
    if (enabled == FEnabled)
        return;
    FEnabled = enabled;
    Changed();
}

void TMenuItem::Click() {
    if (OnClick)
        OnClick(this);
}

void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->FParent)
        throw Exception("Menu inserted twice");
    if (index < 0 || index > Count())
        throw Exception("Menu index out of range");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    FItems.erase(it);
    item->FParent = nullptr;
    Changed();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    for (TMenuItem* item : FItems)
        if (item->FCaption == caption)
            return item;
    return nullptr;
}

TMenuItem* TMenuItem::FindByCommand(UINT command) {
    if (FCommand == command)
        return this;
    for (TMenuItem* item : FItems)
        if (TMenuItem* found = item->FindByCommand(command))
            return found;
    return nullptr;
}

void TMenuItem::Changed() {
    TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    if (root->FMenu)
        root->FMenu->Rebuild();
}

void TMenuItem::AppendTo(HMENU menu) {
    UINT flags = MF_STRING | (FChecked ? MF_CHECKED : 0) | (FEnabled ? 0 : MF_GRAYED);
    if (FCaption == "-") {
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        return;
    }
    if (FItems.empty()) {
        AppendMenuA(menu, flags, FCommand, FCaption.c_str());
        return;
    }
    HMENU popup = CreatePopupMenu();
    for (TMenuItem* item : FItems)
        item->AppendTo(popup);
    AppendMenuA(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), FCaption.c_str());
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) {
    FItems->FMenu = this;
}

TMainMenu::~TMainMenu() {
    FItems->FMenu = nullptr;
    delete FItems;
    if (FWindow && IsWindow(FWindow) && GetMenu(FWindow) == FHandle)
        SetMenu(FWindow, nullptr);
    if (FHandle)
        DestroyMenu(FHandle);
}

HMENU TMainMenu::Handle() {
    if (!FHandle) {
        FHandle = CreateMenu();
        for (TMenuItem* item : FItems->FItems)
            item->AppendTo(FHandle);
    }
    return FHandle;
}

void TMainMenu::SetWindowHandle(HWND window) {
    FWindow = window;
    if (FWindow)
        SetMenu(FWindow, Handle());
}

void TMainMenu::Rebuild() {
    if (!FHandle)
        return;
    HMENU old = FHandle;
    FHandle = nullptr;
    if (FWindow && IsWindow(FWindow)) {
        SetMenu(FWindow, Handle());
        DrawMenuBar(FWindow);
    }
    DestroyMenu(old);
}

bool TMainMenu::DispatchCommand(UINT command) {
    TMenuItem* item = FItems->FindByCommand(command);
    if (!item || item == FItems)
        return false;
    item->Click();
    return true;
}

} // namespace vcl
