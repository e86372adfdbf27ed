/*
 * Keeps components and their owners linked, implements the string lists, and leads errors from
 * system callbacks to the application's handler. InsertComponent and RemoveComponent change both
 * ends of the ownership link together, and destruction goes through them too, so an owner's list
 * does not keep a freed component. TStrings builds its text operations on the virtual calls of the
 * derived list, while TStringList reports changes through OnChange. TUtilityWindow ties a hidden
 * window to its object through the window's user data, set at WM_NCCREATE and cleared before the
 * window is destroyed.
 */
#include "Classes.h"

#include "SysUtils.h"

#include <algorithm>
#include <cstring>

namespace vcl {

bool TObject::ClassNameIs(const char* name) const {
    return std::strcmp(ClassName(), name) == 0;
}

// Folds only A to Z, independent of the locale: "Button1" matches "BUTTON1", while bytes beyond
// ASCII must be equal.
bool SameTextAscii(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

TComponent::TComponent(TComponent* owner) {
    if (owner) {
        // The owner's Notification runs inside this constructor, when the new object is still a
        // plain TComponent; an override must not rely on its derived type yet.
        owner->InsertComponent(this);
        // Components created while their owner is being built from design data are loading too.
        FComponentState |= owner->FComponentState & (csDesigning | csLoading);
    }
}

TComponent::~TComponent() {
    // Set before the teardown, so that code called during it can ask IsDestroying.
    FComponentState |= csDestroying;
    // The derived parts are gone by now, so removals reach only the empty base Notification of
    // this object. A class whose override must hear of them has to call DestroyComponents in its
    // own destructor.
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
    const std::vector<TComponent*> notifies = std::move(FFreeNotifies);
    for (TComponent* other : notifies) {
        auto& list = other->FFreeNotifies;
        // The other side drops its entry before it is told, so it no longer lists a component
        // about to vanish.
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        other->Notification(this, TOperation::opRemove);
    }
}

// Null, the component itself and a repeated request are ignored. Both lists are always changed
// together, so looking in one is enough to find a duplicate.
void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this ||
        std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) != FFreeNotifies.end())
        return;
    FFreeNotifies.push_back(component);
    component->FFreeNotifies.push_back(this);
}

void TComponent::SetName(const std::string& name) {
    if (name == FName)
        return;
    // Empty names may repeat. Changing only the case of a name, "ok1" to "OK1", passes because the
    // search then finds this very component.
    if (FOwner && !name.empty()) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this)
            throw Exception("A component named " + name + " already exists");
    }
    FName = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* component : FComponents)
        if (SameTextAscii(component->FName, name))
            return component;
    return nullptr;
}

// A component that has an owner is moved: the old owner is told of the removal before the new one
// hears of the insertion.
void TComponent::InsertComponent(TComponent* component) {
    if (component->FOwner)
        component->FOwner->RemoveComponent(component);
    FComponents.push_back(component);
    component->FOwner = this;
    Notification(component, TOperation::opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
    auto it = std::find(FComponents.begin(), FComponents.end(), component);
    if (it == FComponents.end())
        return;
    // The link is cut on both sides before Notification, so the handler sees a component without
    // an owner.
    FComponents.erase(it);
    component->FOwner = nullptr;
    Notification(component, TOperation::opRemove);
}

void TComponent::DestroyComponents() {
    // Looks at the list afresh each time, since freeing one component may remove or add others.
    // RemoveComponent clears the owner first, so the destructor does not try to leave it again.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        RemoveComponent(last);
        last->BeforeDestruction();
        delete last;
    }
}

