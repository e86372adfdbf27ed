// The event stream's text as a browser's EventSource reads it: one change event per signal that changed, the read
// failures' two moments, the keep-alive comment.
#include "kio/serve/http/EventStream.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace kio::serve::http;
using json = nlohmann::ordered_json;

// Passed in by the tests, so the events' text is the same on every run.
const char* const Time = "2026-12-16T09:30:05.123";

// The stream cut as EventSource cuts it: events end at an empty line; "event:" names one, "data:" carries it.
std::vector<std::pair<std::string, json>> Events(const std::string& stream) {
    std::vector<std::pair<std::string, json>> events;
    size_t start = 0;
    while (start < stream.size()) {
        const size_t end = stream.find("\n\n", start);
        EXPECT_NE(end, std::string::npos) << "an event without its empty line: " << stream.substr(start);
        // The expectation above records the failure but does not leave the function. Without the
        // break, end + 2 would wrap round to 1 and the loop would go over the stream again.
        if (end == std::string::npos)
            break;
        std::string name, data;
        size_t line = start;
        while (line < end) {
            const size_t next = std::min(stream.find('\n', line), end);
            const std::string text = stream.substr(line, next - line);
            // The prefixes with their space are 7 and 6 characters long. A line with neither
            // prefix is a failure, which is how a line break let through into the data would be
            // noticed.
            if (text.rfind("event: ", 0) == 0)
                name = text.substr(7);
            else if (text.rfind("data: ", 0) == 0)
                data += text.substr(6);
            else
                ADD_FAILURE() << "an unexpected line: " << text;
            // After an event's last line this goes past end, which ends the inner loop.
            line = next + 1;
        }
        // The parse throws on missing or broken data, and GoogleTest counts that as a failure of
        // the test.
        events.emplace_back(name, json::parse(data));
        start = end + 2;
    }
    return events;
}

TEST(EventStream, EachSignalThatChangedIsOneEventOutputsFirst) {
    board::SignalNameList names;
    names[3] = "Pump";
    // Inputs follow the 16 outputs in the list, so this names input 9.
    names[16 + 9] = "Float";
    // Output 3 switched on (its bit to 0), input 9 high, input 0 low.
    const board::SignalStates before{{0xFF, 0xFF, 0x01, 0x00}};
    // 0xFF to 0xF7 clears bit 3, which is output 3 going on. 0x01 to 0x00 is input 0 going low.
    // The last byte's bit 1 is input 8 + 1 = 9 going high.
    const board::SignalStates after{{0xF7, 0xFF, 0x00, 0x02}};
    const auto events = Events(ChangeEvents(before, after, names, Time, "read"));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].first, "change");
    // ordered_json keeps the members as they were written, so this comparison covers their order
    // too.
    EXPECT_EQ(events[0].second.dump(),
              R"({"time":"2026-12-16T09:30:05.123","signal":"out3","name":"Pump","state":"on","source":"read"})");
    EXPECT_EQ(events[1].second["signal"], "in0");
    EXPECT_EQ(events[1].second["state"], "low");
    EXPECT_EQ(events[2].second["signal"], "in9");
    EXPECT_EQ(events[2].second["name"], "Float");
    EXPECT_EQ(events[2].second["state"], "high");

    // With no signal changed there is no text at all, not an event without content.
    EXPECT_EQ(ChangeEvents(after, after, names, Time, "read"), "");
}

TEST(EventStream, ANameWithALineBreakStaysOneDataLine) {
    board::SignalNameList names;
    names[0] = "two\r\nlines";
    // 0xFF to 0xFE clears bit 0, so only output 0 changes. Its name's line break must reach the
    // stream escaped: a raw one would cut the data line in two.
    const auto events = Events(
        ChangeEvents(board::SignalStates{{0xFF, 0, 0, 0}}, board::SignalStates{{0xFE, 0, 0, 0}}, names, Time, "write"));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second["name"], "two\r\nlines");
    EXPECT_EQ(events[0].second["source"], "write");
}

TEST(EventStream, ReadFailuresKeepAliveAndTheStart) {
    // The device and the failure's code go into the sentence, which the page can show as it is.
    const auto failed = Events(ReadFailedEvent(Time, -3, 5));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].first, "read-failed");
    EXPECT_EQ(failed[0].second["detail"], "The board could not be read: DIO_ReadAll on device -3 failed with code 5.");
    const auto ok = Events(ReadOkEvent(Time));
    ASSERT_EQ(ok.size(), 1u);
    EXPECT_EQ(ok[0].first, "read-ok");
    EXPECT_EQ(ok[0].second, json({{"time", Time}}));
    // A line that begins with a colon is a comment to EventSource and raises no event, so it is
    // compared as text and not through Events.
    EXPECT_EQ(KeepAliveComment(), ": keep-alive\n\n");
    // The retry field sets how long the browser waits before it connects again, here 2000
    // milliseconds.
    EXPECT_EQ(StreamStart(), "retry: 2000\n\n");
}

} // namespace
