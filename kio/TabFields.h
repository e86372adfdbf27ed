// Lines of fields separated by tabs, the form of kio's plain output that scripts split. Names and device names may
// hold any character, so a field never carries a tab or a line break into the line: every control character in it
// becomes a space.
#pragma once

#include <string>
#include <vector>

namespace kio {

std::string TabLine(const std::vector<std::string>& fields);

} // namespace kio