void TComponent::SetDesigning(bool designing) {
    SetStateFlag(csDesigning, designing);
    for (TComponent* component : FComponents)
        component->SetDesigning(designing);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponent::SetStateFlag(unsigned flag, bool on) {
    if (on)
        FComponentState |= flag;
    else
        FComponentState &= ~flag;
}

int TStrings::Add(const std::string& text) {
    int index = Count();
    Insert(index, text);
    return index;
}

int TStrings::IndexOf(const std::string& text) const {
    for (int i = 0; i < Count(); ++i)
        if (Get(i) == text)
            return i;
    return -1;
}

std::string TStrings::Text() const {
    std::string text;
    for (int i = 0; i < Count(); ++i)
        text += Get(i) + "\r\n";
    return text;
}

// CR LF, a lone CR and a lone LF each end a line, and a line end at the very end adds no empty
// line. "a\r\n\r\nb" gives "a", "" and "b"; "a\r\n" gives just "a", so the result of Text() reads
// back as the same lines.
void TStrings::SetText(const std::string& text) {
    Clear();
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            Add(text.substr(start));
            break;
        }
        Add(text.substr(start, end - start));
        if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
}

// The source must be another list, because this one is emptied before the source is read.
void TStrings::Assign(const TStrings& source) {
    Clear();
    for (int i = 0; i < source.Count(); ++i)
        Add(source.Get(i));
}

void TStringList::Put(int index, const std::string& text) {
    // A negative index becomes a huge size_t, which at() rejects with std::out_of_range, not with
    // Exception.
    FLines.at(static_cast<size_t>(index)) = text;
    Changed();
}

void TStringList::Insert(int index, const std::string& text) {
    if (index < 0 || index > Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    FLines.insert(FLines.begin() + index, text);
    Changed();
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= Count())
        throw Exception("List index out of bounds (" + IntToStr(index) + ")");
    FLines.erase(FLines.begin() + index);
    Changed();
}

// Clearing an empty list raises no OnChange.
void TStringList::Clear() {
    if (FLines.empty())
        return;
    FLines.clear();
    Changed();
}

void TStringList::Changed() {
    if (OnChange)
        OnChange(this);
}

namespace {
const char* const UtilityWindowClass = "TPUtilWindow";
}

void (*ApplicationHandleException)(const std::exception& error) = nullptr;

// The bare throw raises the current exception again to learn its type; outside a catch block it
// would end the program. With no handler installed the error is dropped.
void HandleCurrentException() {
    try {
        throw;
    } catch (const std::exception& error) {
        if (ApplicationHandleException)
            ApplicationHandleException(error);
    } catch (...) {
        if (ApplicationHandleException)
            ApplicationHandleException(Exception("Unknown error"));
    }
}

TUtilityWindow::TUtilityWindow(std::function<bool(TMessage&)> handler) : FHandler(std::move(handler)) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass{};
    if (!GetClassInfoA(instance, UtilityWindowClass, &windowClass)) {
        windowClass.lpfnWndProc = &TUtilityWindow::WindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = UtilityWindowClass;
        RegisterClassA(&windowClass);
    }
    // Messages arrive during this call, before FHandle has its value, so the handler must take
    // neither the handle nor a finished owner for granted.
    FHandle = CreateWindowExA(WS_EX_TOOLWINDOW, UtilityWindowClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              instance, this);
    if (!FHandle)
        RaiseLastOSError();
}

TUtilityWindow::~TUtilityWindow() {
    if (FHandle) {
        // Cut off first, so the messages sent by DestroyWindow get default handling instead of
        // reaching the handler.
        SetWindowLongPtrA(FHandle, GWLP_USERDATA, 0);
        DestroyWindow(FHandle);
    }
}

LRESULT CALLBACK TUtilityWindow::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TUtilityWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // Also covers messages that come before WM_NCCREATE has stored the object.
    if (!self || !self->FHandler)
        return DefWindowProcA(window, msg, wParam, lParam);
    TMessage message{msg, wParam, lParam, 0};
    // No error may cross the system's callback: it goes to the application's error report.
    try {
        if (self->FHandler(message))
            return message.Result;
    } catch (...) {
        HandleCurrentException();
        return 0;
    }
    return DefWindowProcA(window, msg, wParam, lParam);
}

} // namespace vcl
