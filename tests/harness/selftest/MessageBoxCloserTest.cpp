/*
 * Opens real message boxes and checks that a MessageBoxCloser on the same thread answers them and
 * records their caption and text. MessageBoxA blocks until its box is answered, so a closer has to
 * exist before each call. The cases cover single and successive answers, the limit of one closer
 * per thread, and the end of its work on destruction.
 */
#include "harness/MessageBoxCloser.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(MessageBoxCloser, AnswersWithTheChosenButton) {
    struct Case {
        const char* name;
        UINT style;
        int answer;
    };
    const Case cases[] = {
        {"ok box, OK", MB_OK, IDOK},
        {"ok box, Escape", MB_OK | MB_ICONWARNING, IDCANCEL},
        {"ok/cancel, Cancel", MB_OKCANCEL, IDCANCEL},
        {"yes/no, Yes", MB_YESNO | MB_TOPMOST, IDYES},
        {"yes/no, No", MB_YESNO | MB_ICONQUESTION, IDNO},
        {"retry/cancel, Retry", MB_RETRYCANCEL, IDRETRY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new closer for each case starts with an empty record and is gone before the next one
        // is made, as only one may exist per thread.
        harness::MessageBoxCloser closer(c.answer);
        EXPECT_EQ(MessageBoxA(nullptr, "Body text", "Box caption", c.style), c.answer);
        // A fatal check, since the lines below index the first box.
        ASSERT_EQ(closer.Boxes().size(), 1u);
        EXPECT_EQ(closer.Boxes()[0].caption, "Box caption");
        EXPECT_EQ(closer.Boxes()[0].text, "Body text");
    }
}

TEST(MessageBoxCloser, RecordsEveryBoxInOrder) {
    harness::MessageBoxCloser closer(IDOK);
    MessageBoxA(nullptr, "first", "A", MB_OK);
    MessageBoxA(nullptr, "second", "B", MB_OK);
    ASSERT_EQ(closer.Boxes().size(), 2u);
    EXPECT_EQ(closer.Boxes()[0].text, "first");
    EXPECT_EQ(closer.Boxes()[1].text, "second");
}

TEST(MessageBoxCloser, GivesSeveralAnswersInTurnAndRepeatsTheLast) {
    harness::MessageBoxCloser closer({IDYES, IDNO});
    EXPECT_EQ(MessageBoxA(nullptr, "first", "A", MB_YESNO), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "second", "A", MB_YESNO), IDNO);
    // Two answers serve three boxes: IDYES, IDNO, then IDNO again because the list is used up. An
    // empty list has no last answer to repeat and is refused.
    EXPECT_EQ(MessageBoxA(nullptr, "third", "A", MB_YESNO), IDNO);
    EXPECT_EQ(closer.Boxes().size(), 3u);
    EXPECT_THROW(harness::MessageBoxCloser none(std::vector<int>{}), std::invalid_argument);
}

TEST(MessageBoxCloser, OnlyOnePerThread) {
    harness::MessageBoxCloser first(IDOK);
    // The failed construction must leave the first closer at work: the box below still gets IDOK,
    // not the IDCANCEL meant for the second.
    EXPECT_THROW(harness::MessageBoxCloser second(IDCANCEL), std::logic_error);
    EXPECT_EQ(MessageBoxA(nullptr, "still answered", "C", MB_OKCANCEL), IDOK);
}

TEST(MessageBoxCloser, StopsAnsweringWhenGone) {
    { harness::MessageBoxCloser closer(IDOK); }
    // With no closer, a second closer may be made again, and it is the one that answers.
    harness::MessageBoxCloser again(IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "answered by the new closer", "D", MB_OKCANCEL), IDCANCEL);
}

} // namespace
