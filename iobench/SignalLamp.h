// A lamp of the bench: the panel that shows one signal's data bit in colour and tells a screen reader which signal
// it is, its name and its state.
#pragma once

#include "board/Signals.h"

#include "vcl/ExtCtrls.h"
#include "vcl/StdCtrls.h"

#include <optional>
#include <string>

// A lamp shows lime for a set data bit (relay or FET de-energized, input high), red for a clear one (energized,
// input low).
vcl::TColor LampColor(bool bit);

// Every lamp shows this while the board cannot be read: its state is unknown, so neither lime nor red may claim it.
constexpr vcl::TColor UnknownStateColor = vcl::clGray;

// To a screen reader an output lamp is a check button "Output 3" (or "Output 3: Pump" once the signal has a name),
// checked while the relay or FET is energized, valued "on", "off" or "unknown", whose default action switches it as a
// click does. An input lamp is a read-only check button "Input 3", checked while the input is high, valued "high",
// "low" or "unknown". The state is what the bench knows from its last read-back or click, not what a colour suggests;
// until the first read-back it is unknown.
class TSignalLamp : public vcl::TPanel {
public:
    TSignalLamp(vcl::TComponent* owner, board::SignalId signal);
    const char* ClassName() const override { return "TSignalLamp"; }

    const board::SignalId& Signal() const { return FSignal; }
    // The edit that holds the signal's name; the lamp's name follows its text as the user types. The edit is named
    // after the signal for a screen reader ("Output 3 name").
    void SetNameEdit(vcl::TEdit* edit);
    // Shows the data bit as the bench knows it, or that it is unknown.
    void ShowBit(std::optional<bool> bit);
    std::optional<bool> Bit() const { return FBit; }

    std::string AccessibleName() const override;
    DWORD AccessibleRole() const override;
    DWORD AccessibleState() const override;
    std::string AccessibleValue() const override;
    std::string AccessibleDefaultAction() const override;
    void DoAccessibleDefaultAction() override;

protected:
    void Notification(vcl::TComponent* component, TOperation operation) override;

private:
    // "Output 3" or "Input 3".
    std::string SignalTitle() const;

    board::SignalId FSignal;
    vcl::TEdit* FNameEdit = nullptr;
    std::optional<bool> FBit;
};
