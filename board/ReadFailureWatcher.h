// The moments a program tells about reading the board: when reads start to fail, and when one works again. Between
// them nothing is told, however many reads fail or succeed.
#pragma once

namespace board {

class ReadFailureWatcher {
public:
    enum class Change {
        // As before: still reading, or still failing.
        None,
        // The first failure after reads that worked (or the first read of all).
        StartedFailing,
        // The first read that worked after failures.
        ReadsAgain,
    };

    // One read of the board and whether it worked.
    Change Note(bool succeeded);
    bool Failing() const { return FFailing; }

private:
    bool FFailing = false;
};

} // namespace board
