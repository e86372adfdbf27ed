// The system list view in report style (rows of columns under a header) and in virtual mode, the only one offered
// here: the control keeps no rows of its own but asks OnData for a row when it shows it, so a list of any length costs
// only the rows in view.
#pragma once

#include "Controls.h"
#include "ExtCtrls.h"

#include <functional>
#include <string>
#include <vector>

namespace vcl {

struct TListColumn {
    std::string Caption;
    int Width = 50;
    TAlignment Alignment = TAlignment::taLeftJustify;
};

// One row as OnData fills it in: the text of the first column, then those of the others.
struct TListItem {
    int Index = 0;
    std::string Caption;
    std::vector<std::string> SubItems;
};

using TLVOwnerDataEvent = std::function<void(TObject* sender, TListItem& item)>;

class TListView : public TWinControl {
public:
    explicit TListView(TComponent* owner);
    const char* ClassName() const override { return "TListView"; }

    // Columns, left to right.
    void AddColumn(const std::string& caption, int width, TAlignment alignment = TAlignment::taLeftJustify);
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    const TListColumn& Column(int index) const { return FColumns.at(static_cast<size_t>(index)); }

    // The number of rows. A change keeps the rows in view where they are; new rows in view are drawn.
    int ItemCount() const { return FItemCount; }
    void SetItemCount(int count);
    // Every row's text may have changed: the rows in view are asked for again and drawn.
    void UpdateItems();
    // Fills in a row when the list shows it; asked once per row however many columns show.
    TLVOwnerDataEvent OnData;

    // A click selects the whole row rather than its first column's text.
    bool RowSelect() const { return FRowSelect; }
    void SetRowSelect(bool value);

    // The first row in view (0 without a window or rows), and how many rows fit in view in full.
    int TopIndex() const;
    int VisibleRowCount() const;
    // Whether the last row is in view in full; true for an empty list.
    bool LastRowVisible() const;
    // Scrolls so that the last row is in view, at the bottom.
    void ScrollToEnd();
    // Scrolls so that the row at `index` is the first in view, as far as the list can scroll.
    void SetTopIndex(int index);
    // Lays out the rows and the scroll bars of a list not yet on the screen. The list otherwise does so in its first
    // paint on the screen and draws its scroll bar twice more there, which costs more than a page of rows.
    void LayOutBeforeShowing();

protected:
    void CreateParams(TCreateParams& params) override;
    void HandleCreated() override;
    void WndProc(TMessage& message) override;

private:
    void InsertColumn(int index);
    void ApplyExtendedStyle();
    void ApplyItemCount(WPARAM flags);
    const TListItem& Item(int index);
    // Answers the list's request for a row's text (LVN_GETDISPINFO in either character set).
    void GetDisplayInfo(LPARAM request, bool wide);
    std::vector<TListColumn> FColumns;
    int FItemCount = 0;
    bool FRowSelect = false;
    // The row OnData filled in last: the list asks for each column of a row in turn.
    TListItem FItem;
    bool FItemValid = false;
};

} // namespace vcl
