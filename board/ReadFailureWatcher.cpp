/*
 * Reports only changes of outcome; FFailing starts false, so a first read that works gives None.
 */
#include "board/ReadFailureWatcher.h"

namespace board {

ReadFailureWatcher::Change ReadFailureWatcher::Note(bool succeeded) {
    const bool wasFailing = FFailing;
    FFailing = !succeeded;
    if (FFailing == wasFailing)
        return Change::None;
    return FFailing ? Change::StartedFailing : Change::ReadsAgain;
}

} // namespace board
