/*
 * Keeps the traced unit names and the optional sink in one process-wide settings object and raises
 * a generation counter when the names are set. A unit compares its own generation with that
 * counter and works out its cached switch again on a difference. The first refresh reads the
 * environment if no names were set before it.
 */
#include "Trace.h"

#include <cstdio>
#include <vector>

namespace vcl {

// Starts at 1 while a unit starts at 0, so a unit's first On() refreshes.
unsigned detail::TraceGeneration = 1;

namespace {

struct TTraceSettings {
    bool Loaded = false;
    bool All = false;
    std::vector<std::string> Units;
    std::function<void(const std::string&)> Sink;
};

TTraceSettings& Settings() {
    static TTraceSettings settings;
    return settings;
}

void TakeUnits(const std::string& list) {
    TTraceSettings& settings = Settings();
    // Even an empty list counts as loaded, which keeps Refresh from replacing an explicit choice
    // with the environment's.
    settings.Loaded = true;
    settings.All = false;
    settings.Units.clear();
    size_t start = 0;
    // In "paint, pointer" the blank after the comma yields an empty piece, which is dropped.
    while (start < list.size()) {
        size_t end = list.find_first_of(",; \t", start);
        if (end == std::string::npos)
            end = list.size();
        const std::string unit = list.substr(start, end - start);
        if (unit == "1" || unit == "*" || SameTextAscii(unit, "all"))
            settings.All = true;
        else if (!unit.empty())
            settings.Units.push_back(unit);
        start = end + 1;
    }
    ++detail::TraceGeneration;
}

} // namespace

void TTraceUnit::Refresh() const {
    TTraceSettings& settings = Settings();
    if (!settings.Loaded)
        LoadTraceUnitsFromEnvironment();
    FOn = settings.All;
    for (const std::string& unit : settings.Units)
        FOn = FOn || SameTextAscii(unit, FName);
    // Copied last, because loading from the environment above raises the counter itself.
    FGeneration = detail::TraceGeneration;
}

void TTraceUnit::Write(const std::string& text) const {
    const std::string line = std::string(FName) + ": " + text;
    if (Settings().Sink) {
        Settings().Sink(line);
        return;
    }
    OutputDebugStringA((line + "\n").c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::string TraceName(const TObject* object) {
    if (!object)
        return "none";
    const auto* component = dynamic_cast<const TComponent*>(object);
    if (component && !component->Name().empty())
        return std::string(object->ClassName()) + " " + component->Name();
    return object->ClassName();
}

void LoadTraceUnitsFromEnvironment() {
    std::string value(GetEnvironmentVariableA("KORVEL_TRACE", nullptr, 0), '\0');
    // The size query counts the terminating null, while the second call returns the length without
    // it.
    if (!value.empty())
        value.resize(GetEnvironmentVariableA("KORVEL_TRACE", value.data(), static_cast<DWORD>(value.size())));
    TakeUnits(value);
}

void SetTraceUnits(const std::string& units) {
    TakeUnits(units);
}

void SetTraceSink(std::function<void(const std::string& line)> sink) {
    Settings().Sink = std::move(sink);
}

} // namespace vcl
