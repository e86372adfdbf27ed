// The bench's signal history on the simulated board: what its polls and clicks record, the two entries of the
// window's system menu, the history window with its virtual list, and the history saved as a CSV file.
#include "IoBenchTest.h"

#include "board/HistoryText.h"
#include "board/LocalTime.h"

#include "harness/FileDialogAnswerer.h"
#include "harness/MessagePump.h"
#include "harness/TempFolder.h"

#include <commctrl.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

namespace {

using SignalHistory = IoBenchTest;

// An entry as one line without its time: "out3 Pump on click", "read failed (code 2) read".
std::string Line(const board::HistoryEntry& entry) {
    // The time is left out because it differs from run to run, while the other four fields can be
    // compared as fixed text.
    const board::HistoryFields fields = board::FieldsOf(entry);
    std::string line;
    // An empty field is skipped together with its space, so an input without a name gives "in0 low
    // read" with single spaces.
    for (const std::string& field : {fields.Signal, fields.Name, fields.State, fields.Source}) {
        if (!field.empty())
            line += (line.empty() ? "" : " ") + field;
    }
    return line;
}

// The lines of the entries from `first` on.
std::vector<std::string> LinesFrom(const board::SignalHistory& history, size_t first) {
    std::vector<std::string> lines;
    for (size_t i = first; i < history.Count(); ++i)
        lines.push_back(Line(history.At(i)));
    return lines;
}

// Indices 0 to 15 name the outputs and 16 to 31 the inputs, so input 4 is 16 + 4. The text goes to
// the edit's window, as it would from outside the form.
void SetName(TForm1& bench, int nameIndex, const std::string& name) {
    SendMessageA(bench.NameEdits[nameIndex]->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name.c_str()));
}

// The command of the system menu's entry with this caption, as choosing it sends it; 0 when there is none.
UINT SystemMenuCommand(HWND window, const std::string& caption) {
    // FALSE fetches the window's own copy of the menu; TRUE would reset it to the standard one and
    // lose the added entries.
    HMENU menu = GetSystemMenu(window, FALSE);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        // The comparison is exact, so callers must give the caption with its ampersand and dots.
        if (caption == text)
            return GetMenuItemID(menu, i);
    }
    return 0;
}

// SendMessageA returns only once the command is handled, so whatever is to answer a modal dialog
// must exist before this call. A failed ASSERT leaves only this helper, not the test that called
// it.
void Choose(TForm1& bench, const std::string& caption) {
    const UINT command = SystemMenuCommand(bench.Handle(), caption);
    ASSERT_NE(command, 0u) << caption;
    SendMessageA(bench.Handle(), WM_SYSCOMMAND, command, 0);
}

