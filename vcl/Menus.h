// Main menus and their items.
#pragma once

#include "Classes.h"
#include "OwnedHandles.h"

#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TMainMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    const char* ClassName() const override { return "TMenuItem"; }

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& caption);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnClick;
    virtual void Click();

    // Sub-items, in menu order. An item belongs to at most one parent item; it is owned by its owner component.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    TMenuItem* Parent() const { return FParent; }
    void Add(TMenuItem* item) { Insert(Count(), item); }
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    int IndexOf(const TMenuItem* item) const;
    // The sub-item with exactly this caption, or nullptr.
    TMenuItem* Find(const std::string& caption) const;
    UINT Command() const { return FCommand; }
    // The item with this command among this item and its sub-items, or nullptr.
    TMenuItem* FindByCommand(UINT command);

private:
    friend class TMainMenu;
    // The system menu that holds this item's sub-items, or nullptr while the menu bar is not built.
    HMENU SubmenuHandle() const;
    // Whether this item's entry is in the built menu bar (the bar itself counts).
    bool Built() const;
    // Brings the system menu in step with a change of this item's caption or state, or of its list of sub-items.
    void Changed();
    void SubItemsChanged(HMENU holder);
    void FillEntry(MENUITEMINFOA& info) const;
    // Puts this item's entry, with its submenu, into a system menu at a position.
    void InsertInto(HMENU menu, UINT position);
    // Forgets the system menus of this item and its sub-items, once they are destroyed.
    void ForgetHandles();
    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    TMenuItem* FParent = nullptr;
    TMainMenu* FMenu = nullptr;
    std::vector<TMenuItem*> FItems;
    UINT FCommand;
    HMENU FSubmenu = nullptr;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;
    const char* ClassName() const override { return "TMainMenu"; }

    // The menu bar's items.
    TMenuItem* Items() const { return FItems.get(); }
    // The menu bar as a system menu, built on first use and then changed in place as the items change.
    HMENU Handle();
    // The window that shows this menu bar (set by the form).
    void SetWindowHandle(HWND window);
    // Clicks the item with this command; false when no item has it.
    bool DispatchCommand(UINT command);
    // Redraws the bar after changes, when a redraw was asked for (the form calls it on CM_MENUCHANGED).
    void RedrawPending();

private:
    friend class TMenuItem;
    // Redraws the bar after a change to the system menu `changed`, when that is the bar itself.
    void Redraw(HMENU changed);
    // The bar's root item, gone before the menu it was built into.
    std::unique_ptr<TMenuItem> FItems;
    TOwnedMenu FHandle;
    HWND FWindow = nullptr;
    bool FRedrawPosted = false;
};

} // namespace vcl
