/*
 * Answers a screen reader's IAccessible requests for one window control and its children. A
 * request passes through Connected, which refuses it when the control or its window is gone, and
 * where it names a child through OnTarget, which resolves the id. The answer then comes from the
 * control's own Accessible... members, from the system's standard object for the window, or from
 * the object of a child with its own window. Clients hold counted references, so this object can
 * outlive its control; Disconnect cuts the tie. Child ids are positions, counted from 1, in the
 * AccessibleChildren list fetched for each request.
 */
#include "AccessibleObject.h"

#include <algorithm>
#include <new>

namespace vcl {

namespace {

VARIANT ChildId(LONG id) {
    VARIANT variant;
    variant.vt = VT_I4;
    variant.lVal = id;
    return variant;
}

// The screen rectangle of a control: a window's own, or a windowless control's bounds in its parent's client area.
RECT ScreenBounds(TControl& control) {
    RECT bounds{};
    // A window control without a handle is measured like a windowless one, from its client origin
    // and its size.
    if (auto* window = dynamic_cast<TWinControl*>(&control); window && window->HandleAllocated()) {
        GetWindowRect(window->Handle(), &bounds);
        return bounds;
    }
    const TPoint origin = control.ClientToScreen(TPoint{0, 0});
    return RECT{origin.X, origin.Y, origin.X + control.Width(), origin.Y + control.Height()};
}

// The nearest of the visible rectangles that lies wholly beyond `from` in the direction (NAVDIR_UP, DOWN, LEFT or
// RIGHT), by the distance between centres; -1 when there is none.
int NearestInDirection(const std::vector<RECT>& rects, const std::vector<bool>& visible, size_t from, long direction) {
    const RECT& start = rects[from];
    int nearest = -1;
    long long best = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECT& r = rects[i];
        if (i == from || !visible[i])
            continue;
        // Touching edges count as beyond, because a RECT's right and bottom lie just outside it: a
        // neighbour whose left equals the start's right does not overlap it.
        const bool beyond =
            (direction == NAVDIR_UP && r.bottom <= start.top) || (direction == NAVDIR_DOWN && r.top >= start.bottom) ||
            (direction == NAVDIR_LEFT && r.right <= start.left) || (direction == NAVDIR_RIGHT && r.left >= start.right);
        if (!beyond)
            continue;
        // Sums of opposite edges are twice the centre, which avoids rounding from a division. With
        // a start from 0 to 10 and a candidate from 20 to 30, dx is 50 - 10 = 40, twice the real
        // 20. All distances are scaled alike, so their order holds.
        const long long dx = (r.left + r.right) - (start.left + start.right);
        const long long dy = (r.top + r.bottom) - (start.top + start.bottom);
        const long long distance = dx * dx + dy * dy;
        // The strict comparison lets the earlier child win when two are equally far away.
        if (nearest < 0 || distance < best) {
            nearest = static_cast<int>(i);
            best = distance;
        }
    }
    return nearest;
}

} // namespace

TAccessibleObject::TAccessibleObject(TWinControl& control, const TAccessibilityRuntime& runtime)
    : FControl(&control), FRuntime(runtime) {}

TAccessibleObject::~TAccessibleObject() = default;

