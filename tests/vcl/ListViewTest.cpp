// The list view in report style and virtual mode on a real window: its columns, rows asked for through OnData,
// scrolling to the end and to a row, and growing without moving the rows in view.
#include "vcl/ListView.h"
#include "vcl/Forms.h"

#include "harness/MessagePump.h"
#include "harness/OwnedComponent.h"
#include "harness/WindowState.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Checks a virtual list view through the messages a real list view control answers, next to the
// wrapper's own methods. SetUp builds a form with a two-column list but leaves it hidden, so a
// test can still change settings before ShowWithRows sets the row count, shows the form and waits
// for the first paint. The list's text comes from the OnData handler, which also logs each
// requested index in asked_. CellText reads a cell back along the same path, so tests that look at
// asked_ clear it first to drop what painting requested.
class ListViewTest : public testing::Test {
protected:
    void SetUp() override {
        form_.reset(new TForm(nullptr));
        form_->SetBounds(60, 60, 420, 300);
        list_ = new TListView(form_.get());
        list_->SetParent(form_.get());
        list_->SetAlign(TAlign::alClient);
        list_->AddColumn("Row", 80);
        list_->AddColumn("Square", 100, TAlignment::taRightJustify);
        list_->OnData = [this](TObject* sender, TListItem& item) {
            EXPECT_EQ(sender, list_);
            asked_.push_back(item.Index);
            item.Caption = "row " + std::to_string(item.Index);
            // Widened before multiplying, as the square of row 99999 is 9999800001, beyond a
            // 32-bit int.
            item.SubItems = {std::to_string(static_cast<long long>(item.Index) * item.Index)};
        };
    }

    // Returns void because ASSERT_TRUE can only be used in such a function; a failure leaves this
    // helper, not the calling test.
    void ShowWithRows(int count) {
        list_->SetItemCount(count);
        form_->Show();
        ASSERT_TRUE(harness::PumpUntil([this] { return harness::Painted(form_->Handle()); }));
    }

    // A cell's text as the list shows it, asked for through the list's own message.
    std::string CellText(int row, int column) {
        // Starts empty, so a message that writes nothing yields an empty string.
        char text[256] = "";
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list_->Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }

    harness::Owned<TForm> form_;
    // Created with form_ as its owner, so it is not freed here and must not be used after form_ is
    // reset.
    TListView* list_ = nullptr;
    std::vector<int> asked_;
};

TEST_F(ListViewTest, ReportStyleInVirtualModeWithItsColumns) {
    ShowWithRows(3);
    const LONG_PTR style = GetWindowLongPtrA(list_->Handle(), GWL_STYLE);
    // The view type is a two-bit value rather than a flag: testing the LVS_REPORT bit (1) alone
    // would also accept LVS_LIST (3).
    EXPECT_EQ(style & LVS_TYPEMASK, LVS_REPORT);
    EXPECT_TRUE(style & LVS_OWNERDATA);

    HWND header = reinterpret_cast<HWND>(SendMessageA(list_->Handle(), LVM_GETHEADER, 0, 0));
    ASSERT_EQ(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0), 2);
    const char* captions[] = {"Row", "Square"};
    const int widths[] = {80, 100};
    const int formats[] = {LVCFMT_LEFT, LVCFMT_RIGHT};
    for (int i = 0; i < 2; ++i) {
        char text[64] = "";
        LVCOLUMNA column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        column.pszText = text;
        column.cchTextMax = sizeof text;
        ASSERT_TRUE(
            SendMessageA(list_->Handle(), LVM_GETCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column)));
        EXPECT_EQ(std::string(text), captions[i]);
        EXPECT_EQ(column.cx, widths[i]);
        EXPECT_EQ(column.fmt & LVCFMT_JUSTIFYMASK, formats[i]);
    }
}

TEST_F(ListViewTest, AHundredThousandRowsCostOnlyTheRowsAskedForEachOnceForAllItsColumns) {
    ShowWithRows(100000);
    EXPECT_EQ(SendMessageA(list_->Handle(), LVM_GETITEMCOUNT, 0, 0), 100000);
    EXPECT_LE(asked_.size(), 100u) << "only rows in view are asked for";

    asked_.clear();
    EXPECT_EQ(CellText(99999, 0), "row 99999");
    EXPECT_EQ(CellText(99999, 1), "9999800001");
    // Two cells were read but the row was requested once: the second column is served from the
    // data fetched for the first.
    EXPECT_EQ(asked_, std::vector<int>{99999});
    list_->UpdateItems();
    EXPECT_EQ(CellText(99999, 1), "9999800001");
    EXPECT_EQ(asked_, (std::vector<int>{99999, 99999})) << "asked again once the rows changed";
}

TEST_F(ListViewTest, ScrollingToTheEndAndToARowAndGrowingKeepsTheRowsInView) {
    ShowWithRows(1000);
    const int rowsInView = list_->VisibleRowCount();
    ASSERT_GT(rowsInView, 3);
    EXPECT_EQ(list_->TopIndex(), 0);
    EXPECT_FALSE(list_->LastRowVisible());

    list_->ScrollToEnd();
    EXPECT_TRUE(list_->LastRowVisible());
    // The last full page: with 12 rows in view the top row would be 988.
    EXPECT_EQ(list_->TopIndex(), 1000 - rowsInView);

    list_->SetTopIndex(500);
    EXPECT_EQ(list_->TopIndex(), 500);
    EXPECT_FALSE(list_->LastRowVisible());
    list_->SetItemCount(5000);
    EXPECT_EQ(list_->TopIndex(), 500) << "more rows leave the rows in view where they are";

    // A negative row is clamped to the first one.
    list_->SetTopIndex(-5);
    EXPECT_EQ(list_->TopIndex(), 0);
    list_->SetItemCount(0);
    EXPECT_TRUE(list_->LastRowVisible()) << "an empty list has nothing out of view";
}

TEST_F(ListViewTest, SettingsGivenBeforeTheWindowExistsAreApplied) {
    list_->SetRowSelect(true);
    list_->SetItemCount(42);
    EXPECT_FALSE(list_->HandleAllocated());
    ShowWithRows(42);
    EXPECT_EQ(SendMessageA(list_->Handle(), LVM_GETITEMCOUNT, 0, 0), 42);
    EXPECT_TRUE(SendMessageA(list_->Handle(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    // Row 41 is the last of 42, since indices start at 0.
    EXPECT_EQ(CellText(41, 0), "row 41");
}

} // namespace
