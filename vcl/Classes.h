// Components with owners and names, string lists, events and hidden utility windows.
#pragma once

#include "Types.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace vcl {

class TObject {
public:
    virtual ~TObject() = default;
    // Exact class name; controls find each other by it, so derived classes must not inherit their base's.
    virtual const char* ClassName() const { return "TObject"; }
    bool ClassNameIs(const char* name) const;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum TComponentStateFlag : unsigned { csLoading = 1, csDesigning = 2, csDestroying = 4 };

class TComponent : public TObject {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;
    const char* ClassName() const override { return "TComponent"; }

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    // Raises Exception when another component of the same owner already has this name (ASCII case ignored).
    void SetName(const std::string& name);
    long long Tag = 0;

    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const { return FComponents.at(static_cast<size_t>(index)); }
    // Finds an owned component by name, ignoring ASCII case; nullptr when there is none.
    TComponent* FindComponent(const std::string& name) const;
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    // Frees every owned component, last created first.
    void DestroyComponents();

    unsigned ComponentState() const { return FComponentState; }
    bool IsLoading() const { return (FComponentState & csLoading) != 0; }
    bool IsDesigning() const { return (FComponentState & csDesigning) != 0; }
    bool IsDestroying() const { return (FComponentState & csDestroying) != 0; }
    // Switches design mode on this component and every component it owns (no designer exists; tests use it).
    void SetDesigning(bool designing);
    void SetLoading(bool loading) { SetStateFlag(csLoading, loading); }
    // Runs once the component's design data has been read and references resolved.
    virtual void Loaded() { SetLoading(false); }
    // Asks for Notification(component, opRemove) when the component is freed, so that a reference to it held by this
    // one is let go then. Either of the two may go first.
    void FreeNotification(TComponent* component);
    // Runs while the whole object still exists, right before it is deleted by its owner, its parent or Free.
    virtual void BeforeDestruction() {}
    // Frees a component that is freed by hand rather than by its owner.
    void Free() {
        BeforeDestruction();
        delete this;
    }

protected:
    // Told when a component is inserted into or removed from this owner, or one this component refers to is freed.
    enum class TOperation { opInsert, opRemove };
    virtual void Notification(TComponent* component, TOperation operation);
    void SetStateFlag(unsigned flag, bool on);

private:
    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
    // The components to tell when this one is freed, and those that tell this one: each pair is listed on both sides.
    std::vector<TComponent*> FFreeNotifies;
    unsigned FComponentState = 0;
};

bool SameTextAscii(const std::string& a, const std::string& b);

// An ordered list of lines with a change notification.
class TStrings : public TObject {
public:
    const char* ClassName() const override { return "TStrings"; }
    virtual int Count() const = 0;
    virtual std::string Get(int index) const = 0;
    virtual void Put(int index, const std::string& text) = 0;
    virtual void Insert(int index, const std::string& text) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    int Add(const std::string& text);
    std::string operator[](int index) const { return Get(index); }
    int IndexOf(const std::string& text) const;
    // Lines joined with CR LF after each line.
    std::string Text() const;
    void SetText(const std::string& text);
    void Assign(const TStrings& source);
};

class TStringList : public TStrings {
public:
    TStringList() = default;
    TStringList(std::initializer_list<std::string> lines) : FLines(lines) {}
    const char* ClassName() const override { return "TStringList"; }
    int Count() const override { return static_cast<int>(FLines.size()); }
    std::string Get(int index) const override { return FLines.at(static_cast<size_t>(index)); }
    void Put(int index, const std::string& text) override;
    void Insert(int index, const std::string& text) override;
    void Delete(int index) override;
    void Clear() override;
    TNotifyEvent OnChange;

private:
    void Changed();
    std::vector<std::string> FLines;
};

// Where an error raised in a callback of the system ends up: the application installs its standard error report.
// A plain pointer, so it is set before any constructor of static objects runs.
extern void (*ApplicationHandleException)(const std::exception& error);
// Hands the exception being handled (inside a catch block) to ApplicationHandleException.
void HandleCurrentException();

// A hidden top-level window whose messages go to a handler; for timed work of non-visual components.
// The handler answers whether it handled the message; others get the system's default handling.
class TUtilityWindow {
public:
    explicit TUtilityWindow(std::function<bool(TMessage&)> handler);
    ~TUtilityWindow();
    TUtilityWindow(const TUtilityWindow&) = delete;
    TUtilityWindow& operator=(const TUtilityWindow&) = delete;
    HWND Handle() const { return FHandle; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    std::function<bool(TMessage&)> FHandler;
    HWND FHandle = nullptr;
};

} // namespace vcl
