#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace harness {

// How an entry reached its receiver, and how an expected entry is matched.
enum EntryFlags : unsigned {
    // Called synchronously: SendMessage, a control's Perform, a direct call of a handler.
    Sent = 1u << 0,
    // Taken from the thread's queue and dispatched: PostMessage, input.
    Posted = 1u << 1,
    // In an expected sequence only: the entry may be absent from the log.
    Optional = 1u << 2,
};

// One entry of a log: a message that a receiver got, or an event (a handler run, a component freed) that carries no
// message. The receiver is a name the test gives: a control's name, or a word for a window or a handler.
struct LogEntry {
    std::string Receiver;
    UINT Message = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    unsigned Flags = 0;
    // For a receiver with several handlers that may be given one message: the one that took it.
    std::string Handler;
    // Not empty: an event of this name, and Message, WParam and LParam say nothing.
    std::string Event;
};

// Expected entries.
LogEntry SentTo(const std::string& receiver, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LogEntry PostedTo(const std::string& receiver, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
LogEntry EventOf(const std::string& receiver, const std::string& event);
// The entry as taken by the named handler of its receiver.
LogEntry HandledBy(LogEntry entry, const std::string& handler);
LogEntry Optionally(LogEntry entry);

// Records what receivers get, in order, for a test to compare with the sequence it expects. A window procedure or a
// control's handler reports each message it wants recorded; the log tells a posted message from a sent one by
// watching what the thread takes from its queue while the log lives. Several logs may live at once.
class MessageLog {
public:
    // Names for messages beyond the common ones that the log knows (WM_MOUSEMOVE, WM_ACTIVATE, ...).
    explicit MessageLog(std::vector<std::pair<UINT, std::string>> moreNames = {});
    ~MessageLog();
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;

    // A message that arrived now at `window` (nullptr for a receiver without a window of its own): posted when it is
    // the one the thread has just taken from its queue for that window, sent otherwise.
    // `handler` names the receiver's handler that took it, where the message alone does not tell.
    void Received(const std::string& receiver, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                  const std::string& handler = std::string());
    void Event(const std::string& receiver, const std::string& event);
    void Clear() { entries_.clear(); }

    const std::vector<LogEntry>& Entries() const { return entries_; }

    // Success when the log holds the expected sequence, optional entries allowed to be missing; otherwise a failure
    // naming the first difference (its place in each sequence, expected and received) and listing the whole log.
    testing::AssertionResult Holds(const std::vector<LogEntry>& expected) const;
    // The same for a log that goes on (a timer's): it starts with the expected sequence, whatever follows.
    testing::AssertionResult StartsWith(const std::vector<LogEntry>& expected) const;

    // An entry in words: "Lower: sent CM_MOUSEENTER (0, 0)", "First: sent WM_STARTTOUR (0, 0) to CMMouseLeave",
    // "Supporter: OnBeginCalib".
    std::string Describe(const LogEntry& entry) const;

private:
    struct Queued {
        HWND window;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    static LRESULT CALLBACK GetMessageHook(int code, WPARAM wParam, LPARAM lParam);
    testing::AssertionResult Compare(const std::vector<LogEntry>& expected, bool wholeLog) const;
    std::string MessageName(UINT message) const;

    std::vector<std::pair<UINT, std::string>> moreNames_;
    std::vector<LogEntry> entries_;
    HHOOK hook_;
    // The message last taken from the queue, until a receiver reports it.
    bool queuedPending_ = false;
    Queued queued_{};
};

} // namespace harness
