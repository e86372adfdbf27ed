// The system's common dialogs: the Save dialog.
#pragma once

#include "Classes.h"

#include <string>

namespace vcl {

enum TOpenOption : unsigned {
    // Asks before a file that exists is replaced.
    ofOverwritePrompt = 1,
    // No "open as read-only" box.
    ofHideReadOnly = 2,
    // Only a file in a folder that exists may be chosen.
    ofPathMustExist = 4,
    // The program's current folder stays what it was.
    ofNoChangeDir = 8,
    // The dialog's window may be sized.
    ofEnableSizing = 16,
};

// The system's Save dialog, shown modally by Execute over the active window of the program.
class TSaveDialog : public TComponent {
public:
    explicit TSaveDialog(TComponent* owner);
    const char* ClassName() const override { return "TSaveDialog"; }

    // The kinds of file offered, as pairs of a description and a pattern separated by "|":
    // "CSV files (*.csv)|*.csv|All files (*.*)|*.*".
    std::string Filter;
    // The pair of Filter chosen at first, counting from 1.
    int FilterIndex = 1;
    // Added to a name typed without an extension, without the dot: "csv".
    std::string DefaultExt;
    // The name shown at first, and after Execute the full path chosen.
    std::string FileName;
    // The folder shown at first; empty: the system's choice.
    std::string InitialDir;
    // The dialog's caption; empty: the system's ("Save As").
    std::string Title;
    unsigned Options = ofHideReadOnly | ofEnableSizing;

    // Shows the dialog and waits for the user: true with FileName set when a file was chosen, false when the dialog
    // was cancelled. Raises Exception when the system could not show it.
    bool Execute();
};

} // namespace vcl
