// When reads start to fail and when they work again: the two moments the history, kio watch and kio serve tell.
#include "board/ReadFailureWatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Change = board::ReadFailureWatcher::Change;

struct ReadsCase {
    const char* name;
    // One read each: true when it worked.
    std::vector<bool> reads;
    std::vector<Change> changes;
};

TEST(ReadFailureWatcher, TellsOnlyTheFirstFailureAndTheFirstReadAfterIt) {
    const ReadsCase cases[] = {
        {"reads that work", {true, true, true}, {Change::None, Change::None, Change::None}},
        {"the first read fails", {false, false, true}, {Change::StartedFailing, Change::None, Change::ReadsAgain}},
        {"a failure between reads",
         {true, false, false, false, true, true},
         {Change::None, Change::StartedFailing, Change::None, Change::None, Change::ReadsAgain, Change::None}},
        {"failures again and again",
         {false, true, false, true},
         {Change::StartedFailing, Change::ReadsAgain, Change::StartedFailing, Change::ReadsAgain}},
    };
    for (const ReadsCase& c : cases) {
        SCOPED_TRACE(c.name);
        board::ReadFailureWatcher watcher;
        std::vector<Change> changes;
        for (bool read : c.reads) {
            changes.push_back(watcher.Note(read));
            EXPECT_EQ(watcher.Failing(), !read);
        }
        EXPECT_EQ(changes, c.changes);
    }
}

} // namespace
