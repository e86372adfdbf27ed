// Looking at another process's windows and resources from outside, for the probes that drive the programs under
// test: its top-level window, all its windows, and its GDI objects, USER objects and memory.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace probe {

// The visible top-level window with exactly this caption, or none.
HWND FindTopLevel(const char* caption);
// The first visible top-level window of this window class, or none.
HWND FindTopLevelOfClass(const char* className);

DWORD ProcessOf(HWND window);
std::string ClassOf(HWND window);
// The window's text, asked for with a time limit so that a hung window cannot hang the probe.
std::string TextOf(HWND window);

// The innermost visible window at a client point of a top-level window.
HWND WindowAt(HWND topLevel, POINT client);

// Every window of the process, top-level and child, hidden ones included.
std::vector<HWND> WindowsOf(DWORD processId);
// The process's top-level windows only, hidden ones included.
std::vector<HWND> TopLevelWindowsOf(DWORD processId);
// A window's direct and indirect children, in the system's order.
std::vector<HWND> ChildrenOf(HWND parent);
// The first direct or indirect child of this window class (the system's classes are named in any case: "BUTTON" is
// "Button"), and with this text unless text is null.
HWND FindChild(HWND parent, const char* className, const char* text);

struct ProcessResources {
    long gdiObjects = -1;
    long userObjects = -1;
    unsigned long long privateBytes = 0;
    unsigned long long workingSetBytes = 0;
    // How each count was taken: GetGuiResources where it works, otherwise what stands in for it under Wine.
    const char* gdiMethod = "";
    const char* userMethod = "";
};

bool MeasureResources(DWORD processId, ProcessResources& resources);

// One GDI object of a process, as its handle table lists it: the table index, the handle's reuse count and the
// object's kind.
struct GdiObject {
    unsigned index;
    unsigned unique;
    unsigned type;
    bool operator==(const GdiObject& other) const {
        return index == other.index && unique == other.unique && type == other.type;
    }
};
// The process's GDI objects from its handle table, in table order; empty where the table cannot be read.
std::vector<GdiObject> GdiObjectsOf(DWORD processId);
// The name of a GDI object kind in the handle table ("bitmap", "DC", ...), or its number.
std::string GdiTypeName(unsigned type);
// Prints one line that the benchmark scripts read: "gdi N user N private N workingset N gdi-method M user-method M".
// Exit code for the probe's main: 0 when measured.
int PrintResources(HWND window);

} // namespace probe
