/*
 * Reads numbers, durations and switch states from words of the command line, and a word must fit
 * its form from end to end. The parsers return an empty optional for a bad word, which leaves the
 * message to the caller; DurationArgument adds the range check and throws. Digits and letter case
 * are handled as ASCII, so the locale has no influence.
 */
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

std::optional<int64_t> ParseMilliseconds(const std::string& text) {
    size_t end = 0;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    const std::string whole = text.substr(0, end);
    std::string fraction;
    if (end < text.size() && text[end] == '.') {
        const size_t start = ++end;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        fraction = text.substr(start, end - start);
        // A point needs digits after it: "1.s" is refused.
        if (fraction.empty())
            return std::nullopt;
    }
    const std::string unit = Lowered(text.substr(end));
    // Whatever follows the number counts as the unit, so "5 s" fails on its space; ".5s" fails for
    // want of a whole part.
    if (whole.empty() || whole.size() > MostDigits || (unit != "ms" && unit != "s"))
        return std::nullopt;

    // Seconds carry three decimals of milliseconds; anything finer must be zeros.
    const size_t millisecondDecimals = unit == "s" ? 3 : 0;
    int64_t milliseconds = std::stoll(whole);
    // Each round appends one decimal, or a zero when they run out: "1.5s" goes 1, 15, 150, 1500.
    for (size_t i = 0; i < millisecondDecimals; ++i)
        milliseconds = milliseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    // Decimals beyond the milliseconds may not be dropped silently: "2.0ms" gives 2, but "2.5ms"
    // gives nothing.
    for (size_t i = millisecondDecimals; i < fraction.size(); ++i) {
        if (fraction[i] != '0')
            return std::nullopt;
    }
    return milliseconds;
}

int64_t DurationArgument(const std::string& text, const std::string& what, int64_t least, int64_t most,
                         const std::string& range) {
    const std::optional<int64_t> milliseconds = ParseMilliseconds(text);
    // The empty case is tested first, because an empty optional must not be dereferenced. Both
    // bounds are allowed values.
    if (!milliseconds || *milliseconds < least || *milliseconds > most)
        throw UsageError("bad duration \"" + text + "\" for " + what + ": give " + range +
                         " as a number with ms or s, such as 250ms or 1.5s");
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
