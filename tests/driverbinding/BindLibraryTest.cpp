// BindLibrary in processes of its own, since a loaded library stays loaded for the life of its process: each case
// lays out stand-in libraries in fresh folders, runs the binding host and compares its report (see BindingHost.cpp).
#include "HostRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace hostrun;

const std::string allSlots(33, '1');
const std::string noSlots(33, '0');
// Every entry point but the last one looked up, RelOutPortDWord.
const std::string allButLastSlot = std::string(32, '1') + "0";
// Every entry point but the first one looked up, GetNumCards.
const std::string allButFirstSlot = "0" + std::string(32, '1');

// The host's line after one call of BindLibrary.
std::string AfterCall(bool bound, const std::string& slots, const std::string& cards) {
    return std::string("bound=") + (bound ? "1" : "0") + " slots=" + slots + " cards=" + cards;
}

const std::string loadedFromProgramFolder = "module=<program>\\TRELWDM.dll";
const std::string notLoaded = "module=-";

struct BindCase {
    const char* name;
    std::vector<Library> before; // in place before the host starts
    const char* betweenCalls;    // the variant put into the program folder between the two calls, or nullptr
    std::vector<std::string> expected;
};

// The host forgets every slot between its two calls, so the second line shows what the second call looked up.
TEST(BindLibrary, BindsTheLibraryOfTheProgramFolderOnlyAndNeverReleasesIt) {
    const std::vector<BindCase> cases = {
        {"no library at all: nothing is loaded or set, and the second call tries again",
         {},
         nullptr,
         {AfterCall(false, noSlots, "-"), AfterCall(false, noSlots, "-"), notLoaded, "references=0"}},
        {"no library at first: the second call loads it once it is there",
         {},
         "complete",
         {AfterCall(false, noSlots, "-"), AfterCall(true, allSlots, "3"), loadedFromProgramFolder, "references=1"}},
        {"complete library: bound at once, and the second call neither loads nor looks up",
         {{"complete", Place::ProgramFolder}},
         nullptr,
         {AfterCall(true, allSlots, "3"), AfterCall(true, noSlots, "-"), loadedFromProgramFolder, "references=1"}},
        {"RelOutPortDWord missing: 32 slots, not bound, GetNumCards callable; loaded and looked up again, kept loaded",
         {{"without-RelOutPortDWord", Place::ProgramFolder}},
         nullptr,
         {AfterCall(false, allButLastSlot, "3"), AfterCall(false, allButLastSlot, "3"), loadedFromProgramFolder,
          "references=2"}},
        {"GetNumCards missing: the lookups go on after it, and there is nothing to call",
         {{"without-GetNumCards", Place::ProgramFolder}},
         nullptr,
         {AfterCall(false, allButFirstSlot, "-"), AfterCall(false, allButFirstSlot, "-"), loadedFromProgramFolder,
          "references=2"}},
        {"no card installed",
         {{"no-cards", Place::ProgramFolder}},
         nullptr,
         {AfterCall(true, allSlots, "0"), AfterCall(true, noSlots, "-"), loadedFromProgramFolder, "references=1"}},
        {"a negative count comes through as it is",
         {{"negative-count", Place::ProgramFolder}},
         nullptr,
         {AfterCall(true, allSlots, "-1"), AfterCall(true, noSlots, "-"), loadedFromProgramFolder, "references=1"}},
        {"a copy only in the current folder is never loaded",
         {{"complete", Place::CurrentFolder}},
         nullptr,
         {AfterCall(false, noSlots, "-"), AfterCall(false, noSlots, "-"), notLoaded, "references=0"}},
        {"a copy only in a folder on PATH is never loaded",
         {{"complete", Place::PathFolder}},
         nullptr,
         {AfterCall(false, noSlots, "-"), AfterCall(false, noSlots, "-"), notLoaded, "references=0"}},
        {"the program folder's copy is taken before the current folder's and PATH's",
         {{"complete", Place::CurrentFolder}, {"complete", Place::PathFolder}, {"no-cards", Place::ProgramFolder}},
         nullptr,
         {AfterCall(true, allSlots, "0"), AfterCall(true, noSlots, "-"), loadedFromProgramFolder, "references=1"}},
    };
    for (const BindCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostFolders folders;
        ASSERT_TRUE(folders.PutInPlace(c.before));
        std::string between;
        if (c.betweenCalls)
            between =
                "\"" + StandIn(c.betweenCalls) + "\" \"" + folders.FolderOf(Place::ProgramFolder) + "TRELWDM.dll\"";
        const std::vector<std::string> report = folders.RunHost("bind", between);
        EXPECT_EQ(report, c.expected);
    }
}

struct FallbackCase {
    const char* name;
    std::vector<Library> before;
    std::vector<std::string> expected;
};

// A loader that rejects the search flags, as Windows 7 without its update does, gets the same folders by full path.
TEST(BindLibrary, WithoutTheSearchFlagsStillLoadsFromTheProgramFolderOnly) {
    const std::vector<FallbackCase> cases = {
        {"a copy in the program folder is loaded",
         {{"complete", Place::ProgramFolder}},
         {"cards=3", loadedFromProgramFolder}},
        {"a copy only in the current folder or on PATH is not",
         {{"complete", Place::CurrentFolder}, {"complete", Place::PathFolder}},
         {"cards=-", notLoaded}},
        {"the program folder's copy is taken before the others",
         {{"complete", Place::CurrentFolder}, {"complete", Place::PathFolder}, {"no-cards", Place::ProgramFolder}},
         {"cards=0", loadedFromProgramFolder}},
    };
    for (const FallbackCase& c : cases) {
        SCOPED_TRACE(c.name);
        HostFolders folders;
        ASSERT_TRUE(folders.PutInPlace(c.before));
        const std::vector<std::string> report = folders.RunHost("fallback");
        EXPECT_EQ(report, c.expected);
    }
}

} // namespace