TEST_F(SignalHistory, PollsAndClicksRecordTheFirstStatesThenChangesClicksAndFailuresOnce) {
    // 0x00F0 sets bits 4 to 7, so input 4 starts high while inputs 0 and 15 start low.
    board_.Configure("device 0\ninputs 0x00F0\n");
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    SetName(*bench, 3, "Pump, left");
    SetName(*bench, 16 + 4, "Door");
    const board::LocalMilliseconds started = board::LocalMillisecondsNow();

    // The first poll: all 32 signals as the board has them.
    bench->Timer1Timer(bench->Timer1);
    std::vector<std::string> first = LinesFrom(bench->History(), 0);
    ASSERT_EQ(first.size(), 32u);
    EXPECT_EQ(first[0], "out0 off read");
    EXPECT_EQ(first[3], "out3 Pump, left off read");
    EXPECT_EQ(first[16], "in0 low read");
    EXPECT_EQ(first[20], "in4 Door high read");
    EXPECT_EQ(first[31], "in15 low read");

    // A second poll with the same states must add nothing; only differences from the last known
    // state are recorded.
    bench->Timer1Timer(bench->Timer1);
    EXPECT_EQ(bench->History().Count(), 32u) << "nothing changed";

    // From 0x00F0 to 0x00E1 bit 0 rises and bit 4 falls, which makes exactly two entries, in
    // signal order.
    board_.Configure("device 0\ninputs 0x00E1\n");
    bench->Timer1Timer(bench->Timer1);
    // The click itself records output 3 as on, with "click" as its source. The poll after it reads
    // that same state back and must not record it a second time.
    bench->OutPanelClick(bench->OutPanels[3]);
    bench->Timer1Timer(bench->Timer1);
    board_.Configure("device 0\ninputs 0x00E1\nfail readall\n");
    // Two failing polls in a row leave one "read failed" entry: the failure is recorded when it
    // begins, not at each poll.
    bench->Timer1Timer(bench->Timer1);
    bench->Timer1Timer(bench->Timer1);
    // While reading fails, output 8 is switched outside the bench, input 0 drops, and a name changes.
    board_.LatchOutputs(0xFEF7);
    // Of the inputs only bit 0 drops, and leaving out the "fail readall" line lets reading work
    // again. The latch value 0xFEF7 has bits 3 and 8 clear, and a clear latch bit reads as on;
    // output 3 was on already, so only output 8 counts as changed.
    board_.Configure("device 0\ninputs 0x00E0\n");
    // Renaming makes no entry of its own. An entry keeps the name that held when it was recorded:
    // the earlier "in0 high read" stays without one, the later entry carries "Level".
    SetName(*bench, 16, "Level");
    // The first good poll records "read ok" ahead of the changes found since the last good read;
    // the second finds nothing new.
    bench->Timer1Timer(bench->Timer1);
    bench->Timer1Timer(bench->Timer1);

    EXPECT_EQ(LinesFrom(bench->History(), 32), (std::vector<std::string>{
                                                   "in0 high read",
                                                   "in4 Door low read",
                                                   "out3 Pump, left on click",
                                                   "read failed (code 2) read",
                                                   "read ok read",
                                                   "out8 on read",
                                                   "in0 Level low read",
                                               }));
    // Entries of one poll may share a time, so times may repeat but must not go back, and all lie
    // between the start of the test and now.
    board::LocalMilliseconds previous = started;
    for (size_t i = 0; i < bench->History().Count(); ++i) {
        const board::LocalMilliseconds time = bench->History().At(i).Time;
        EXPECT_GE(time, previous) << "entry " << i;
        previous = time;
    }
    EXPECT_LE(previous, board::LocalMillisecondsNow());
}

TEST_F(SignalHistory, TheSystemMenuOffersTheHistoryAfterASeparatorAndTheWindowHasNoMenu) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    HMENU menu = GetSystemMenu(bench->Handle(), FALSE);
    const int count = GetMenuItemCount(menu);
    ASSERT_GE(count, 3);
    EXPECT_EQ(GetMenuState(menu, static_cast<UINT>(count - 3), MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    EXPECT_NE(SystemMenuCommand(bench->Handle(), "Signal &History..."), 0u);
    EXPECT_NE(SystemMenuCommand(bench->Handle(), "Save History as CS&V..."), 0u);
    char last[128] = "";
    GetMenuStringA(menu, static_cast<UINT>(count - 1), last, sizeof last, MF_BYPOSITION);
    EXPECT_EQ(std::string(last), "Save History as CS&V...");
    EXPECT_EQ(GetMenu(bench->Handle()), nullptr);
}

// The access key of a menu caption: the character after a single "&" (a doubled one shows an "&"), in upper case; 0
// for a caption that marks none.
char AccessKey(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size() && caption[i] != '\t'; ++i) {
        if (caption[i] != '&')
            continue;
        if (caption[i + 1] != '&')
            return static_cast<char>(std::toupper(static_cast<unsigned char>(caption[i + 1])));
        ++i;
    }
    return 0;
}

TEST_F(SignalHistory, NoTwoEntriesOfTheSystemMenuShareAnAccessKey) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    // The menu as the window has it, the system's own entries included: Alt+Space and a letter choose by these keys.
    HMENU menu = GetSystemMenu(bench->Handle(), FALSE);
    std::map<char, std::string> captionByKey;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        if (GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        char text[128] = "";
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        const char key = AccessKey(text);
        EXPECT_NE(key, 0) << "\"" << text << "\" has no access key";
        if (key == 0)
            continue;
        const auto [earlier, unique] = captionByKey.emplace(key, text);
        EXPECT_TRUE(unique) << "\"" << earlier->second << "\" and \"" << text << "\" share the key " << key;
    }
    EXPECT_EQ(captionByKey.count('H'), 1u);
    EXPECT_EQ(captionByKey.count('V'), 1u);
}

