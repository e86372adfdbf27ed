// The values written on kio's command line: whole numbers, durations and the states of an output.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kio {

// A whole decimal number with an optional minus sign and nothing else ("-3", "15", "007"), of at most nine digits;
// nothing otherwise.
std::optional<long long> ParseWholeNumber(const std::string& text);

// A duration in whole milliseconds: one or more parts, each a decimal number and its unit, h, m, s or ms (any case),
// the units from the largest down and each at most once, only the last part with decimals: "250ms", "1.5s", "1m30s",
// "2m500ms", "1h", "1h0.5m". Nothing when the text is not of that form or does not come to a whole number of
// milliseconds ("1.0005s").
std::optional<int64_t> ParseMilliseconds(const std::string& text);

// How --help and the usage errors describe that form.
extern const char* const DurationForm;

// A duration given for `what` ("the pulse", "--interval") that must lie from `least` to `most` milliseconds, which
// `range` states for the user ("1ms to 24h"); anything else is a usage error (CommandError).
int64_t DurationArgument(const std::string& text, const std::string& what, int64_t least, int64_t most,
                         const std::string& range);

// "on" or "1" energize an output, "off" or "0" de-energize it (true for on); any case. Nothing for anything else.
std::optional<bool> ParseSwitchState(const std::string& text);

} // namespace kio
