// The main window built in-process for the tests of Settings: freed together with the idle handler that its creation
// hooked in, and shown on the screen for the tests that click and read pixels.
#pragma once

#include "template.h"

#include "harness/MessagePump.h"

#include "vcl/Forms.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

// The creation handler hooked the supporter into the idle event; the handler goes with the window, so that no idle
// call reaches a freed supporter.
struct MainWindowDeleter {
    void operator()(vcl::TCustomForm* form) const {
        vcl::Application->OnIdle = nullptr;
        form->Free();
    }
};

using MainWindow = std::unique_ptr<TMainForm, MainWindowDeleter>;

// The main window shown, with the pointer resting in a corner away from the circles, once every circle has had its
// first paint.
class ShownMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetCursorPos(0, GetSystemMetrics(SM_CYSCREEN) - 1);
        form.reset(new TMainForm(nullptr));
        form->Show();
        auto allPrepared = [this] {
            for (setupctrls::TBoardHighlight* circle :
                 {form->PowerHighlight, form->USBHighlight, form->DCINHighlight, form->DataHighlight,
                  form->LedHighlight, form->InputHighlight, form->FilterHighlight})
                if (!circle->Prepared())
                    return false;
            return true;
        };
        ASSERT_TRUE(harness::PumpUntil(allPrepared)) << "the circles were never painted whole";
    }

    MainWindow form;
};
