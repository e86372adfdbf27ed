// The supporter host (host/SupporterHost.cpp) run as a process of its own in a fresh folder, with a stand-in
// kernel-driver library beside it or on a virtual screen of a given size.
#pragma once

#include <string>
#include <vector>

namespace supporterhost {

// The host's report, one "key=value" line each.
using Report = std::vector<std::string>;

// The value of the first line with this key ("" when there is none), and the values of all such lines.
std::string Value(const Report& report, const std::string& key);
std::vector<std::string> Values(const Report& report, const std::string& key);

// Card listing on, with the stand-in TRELWDM.dll of this variant beside the host (none for an empty variant); the
// texts are the cards' texts as the host takes them.
Report RunWithCards(const std::string& variant, const std::vector<std::string>& texts);

// The host inside a Wine virtual desktop of this size, so that its screen has that size.
Report RunOnScreen(int width, int height);

} // namespace supporterhost
