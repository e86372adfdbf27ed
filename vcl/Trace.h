// One switchable trace of what the component layer does: messages routed to controls, paint passes, the control
// under the pointer, errors reported. Off unless asked for: the environment variable KORVEL_TRACE names the units to
// trace, separated by commas, semicolons or blanks ("paint,pointer"), or "1", "all" or "*" for every unit; names are
// compared without regard to ASCII case. Each event is one line "<unit>: <text>", written to the debugger
// (OutputDebugString) and to standard error.
#pragma once

#include "Classes.h"

#include <functional>
#include <string>

namespace vcl {

namespace detail {
// Counts the changes of the traced units, so that a unit looks them up again only after a change.
extern unsigned TraceGeneration;
} // namespace detail

// One unit of the trace, defined once where its events happen.
class TTraceUnit {
public:
    explicit constexpr TTraceUnit(const char* name) : FName(name) {}
    const char* Name() const { return FName; }
    // Whether this unit's lines are written: one comparison once the settings have been looked at.
    bool On() const {
        if (FGeneration != detail::TraceGeneration)
            Refresh();
        return FOn;
    }
    // Writes the line that makeText returns; makeText runs only while the unit is on, so an event costs nothing
    // more than On() when tracing is off.
    template <class MakeText> void operator()(MakeText&& makeText) const {
        if (On())
            Write(makeText());
    }

private:
    void Refresh() const;
    void Write(const std::string& text) const;
    const char* FName;
    mutable unsigned FGeneration = 0;
    mutable bool FOn = false;
};

// A component as a trace names it: its class and, when it has one, its name; "none" for nullptr.
std::string TraceName(const TObject* object);

// Takes the traced units from KORVEL_TRACE, as the first trace event does by itself.
void LoadTraceUnitsFromEnvironment();
// Traces these units from now on, given as KORVEL_TRACE gives them ("" for none).
void SetTraceUnits(const std::string& units);
// Sends every line (without its line end) to sink instead of the debugger and standard error; nullptr restores them.
void SetTraceSink(std::function<void(const std::string& line)> sink);

} // namespace vcl
