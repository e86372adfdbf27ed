/*
 * Keeps a tree of menu items in step with the system menu built from it. Until TMainMenu::Handle
 * builds the bar, changes touch the tree alone; after that they edit the system menu in place, by
 * position, so the order of FItems and of the system entries must stay the same. A change to the
 * bar itself posts CM_MENUCHANGED, and RedrawPending then draws once for all changes so far. A
 * chosen command returns through DispatchCommand, which searches the tree for its number.
 */
#include "Menus.h"

#include "SysUtils.h"

#include <algorithm>

namespace vcl {

namespace {
// Numbers run 100, 101, 102 and so on across all menus and are not given back when an item goes.
UINT NextCommand() {
    static UINT next = 100;
    return next++;
}
} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), FCommand(NextCommand()) {}

// Sub-items are detached, not deleted, because their owner components own them. Leaving the parent
// last keeps its list free of a dangling pointer.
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

// Both checks come before any change, so an exception leaves the tree as it was. An index equal to
// Count() appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
    if (item->FParent)
        throw Exception("Menu inserted twice");
    if (index < 0 || index > Count())
        throw Exception("Menu index out of range");
    FItems.insert(FItems.begin() + index, item);
    item->FParent = this;
    if (!Built())
        return;
    HMENU holder = SubmenuHandle();
    if (!holder) {
        // The first sub-item turns this entry into a submenu.
        holder = FSubmenu = CreatePopupMenu();
        // Must follow the assignment of FSubmenu: it rewrites this item's own entry, and FillEntry
        // takes the popup from that field.
        Changed();
    }
    item->InsertInto(holder, static_cast<UINT>(index));
    SubItemsChanged(holder);
}

void TMenuItem::Remove(TMenuItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end())
        return;
    const int index = static_cast<int>(it - FItems.begin());
    FItems.erase(it);
    item->FParent = nullptr;
    HMENU holder = SubmenuHandle();
    if (!holder)
        return;
    // Deleting the entry destroys its submenus too.
    DeleteMenu(holder, static_cast<UINT>(index), MF_BYPOSITION);
    // The popups below the entry are gone now; a handle kept here would be used if the item were
    // changed or inserted again.
    item->ForgetHandles();
    if (FItems.empty() && !FMenu) {
        // Without sub-items this entry is a command again.
        FSubmenu = nullptr;
        // With FSubmenu already null, this takes the popup off the entry before it is destroyed.
        // The root is exempt, as an empty bar remains a bar.
        Changed();
        DestroyMenu(holder);
        return;
    }
    SubItemsChanged(holder);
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

// An item without sub-items in a built bar is built although its SubmenuHandle is null; Insert
// relies on that difference.
bool TMenuItem::Built() const {
    return FMenu ? FMenu->FHandle.Valid() : FParent && FParent->SubmenuHandle();
}

HMENU TMenuItem::SubmenuHandle() const {
    return FMenu ? FMenu->FHandle.Get() : FSubmenu;
}

void TMenuItem::FillEntry(MENUITEMINFOA& info) const {
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.fType = FCaption == "-" ? MFT_SEPARATOR : MFT_STRING;
    info.fState = (FChecked ? MFS_CHECKED : MFS_UNCHECKED) | (FEnabled ? MFS_ENABLED : MFS_GRAYED);
    info.wID = FCommand;
    info.hSubMenu = FSubmenu;
    // Points into FCaption itself, so the structure is good only until the caption changes.
    info.dwTypeData = const_cast<char*>(FCaption.c_str());
}

void TMenuItem::Changed() {
    if (!FParent)
        return;
    HMENU holder = FParent->SubmenuHandle();
    if (!holder)
        return;
    MENUITEMINFOA info{};
    FillEntry(info);
    SetMenuItemInfoA(holder, static_cast<UINT>(FParent->IndexOf(this)), TRUE, &info);
    FParent->SubItemsChanged(holder);
}

void TMenuItem::SubItemsChanged(HMENU holder) {
    const TMenuItem* root = this;
    while (root->FParent)
        root = root->FParent;
    if (root->FMenu)
        root->FMenu->Redraw(holder);
}

// The popup must exist before FillEntry copies its handle into the entry; the sub-items then go
// into the attached popup. The old FSubmenu is overwritten without being destroyed, so it must
// already be forgotten.
void TMenuItem::InsertInto(HMENU menu, UINT position) {
    FSubmenu = FItems.empty() ? nullptr : CreatePopupMenu();
    MENUITEMINFOA info{};
    FillEntry(info);
    InsertMenuItemA(menu, position, TRUE, &info);
    for (size_t i = 0; i < FItems.size(); ++i)
        FItems[i]->InsertInto(FSubmenu, static_cast<UINT>(i));
}

void TMenuItem::ForgetHandles() {
    if (!FMenu)
        FSubmenu = nullptr;
    for (TMenuItem* item : FItems)
        item->ForgetHandles();
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), FItems(new TMenuItem(nullptr)) {
    FItems->FMenu = this;
}

TMainMenu::~TMainMenu() {
    // With handles and FMenu cleared first, the items' destructors find no system menu to edit and
    // do not call back into this object. FHandle destroys the bar afterwards.
    FItems->ForgetHandles();
    FItems->FMenu = nullptr;
    FItems.reset();
    // A window destroys the menu it shows: it is taken off first, so that this one is the menu's only owner.
    if (FWindow && IsWindow(FWindow) && GetMenu(FWindow) == FHandle.Get())
        SetMenu(FWindow, nullptr);
}

HMENU TMainMenu::Handle() {
    if (!FHandle) {
        FHandle.Reset(CreateMenu());
        for (size_t i = 0; i < FItems->FItems.size(); ++i)
            FItems->FItems[i]->InsertInto(FHandle.Get(), static_cast<UINT>(i));
    }
    return FHandle.Get();
}

void TMainMenu::SetWindowHandle(HWND window) {
    FWindow = window;
    if (FWindow)
        SetMenu(FWindow, Handle());
}

void TMainMenu::Redraw(HMENU changed) {
    // Redrawing the bar makes the system measure the window's frame again, which is slow; the changes made while
    // one message is handled (the circles register their entries in one paint) share one redraw.
    if (changed != FHandle.Get() || FRedrawPosted || !FWindow || !IsWindow(FWindow))
        return;
    FRedrawPosted = PostMessageA(FWindow, CM_MENUCHANGED, 0, 0) != FALSE;
    if (!FRedrawPosted)
        DrawMenuBar(FWindow);
}

void TMainMenu::RedrawPending() {
    if (!FRedrawPosted)
        return;
    // Cleared even if nothing is drawn below; otherwise Redraw would not post again.
    FRedrawPosted = false;
    if (FWindow && IsWindow(FWindow) && GetMenu(FWindow) == FHandle.Get())
        DrawMenuBar(FWindow);
}

bool TMainMenu::DispatchCommand(UINT command) {
    TMenuItem* item = FItems->FindByCommand(command);
    // The root has a command number too, but no entry in the bar, so it counts as not found.
    if (!item || item == FItems.get())
        return false;
    item->Click();
    return true;
}

} // namespace vcl
