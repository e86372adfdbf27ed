// Main menus and their items.
#pragma once

#include "Classes.h"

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
    void Changed();
    void AppendTo(HMENU menu);
    std::string FCaption;
    bool FChecked = false;
    bool FEnabled = true;
    TMenuItem* FParent = nullptr;
    TMainMenu* FMenu = nullptr;
    std::vector<TMenuItem*> FItems;
    UINT FCommand;
};

class TMainMenu : public TComponent {
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;
    const char* ClassName() const override { return "TMainMenu"; }

    // The menu bar's items.
    TMenuItem* Items() const { return FItems; }
    // The menu bar as a system menu, rebuilt when items change.
    HMENU Handle();
    // The window that shows this menu bar (set by the form).
    void SetWindowHandle(HWND window);
    // Clicks the item with this command; false when no item has it.
    bool DispatchCommand(UINT command);

private:
    friend class TMenuItem;
    void Rebuild();
    TMenuItem* FItems;
    HMENU FHandle = nullptr;
    HWND FWindow = nullptr;
};

} // namespace vcl
