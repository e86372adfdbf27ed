// The accessible object of a windowed control's client area, as a screen reader gets it through WM_GETOBJECT: the
// control itself (CHILDID_SELF) and the children it shows (child id n for AccessibleChildren entry n - 1). Used
// inside the component layer only.
#pragma once

#include "AccessibilityRuntime.h"
#include "Controls.h"

#include <functional>

namespace vcl {

// What the control describes comes from its Accessible... members; the rest of the window's own client area (its
// place, parent, focus, and all of it for a control that does not describe itself) from the system's standard
// object. Windowless children are simple elements of this object; child windows are objects of their own. Clients
// may hold the object longer than the window lives: once cut off (Disconnect), every call answers
// CO_E_OBJNOTCONNECTED and nothing of the control is touched again.
class TAccessibleObject final : public IAccessible {
public:
    TAccessibleObject(TWinControl& control, const TAccessibilityRuntime& runtime);
    TAccessibleObject(const TAccessibleObject&) = delete;
    TAccessibleObject& operator=(const TAccessibleObject&) = delete;
    // The window goes: the control is forgotten and remote clients lose their connection.
    void Disconnect();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // No type information: clients call the interface's methods directly.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags, DISPPARAMS* parameters,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argumentError) override;

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override;
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override;
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override;
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override;
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override;
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override;
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override;
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override;
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) override;
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override;
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override;
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override;
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override;
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override;
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override;
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override;
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override;
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override;

private:
    ~TAccessibleObject();

    // What a child id names: the control itself, a windowless child or a child window.
    struct TTarget {
        TControl* Control = nullptr;
        bool Self = false;
        TWinControl* Window = nullptr;
    };
    HRESULT Resolve(const VARIANT& child, TTarget& target) const;
    // Runs a call on what the child id names, with the control still there.
    HRESULT OnTarget(const VARIANT& child, const std::function<HRESULT(const TTarget&)>& call);
    // A call on the system's standard object of the window's client area, made on first use.
    HRESULT OnStandard(const std::function<HRESULT(IAccessible&)>& call);
    // A call on the client-area object of a child window, for its own description.
    HRESULT OnChildWindow(TWinControl& window, const std::function<HRESULT(IAccessible&, VARIANT)>& call);
    // The answer for entry index of the accessible children: its child id, or the child window's own object.
    HRESULT ChildAnswer(const std::vector<TControl*>& children, size_t index, VARIANT& answer);
    HRESULT TextAnswer(const std::string& text, BSTR* answer) const;
    // A text of the control where it describes itself, else of the child window's own object or the standard object.
    struct TTextProperty;
    HRESULT Text(const TTextProperty& property, const VARIANT& child, BSTR* answer);
    // The role or the state, found as a text is.
    HRESULT Number(DWORD (TControl::*read)() const, HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, VARIANT*),
                   const VARIANT& child, VARIANT* answer);
    // What only the window's own object or a child window's knows: asked there; a windowless child gets windowless().
    HRESULT ForSelfOrChildWindow(const VARIANT& child, const std::function<HRESULT(IAccessible&, VARIANT)>& call,
                                 const std::function<HRESULT(const TTarget&)>& windowless);
    // Runs a call with the control still there; an error raised inside becomes an error result.
    HRESULT Connected(const std::function<HRESULT()>& call);

    LONG FReferences = 1;
    TWinControl* FControl;
    const TAccessibilityRuntime& FRuntime;
    TComRef<IAccessible> FStandard;
};

} // namespace vcl
