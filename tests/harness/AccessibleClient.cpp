/*
 * Puts questions to IAccessible objects and turns the COM answers into strings, numbers,
 * rectangles and AccessibleRef holders. The helpers Text, Number and Answer convert what a call
 * hands back and then free it, so a caller is left owning nothing but an AccessibleRef. A failed
 * question gives an empty or default value rather than an exception. WinEventRecorder works apart
 * from this: its static callback finds the instance through activeRecorder, which is why a second
 * recorder is refused while one lives.
 */
#include "harness/AccessibleClient.h"

#include <stdexcept>
#include <utility>

namespace harness {

namespace {

VARIANT ChildId(long child) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = child;
    return variant;
}

// The interface id from the header's declaration: the one linked from liboleacc.a is an import thunk.
const IID& AccessibleId() {
    return __uuidof(IAccessible);
}

// The question is passed as a member pointer, so one body serves the name, value, description and
// default action. The raw HRESULT goes out through `result` because S_FALSE also passes SUCCEEDED
// and would otherwise look like an empty text.
std::string Text(IAccessible& object, long child, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, BSTR*),
                 HRESULT* result = nullptr) {
    BSTR text = nullptr;
    const HRESULT asked = (object.*ask)(ChildId(child), &text);
    if (result)
        *result = asked;
    std::string converted = SUCCEEDED(asked) ? FromBString(text) : std::string();
    SysFreeString(text);
    return converted;
}

long Number(IAccessible& object, long child, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, VARIANT*)) {
    VARIANT answer;
    VariantInit(&answer);
    if (FAILED((object.*ask)(ChildId(child), &answer)))
        return 0;
    // A role may also be answered as a string; that counts as 0 here, and VariantClear then frees
    // the string.
    const long number = answer.vt == VT_I4 ? answer.lVal : 0;
    VariantClear(&answer);
    return number;
}

AccessibleAnswer Answer(HRESULT result, VARIANT& variant) {
    AccessibleAnswer answer;
    answer.Result = result;
    answer.Kind = variant.vt;
    if (variant.vt == VT_I4)
        answer.Child = variant.lVal;
    else if (variant.vt == VT_DISPATCH)
        answer.Object = AccessibleOfDispatch(variant.pdispVal);
    // Drops the variant's own IDispatch reference. The object in the answer survives because
    // AccessibleOfDispatch took a reference of its own, so the clearing has to come after it.
    VariantClear(&variant);
    return answer;
}

WinEventRecorder* activeRecorder = nullptr;

} // namespace

ComApartment::ComApartment() {
    // S_FALSE, for a thread already set up in this mode, counts as success and needs its
    // CoUninitialize too. A thread already in another mode gives an error, and then the destructor
    // must not undo a setup that is not ours.
    initialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ComApartment::~ComApartment() {
    if (initialized_)
        CoUninitialize();
}

AccessibleRef::~AccessibleRef() {
    if (object_)
        object_->Release();
}

AccessibleRef::AccessibleRef(AccessibleRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}

AccessibleRef& AccessibleRef::operator=(AccessibleRef&& other) noexcept {
    // Moving a holder onto itself without this check would release the object and then keep the
    // stale pointer.
    if (this != &other) {
        if (object_)
            object_->Release();
        object_ = std::exchange(other.object_, nullptr);
    }
    return *this;
}

AccessibleRef AccessibleOfWindow(HWND window, LONG objectId) {
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, static_cast<DWORD>(objectId), AccessibleId(),
                                          reinterpret_cast<void**>(&object))))
        return AccessibleRef();
    return AccessibleRef(object);
}

AccessibleRef AccessibleOfDispatch(IDispatch* object) {
    IAccessible* accessible = nullptr;
    // QueryInterface adds a reference for the holder and leaves the caller's alone, so the caller
    // still releases `object`.
    if (!object || FAILED(object->QueryInterface(AccessibleId(), reinterpret_cast<void**>(&accessible))))
        return AccessibleRef();
    return AccessibleRef(accessible);
}

std::string FromBString(BSTR text) {
    if (!text)
        return {};
    const int length = static_cast<int>(SysStringLen(text));
    // The first call only measures. With an explicit length no terminator is counted: L"abc" in a
    // single-byte code page gives length 3 and size 3. An empty BSTR gives size 0 and skips the
    // second call.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, length, converted.data(), size, nullptr, nullptr);
    return converted;
}

