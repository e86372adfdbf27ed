// The list view (TListView): the system's "SysListView32" in report style and virtual mode.
#include "ListView.h"

#include "Guards.h"
#include "SystemLibrary.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

namespace vcl {

namespace {

int ColumnFormat(TAlignment alignment) {
    switch (alignment) {
    case TAlignment::taRightJustify:
        return LVCFMT_RIGHT;
    case TAlignment::taCenter:
        return LVCFMT_CENTER;
    default:
        return LVCFMT_LEFT;
    }
}

} // namespace

TListView::TListView(TComponent* owner) : TWinControl(owner) {
    SetCustomPaint(false);
    ExcludeStyle(csCaptureMouse | csClickEvents);
    SetBoundsFields(0, 0, 250, 150);
    SetTabStop(true);
}

void TListView::CreateParams(TCreateParams& params) {
    // The window class must be registered before a window of that class can be created.
    RegisterCommonControls(ICC_LISTVIEW_CLASSES);
    TWinControl::CreateParams(params);
    params.WinClassName = WC_LISTVIEWA;
    params.SubclassSystemClass = true;
    // LVS_OWNERDATA makes the list virtual and can only be given at creation. The list then asks
    // for its texts through the notifications that WndProc answers.
    params.Style |= LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS | LVS_SINGLESEL;
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

// A new window knows nothing of the columns, styles and count set earlier, so they are replayed
// from the fields. This also covers a window made again later.
void TListView::HandleCreated() {
    ApplyExtendedStyle();
    for (int i = 0; i < ColumnCount(); ++i)
        InsertColumn(i);
    ApplyItemCount(0);
}

void TListView::AddColumn(const std::string& caption, int width, TAlignment alignment) {
    // Stored first because InsertColumn reads the column back from FColumns. Without a window this
    // is all that happens, and HandleCreated inserts the column later.
    FColumns.push_back(TListColumn{caption, width, alignment});
    if (FHandle)
        InsertColumn(ColumnCount() - 1);
}

void TListView::InsertColumn(int index) {
    const TListColumn& column = Column(index);
    LVCOLUMNA info{};
    info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT | LVCF_SUBITEM;
    info.fmt = ColumnFormat(column.Alignment);
    info.cx = column.Width;
    info.pszText = const_cast<char*>(column.Caption.c_str());
    // The column's own index comes back as iSubItem in each request for text, and GetDisplayInfo
    // uses it to choose the text.
    info.iSubItem = index;
    SendMessageA(FHandle, LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&info));
}

void TListView::SetRowSelect(bool value) {
    if (value == FRowSelect)
        return;
    FRowSelect = value;
    ApplyExtendedStyle();
}

void TListView::ApplyExtendedStyle() {
    if (!FHandle)
        return;
    // Drawn through a buffer, so rows that change while the list is watched do not flicker.
    const DWORD mask = LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER;
    // The mask limits the change to these two styles; other extended styles stay as they are.
    SendMessageA(FHandle, LVM_SETEXTENDEDLISTVIEWSTYLE, mask,
                 LVS_EX_DOUBLEBUFFER | (FRowSelect ? LVS_EX_FULLROWSELECT : 0));
}

void TListView::SetItemCount(int count) {
    count = std::max(count, 0);
    if (count == FItemCount)
        return;
    FItemCount = count;
    // The row held in FItem may no longer exist or may have other text under the new count, so it
    // must be asked for again.
    FItemValid = false;
    ApplyItemCount(LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
}

void TListView::ApplyItemCount(WPARAM flags) {
    if (FHandle)
        SendMessageA(FHandle, LVM_SETITEMCOUNT, static_cast<WPARAM>(FItemCount), static_cast<LPARAM>(flags));
}

void TListView::UpdateItems() {
    // Forgotten before the repaint, or the row held last would be drawn with its old text.
    FItemValid = false;
    if (FHandle)
        InvalidateRect(FHandle, nullptr, FALSE);
}

int TListView::TopIndex() const {
    if (!FHandle)
        return 0;
    return static_cast<int>(SendMessageA(FHandle, LVM_GETTOPINDEX, 0, 0));
}

int TListView::VisibleRowCount() const {
    if (!FHandle)
        return 0;
    return static_cast<int>(SendMessageA(FHandle, LVM_GETCOUNTPERPAGE, 0, 0));
}

bool TListView::LastRowVisible() const {
    // With 100 rows, the first in view at 90 and 10 fitting, 90 + 10 reaches 100 and the answer is
    // true; at 89 it is false. Without a window both parts are 0, so a list with rows answers
    // false.
    return FItemCount == 0 || TopIndex() + VisibleRowCount() >= FItemCount;
}

void TListView::ScrollToEnd() {
    if (FHandle && FItemCount > 0)
        SendMessageA(FHandle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(FItemCount - 1), FALSE);
}

void TListView::SetTopIndex(int index) {
    if (!FHandle || FItemCount == 0)
        return;
    RECT row{};
    // LVM_GETITEMRECT takes the kind of rectangle wanted in the left field and overwrites it with
    // the result. Row 0 serves only to give the row height, which an empty rectangle could not.
    row.left = LVIR_BOUNDS;
    if (!SendMessageA(FHandle, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) || row.bottom <= row.top)
        return;
    // In report style the list scrolls by pixels, which it rounds to whole rows.
    const int rows = std::clamp(index, 0, FItemCount - 1) - TopIndex();
    // With row 10 at the top, a wanted index of 25 and rows 17 high, this scrolls 15 rows or 255
    // pixels. A smaller index gives a negative distance and scrolls up.
    SendMessageA(FHandle, LVM_SCROLL, 0, static_cast<LPARAM>(rows * (row.bottom - row.top)));
}

void TListView::LayOutBeforeShowing() {
    if (!FHandle || IsWindowVisible(FHandle))
        return;
    // The list's own paint into a memory device context, where nothing shows; the list keeps the layout it made.
    TWindowDC screen(nullptr);
    TMemoryDC memory(screen.Get());
    SendMessageA(FHandle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory.Get()), PRF_CLIENT);
}

// Holds a single row, so the requests for its several columns call OnData once. The reference
// returned is good only until the next call, which may refill the same object.
const TListItem& TListView::Item(int index) {
    if (!FItemValid || FItem.Index != index) {
        FItem = TListItem{};
        FItem.Index = index;
        // One text for each column after the first: four columns give three empty strings, which
        // the handler can assign by index.
        FItem.SubItems.resize(FColumns.empty() ? 0 : FColumns.size() - 1);
        // Marked before the call, so that a handler that fails leaves the empty row rather than asking again.
        FItemValid = true;
        if (OnData)
            OnData(this, FItem);
    }
    return FItem;
}

void TListView::GetDisplayInfo(LPARAM request, bool wide) {
    // The two character sets' requests differ only in the text they take.
    auto* info = reinterpret_cast<NMLVDISPINFOA*>(request);
    LVITEMA& row = info->item;
    // Only requests for text are answered, and only when there is a buffer to write to.
    if (!(row.mask & LVIF_TEXT) || !row.pszText || row.cchTextMax <= 0)
        return;
    const TListItem& item = Item(row.iItem);
    const std::string* text = nullptr;
    // Column 0 shows Caption and column n shows SubItems[n - 1]. A handler may leave fewer texts
    // than there are columns; the rest then show as empty.
    if (row.iSubItem == 0)
        text = &item.Caption;
    else if (static_cast<size_t>(row.iSubItem) <= item.SubItems.size())
        text = &item.SubItems[static_cast<size_t>(row.iSubItem) - 1];
    const std::string shown = text ? *text : std::string();
    if (wide) {
        const int size = static_cast<int>(shown.size());
        // The first call only counts the wide characters and the second converts them. The length
        // is passed without a terminator, so the terminating null comes from the wstring itself.
        std::wstring converted(static_cast<size_t>(MultiByteToWideChar(CP_ACP, 0, shown.data(), size, nullptr, 0)),
                               L'\0');
        MultiByteToWideChar(CP_ACP, 0, shown.data(), size, converted.data(), static_cast<int>(converted.size()));
        lstrcpynW(reinterpret_cast<wchar_t*>(row.pszText), converted.c_str(), row.cchTextMax);
    } else {
        // Copies at most cchTextMax - 1 characters and adds the null, so longer text is cut to fit
        // the list's buffer.
        lstrcpynA(row.pszText, shown.c_str(), row.cchTextMax);
    }
}

void TListView::WndProc(TMessage& message) {
    if (message.Msg == CN_NOTIFY) {
        const auto* header = reinterpret_cast<const NMHDR*>(message.LParam);
        // The list may ask in either character set, whichever one it was created with. The base
        // class sees none of the notifications; each gets the result 0.
        if (header->code == LVN_GETDISPINFOA || header->code == LVN_GETDISPINFOW)
            GetDisplayInfo(message.LParam, header->code == LVN_GETDISPINFOW);
        message.Result = 0;
        return;
    }
    TWinControl::WndProc(message);
}

} // namespace vcl
