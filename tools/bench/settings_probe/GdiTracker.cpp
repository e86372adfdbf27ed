/*
 * Ties changes in the process's GDI objects to the action that was current when they were seen.
 * NoteChanges takes a reading from IdleObjects, compares it with the list kept from the previous
 * change, and puts the difference in the action log and in the list that PrintChanges prints. That
 * reading then becomes the new baseline, so a lasting change is reported once.
 */
#include "GdiTracker.h"

#include <algorithm>
#include <cstdio>

namespace settingsprobe {

using probe::ClassOf;
using probe::TextOf;

namespace {
// The kind number of regions in the GDI handle table.
constexpr unsigned RegionType = 0x04;
} // namespace

std::vector<probe::GdiObject> GdiTracker::IdleObjects() const {
    auto read = [this] {
        std::vector<probe::GdiObject> objects = probe::GdiObjectsOf(FSettings.Process());
        objects.erase(std::remove_if(objects.begin(), objects.end(),
                                     [](const probe::GdiObject& object) { return object.type == RegionType; }),
                      objects.end());
        return objects;
    };
    std::vector<probe::GdiObject> last = read();
    // Two equal readings in a row end the wait; after ten tries the latest is returned even if the
    // objects are still changing.
    for (int tries = 0; tries < 10; ++tries) {
        Sleep(2);
        FSettings.Settle();
        std::vector<probe::GdiObject> now = read();
        if (now == last)
            break;
        last = std::move(now);
    }
    return last;
}

void GdiTracker::NoteChanges() {
    std::vector<probe::GdiObject> now = IdleObjects();
    // An empty reading keeps the old baseline; otherwise every object would be reported as gone.
    if (now == FObjects || now.empty())
        return;
    std::string change = "action " + std::to_string(FLog.Action()) + ": " + std::to_string(FObjects.size()) + " -> " +
                         std::to_string(now.size()) + " besides regions";
    auto describe = [](const probe::GdiObject& object) {
        char handle[32];
        std::snprintf(handle, sizeof handle, "0x%x", (object.unique << 16) | object.index);
        return probe::GdiTypeName(object.type) + " " + handle;
    };
    // Both lists are in table order: a merge finds what came and what went.
    size_t before = 0;
    size_t after = 0;
    while (before < FObjects.size() || after < now.size()) {
        // With indices 3, 5 before and 3, 7 now, 3 pairs up, 5 is reported as gone and 7 as new.
        if (after == now.size() || (before < FObjects.size() && FObjects[before].index < now[after].index)) {
            change += ", -" + describe(FObjects[before++]);
        } else if (before == FObjects.size() || now[after].index < FObjects[before].index) {
            change += ", +" + describe(now[after++]);
        } else {
            // The same index with a different object means the slot was reused, which the totals
            // alone would not show.
            if (!(FObjects[before] == now[after]))
                change += ", -" + describe(FObjects[before]) + " +" + describe(now[after]);
            ++before;
            ++after;
        }
    }
    POINT pointer{};
    GetCursorPos(&pointer);
    HWND under = WindowFromPoint(pointer);
    HWND root = GetAncestor(under, GA_ROOT);
    change += "; pointer on " + ClassOf(under) + " in " + ClassOf(root) + " \"" + TextOf(root) + "\"";
    FLog.Note("gdi " + change);
    FChanges.push_back(change);
    FObjects = std::move(now);
}

void GdiTracker::PrintChanges() const {
    for (const std::string& change : FChanges)
        std::printf("gdi-change %s\n", change.c_str());
}

} // namespace settingsprobe