AccessibleFacts FactsOf(IAccessible& object, long child) {
    AccessibleFacts facts;
    facts.Name = Text(object, child, &IAccessible::get_accName, &facts.NameResult);
    facts.Value = Text(object, child, &IAccessible::get_accValue);
    facts.Description = Text(object, child, &IAccessible::get_accDescription);
    facts.DefaultAction = Text(object, child, &IAccessible::get_accDefaultAction);
    facts.Role = Number(object, child, &IAccessible::get_accRole);
    facts.State = Number(object, child, &IAccessible::get_accState);
    return facts;
}

long ChildCount(IAccessible& object) {
    long count = -1;
    if (FAILED(object.get_accChildCount(&count)))
        return -1;
    return count;
}

AccessibleRef ChildObject(IAccessible& object, long child) {
    IDispatch* dispatch = nullptr;
    // Compared with S_OK rather than tested with FAILED, since a simple element is answered with
    // S_FALSE, a success code without an object.
    if (object.get_accChild(ChildId(child), &dispatch) != S_OK || !dispatch)
        return AccessibleRef();
    AccessibleRef accessible = AccessibleOfDispatch(dispatch);
    dispatch->Release();
    return accessible;
}

AccessibleRef ChildClientObject(IAccessible& object, long child) {
    AccessibleRef window = ChildObject(object, child);
    if (!window)
        return window;
    // The child's window handle is the way from its window object to its client object. The object
    // is asked directly through IOleWindow first; WindowFromAccessibleObject is tried when that
    // yields no handle.
    IOleWindow* oleWindow = nullptr;
    HWND handle = nullptr;
    if (SUCCEEDED(window->QueryInterface(__uuidof(IOleWindow), reinterpret_cast<void**>(&oleWindow)))) {
        oleWindow->GetWindow(&handle);
        oleWindow->Release();
    }
    if (!handle)
        WindowFromAccessibleObject(window.Get(), &handle);
    return handle ? AccessibleOfWindow(handle) : AccessibleRef();
}

RECT LocationOf(IAccessible& object, long child) {
    long left = 0, top = 0, width = 0, height = 0;
    if (FAILED(object.accLocation(&left, &top, &width, &height, ChildId(child))))
        return RECT{};
    // accLocation answers with a size, RECT wants edges: left 10 and width 30 give right 40.
    return RECT{left, top, left + width, top + height};
}

AccessibleAnswer HitTest(IAccessible& object, POINT screen) {
    VARIANT variant;
    VariantInit(&variant);
    const HRESULT result = object.accHitTest(screen.x, screen.y, &variant);
    return Answer(result, variant);
}

AccessibleAnswer Navigate(IAccessible& object, long direction, long from) {
    VARIANT variant;
    VariantInit(&variant);
    const HRESULT result = object.accNavigate(direction, ChildId(from), &variant);
    return Answer(result, variant);
}

WinEventRecorder::WinEventRecorder(DWORD firstEvent, DWORD lastEvent) {
    // Thrown before anything is set. The destructor does not run for a constructor that throws, so
    // the recorder already active stays registered.
    if (activeRecorder)
        throw std::logic_error("one WinEvent recorder at a time");
    activeRecorder = this;
    hook_ = SetWinEventHook(firstEvent, lastEvent, nullptr, &WinEventRecorder::Record, 0, 0, WINEVENT_OUTOFCONTEXT);
}

WinEventRecorder::~WinEventRecorder() {
    if (hook_)
        UnhookWinEvent(hook_);
    activeRecorder = nullptr;
}

void CALLBACK WinEventRecorder::Record(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (activeRecorder)
        activeRecorder->events_.push_back(Event{event, window, object, child});
}

int WinEventRecorder::Count(DWORD kind, HWND window, LONG child) const {
    int count = 0;
    // Events about other parts of the window, such as its frame or caret, carry another object id
    // and are not counted.
    for (const Event& event : events_)
        if (event.Kind == kind && event.Window == window && event.Object == OBJID_CLIENT && event.Child == child)
            ++count;
    return count;
}

} // namespace harness
