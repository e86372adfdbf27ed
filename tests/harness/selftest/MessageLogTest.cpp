/*
 * Checks how a MessageLog records messages and events, compares them with an expected sequence and
 * words the first difference. Tests of the posted or sent distinction send real messages to a
 * hidden ProbeWindow, whose window procedure reports to the log. Tests of the comparison need no
 * window and fill the log by hand from lists of entries. The texts expected here pin the exact
 * wording of the failure messages, so a change of that wording has to be made in both places.
 */
#include "harness/MessageLog.h"

#include "harness/MessagePump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using harness::EventOf;
using harness::HandledBy;
using harness::LogEntry;
using harness::MessageLog;
using harness::Optionally;
using harness::PostedTo;
using harness::SentTo;

constexpr UINT WM_PROBE = WM_APP + 1;

// A hidden window that records the probe messages it receives; a probe with WParam 1 sends itself one more with
// WParam 2 and the same LParam while it is handled.
class ProbeWindow {
public:
    // The log is kept by reference and must outlive the window, so the tests declare it first. A
    // second registration of the class fails harmlessly, because the class already registered has
    // the same procedure and serves the new window too.
    explicit ProbeWindow(MessageLog& log) : log_(log) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = &Procedure;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HarnessProbeWindow";
        RegisterClassA(&windowClass);
        // Passing this as the creation parameter lets the procedure find its object while
        // CreateWindowA is still running, before handle_ is set.
        handle_ = CreateWindowA("HarnessProbeWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                GetModuleHandleA(nullptr), this);
    }
    ~ProbeWindow() { DestroyWindow(handle_); }
    ProbeWindow(const ProbeWindow&) = delete;
    ProbeWindow& operator=(const ProbeWindow&) = delete;

    HWND Handle() const { return handle_; }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        // WM_NCCREATE carries the creation parameter, which is stored with the window for later
        // messages. It still goes on to DefWindowProcA below, whose result lets the creation
        // continue.
        if (message == WM_NCCREATE)
            SetWindowLongPtrA(window, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        // Null for a message that comes before the pointer is stored, hence the check below.
        auto* self = reinterpret_cast<ProbeWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
        if (self && message == WM_PROBE) {
            self->log_.Received("probe", window, message, wParam, lParam);
            // The message is logged before the nested one is sent, so the log shows 1 and then 2.
            // The nested probe has WParam 2 and sends nothing further, which ends the recursion.
            if (wParam == 1)
                SendMessageA(window, WM_PROBE, 2, lParam);
            return 0;
        }
        return DefWindowProcA(window, message, wParam, lParam);
    }

    MessageLog& log_;
    HWND handle_;
};

TEST(MessageLog, TellsPostedMessagesFromSentOnes) {
    MessageLog log;
    ProbeWindow window(log);
    PostMessageA(window.Handle(), WM_PROBE, 0, 7);
    // Sending to a window of the same thread calls its procedure directly, while the posted probe
    // waits in the queue until DispatchPending. The sent one is therefore logged first, although
    // it was posted second in line.
    SendMessageA(window.Handle(), WM_PROBE, 0, 7);
    harness::DispatchPending();
    // The one sent while the posted one is handled carries the same parameters and is still a sent one.
    PostMessageA(window.Handle(), WM_PROBE, 1, 8);
    harness::DispatchPending();
    EXPECT_TRUE(log.Holds({SentTo("probe", WM_PROBE, 0, 7), PostedTo("probe", WM_PROBE, 0, 7),
                           PostedTo("probe", WM_PROBE, 1, 8), SentTo("probe", WM_PROBE, 2, 8)}));
    // The same messages in the same order, with the two sent ones marked as posted: only that mark
    // can make the comparison fail.
    EXPECT_FALSE(log.Holds({PostedTo("probe", WM_PROBE, 0, 7), PostedTo("probe", WM_PROBE, 0, 7),
                            PostedTo("probe", WM_PROBE, 1, 8), PostedTo("probe", WM_PROBE, 2, 8)}))
        << "sent and posted are told apart in the comparison";
}

TEST(MessageLog, AMessageWithoutAWindowIsSent) {
    MessageLog log;
    ProbeWindow window(log);
    PostMessageA(window.Handle(), WM_PROBE, 0, 0);
    MSG taken;
    // Takes the posted message off the queue without dispatching it, so the window never logs it.
    // The call below repeats its message and parameters but names no window, and must not be
    // mistaken for the posted one.
    ASSERT_TRUE(PeekMessageA(&taken, window.Handle(), WM_PROBE, WM_PROBE, PM_REMOVE));
    // A windowless control hears of the taken message through its parent, by a direct call.
    log.Received("windowless", nullptr, WM_PROBE, 0, 0);
    EXPECT_TRUE(log.Holds({SentTo("windowless", WM_PROBE)}));
}

