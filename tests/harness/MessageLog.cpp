/*
 * Keeps an ordered list of what receivers report and compares it with an expected sequence. One
 * WH_GETMESSAGE hook, shared by the logs of a thread, copies each message taken from the queue
 * into those logs; Received compares its arguments with that copy to mark an entry posted or sent.
 * Holds and StartsWith both run Compare, and Describe words the entries for its failure text. The
 * hook and the list of logs are thread-local, so a log must be created, used and destroyed on one
 * thread.
 */
#include "harness/MessageLog.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace harness {

namespace {

// The logs alive on this thread; they share one hook.
thread_local std::vector<MessageLog*> liveLogs;
thread_local HHOOK sharedHook = nullptr;

struct NamedMessage {
    UINT message;
    const char* name;
};

// These names serve only the text of Describe. Comparison uses the numbers, so a message absent
// here still matches and merely prints as an offset or in hexadecimal.
const NamedMessage CommonMessages[] = {
    {WM_NULL, "WM_NULL"},
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_GETTEXT, "WM_GETTEXT"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_QUIT, "WM_QUIT"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
    {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"},
    {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
    {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_INITDIALOG, "WM_INITDIALOG"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_INITMENU, "WM_INITMENU"},
    {WM_INITMENUPOPUP, "WM_INITMENUPOPUP"},
    {WM_MENUSELECT, "WM_MENUSELECT"},
    {WM_ENTERIDLE, "WM_ENTERIDLE"},
    {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_RBUTTONUP, "WM_RBUTTONUP"},
    {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
    {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"},
    {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
    {WM_MOUSELEAVE, "WM_MOUSELEAVE"},
    {WM_NCMOUSELEAVE, "WM_NCMOUSELEAVE"},
    {WM_QUERYNEWPALETTE, "WM_QUERYNEWPALETTE"},
    {BM_CLICK, "BM_CLICK"},
    {BM_SETCHECK, "BM_SETCHECK"},
};

std::string Hex(unsigned long long value) {
    std::ostringstream text;
    text << "0x" << std::hex << std::uppercase << value;
    return text.str();
}

// A message parameter as a reader recognises it: small numbers in decimal, handles and pointers in hexadecimal.
std::string Parameter(long long value) {
    // Both bounds are exclusive: 65535 prints as 65535, but 65536 as 0x10000.
    if (value > -65536 && value < 65536)
        return std::to_string(value);
    return Hex(static_cast<unsigned long long>(value));
}

bool SameEntry(const LogEntry& expected, const LogEntry& received) {
    if (expected.Receiver != received.Receiver || expected.Event != received.Event ||
        expected.Handler != received.Handler)
        return false;
    // Receiver, event and handler agree by now, and an event carries no message to compare.
    if (!expected.Event.empty())
        return true;
    // Masks out Optional, which received entries do not carry: an optional posted entry has flags
    // 6, the received one 2, and both reduce to 2.
    const unsigned how = Sent | Posted;
    return expected.Message == received.Message && expected.WParam == received.WParam &&
           expected.LParam == received.LParam && (expected.Flags & how) == (received.Flags & how);
}

// The braces fill LogEntry by position, ending with Handler and then Event, so reordering its
// fields means changing this line too.
LogEntry MessageEntry(const std::string& receiver, UINT message, WPARAM wParam, LPARAM lParam, unsigned flags) {
    return LogEntry{receiver, message, wParam, lParam, flags, std::string(), std::string()};
}

} // namespace

LogEntry SentTo(const std::string& receiver, UINT message, WPARAM wParam, LPARAM lParam) {
    return MessageEntry(receiver, message, wParam, lParam, Sent);
}

LogEntry PostedTo(const std::string& receiver, UINT message, WPARAM wParam, LPARAM lParam) {
    return MessageEntry(receiver, message, wParam, lParam, Posted);
}

LogEntry EventOf(const std::string& receiver, const std::string& event) {
    LogEntry entry;
    entry.Receiver = receiver;
    entry.Event = event;
    return entry;
}

LogEntry HandledBy(LogEntry entry, const std::string& handler) {
    entry.Handler = handler;
    return entry;
}

// Takes the entry by value, so calls nest, as in Optionally(HandledBy(SentTo(...), name)); the
// sent or posted flag stays set beside the new one.
LogEntry Optionally(LogEntry entry) {
    entry.Flags |= Optional;
    return entry;
}

MessageLog::MessageLog(std::vector<std::pair<UINT, std::string>> moreNames) : moreNames_(std::move(moreNames)) {
    if (!sharedHook) {
        sharedHook = SetWindowsHookExA(WH_GETMESSAGE, &GetMessageHook, nullptr, GetCurrentThreadId());
        if (!sharedHook)
            throw std::runtime_error("SetWindowsHookEx(WH_GETMESSAGE) failed");
    }
    // Registered last: a constructor that throws runs no destructor, and a dead pointer would stay
    // in the list for a later hook to write through.
    liveLogs.push_back(this);
}

MessageLog::~MessageLog() {
    liveLogs.erase(std::remove(liveLogs.begin(), liveLogs.end(), this), liveLogs.end());
    if (liveLogs.empty() && sharedHook) {
        UnhookWindowsHookEx(sharedHook);
        sharedHook = nullptr;
    }
}

LRESULT CALLBACK MessageLog::GetMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    // The hook also runs for a PeekMessage that leaves the message queued. Such a message comes by
    // again when it is really taken, so only PM_REMOVE counts.
    if (code == HC_ACTION && wParam == PM_REMOVE) {
        const MSG& taken = *reinterpret_cast<const MSG*>(lParam);
        for (MessageLog* log : liveLogs) {
            // Each log has its own copy and flag, because one log may be told of the message and
            // another not. A newer message replaces one that was not reported.
            log->queuedPending_ = true;
            log->queued_ = Queued{taken.hwnd, taken.message, taken.wParam, taken.lParam};
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void MessageLog::Received(const std::string& receiver, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                          const std::string& handler) {
    // Dispatching calls the window procedure before anything it runs can send, so the first report of the taken
    // message is the dispatch itself.
    const bool posted = window && queuedPending_ && queued_.window == window && queued_.message == message &&
                        queued_.wParam == wParam && queued_.lParam == lParam;
    // Used up by the first match: if the handler of a posted message sends its own window the same
    // message with the same parameters, that second report is logged as sent.
    if (posted)
        queuedPending_ = false;
    entries_.push_back(HandledBy(MessageEntry(receiver, message, wParam, lParam, posted ? Posted : Sent), handler));
}

void MessageLog::Event(const std::string& receiver, const std::string& event) {
    entries_.push_back(EventOf(receiver, event));
}

// The names given to the constructor come first and so override the common ones. Without a name,
// 0x8003 becomes WM_APP+3 and 0x0405 WM_USER+5; registered messages, from 0xC000 up, come out in
// hexadecimal.
std::string MessageLog::MessageName(UINT message) const {
    for (const auto& named : moreNames_)
        if (named.first == message)
            return named.second;
    for (const NamedMessage& named : CommonMessages)
        if (named.message == message)
            return named.name;
    if (message >= WM_APP && message <= 0xBFFF)
        return "WM_APP+" + std::to_string(message - WM_APP);
    if (message >= WM_USER && message < WM_APP)
        return "WM_USER+" + std::to_string(message - WM_USER);
    return Hex(message);
}

std::string MessageLog::Describe(const LogEntry& entry) const {
    std::string text = entry.Receiver + ": ";
    if (!entry.Event.empty())
        text += entry.Event;
    else
        text += std::string(entry.Flags & Posted ? "posted "
                            : entry.Flags & Sent ? "sent "
                                                 : "") +
                MessageName(entry.Message) + " (" + Parameter(static_cast<long long>(entry.WParam)) + ", " +
                Parameter(static_cast<long long>(entry.LParam)) + ")" +
                (entry.Handler.empty() ? "" : " to " + entry.Handler);
    if (entry.Flags & Optional)
        text += ", optional";
    return text;
}

testing::AssertionResult MessageLog::Holds(const std::vector<LogEntry>& expected) const {
    return Compare(expected, true);
}

testing::AssertionResult MessageLog::StartsWith(const std::vector<LogEntry>& expected) const {
    return Compare(expected, false);
}

// Moves e through the expected entries and r through the received ones. For expected A, optional
// B, C against received A, C: A matches, B differs from C and is skipped, C matches, and both ends
// are reached. An optional entry takes an equal received one as soon as they meet, and that choice
// is not undone.
testing::AssertionResult MessageLog::Compare(const std::vector<LogEntry>& expected, bool wholeLog) const {
    size_t e = 0;
    size_t r = 0;
    // Without wholeLog the loop ends when the expected entries run out, and the rest of the log
    // goes unread; with it, surplus received entries lead to the break below.
    while (e < expected.size() || (wholeLog && r < entries_.size())) {
        if (e < expected.size() && r < entries_.size() && SameEntry(expected[e], entries_[r])) {
            ++e;
            ++r;
        } else if (e < expected.size() && (expected[e].Flags & Optional)) {
            ++e;
        } else {
            break;
        }
    }
    if (e == expected.size() && (!wholeLog || r == entries_.size()))
        return testing::AssertionSuccess();

    testing::AssertionResult failure = testing::AssertionFailure();
    // Both places count from 0. Optional entries that were skipped count in e, so e can be ahead
    // of r.
    failure << "the log differs at expected entry " << e << ", received entry " << r
            << ":\n  expected: " << (e < expected.size() ? Describe(expected[e]) : "nothing more")
            << "\n  received: " << (r < entries_.size() ? Describe(entries_[r]) : "nothing more") << "\nthe log:";
    for (size_t i = 0; i < entries_.size(); ++i)
        failure << "\n  " << i << "  " << Describe(entries_[i]);
    if (entries_.empty())
        failure << " empty";
    return failure;
}

} // namespace harness
