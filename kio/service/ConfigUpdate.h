// One setting written into a configuration file's text, leaving every other line (comments included) as it was:
// the value replaced where the key stands in its section, else added at the section's end, else a new section at the
// file's end. How kio service secret stores what it sealed.
#pragma once

#include <string>

namespace kio::service {

std::string WithSetting(const std::string& text, const std::string& section, const std::string& key,
                        const std::string& value);

} // namespace kio::service
