// "Did you mean": the known word nearest to one that was not understood.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kio {

// The known word with the fewest edits (a letter inserted, deleted or replaced, two neighbours swapped; letters
// compared without regard to ASCII case) from `typed`, the first of equals in the given order; nothing when even that
// one is further than a slip of the fingers: more than two edits, or more than a third of its length (one edit for
// words of up to five).
std::optional<std::string> NearestWord(const std::string& typed, const std::vector<std::string>& known);

} // namespace kio
