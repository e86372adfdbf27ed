// A highlight circle's entry in its type menu, and the popup's Previous, Next and Done buttons that walk that menu.
#include "BoardHighlight.h"

#include "PopupForm.h"

#include "vcl/SysUtils.h"

#include <initializer_list>

namespace setupctrls {

using namespace vcl;

namespace {

struct TTypeMenu {
    const char* Caption;
    const char* NameStem;
    // A new type menu goes before the first top-level item with one of these captions.
    std::initializer_list<const char*> Before;
};

const TTypeMenu TypeMenus[] = {
    {"&Options", "Options", {"&Help"}},                               // htOptions
    {"&Settings", "Settings", {"&Calibration", "&Options", "&Help"}}, // htSettings
    {"&Calibration", "Calibration", {"&Options", "&Help"}},           // htCalibration
};

// An entry whose title has no letter to name it by is named like other nameless menu items.
constexpr const char* NamelessEntryStem = "N";

// The stem followed by the smallest number from 1 up that no component of the owner is named (ASCII case ignored).
std::string FreeName(TComponent* owner, const std::string& stem) {
    for (long long n = 1;; ++n) {
        std::string name = stem + IntToStr(n);
        if (!owner || !owner->FindComponent(name))
            return name;
    }
}

} // namespace

void TBoardHighlight::RegisterMenuItem() {
    if (!FBoardMenu)
        return;
    const TTypeMenu& type = TypeMenus[FHighlightType];
    TComponent* owner = FBoardMenu->Owner();
    TMenuItem* bar = FBoardMenu->Items();
    auto newEntry = [&] {
        auto* entry = new TMenuItem(owner);
        entry->SetName(FreeName(owner, FTitleIdent.empty() ? NamelessEntryStem : FTitleIdent));
        entry->SetCaption(FTitle);
        entry->OnClick = [this](TObject* sender) { MenuItemClick(sender); };
        return entry;
    };
    for (int i = 0; i < bar->Count(); ++i) {
        TMenuItem* typeMenu = bar->Items(i);
        if (typeMenu->Caption() != type.Caption)
            continue;
        // One entry per title: the first circle of a part makes it, the others share it.
        if (typeMenu->Find(FTitle) || FTitle.empty())
            return;
        typeMenu->Add(newEntry());
        return;
    }
    auto* typeMenu = new TMenuItem(owner);
    typeMenu->SetName(FreeName(owner, type.NameStem));
    typeMenu->SetCaption(type.Caption);
    int index = bar->Count();
    for (int i = 0; i < bar->Count() && index == bar->Count(); ++i)
        for (const char* caption : type.Before)
            if (bar->Items(i)->Caption() == caption) {
                index = i;
                break;
            }
    bar->Insert(index, typeMenu);
    if (!FTitle.empty())
        typeMenu->Add(newEntry());
}

TMenuItem* TBoardHighlight::FindMenuItem(TMenuItem** typeMenu) const {
    if (!FBoardMenu)
        return nullptr;
    const std::string caption = TypeMenus[FHighlightType].Caption;
    TMenuItem* bar = FBoardMenu->Items();
    for (int i = 0; i < bar->Count(); ++i) {
        TMenuItem* menu = bar->Items(i);
        if (menu->Caption() != caption)
            continue;
        if (TMenuItem* entry = menu->Find(FTitle)) {
            if (typeMenu)
                *typeMenu = menu;
            return entry;
        }
    }
    return nullptr;
}

void TBoardHighlight::CheckMenuItem(bool checked) {
    if (TMenuItem* entry = FindMenuItem())
        entry->SetChecked(checked);
}

void TBoardHighlight::MenuItemClick(TObject* sender) {
    auto* item = sender && sender->ClassNameIs("TMenuItem") ? static_cast<TMenuItem*>(sender) : nullptr;
    if (item && item->Checked()) {
        if (FPopup) {
            FPopup->Close();
            return;
        }
        for (TBoardHighlight* member : Group())
            if (member->FPopup)
                member->MenuItemClick(sender);
        return;
    }
    // Opened as if the pointer came and went, and pinned in between.
    Perform(CM_MOUSEENTER, 0, 0);
    KeepOpen();
    Perform(CM_MOUSELEAVE, 0, 0);
}

void TBoardHighlight::Navigate(int step) {
    if (!FBoardMenu)
        return;
    TMenuItem* typeMenu = nullptr;
    TMenuItem* entry = FindMenuItem(&typeMenu);
    if (!entry)
        return;
    const int count = typeMenu->Count();
    const int index = typeMenu->IndexOf(entry);
    ClosePopup();
    // The neighbour's own handler, with this circle as sender, so that it opens (and pins) rather than closes.
    TMenuItem* neighbour = typeMenu->Items((index + step + count) % count);
    if (neighbour->OnClick)
        neighbour->OnClick(this);
}

void TBoardHighlight::PreviousButtonClick(TObject*) {
    Navigate(-1);
}

void TBoardHighlight::NextButtonClick(TObject*) {
    Navigate(+1);
}

void TBoardHighlight::DoneButtonClick(TObject*) {
    ClosePopup();
}

} // namespace setupctrls
