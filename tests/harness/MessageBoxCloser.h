#pragma once

#include <string>
#include <vector>

namespace harness {

// While it lives, every message box (dialog class "#32770") that the calling thread shows is answered at once with
// the given button id (IDOK, IDCANCEL, IDYES, ...), so that a test never blocks on one. The boxes are recorded in
// the order they appeared. One closer per thread at a time.
// Given several answers, the boxes get them in turn, and the last one answers every box after that.
class MessageBoxCloser {
public:
    struct Box {
        std::string caption;
        std::string text;
        // The ids of its buttons (IDOK, IDRETRY, ...) in window order, and the one that first had the focus: the
        // default button, which Enter presses.
        std::vector<int> buttons;
        int defaultButton = 0;
    };

    explicit MessageBoxCloser(int answer);
    explicit MessageBoxCloser(std::vector<int> answers);
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    const std::vector<Box>& Boxes() const { return boxes_; }

private:
    struct Hook;

    int NextAnswer();

    std::vector<int> answers_;
    std::vector<Box> boxes_;
    void* hook_;
    // A box sets the focus on its default button before it is activated.
    void* focusedBox_ = nullptr;
    int focusedButton_ = 0;
};

} // namespace harness
