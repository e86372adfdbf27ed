// Reading accessible objects as a screen reader does (Microsoft Active Accessibility), in this process or across
// processes: the object of a window, its children and what they say of themselves, and the WinEvents raised.
#pragma once

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

namespace harness {

// COM set up on the calling thread (single-threaded apartment) for the scope.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialized_ = false;
};

// One reference to an accessible object, released when the holder goes.
class AccessibleRef {
public:
    AccessibleRef() = default;
    explicit AccessibleRef(IAccessible* object) : object_(object) {}
    ~AccessibleRef();
    AccessibleRef(AccessibleRef&& other) noexcept;
    AccessibleRef& operator=(AccessibleRef&& other) noexcept;
    AccessibleRef(const AccessibleRef&) = delete;
    AccessibleRef& operator=(const AccessibleRef&) = delete;
    IAccessible* operator->() const { return object_; }
    IAccessible& operator*() const { return *object_; }
    IAccessible* Get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    IAccessible* object_ = nullptr;
};

// The object a window gives for its client area (or another object id); empty when it gives none.
AccessibleRef AccessibleOfWindow(HWND window, LONG objectId = OBJID_CLIENT);
// The object that an IDispatch answer stands for (released by the holder); empty for none.
AccessibleRef AccessibleOfDispatch(IDispatch* object);

// What an object says of itself (child CHILDID_SELF) or of one of its simple elements.
struct AccessibleFacts {
    std::string Name;
    std::string Value;
    std::string Description;
    std::string DefaultAction;
    long Role = 0;
    long State = 0;
    // The result of asking for the name: S_OK, S_FALSE for none, an error for an object that is gone.
    HRESULT NameResult = E_FAIL;
};
AccessibleFacts FactsOf(IAccessible& object, long child = CHILDID_SELF);

long ChildCount(IAccessible& object);
// The object of a child that is an object of its own (a child window); empty for a simple element.
AccessibleRef ChildObject(IAccessible& object, long child);
// The client-area object of a child window that the parent lists (its window object's client).
AccessibleRef ChildClientObject(IAccessible& object, long child);

// The screen rectangle of the object or one of its simple elements.
RECT LocationOf(IAccessible& object, long child = CHILDID_SELF);

// An answer that names an element: a child id of the object asked, or an object of its own.
struct AccessibleAnswer {
    HRESULT Result = E_FAIL;
    // VT_I4: Child holds the id; VT_DISPATCH: Object holds the object; VT_EMPTY: none.
    VARTYPE Kind = VT_EMPTY;
    long Child = 0;
    AccessibleRef Object;
};
AccessibleAnswer HitTest(IAccessible& object, POINT screen);
AccessibleAnswer Navigate(IAccessible& object, long direction, long from = CHILDID_SELF);

// The text a BSTR holds, in the program's code page.
std::string FromBString(BSTR text);

// The WinEvents raised anywhere on the desktop while it is held (an out-of-context hook: they come through this
// thread's messages, so the holder dispatches messages to see them).
class WinEventRecorder {
public:
    struct Event {
        DWORD Kind;
        HWND Window;
        LONG Object;
        LONG Child;
    };
    WinEventRecorder(DWORD firstEvent, DWORD lastEvent);
    ~WinEventRecorder();
    WinEventRecorder(const WinEventRecorder&) = delete;
    WinEventRecorder& operator=(const WinEventRecorder&) = delete;
    const std::vector<Event>& Events() const { return events_; }
    // The events of this kind about this window's client area and child.
    int Count(DWORD kind, HWND window, LONG child) const;
    void Clear() { events_.clear(); }

private:
    static void CALLBACK Record(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                                DWORD time);
    HWINEVENTHOOK hook_ = nullptr;
    std::vector<Event> events_;
};

} // namespace harness
