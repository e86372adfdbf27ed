#include "OutputChoice.h"

#include "CommandError.h"

#include "board/CodePages.h"
#include "board/Prose.h"
#include "board/Signals.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace kio {

namespace {

bool AllDigits(const std::string& word) {
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
    }
    return !word.empty();
}

// The number the digits write, or SignalsPerDirection for any that is too large.
int NumberOf(const std::string& digits) {
    const size_t first = digits.find_first_not_of('0');
    const std::string significant = first == std::string::npos ? "0" : digits.substr(first);
    return significant.size() <= 2 ? std::min(std::stoi(significant), board::SignalsPerDirection)
                                   : board::SignalsPerDirection;
}

int OutputNumber(const std::string& digits) {
    const int number = NumberOf(digits);
    if (number >= board::SignalsPerDirection)
        throw UsageError("there is no output " + digits + "; the outputs are numbered 0 to 15");
    return number;
}

// The digits after "out" or "in" (any case) when the word is that and digits; empty otherwise.
std::string NumberAfter(const std::string& word, const std::string& prefix) {
    if (word.size() <= prefix.size() || !AllDigits(word.substr(prefix.size())))
        return {};
    for (size_t i = 0; i < prefix.size(); ++i) {
        if ((word[i] | 0x20) != prefix[i])
            return {};
    }
    return word.substr(prefix.size());
}

bool SameNameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
           CSTR_EQUAL;
}

} // namespace

int OutputNamedBy(const std::string& word, const board::SignalNameList& names) {
    if (AllDigits(word))
        return OutputNumber(word);
    const std::string outputDigits = NumberAfter(word, "out");
    if (!outputDigits.empty() && NumberOf(outputDigits) < board::SignalsPerDirection)
        return NumberOf(outputDigits);
    if (word.empty())
        throw UsageError("an output must be named by its number 0 to 15 or by its name, not by nothing");
    const std::wstring wanted = board::Utf8ToUtf16(word);
    std::vector<int> matches;
    for (int output = 0; output < board::SignalsPerDirection; ++output) {
        const std::string& name = names[static_cast<size_t>(output)];
        if (!name.empty() && SameNameIgnoringCase(board::AnsiToUtf16(name), wanted))
            matches.push_back(output);
    }
    if (matches.empty() && !outputDigits.empty())
        throw UsageError("there is no output " + word + "; the outputs are out0 to out15");
    if (matches.empty() && !NumberAfter(word, "in").empty())
        throw UsageError("\"" + word + "\" is an input; only outputs can be switched");
    if (matches.empty())
        throw UsageError("no output is named \"" + word + "\"; kio names lists the names");
    if (matches.size() > 1)
        throw UsageError("the name \"" + word + "\" is ambiguous: outputs " + board::ListInProse(matches) +
                         (matches.size() == 2 ? " are both" : " are all") + " named so; use the output's number");
    return matches.front();
}

} // namespace kio