// Cuts the object off from its control while clients may still hold references. FControl is
// cleared before the COM call, so a request that arrives from then on is refused by Connected
// instead of reaching the control. A second call does nothing.
void TAccessibleObject::Disconnect() {
    if (!FControl)
        return;
    FControl = nullptr;
    FStandard.Reset();
    // Remote clients' stubs hold references too; they go now, and those clients get RPC_E_DISCONNECTED.
    FRuntime.CoDisconnectObject(this, 0);
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::QueryInterface(REFIID id, void** object) {
    if (!object)
        return E_POINTER;
    // The interface ids come from the headers' declarations (__uuidof): liboleacc.a's IID_IAccessible is the address
    // of an import thunk, not the GUID, and marshalling would then fail.
    if (IsEqualIID(id, __uuidof(IUnknown)) || IsEqualIID(id, __uuidof(IDispatch)) ||
        IsEqualIID(id, __uuidof(IAccessible))) {
        *object = static_cast<IAccessible*>(this);
        // The pointer handed out carries its own reference, which the client gives back through
        // Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE TAccessibleObject::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&FReferences));
}

ULONG STDMETHODCALLTYPE TAccessibleObject::Release() {
    // The result of the decrement is kept in a local because the member must not be read
    // afterwards: the object may be deleted by then, here or by another thread's Release.
    const LONG left = InterlockedDecrement(&FReferences);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// IAccessible derives from IDispatch, so these four methods must exist, but they offer neither
// type information nor calls by name. Clients use the IAccessible methods directly.
HRESULT STDMETHODCALLTYPE TAccessibleObject::GetTypeInfoCount(UINT* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                                    UINT*) {
    return E_NOTIMPL;
}

// Guards the work of a request: the callback may use FControl and its window handle without
// checking them. Exceptions are turned into result codes here, since none may cross a COM
// interface into the client.
HRESULT TAccessibleObject::Connected(const std::function<HRESULT()>& call) {
    if (!FControl || !FControl->HandleAllocated())
        return CO_E_OBJNOTCONNECTED;
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

// Resolves the child id inside Connected, because Resolve reads FControl. The callback runs only
// with a valid target.
HRESULT TAccessibleObject::OnTarget(const VARIANT& child, const std::function<HRESULT(const TTarget&)>& call) {
    return Connected([&] {
        TTarget target;
        const HRESULT result = Resolve(child, target);
        return FAILED(result) ? result : call(target);
    });
}

HRESULT TAccessibleObject::Resolve(const VARIANT& child, TTarget& target) const {
    if (child.vt != VT_I4)
        return E_INVALIDARG;
    // The control itself is its own target, with Self set, so callers must test Self before
    // Window: Window is filled in both for the control and for a child that has a window.
    if (child.lVal == CHILDID_SELF) {
        target = TTarget{FControl, true, FControl};
        return S_OK;
    }
    const std::vector<TControl*> children = FControl->AccessibleChildren();
    // Ids count from 1, list positions from 0. With three children the ids 1, 2 and 3 give
    // positions 0, 1 and 2; 4 and negative ids are refused.
    if (child.lVal < 1 || static_cast<size_t>(child.lVal) > children.size())
        return E_INVALIDARG;
    TControl* control = children[static_cast<size_t>(child.lVal) - 1];
    target = TTarget{control, false, dynamic_cast<TWinControl*>(control)};
    return S_OK;
}

// Gets the system's standard object for the client area when it is first needed and keeps it until
// Disconnect. After a failure FStandard is empty, so the next request tries again. Call it only
// from within Connected, since it uses FControl unchecked.
HRESULT TAccessibleObject::OnStandard(const std::function<HRESULT(IAccessible&)>& call) {
    if (!FStandard) {
        HRESULT result = FRuntime.CreateStdAccessibleObject(FControl->FHandle, OBJID_CLIENT, __uuidof(IAccessible),
                                                            FStandard.Receive());
        if (FAILED(result)) {
            // What a failed call left there is no reference.
            FStandard.Detach();
            return result;
        }
    }
    return call(*FStandard);
}

// Asks a child through the accessible object of its own window. The callback gets CHILDID_SELF,
// because the position by which this object knows the child means nothing, or another element, in
// the child's own numbering.
HRESULT TAccessibleObject::OnChildWindow(TWinControl& window,
                                         const std::function<HRESULT(IAccessible&, VARIANT)>& call) {
    TComRef<IAccessible> object;
    const HRESULT result = FRuntime.AccessibleObjectFromWindow(window.Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                                               __uuidof(IAccessible), object.Receive());
    if (FAILED(result)) {
        // As in OnStandard, the pointer is given up without a release, since a failed call handed
        // over no reference.
        object.Detach();
        return result;
    }
    return call(*object, ChildId(CHILDID_SELF));
}

// Names a child in the form a client expects: a windowless one by its id, so position 0 becomes id
// 1, and one with a window by an object that the client must release. OBJID_WINDOW asks for the
// whole window, whose client area is then found beneath it.
HRESULT TAccessibleObject::ChildAnswer(const std::vector<TControl*>& children, size_t index, VARIANT& answer) {
    auto* window = dynamic_cast<TWinControl*>(children[index]);
    if (!window) {
        answer = ChildId(static_cast<LONG>(index + 1));
        return S_OK;
    }
    IDispatch* object = nullptr;
    const HRESULT result = FRuntime.AccessibleObjectFromWindow(window->Handle(), static_cast<DWORD>(OBJID_WINDOW),
                                                               __uuidof(IDispatch), reinterpret_cast<void**>(&object));
    // The answer is untouched here, so it keeps the VT_EMPTY that accNavigate and accHitTest set
    // beforehand.
    if (FAILED(result))
        return result;
    answer.vt = VT_DISPATCH;
    answer.pdispVal = object;
    return S_OK;
}

// NewAccessibleString gives a null both for an empty text and for a failure. The text itself tells
// them apart: S_FALSE says that there is no such text, E_OUTOFMEMORY that one exists but could not
// be delivered.
HRESULT TAccessibleObject::TextAnswer(const std::string& text, BSTR* answer) const {
    *answer = NewAccessibleString(FRuntime, text);
    if (*answer)
        return S_OK;
    return text.empty() ? S_FALSE : E_OUTOFMEMORY;
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accParent(IDispatch** parent) {
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    // The parent is left to the standard object, which knows the window that encloses this client
    // area.
    return Connected([&] { return OnStandard([&](IAccessible& standard) { return standard.get_accParent(parent); }); });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accChildCount(long* count) {
    if (!count)
        return E_POINTER;
    *count = 0;
    // The count comes from the same list that Resolve indexes, so ids from 1 up to this count are
    // the valid ones.
    return Connected([&] {
        *count = static_cast<long>(FControl->AccessibleChildren().size());
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accChild(VARIANT child, IDispatch** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // For a windowless child S_FALSE with a null object tells the client to go on using this
    // object together with the child's id.
    return OnTarget(child, [&](const TTarget& target) {
        if (target.Self)
            return E_INVALIDARG;
        // A windowless child is a simple element of this object.
        if (!target.Window)
            return S_FALSE;
        return FRuntime.AccessibleObjectFromWindow(target.Window->Handle(), static_cast<DWORD>(OBJID_WINDOW),
                                                   __uuidof(IDispatch), reinterpret_cast<void**>(object));
    });
}

// Which of a control's texts a property asks for, and the same property of another object.
struct TAccessibleObject::TTextProperty {
    std::string (TControl::*Read)() const;
    HRESULT (STDMETHODCALLTYPE IAccessible::*Ask)(VARIANT, BSTR*);
    // The name is the one text that a control may give without describing itself otherwise.
    bool GivenAlone;
};

// Shared path of the name, value, description and default action. The property pairs the control's
// reader with the matching IAccessible method, so whichever object ends up answering is asked for
// the same text.
HRESULT TAccessibleObject::Text(const TTextProperty& property, const VARIANT& child, BSTR* answer) {
    if (!answer)
        return E_POINTER;
    *answer = nullptr;
    return OnTarget(child, [&](const TTarget& target) {
        if (target.Self) {
            std::string text = (FControl->*property.Read)();
            // Role 0 marks a control that does not describe itself, and the standard object
            // answers for it. The name is the exception: a control with role 0 and the name "Port"
            // gives that name itself, while its description still comes from the standard object.
            if (FControl->AccessibleRole() != 0 || (property.GivenAlone && !text.empty()))
                return TextAnswer(text, answer);
            return OnStandard([&](IAccessible& standard) { return (standard.*property.Ask)(child, answer); });
        }
        if (target.Window)
            return OnChildWindow(*target.Window, [&](IAccessible& object, VARIANT self) {
                return (object.*property.Ask)(self, answer);
            });
        // A windowless child has no other object to ask, so its own text is the answer whatever
        // its role.
        return TextAnswer((target.Control->*property.Read)(), answer);
    });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accName(VARIANT child, BSTR* name) {
    return Text({&TControl::AccessibleName, &IAccessible::get_accName, true}, child, name);
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accValue(VARIANT child, BSTR* value) {
    return Text({&TControl::AccessibleValue, &IAccessible::get_accValue, false}, child, value);
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accDescription(VARIANT child, BSTR* description) {
    return Text({&TControl::AccessibleDescription, &IAccessible::get_accDescription, false}, child, description);
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accDefaultAction(VARIANT child, BSTR* action) {
    return Text({&TControl::AccessibleDefaultAction, &IAccessible::get_accDefaultAction, false}, child, action);
}

// The counterpart of Text for role and state. It has no exception like the name's: with role 0
// both numbers come from the standard object, so they always fit together.
HRESULT TAccessibleObject::Number(DWORD (TControl::*read)() const,
                                  HRESULT (STDMETHODCALLTYPE IAccessible::*ask)(VARIANT, VARIANT*),
                                  const VARIANT& child, VARIANT* answer) {
    if (!answer)
        return E_POINTER;
    // Only the type is overwritten. The client's variant may be uninitialized on entry, so its old
    // content must not be freed.
    answer->vt = VT_EMPTY;
    return OnTarget(child, [&](const TTarget& target) {
        if (target.Self && FControl->AccessibleRole() == 0)
            return OnStandard([&](IAccessible& standard) { return (standard.*ask)(child, answer); });
        if (!target.Self && target.Window)
            return OnChildWindow(*target.Window,
                                 [&](IAccessible& object, VARIANT self) { return (object.*ask)(self, answer); });
        answer->vt = VT_I4;
        answer->lVal = static_cast<LONG>((target.Control->*read)());
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accRole(VARIANT child, VARIANT* role) {
    return Number(&TControl::AccessibleRole, &IAccessible::get_accRole, child, role);
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accState(VARIANT child, VARIANT* state) {
    return Number(&TControl::AccessibleState, &IAccessible::get_accState, child, state);
}

// The controls are not asked for a help text. Windows get theirs from the system's or the child's
// object; a windowless child reports with S_FALSE that it has none.
HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accHelp(VARIANT child, BSTR* help) {
    if (!help)
        return E_POINTER;
    *help = nullptr;
    return ForSelfOrChildWindow(
        child, [&](IAccessible& object, VARIANT id) { return object.get_accHelp(id, help); },
        [](const TTarget&) { return S_FALSE; });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accHelpTopic(BSTR* helpFile, VARIANT child, long* topic) {
    if (!helpFile || !topic)
        return E_POINTER;
    *helpFile = nullptr;
    *topic = 0;
    return ForSelfOrChildWindow(
        child, [&](IAccessible& object, VARIANT id) { return object.get_accHelpTopic(helpFile, id, topic); },
        [](const TTarget&) { return DISP_E_MEMBERNOTFOUND; });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) {
    if (!shortcut)
        return E_POINTER;
    *shortcut = nullptr;
    return ForSelfOrChildWindow(
        child, [&](IAccessible& object, VARIANT id) { return object.get_accKeyboardShortcut(id, shortcut); },
        [](const TTarget&) { return S_FALSE; });
}

// Focus and selection are left to the objects of real windows; for a windowless child the request
// is reported as unsupported.
HRESULT STDMETHODCALLTYPE TAccessibleObject::accSelect(long flags, VARIANT child) {
    return ForSelfOrChildWindow(
        child, [&](IAccessible& object, VARIANT id) { return object.accSelect(flags, id); },
        [](const TTarget&) { return DISP_E_MEMBERNOTFOUND; });
}

// Routes requests for which this control has no answer of its own. The callback sees CHILDID_SELF
// in both window cases: as the client's own id for the control, and from OnChildWindow for a
// child. Only a windowless child reaches the last function.
HRESULT TAccessibleObject::ForSelfOrChildWindow(const VARIANT& child,
                                                const std::function<HRESULT(IAccessible&, VARIANT)>& call,
                                                const std::function<HRESULT(const TTarget&)>& windowless) {
    return OnTarget(child, [&](const TTarget& target) {
        if (target.Self)
            return OnStandard([&](IAccessible& standard) { return call(standard, child); });
        if (target.Window)
            return OnChildWindow(*target.Window, call);
        return windowless(target);
    });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accFocus(VARIANT* child) {
    if (!child)
        return E_POINTER;
    child->vt = VT_EMPTY;
    // The standard object decides which element has the focus; the control's own members are not
    // consulted.
    return Connected([&] { return OnStandard([&](IAccessible& standard) { return standard.get_accFocus(child); }); });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::get_accSelection(VARIANT* children) {
    if (!children)
        return E_POINTER;
    children->vt = VT_EMPTY;
    return Connected(
        [&] { return OnStandard([&](IAccessible& standard) { return standard.get_accSelection(children); }); });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::accLocation(long* left, long* top, long* width, long* height,
                                                         VARIANT child) {
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    return ForSelfOrChildWindow(
        child, [&](IAccessible& object, VARIANT id) { return object.accLocation(left, top, width, height, id); },
        [&](const TTarget& target) {
            // IAccessible wants a position and a size rather than two corners: edges at 100 and
            // 180 become left 100 and width 80.
            const RECT bounds = ScreenBounds(*target.Control);
            *left = bounds.left;
            *top = bounds.top;
            *width = bounds.right - bounds.left;
            *height = bounds.bottom - bounds.top;
            return S_OK;
        });
}

// From the control itself, first and last child are answered from the list, and other directions
// go to the standard object. From a child, next and previous follow the list order, while up,
// down, left and right follow the places on the screen. S_FALSE with an empty result means there
// is nothing that way.
HRESULT STDMETHODCALLTYPE TAccessibleObject::accNavigate(long direction, VARIANT start, VARIANT* end) {
    if (!end)
        return E_POINTER;
    end->vt = VT_EMPTY;
    return OnTarget(start, [&](const TTarget& target) {
        const std::vector<TControl*> children = FControl->AccessibleChildren();
        if (target.Self) {
            if (direction != NAVDIR_FIRSTCHILD && direction != NAVDIR_LASTCHILD)
                return OnStandard([&](IAccessible& standard) { return standard.accNavigate(direction, start, end); });
            if (children.empty())
                return S_FALSE;
            return ChildAnswer(children, direction == NAVDIR_FIRSTCHILD ? 0 : children.size() - 1, *end);
        }
        // Resolve has already checked that start holds an id within the list, so the subtraction
        // cannot wrap: id 3 becomes position 2.
        const size_t from = static_cast<size_t>(start.lVal) - 1;
        switch (direction) {
        case NAVDIR_NEXT:
            // With three children, id 3 is position 2, and 2 + 1 is not below 3, so there is no
            // next child.
            return from + 1 < children.size() ? ChildAnswer(children, from + 1, *end) : S_FALSE;
        case NAVDIR_PREVIOUS:
            return from > 0 ? ChildAnswer(children, from - 1, *end) : S_FALSE;
        case NAVDIR_UP:
        case NAVDIR_DOWN:
        case NAVDIR_LEFT:
        case NAVDIR_RIGHT: {
            std::vector<RECT> rects;
            std::vector<bool> visible;
            // Hidden children are recorded too, not skipped, so that a position in either vector
            // is also the position in children that ChildAnswer needs.
            for (TControl* control : children) {
                rects.push_back(ScreenBounds(*control));
                visible.push_back(control->IsShowing());
            }
            const int nearest = NearestInDirection(rects, visible, from, direction);
            return nearest < 0 ? S_FALSE : ChildAnswer(children, static_cast<size_t>(nearest), *end);
        }
        default:
            // A simple element has no children; other directions are not known.
            return E_INVALIDARG;
        }
    });
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::accHitTest(long x, long y, VARIANT* child) {
    if (!child)
        return E_POINTER;
    child->vt = VT_EMPTY;
    return Connected([&] {
        POINT point{x, y};
        RECT client;
        GetClientRect(FControl->FHandle, &client);
        // Children's bounds are relative to the client area, so the point is converted for the
        // comparisons. The standard object below still gets the original x and y, as it expects
        // screen coordinates.
        ScreenToClient(FControl->FHandle, &point);
        if (!PtInRect(&client, point))
            return OnStandard([&](IAccessible& standard) { return standard.accHitTest(x, y, child); });
        // The topmost child is the last in the drawing order.
        const std::vector<TControl*> children = FControl->AccessibleChildren();
        // Two lists are needed: FControls gives the drawing order, AccessibleChildren the
        // positions from which ids are made.
        const std::vector<TControl*>& drawn = FControl->FControls;
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            if (!(*it)->Visible() || !(*it)->BoundsRect().Contains(TPoint{point.x, point.y}))
                continue;
            const auto found = std::find(children.begin(), children.end(), *it);
            // A control under the point that is not an accessible child is passed over, and the
            // search goes on beneath it. When none is found, the control itself is the answer.
            if (found != children.end())
                return ChildAnswer(children, static_cast<size_t>(found - children.begin()), *child);
        }
        *child = ChildId(CHILDID_SELF);
        return S_OK;
    });
}

// Chooses who acts just as Number chooses who answers: the standard object for a control with role
// 0, the child's own object for a child with a window, and otherwise this control's window by a
// posted message.
HRESULT STDMETHODCALLTYPE TAccessibleObject::accDoDefaultAction(VARIANT child) {
    return OnTarget(child, [&](const TTarget& target) {
        if (target.Self && FControl->AccessibleRole() == 0)
            return OnStandard([&](IAccessible& standard) { return standard.accDoDefaultAction(child); });
        if (!target.Self && target.Window)
            return OnChildWindow(*target.Window,
                                 [](IAccessible& object, VARIANT self) { return object.accDoDefaultAction(self); });
        // A control acts only if it names a default action and is enabled; otherwise the client is
        // told that there is no such action.
        if (target.Control->AccessibleDefaultAction().empty() || !target.Control->Enabled())
            return DISP_E_MEMBERNOTFOUND;
        // Acted on from the message loop, after this request has been answered.
        if (!PostMessageA(FControl->FHandle, CM_ACCESSIBLEACTION, 0, reinterpret_cast<LPARAM>(target.Control)))
            return HRESULT_FROM_WIN32(GetLastError());
        // Success means that the action has been queued, not that it has been carried out.
        return S_OK;
    });
}

// Clients can read names and values but not set them; both setters refuse without looking at their
// arguments.
HRESULT STDMETHODCALLTYPE TAccessibleObject::put_accName(VARIANT, BSTR) {
    return DISP_E_MEMBERNOTFOUND;
}

HRESULT STDMETHODCALLTYPE TAccessibleObject::put_accValue(VARIANT, BSTR) {
    return DISP_E_MEMBERNOTFOUND;
}

} // namespace vcl
