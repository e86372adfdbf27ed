// The topics that kio serve publishes and listens to, all under one base ("korvel/desk-0"). Topics are made of ids
// and numbers only; the signals' names travel in payloads, so that no name can put a wildcard (+, #) or a NUL into a
// topic.
#pragma once

#include <cstdint>
#include <string>

namespace kio::serve::mqtt {

// The default base: "korvel/<computer name>-<device>" in lower case, every character outside [a-z0-9_-] (a code
// point of UTF-8, not each of its bytes) replaced by "_": "DESK PC" with device 0 gives "korvel/desk_pc-0".
std::string DefaultBaseTopic(const std::string& computerNameUtf8, int32_t device);

// The default client id: the base with "/" as "-" ("korvel-desk_pc-0").
std::string DefaultClientId(const std::string& base);

// What is wrong with a base or a discovery prefix given by the user, or the empty text when it is fit to be one:
// levels of UTF-8 text without wildcards (+, #), NUL or other control characters, no leading "$" (the broker's own
// topics), no empty level, at most 200 bytes. `what` names it for the user ("--mqtt-base").
std::string TopicPrefixProblem(const std::string& prefix, const std::string& what);

// The base made into an id for Home Assistant: lower case, every byte outside [a-z0-9_] as "_"
// ("korvel/desk_pc-0" gives "korvel_desk_pc_0").
std::string BaseAsId(const std::string& base);

// <base>/status: "online", "offline" (the last will, and at a clean stop) or "read failed".
std::string StatusTopic(const std::string& base);
// <base>/state: the document of every signal.
std::string StateTopic(const std::string& base);
// <base>/out/<n> and <base>/in/<n>: "ON" or "OFF".
std::string OutputTopic(const std::string& base, int output);
std::string InputTopic(const std::string& base, int input);
// <base>/out/<n>/set and <base>/out/<n>/pulse: the commands.
std::string SetTopic(const std::string& base, int output);
std::string PulseTopic(const std::string& base, int output);
// The subscriptions that take every output's commands: <base>/out/+/set and <base>/out/+/pulse.
std::string SetSubscription(const std::string& base);
std::string PulseSubscription(const std::string& base);

// The payloads of <base>/status.
extern const char* const StatusOnline;
extern const char* const StatusOffline;
extern const char* const StatusReadFailed;

} // namespace kio::serve::mqtt