TEST_F(SignalHistory, TheHistoryWindowIsASizeableToolWindowOfTheBenchListingEveryEntryAndClosingHidesIt) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    bench->Timer1Timer(bench->Timer1);
    Choose(*bench, "Signal &History...");

    THistoryForm* window = bench->HistoryForm;
    ASSERT_NE(window, nullptr);
    HWND handle = window->Handle();
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_EQ(window->Caption(), "Signal History");
    EXPECT_TRUE(GetWindowLongPtrA(handle, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(GetWindowLongPtrA(handle, GWL_STYLE) & WS_THICKFRAME);
    EXPECT_EQ(GetWindow(handle, GW_OWNER), bench->Handle());

    vcl::TListView* list = window->ListView1;
    const char* columns[] = {"Time", "Signal", "Name", "State", "Source"};
    ASSERT_EQ(list->ColumnCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(list->Column(i).Caption, columns[i]);
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 32);

    PostMessageA(handle, WM_CLOSE, 0, 0);
    EXPECT_TRUE(harness::PumpUntil([handle] { return !IsWindowVisible(handle); })) << "closing did not hide it";
    EXPECT_TRUE(IsWindowVisible(bench->Handle()));

    // Entries that come while it is hidden are there when it is shown again.
    board_.Configure("device 0\ninputs 0x0001\n");
    bench->Timer1Timer(bench->Timer1);
    Choose(*bench, "Signal &History...");
    EXPECT_EQ(bench->HistoryForm, window);
    EXPECT_TRUE(IsWindowVisible(handle));
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(bench->History().Count()));
    EXPECT_TRUE(list->LastRowVisible());
}

// The time column's text of a row, as the list shows it.
std::string TimeShown(vcl::TListView* list, int row) {
    // The zeroed item leaves iSubItem at 0, which is the time column. The control copies the text
    // into this buffer, cut to its size if need be.
    char text[64] = "";
    LVITEMA item{};
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list->Handle(), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Formats the time straight from the history, so that comparing it with TimeShown tells whether a
// row shows the entry it should.
std::string TimeOf(const board::SignalHistory& history, size_t index) {
    return board::FieldsOf(history.At(index)).Time;
}

// Fills the history as if a bench had watched for a while: one input's change every 10 ms, an hour ago.
void Fill(TForm1& bench, int entries) {
    // 100000 entries 10 ms apart span 1000 seconds. Starting 3600 seconds back, even the last lies
    // well before now, so entries from later polls follow in time order.
    const board::LocalMilliseconds start = board::LocalMillisecondsNow() - 3600 * 1000;
    for (int i = 0; i < entries; ++i)
        bench.HistoryForTesting().AddState(start + 10 * i, board::SignalId{board::Direction::Input, i % 16}, i % 2 != 0,
                                           "Name " + std::to_string(i % 32), board::HistorySource::Read);
}

TEST_F(SignalHistory, AFullHistoryShowsAsAVirtualListThatFollowsNewEntriesUntilScrolledUp) {
    board_.Configure("device 0\ninputs 0x0000\n");
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    // This fills the history to its limit: from here on each new entry pushes out the oldest one.
    Fill(*bench, 100000);
    Choose(*bench, "Signal &History...");
    vcl::TListView* list = bench->HistoryForm->ListView1;
    const board::SignalHistory& history = bench->History();
    EXPECT_TRUE(GetWindowLongPtrA(list->Handle(), GWL_STYLE) & LVS_OWNERDATA);
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 100000);
    EXPECT_TRUE(list->LastRowVisible());
    EXPECT_EQ(TimeShown(list, 99999), TimeOf(history, 99999));

    // Live entries: the oldest drop out, the newest is in view at the bottom.
    bench->Timer1Timer(bench->Timer1);
    // The filled entries do not count as known states, so the bench's first poll still records all
    // 32 signals. The count stays at 100000 and the 32 oldest go.
    ASSERT_EQ(history.Count(), 100000u);
    EXPECT_EQ(history.Dropped(), 32u);
    EXPECT_TRUE(list->LastRowVisible());
    // Row 99999 exists before and after the poll but now stands for another entry, so an unchanged
    // item count does not mean unchanged rows.
    EXPECT_EQ(TimeShown(list, 99999), TimeOf(history, 99999));
    EXPECT_EQ(Line(history.At(99999)), "in15 low read");

    // Scrolled up, the list stays with the entries in view as new ones come and old ones go.
    SendMessageA(list->Handle(), WM_VSCROLL, SB_PAGEUP, 0);
    SendMessageA(list->Handle(), WM_VSCROLL, SB_PAGEUP, 0);
    const int top = list->TopIndex();
    // The steps below mean something only if the list has really left the bottom; otherwise it
    // would rightly follow the new entries.
    ASSERT_LT(top, 99999 - list->VisibleRowCount());
    const std::string topTime = TimeShown(list, top);
    // 0x0003 raises inputs 0 and 1, which makes two entries and pushes out two more, 34 in all.
    // Every remaining entry moves down by two indices, so the top index must drop by two to keep
    // the same entry at the top.
    board_.Configure("device 0\ninputs 0x0003\n");
    bench->Timer1Timer(bench->Timer1);
    EXPECT_EQ(history.Dropped(), 34u);
    EXPECT_FALSE(list->LastRowVisible());
    EXPECT_EQ(list->TopIndex(), top - 2);
    EXPECT_EQ(TimeShown(list, list->TopIndex()), topTime);

    // Back at the bottom (the End key), it follows again.
    SendMessageA(list->Handle(), WM_KEYDOWN, VK_END, 0);
    // From 0x0003 to 0x0007 only bit 2 rises, so the single new entry, and the last row, is input
    // 2 going high.
    board_.Configure("device 0\ninputs 0x0007\n");
    bench->Timer1Timer(bench->Timer1);
    EXPECT_TRUE(list->LastRowVisible());
    EXPECT_EQ(Line(history.At(99999)), "in2 high read");
}

