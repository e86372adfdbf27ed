#pragma once

#include "SimulatedBoard.h"
#include "TestFiles.h"

#include "DetectUnit.h"
#include "Unit1.h"

#include "board/SignalNames.h"

#include "harness/OwnedComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Every test gets the library bound, a simulated board of its own, no names file beside the test executable, no names
// key in the registry, and the errors that reach the application's error report recorded instead of shown in a box.
class IoBenchTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The bench window on a board that the library designates by itself, so no dialog is expected; one that shows
    // up anyway is closed and fails the test.
    harness::Owned<TForm1> CreateBench();

    SimulatedBoard board_;
    std::vector<std::string> errors_;
    const std::string iniPath_ = board::SignalNamesIniPath();
};

// Shows the bench with its own timer stopped, so that only the test decides when the board is read.
void ShowStill(TForm1& bench);

// Runs the action once from the message loop after a delay, e.g. inside the nested loop of ShowModal. Returns the
// timer, which CancelSoon stops if it has not fired yet.
UINT_PTR RunSoon(std::function<void()> action, unsigned delayMilliseconds = 50);
void CancelSoon(UINT_PTR timer);

// The dialog currently shown, or nullptr.
TDetectForm* ShownDetectForm();

// The colour drawn at the centre of a control's window.
COLORREF DrawnColor(vcl::TWinControl* control);

// The signal names' key in the registry: removed with all it holds, and whether it exists.
void DeleteNamesKey();
bool NamesKeyExists();
