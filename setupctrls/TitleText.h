// The forms of a circle's title: popup caption and identifier.
#pragma once

#include <string>

namespace setupctrls {

// The text with every "&" removed: "&USB Connector" gives "USB Connector".
std::string StripAmpersands(const std::string& text);

// The text as an identifier: leading characters go until the first is an ASCII letter or "_", then every later
// character that is not an ASCII letter, digit or "_" goes. "&USB Connector" gives "USBConnector".
std::string TitleToIdent(const std::string& text);

} // namespace setupctrls