TEST_F(SignalHistory, AShortListScrolledUpKeepsItsPlaceAsItGrows) {
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    // With 1000 entries the history is far from full, so nothing drops out and indices keep their
    // meaning. The top index must therefore stay at 400, unlike in the full list, where it shifts.
    Fill(*bench, 1000);
    Choose(*bench, "Signal &History...");
    vcl::TListView* list = bench->HistoryForm->ListView1;
    list->SetTopIndex(400);
    const std::string topTime = TimeShown(list, 400);
    bench->Timer1Timer(bench->Timer1);
    // The 1000 filled entries plus the 32 of the first poll.
    EXPECT_EQ(SendMessageA(list->Handle(), LVM_GETITEMCOUNT, 0, 0), 1032);
    EXPECT_EQ(list->TopIndex(), 400);
    EXPECT_EQ(TimeShown(list, 400), topTime);
}

TEST_F(SignalHistory, SavedAsCsvThroughTheSaveDialogOfferingItsDefaultName) {
    harness::TempFolder folder("hsv");
    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    SetName(*bench, 3, "Pump, \"left\" \xE9t\xE9");
    bench->Timer1Timer(bench->Timer1);
    bench->OutPanelClick(bench->OutPanels[3]);

    const std::string path = folder.Path() + "bench 4.csv";
    harness::FileDialogAnswerer answerer(path);
    Choose(*bench, "Save History as CS&V...");
    EXPECT_EQ(answerer.Dialogs(), std::vector<std::string>{"Save History as CSV"});
    EXPECT_EQ(answerer.Offered(), std::vector<std::string>{"IoBench-history.csv"});
    const std::string saved = ReadWholeFile(path);
    EXPECT_EQ(saved, board::HistoryCsv(bench->History()));
    EXPECT_NE(saved.find(",out3,\"Pump, \"\"left\"\" \xC3\xA9t\xC3\xA9\",on,click\r\n"), std::string::npos) << saved;
    EXPECT_EQ(FilesInFolder(folder.Path()), std::vector<std::string>{"bench 4.csv"});
    EXPECT_TRUE(errors_.empty());
}

// Root may write read-only files under Wine; then this case can only be run as an ordinary user, which
// tests/board/run-as-ordinary-user does.
TEST_F(SignalHistory, AFileThatCannotBeReplacedIsNamedInOneMessageAndLeftAsItWas) {
    harness::TempFolder folder("hsv");
    const std::string path = folder.Path() + "kept.csv";
    WriteWholeFile(path, "kept as it was\r\n");
    if (!MakeUnwritable(path))
        GTEST_SKIP() << "this user may write read-only files";

    harness::Owned<TForm1> bench = CreateBench();
    ShowStill(*bench);
    bench->Timer1Timer(bench->Timer1);
    harness::FileDialogAnswerer answerer(path, IDYES);
    Choose(*bench, "Save History as CS&V...");
    EXPECT_EQ(answerer.Prompts().size(), 1u) << "asked whether to replace it";
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_EQ(errors_[0].rfind("The history could not be saved to " + path + ": ", 0), 0u) << errors_[0];
    EXPECT_EQ(ReadWholeFile(path), "kept as it was\r\n");
    EXPECT_EQ(FilesInFolder(folder.Path()), std::vector<std::string>{"kept.csv"});
}

} // namespace
