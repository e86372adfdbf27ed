/*
 * Turns one signal's data bit into a panel colour for the eye and into a name, role, state and
 * value for a screen reader. ShowBit takes in each new reading and keeps it in FBit, from which
 * the accessible state and value are answered. SetNameEdit ties an edit to the lamp, so that the
 * spoken name follows the typed text until that edit is destroyed.
 */
#include "SignalLamp.h"

#include "vcl/Accessibility.h"
#include "vcl/SysUtils.h"

using namespace vcl;

namespace {

const char* const UnknownStateWord = "unknown";

// A name of blanks only names nothing.
std::string WithoutOuterBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // For " Pump " the first letter is at 1 and the last at 4, so 4 + 1 - 1 = 4 characters are
    // kept.
    return text.substr(first, text.find_last_not_of(" \t") + 1 - first);
}

} // namespace

TColor LampColor(bool bit) {
    return bit ? clLime : clRed;
}

TSignalLamp::TSignalLamp(TComponent* owner, board::SignalId signal) : TPanel(owner), FSignal(signal) {}

void TSignalLamp::SetNameEdit(TEdit* edit) {
    FNameEdit = edit;
    FreeNotification(edit);
    if (edit) {
        // No label names the edit for a screen reader (the number beside it is drawn, not a window): the lamp does.
        edit->SetAccessibleName(SignalTitle() + " name");
        TNotifyEvent previous = edit->OnChange;
        // The handler found on the edit is wrapped, not replaced, and runs first.
        edit->OnChange = [this, previous](TObject* sender) {
            if (previous)
                previous(sender);
            AccessibleChanged();
        };
    }
    AccessibleChanged();
}

void TSignalLamp::Notification(TComponent* component, TOperation operation) {
    TPanel::Notification(component, operation);
    // Without this AccessibleName would read the text of a destroyed edit.
    if (operation == TOperation::opRemove && component == FNameEdit)
        FNameEdit = nullptr;
}

void TSignalLamp::ShowBit(std::optional<bool> bit) {
    // Set before the comparison: a new lamp has its design colour but an empty FBit, so a first
    // unknown reading must still turn it gray.
    SetColor(bit ? LampColor(*bit) : UnknownStateColor);
    if (bit == FBit)
        return;
    FBit = bit;
    AccessibleChanged();
}

std::string TSignalLamp::AccessibleName() const {
    std::string name = TPanel::AccessibleName();
    if (!name.empty())
        return name;
    name = SignalTitle();
    const std::string signalName = FNameEdit ? WithoutOuterBlanks(FNameEdit->GetText()) : std::string();
    return signalName.empty() ? name : name + ": " + signalName;
}

std::string TSignalLamp::SignalTitle() const {
    return (FSignal.Kind == board::Direction::Output ? "Output " : "Input ") + IntToStr(FSignal.Number);
}

DWORD TSignalLamp::AccessibleRole() const {
    return ROLE_SYSTEM_CHECKBUTTON;
}

DWORD TSignalLamp::AccessibleState() const {
    DWORD state = TPanel::AccessibleState();
    if (FSignal.Kind == board::Direction::Input)
        state |= STATE_SYSTEM_READONLY;
    // An unknown bit is reported as mixed, neither checked nor unchecked.
    if (!FBit)
        return state | STATE_SYSTEM_MIXED;
    // Checked is on for an output and high for an input.
    if (board::IsActiveBit(FSignal.Kind, *FBit))
        state |= STATE_SYSTEM_CHECKED;
    return state;
}

std::string TSignalLamp::AccessibleValue() const {
    return FBit ? board::StateWord(FSignal.Kind, *FBit) : UnknownStateWord;
}

std::string TSignalLamp::AccessibleDefaultAction() const {
    return FSignal.Kind == board::Direction::Output && OnClick ? "Switch" : "";
}

void TSignalLamp::DoAccessibleDefaultAction() {
    if (FSignal.Kind == board::Direction::Output)
        Click();
}
