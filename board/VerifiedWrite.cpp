/*
 * Brings outputs to wanted states and records what happened: read, compare, write the differences,
 * read again, compare again. Both comparisons go through Differs and both reads through ReadInto,
 * which fills the same record. Succeeded then judges that record.
 */
#include "board/VerifiedWrite.h"

namespace board {

namespace {

// Reads the board into the write's record; false when the read failed.
bool ReadInto(VerifiedWrite& write, BoardAccess& board) {
    const SignalRead read = board.Read();
    if (!read.States) {
        write.ReadFailure = read.Result;
        return false;
    }
    // When the second read fails, Read stays true and States still shows the board before the
    // writes, with ReadFailure set beside them.
    write.Read = true;
    write.States = *read.States;
    return true;
}

bool Differs(const AskedOutputs& asked, const SignalStates& states, int output) {
    return asked[output] && *asked[output] != states.IsOn(output);
}

} // namespace

bool VerifiedWrite::Succeeded() const {
    if (ReadFailure || !NotFollowed.empty())
        return false;
    for (const OutputSwitch& done : Switches) {
        if (done.Result != 0)
            return false;
    }
    return true;
}

VerifiedWrite SwitchOutputs(const AskedOutputs& asked, BoardAccess& board) {
    VerifiedWrite write;
    if (!ReadInto(write, board))
        return write;
    for (int output = 0; output < SignalsPerDirection; ++output) {
        // A nonzero write result is recorded and the loop goes on to the next output.
        if (Differs(asked, write.States, output))
            write.Switches.push_back({output, *asked[output], board.Write(output, *asked[output])});
    }
    if (write.Switches.empty() || !ReadInto(write, board))
        return write;
    for (int output = 0; output < SignalsPerDirection; ++output) {
        if (Differs(asked, write.States, output))
            write.NotFollowed.push_back(output);
    }
    return write;
}

} // namespace board
