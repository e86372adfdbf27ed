// Components: ownership, names and freeing order.
#include "vcl/Classes.h"
#include "vcl/SysUtils.h"

#include "harness/MessageLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace vcl;
using harness::EventOf;

namespace {

// Notes in a shared log when it is freed.
class LoggedComponent : public TComponent {
public:
    LoggedComponent(TComponent* owner, const std::string& name, harness::MessageLog& log)
        : TComponent(owner), FLog(log) {
        SetName(name);
    }
    // This body runs before the base destructor, so Name() can still be read here.
    ~LoggedComponent() override { FLog.Event(Name(), "freed"); }

private:
    // Held by reference, so the log has to outlive the component; the tests declare it ahead of
    // the owner.
    harness::MessageLog& FLog;
};

TEST(Component, OwnerFreesItsComponentsLastCreatedFirst) {
    harness::MessageLog log;
    auto* owner = new TComponent(nullptr);
    new LoggedComponent(owner, "First", log);
    auto* second = new LoggedComponent(owner, "Second", log);
    new LoggedComponent(second, "Inner", log);
    new LoggedComponent(owner, "Third", log);
    // Four components hang below the owner, but Inner belongs to Second, so the count of direct
    // components is 3.
    EXPECT_EQ(owner->ComponentCount(), 3);
    delete owner;
    // Each logs on entering its destructor, before it frees what it owns.
    EXPECT_TRUE(log.Holds(
        {EventOf("Third", "freed"), EventOf("Second", "freed"), EventOf("Inner", "freed"), EventOf("First", "freed")}));
}

TEST(Component, AComponentFreedByHandLeavesItsOwner) {
    harness::MessageLog log;
    TComponent owner(nullptr);
    auto* child = new LoggedComponent(&owner, "Child", log);
    // The child has to take itself off the owner's list. The owner is a local object destroyed at
    // the end of the test, and a stale entry would make it free the child a second time.
    child->Free();
    EXPECT_TRUE(log.Holds({EventOf("Child", "freed")}));
    EXPECT_EQ(owner.ComponentCount(), 0);
    EXPECT_EQ(owner.FindComponent("Child"), nullptr);
}

TEST(Component, FindComponentIgnoresAsciiCaseOnly) {
    TComponent owner(nullptr);
    auto* menu = new TComponent(&owner);
    menu->SetName("MainMenu1");
    const struct {
        const char* name;
        bool found;
    } cases[] = {{"MainMenu1", true}, {"mainmenu1", true}, {"MAINMENU1", true}, {"MainMenu", false}, {"", false}};
    for (const auto& c : cases)
        EXPECT_EQ(owner.FindComponent(c.name) == menu, c.found) << c.name;
}

TEST(Component, NamesAreUniqueWithinTheOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Settings1");
    auto* b = new TComponent(&owner);
    // The name differs from "Settings1" in case only and still counts as taken. The refused call
    // leaves b usable, since it takes another name right after.
    EXPECT_THROW(b->SetName("SETTINGS1"), Exception);
    b->SetName("Settings2");
    EXPECT_EQ(owner.FindComponent("settings2"), b);
}

TEST(Component, LoadingAndDesigningPassToComponentsCreatedMeanwhile) {
    TComponent owner(nullptr);
    // Set before the child exists: the child picks the state up from its owner at construction.
    // Its own Loaded() then ends the state for the child.
    owner.SetLoading(true);
    auto* child = new TComponent(&owner);
    EXPECT_TRUE(child->IsLoading());
    child->Loaded();
    EXPECT_FALSE(child->IsLoading());
    // Set when the child already exists, so this state has to travel down to present components as
    // well.
    owner.SetDesigning(true);
    EXPECT_TRUE(child->IsDesigning());
}

// Holds a plain reference to another component and lets it go when that one is freed.
class Referrer : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Target = nullptr;
    void Refer(TComponent* target) {
        Target = target;
        FreeNotification(target);
    }

protected:
    void Notification(TComponent* component, TOperation operation) override {
        // The operation and the component are both compared, because a notice about some other
        // component must leave Target as it is.
        if (operation == TOperation::opRemove && component == Target)
            Target = nullptr;
    }
};

TEST(Component, AReferenceIsLetGoWhenItsComponentIsFreedWhicheverGoesFirst) {
    auto* referrer = new Referrer(nullptr);
    auto* target = new TComponent(nullptr);
    referrer->Refer(target);
    // Asking twice for the same target must do no harm: one deletion still clears Target, and the
    // referrer can be deleted normally afterwards.
    referrer->Refer(target);
    delete target;
    EXPECT_EQ(referrer->Target, nullptr);
    delete referrer;

    // The referrer goes first: the target, freed later, has nobody left to tell.
    auto* kept = new TComponent(nullptr);
    auto* gone = new Referrer(nullptr);
    gone->Refer(kept);
    delete gone;
    delete kept;
}

} // namespace