// Entries for the comparison cases, recorded by hand.
void Fill(MessageLog& log, const std::vector<LogEntry>& entries) {
    for (const LogEntry& entry : entries) {
        // An entry with event text is logged as an event, any other as a message. Messages are
        // given no window and so count as sent, which is why the lists passed to this function
        // hold no posted entries. An Optionally mark is not carried over, as it matters only in an
        // expected sequence.
        if (!entry.Event.empty())
            log.Event(entry.Receiver, entry.Event);
        else
            log.Received(entry.Receiver, nullptr, entry.Message, entry.WParam, entry.LParam, entry.Handler);
    }
}

TEST(MessageLog, NamesTheFirstDifferenceWithBothPlacesAndTheWholeLog) {
    // Each case differs from its expected list in one respect. Places count from 0 in both lists:
    // with one entry received and two expected, the first matches and the difference lies at entry
    // 1 of both, where the log has nothing more.
    const struct {
        const char* name;
        std::vector<LogEntry> received;
        std::vector<LogEntry> expected;
        // Empty: the log holds the expected sequence.
        std::string difference;
    } cases[] = {
        {"the same",
         {SentTo("A", WM_MOUSEMOVE, 0, 0x00140010), EventOf("A", "clicked")},
         {SentTo("A", WM_MOUSEMOVE, 0, 0x00140010), EventOf("A", "clicked")},
         ""},
        {"another message",
         {SentTo("A", WM_LBUTTONDOWN, 1, 0), SentTo("A", WM_LBUTTONUP)},
         {SentTo("A", WM_LBUTTONDOWN, 1, 0), SentTo("A", WM_LBUTTONDBLCLK)},
         "at expected entry 1, received entry 1:\n  expected: A: sent WM_LBUTTONDBLCLK (0, 0)\n"
         "  received: A: sent WM_LBUTTONUP (0, 0)\n"},
        {"another WParam",
         {SentTo("A", WM_SIZE, 2, 0)},
         {SentTo("A", WM_SIZE, 0, 0)},
         "received: A: sent WM_SIZE (2, 0)"},
        {"another LParam, shown in hexadecimal",
         {SentTo("A", WM_SIZE, 0, 0x00C80190)},
         {SentTo("A", WM_SIZE, 0, 0x00C80191)},
         "expected: A: sent WM_SIZE (0, 0xC80191)\n  received: A: sent WM_SIZE (0, 0xC80190)"},
        {"another receiver", {SentTo("B", WM_CLOSE)}, {SentTo("A", WM_CLOSE)}, "received: B: sent WM_CLOSE (0, 0)"},
        {"another event", {EventOf("A", "freed")}, {EventOf("A", "created")}, "received: A: freed"},
        {"another handler",
         {HandledBy(SentTo("A", WM_USER + 162), "CMMouseEnter")},
         {HandledBy(SentTo("A", WM_USER + 162), "CMMouseLeave")},
         "expected: A: sent WM_USER+162 (0, 0) to CMMouseLeave\n  received: A: sent WM_USER+162 (0, 0) to "
         "CMMouseEnter"},
        {"one entry missing at the end",
         {SentTo("A", WM_CLOSE)},
         {SentTo("A", WM_CLOSE), SentTo("A", WM_DESTROY)},
         "at expected entry 1, received entry 1:\n  expected: A: sent WM_DESTROY (0, 0)\n"
         "  received: nothing more"},
        {"one entry too many",
         {SentTo("A", WM_CLOSE), SentTo("A", WM_DESTROY)},
         {SentTo("A", WM_CLOSE)},
         "expected: nothing more\n  received: A: sent WM_DESTROY (0, 0)\nthe log:\n  0  A: sent WM_CLOSE (0, 0)\n"
         "  1  A: sent WM_DESTROY (0, 0)"},
        {"a message of the application's own, named by number",
         {SentTo("A", WM_USER + 162)},
         {SentTo("A", WM_APP + 3)},
         "expected: A: sent WM_APP+3 (0, 0)\n  received: A: sent WM_USER+162 (0, 0)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog log;
        Fill(log, c.received);
        const testing::AssertionResult result = log.Holds(c.expected);
        if (c.difference.empty()) {
            EXPECT_TRUE(result);
        } else {
            EXPECT_FALSE(result);
            // Only a part of the message is looked for, so a case can name just the lines it is
            // about.
            EXPECT_NE(std::string(result.message()).find(c.difference), std::string::npos) << result.message();
        }
    }
}

TEST(MessageLog, OptionalEntriesMayBeMissingButNotReplaced) {
    const LogEntry enter = SentTo("A", WM_SETFOCUS);
    const LogEntry paint = SentTo("A", WM_PAINT);
    const LogEntry leave = SentTo("A", WM_KILLFOCUS);
    // Two optional entries, one between required ones and one at the end. With enter, paint,
    // paint, leave received, the first paint uses up the optional entry and the second meets the
    // required leave, so the comparison fails.
    const std::vector<LogEntry> expected = {enter, Optionally(paint), leave, Optionally(paint)};
    const struct {
        const char* name;
        std::vector<LogEntry> received;
        bool holds;
    } cases[] = {
        {"all there", {enter, paint, leave, paint}, true},
        {"both optional ones missing", {enter, leave}, true},
        {"the last one missing", {enter, paint, leave}, true},
        {"another entry in place of an optional one", {enter, SentTo("A", WM_SIZE), leave}, false},
        {"an optional one twice", {enter, paint, paint, leave}, false},
        {"a required one missing", {enter, paint}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageLog log;
        Fill(log, c.received);
        EXPECT_EQ(static_cast<bool>(log.Holds(expected)), c.holds);
    }
}

TEST(MessageLog, OptionalEntriesSayWhereTheComparisonStopped) {
    MessageLog log;
    Fill(log, {SentTo("A", WM_SETFOCUS), SentTo("A", WM_SIZE)});
    // WM_SIZE does not match the optional WM_PAINT at expected entry 1, which is skipped, and is
    // then held against WM_KILLFOCUS at entry 2. The received place stays at 1, so the two numbers
    // in the message differ.
    const testing::AssertionResult result =
        log.Holds({SentTo("A", WM_SETFOCUS), Optionally(SentTo("A", WM_PAINT)), SentTo("A", WM_KILLFOCUS)});
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message())
                  .find("at expected entry 2, received entry 1:\n  expected: A: sent WM_KILLFOCUS (0, 0)\n"
                        "  received: A: sent WM_SIZE (0, 0)"),
              std::string::npos)
        << result.message();
}

