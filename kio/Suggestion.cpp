#include "Suggestion.h"

#include <algorithm>

namespace kio {

namespace {

char Folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Edits that turn one into the other: inserting, deleting or replacing a letter, or swapping two neighbours ("gte"
// for "get"), each edit costing one (the optimal string alignment distance).
size_t EditDistance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        for (size_t j = 1; j <= b.size(); ++j) {
            const bool same = Folded(a[i - 1]) == Folded(b[j - 1]);
            d[i][j] = std::min({d[i - 1][j - 1] + (same ? 0 : 1), d[i - 1][j] + 1, d[i][j - 1] + 1});
            if (i > 1 && j > 1 && Folded(a[i - 1]) == Folded(b[j - 2]) && Folded(a[i - 2]) == Folded(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

size_t EditsAllowed(const std::string& word) {
    return std::max<size_t>(1, std::min<size_t>(2, word.size() / 3));
}

} // namespace

std::optional<std::string> NearestWord(const std::string& typed, const std::vector<std::string>& known) {
    std::optional<std::string> nearest;
    size_t least = 0;
    for (const std::string& word : known) {
        const size_t distance = EditDistance(typed, word);
        if (distance > EditsAllowed(word) || (nearest && distance >= least))
            continue;
        nearest = word;
        least = distance;
    }
    return nearest;
}

} // namespace kio
