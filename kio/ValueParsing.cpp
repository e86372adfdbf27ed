#include "ValueParsing.h"

#include "CommandError.h"

namespace kio {

namespace {

// Nine digits stay far from overflow: 999999999 s are 999,999,999,000 ms, which 64 bits hold
// easily.
constexpr size_t MostDigits = 9;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string Lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

std::optional<long long> ParseWholeNumber(const std::string& text) {
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    // A lone "-" leaves no digits and is refused here, like the empty text.
    if (digits.empty() || digits.size() > MostDigits)
        return std::nullopt;
    long long value = 0;
    for (char c : digits) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

const char* const DurationForm = "a number with h, m, s or ms, such as 250ms, 1.5s, 2m or 1m30s";

namespace {

struct DurationUnit {
    const char* Name;
    int64_t Milliseconds;
};

// From the largest down: a duration's parts come in this order.
constexpr DurationUnit DurationUnits[] = {{"h", 3600000}, {"m", 60000}, {"s", 1000}, {"ms", 1}};
constexpr int UnitCount = sizeof DurationUnits / sizeof DurationUnits[0];

// The rank in DurationUnits of the unit that begins at `at` (the longest name that does: "ms" rather than "m"), and
// the place after it; -1 for none.
int UnitAt(const std::string& lowered, size_t& at) {
    int found = -1;
    size_t length = 0;
    for (int rank = 0; rank < UnitCount; ++rank) {
        const std::string name = DurationUnits[rank].Name;
        if (name.size() > length && lowered.compare(at, name.size(), name) == 0) {
            found = rank;
            length = name.size();
        }
    }
    at += length;
    return found;
}

// "1.5" of the unit in whole milliseconds, or nothing when it does not come to whole milliseconds. Nine digits on
// either side of the point keep every product within 64 bits.
std::optional<int64_t> PartMilliseconds(const std::string& whole, const std::string& fraction, int64_t unit) {
    int64_t tenths = 1;
    int64_t digits = 0;
    for (char c : fraction) {
        tenths *= 10;
        digits = digits * 10 + (c - '0');
    }
    if (digits * unit % tenths != 0)
        return std::nullopt;
    return std::stoll(whole) * unit + digits * unit / tenths;
}

} // namespace

std::optional<int64_t> ParseMilliseconds(const std::string& text) {
    const std::string lowered = Lowered(text);
    int64_t milliseconds = 0;
    int lastRank = -1;
    bool hadFraction = false;
    size_t at = 0;
    while (at < lowered.size()) {
        if (hadFraction)
            return std::nullopt;
        const size_t start = at;
        while (at < lowered.size() && IsDigit(lowered[at]))
            ++at;
        const std::string whole = lowered.substr(start, at - start);
        std::string fraction;
        if (at < lowered.size() && lowered[at] == '.') {
            const size_t fractionStart = ++at;
            while (at < lowered.size() && IsDigit(lowered[at]))
                ++at;
            fraction = lowered.substr(fractionStart, at - fractionStart);
            if (fraction.empty())
                return std::nullopt;
            hadFraction = true;
        }
        if (whole.empty() || whole.size() > MostDigits || fraction.size() > MostDigits)
            return std::nullopt;
        const int rank = UnitAt(lowered, at);
        if (rank <= lastRank)
            return std::nullopt;
        lastRank = rank;
        const std::optional<int64_t> part = PartMilliseconds(whole, fraction, DurationUnits[rank].Milliseconds);
        if (!part)
            return std::nullopt;
        milliseconds += *part;
    }
    if (lastRank < 0)
        return std::nullopt;
    return milliseconds;
}

int64_t DurationArgument(const std::string& text, const std::string& what, int64_t least, int64_t most,
                         const std::string& range) {
    const std::optional<int64_t> milliseconds = ParseMilliseconds(text);
    if (!milliseconds || *milliseconds < least || *milliseconds > most)
        throw UsageError("bad duration \"" + text + "\" for " + what + ": give " + range + " as " + DurationForm);
    return *milliseconds;
}

std::optional<bool> ParseSwitchState(const std::string& text) {
    const std::string word = Lowered(text);
    if (word == "on" || word == "1")
        return true;
    if (word == "off" || word == "0")
        return false;
    return std::nullopt;
}

} // namespace kio