TEST(MessageLog, ALogThatGoesOnIsComparedFromItsStart) {
    MessageLog log;
    Fill(log, {EventOf("Timer", "begin"), EventOf("Timer", "tick"), EventOf("Timer", "begin")});
    EXPECT_TRUE(log.StartsWith({EventOf("Timer", "begin"), EventOf("Timer", "tick")}));
    // An empty start fits any log.
    EXPECT_TRUE(log.StartsWith({}));
    EXPECT_FALSE(log.Holds({EventOf("Timer", "begin"), EventOf("Timer", "tick")})) << "the whole log is more";
    const testing::AssertionResult result = log.StartsWith({EventOf("Timer", "tick")});
    ASSERT_FALSE(result);
    EXPECT_NE(std::string(result.message()).find("expected: Timer: tick\n  received: Timer: begin"), std::string::npos)
        << result.message();
    // Four entries are expected of a log that holds three. All three match, and the missing fourth
    // must still count as a failure.
    EXPECT_FALSE(log.StartsWith(
        {EventOf("Timer", "begin"), EventOf("Timer", "tick"), EventOf("Timer", "begin"), EventOf("Timer", "tick")}))
        << "a log shorter than the expected start";
}

TEST(MessageLog, NamesGivenToTheLogComeFirst) {
    // Without this name the message would be described as WM_USER+162, as in the comparison cases
    // above.
    MessageLog log({{WM_USER + 162, "WM_STARTTOUR"}});
    const struct {
        LogEntry entry;
        const char* described;
    } cases[] = {
        {SentTo("Image", WM_USER + 162), "Image: sent WM_STARTTOUR (0, 0)"},
        {PostedTo("Form", WM_ACTIVATE, WA_INACTIVE, 0), "Form: posted WM_ACTIVATE (0, 0)"},
        {SentTo("Form", 0xC123, 65535, -1), "Form: sent 0xC123 (65535, -1)"},
        {Optionally(EventOf("Timer", "tick")), "Timer: tick, optional"},
    };
    // WA_INACTIVE is 0 and is printed as a number. An LParam of -1 appears in signed decimal,
    // unlike the large positive ones above, which appear in hexadecimal.
    for (const auto& c : cases)
        EXPECT_EQ(log.Describe(c.entry), c.described);
}

TEST(MessageLog, LogsLivingTogetherEachTellPostedFromSent) {
    MessageLog first;
    ProbeWindow window(first);
    {
        // The inner scope destroys the second log before the probe is posted, while the first one
        // lives on.
        MessageLog second;
        second.Received("other", nullptr, WM_NULL, 0, 0);
    }
    // The second log has gone; the first one still sees what the thread takes from its queue.
    PostMessageA(window.Handle(), WM_PROBE, 3, 0);
    harness::DispatchPending();
    EXPECT_TRUE(first.Holds({PostedTo("probe", WM_PROBE, 3, 0)}));
}

} // namespace
