#include "ShopTestSupport.h"
#include "engine/core/Random.h"
#include "engine/scene/Camera.h"
#include "engine/ui/AnimSystem.h"
#include "shop/RandomEventManager.h"
#include "shop/WayPointManager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The shop's random-event area with the offers and the events it raises recorded; the HUD
// panel's part (bars, hits) is played by raising its events by hand.
class RandomEvents : public ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        events = scene().Find("GameMap/RandomEventArea")->GetComponent<RandomEventManager>();
        // A fatal failure here leaves SetUp and skips the test body, but TearDown still runs.
        ASSERT_NE(events, nullptr);
        // The opener is static and captures this fixture, so TearDown has to reset it or a later
        // offer would call into a destroyed object.
        RandomEventManager::SetOfferOpener([this](const std::string& key) { offers.push_back(key); });
        // Passing this as the owner lets TearDown remove exactly these handlers, with the same
        // argument types as here.
        EventMgr::Register<::Node*, int>(EventUtil::onShowHudHP, this, [this](::Node* n, int hp) { bars.emplace_back(n, hp); });
        EventMgr::Register<::Node*>(EventUtil::onHitHudHpOwner, this, [this](::Node* n) { hits.push_back(n); });
        EventMgr::Register<>(EventUtil::onClearMachineHud_HP, this, [this] { ++clears; });
        EventMgr::Register<>(EventUtil::onRandomEventFinish, this, [this] { ++finishes; });
    }
    void TearDown() override {
        EventMgr::Unregister<::Node*, int>(EventUtil::onShowHudHP, this);
        EventMgr::Unregister<::Node*>(EventUtil::onHitHudHpOwner, this);
        EventMgr::Unregister<>(EventUtil::onClearMachineHud_HP, this);
        EventMgr::Unregister<>(EventUtil::onRandomEventFinish, this);
        RandomEventManager::SetOfferOpener(nullptr);
        // Camera moves may still be running when a test ends; they are dropped while the scene
        // they act on still exists.
        AnimSystem::Clear();
        ShopTest::TearDown();
    }

    WayPointManager* paths() { return entrance().m_wayPointManager; }
    Vector3 PlaceAt(int i) { return paths()->GetNode()->GetChild(i)->Position(); }
    // Gives the index of the first waypoint within 1e-4 units of the node (1e-8 squared), or -1
    // when it stands on none.
    int PlaceOf(const ::Node& node) {
        for (int i = 0; i < paths()->GetNode()->ChildCount(); ++i) {
            if ((PlaceAt(i) - node.Position()).SqrMagnitude() < 1e-8f) return i;
        }
        return -1;
    }
    // What para means depends on the type: with type 1, a para of 3 gives three targets with a bar
    // of 1 each.
    static RandomEventTemplate Row(std::string key, int type, int para, int cd = 100, std::string camera = {}) {
        RandomEventTemplate row;
        row.key = std::move(key);
        row.Type = type;
        row.Tips = 1301;
        row.Reward = "8,15";
        row.Time_Limt = 30;
        row.Para = para;
        row.CD = cd;
        row.Camera = std::move(camera);
        return row;
    }
    static void Begin(const std::string& key) { EventMgr::Notify(EventUtil::onRandomEventBegin, key); }
    // A finished touch on the scene where the node is seen.
    void TapOn(const ::Node& node) {
        // The same screen size must go into the projection and the tap, or the tap would land
        // beside the node.
        const Vector3 s = scene().MainCamera()->WorldToScreenPoint(node.Position(), 1080.0f, 1920.0f);
        map->HandleTap(s.x, s.y, 1080.0f, 1920.0f);
    }

    RandomEventManager* events = nullptr;
    std::vector<std::string> offers;
    std::vector<std::pair<::Node*, int>> bars;
    std::vector<::Node*> hits;
    int clears = 0;
    int finishes = 0;
};

TEST_F(RandomEvents, OffersComeEveryCdOfPlayOnlyOnceTheTutorialIsDoneAndKeepComing) {
    user().SetIsGuideAllOK(false);
    events->Init(paths(), {Row("7", 3, 5, 5)});
    // With a CD of 5 the clock reaches 5.1 here, so one offer has come due and been dropped, not
    // put off.
    Run(4.9f);
    Run(0.2f);
    EXPECT_TRUE(offers.empty()) << "skipped while the tutorial runs";
    user().SetIsGuideAllOK(true);
    Run(4.8f);
    EXPECT_TRUE(offers.empty());
    // The clock goes from 9.9 to 10.1 and passes the second due time at 10.
    Run(0.2f);
    EXPECT_EQ(offers, (std::vector<std::string>{"7"}));
    // Not taken, the next one still comes a CD later; a paused game holds the clock.
    Time::timeScale = 0.0f;
    Run(20.0f);
    Time::timeScale = 1.0f;
    // Only these five seconds count: 10.1 becomes 15.1, past the due time at 15.
    Run(5.0f);
    EXPECT_EQ(offers.size(), 2u);
    // The shipped event comes every 500 s.
    events->Init(paths());
    // Init starts the count afresh and replaces the old row, whose 5 s offers would otherwise show
    // up in these 499 s.
    Run(499.0f, 0.5f);
    EXPECT_EQ(offers.size(), 2u);
    Run(1.5f, 0.5f);
    EXPECT_EQ(offers.back(), "1");
}

TEST_F(RandomEvents, TheThiefTakesItsHitsJumpsBetweenHidingPlacesAndGoesWhenCaught) {
    events->Init(paths());
    ASSERT_FALSE(scene().Find("GameMap/RandomEventArea/Area3Model")->ActiveSelf());
    Begin("1");
    EXPECT_EQ(events->CurEventType, 3);
    ::Node* thief = events->Thief();
    ASSERT_NE(thief, nullptr);
    EXPECT_TRUE(thief->ActiveInHierarchy());
    EXPECT_EQ(PlaceOf(*thief), 4);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0], std::make_pair(thief, 5));

    // A tap on the thief is a hit on its bar, and the thief runs to another place.
    Random::Seed(11);
    std::set<int> places;
    for (int i = 0; i < 4; ++i) {
        // TapOn reads the thief's position anew each time, so the tap follows it to its latest
        // place.
        TapOn(*thief);
        ASSERT_EQ(hits.size(), static_cast<std::size_t>(i + 1));
        EXPECT_EQ(hits.back(), thief);
        places.insert(PlaceOf(*thief));
    }
    EXPECT_FALSE(places.count(-1));
    // Place 2 is never used: its draws go to place 4.
    for (int i = 0; i < 300; ++i) {
        // A place of -1 asks for a random draw, while a number from 0 up names the place, as the
        // call with 2 below does.
        events->ChangeThiefPos(-1);
        places.insert(PlaceOf(*thief));
    }
    EXPECT_FALSE(places.count(2));
    EXPECT_EQ(places, (std::set<int>{0, 1, 3, 4, 5}));
    events->ChangeThiefPos(2);
    EXPECT_EQ(PlaceOf(*thief), 4);

    // Its bar reaching zero finishes the event at once.
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(events->CurEventType, 0);
    EXPECT_EQ(events->Thief(), nullptr);
    // The event's state is cleared within the notification, but the node is only expected to be
    // gone after a frame; the thief pointer must not be used from here on.
    Frame(0.05f);
    EXPECT_EQ(scene().Find("GameMap/RandomEventArea/Area3Parent")->ChildCount(), 0);
    // With no event running a tap on where it stood hits nothing.
    TapOn(*scene().Find("GameMap/RandomEventArea/Area3Parent"));
    EXPECT_EQ(hits.size(), 4u);
}

TEST_F(RandomEvents, SpreadTargetsAreNamedInOrderInsideAreaOneAndTheLastClearedFinishes) {
    events->Init(paths(), {Row("2", 1, 3)});
    Begin("2");
    ::Node* parent = scene().Find("GameMap/RandomEventArea/Area1Parent");
    ASSERT_EQ(parent->ChildCount(), 3);
    // The two corner nodes bound x and z, while the height is taken from the min corner alone.
    const Vector3 min = events->mArea1Min->Position();
    const Vector3 max = events->mArea1Max->Position();
    for (int i = 0; i < 3; ++i) {
        ::Node* target = parent->GetChild(i);
        EXPECT_EQ(target->Name(), "RandomEvent" + std::to_string(i));
        EXPECT_TRUE(target->ActiveInHierarchy());
        const Vector3 p = target->Position();
        EXPECT_GE(p.x, min.x);
        EXPECT_LE(p.x, max.x);
        EXPECT_GE(p.z, min.z);
        EXPECT_LE(p.z, max.z);
        EXPECT_FLOAT_EQ(p.y, min.y);
        // Bars are announced in the order the targets are created, so entry i belongs to child i.
        EXPECT_EQ(bars[static_cast<std::size_t>(i)], std::make_pair(target, 1));
    }
    EXPECT_EQ(events->m_paraNum, 3);
    // A tap on one is a hit on it; these targets do not run.
    const Vector3 before = parent->GetChild(1)->Position();
    TapOn(*parent->GetChild(1));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], parent->GetChild(1));
    EXPECT_EQ(parent->GetChild(1)->Position(), before);

    // The report names no target, so clearing goes by count: with three targets, two reports
    // finish nothing and the third ends the event.
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EXPECT_EQ(finishes, 0);
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(clears, 1);
    Frame(0.05f);
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(RandomEvents, TimeUpClearsTheTargetsAndAStrayReportAfterwardsFinishesNothing) {
    events->Init(paths(), {Row("2", 1, 3), Row("1", 3, 5)});
    Begin("2");
    // One of three is cleared, so the time runs out with two still standing.
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EventMgr::Notify(EventUtil::onRandomEventTimeEnd);
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(events->CurEventType, 0);
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EXPECT_EQ(finishes, 0) << "nothing runs: nothing to finish or pay";
    Frame(0.05f);
    EXPECT_EQ(scene().Find("GameMap/RandomEventArea/Area1Parent")->ChildCount(), 0);
    // Two targets were left of the last event: the thief still goes on its own bar.
    Begin("1");
    EventMgr::Notify(EventUtil::onRandomEventHpZere);
    EXPECT_EQ(finishes, 1);
    // An unknown key starts nothing.
    Begin("42");
    EXPECT_EQ(events->CurEventType, 0);
}

TEST_F(RandomEvents, TheCameraLooksAtTheEventIgnoringTheTimeScaleAndComesBackAfterwards) {
    events->Init(paths());
    ::Node* camera = scene().MainCamera()->GetNode();
    // Taken before the event begins, as the place the camera has to return to.
    const Vector3 home = camera->LocalPosition();
    Time::timeScale = 0.0f;
    Begin("1");
    // The first argument is the scaled frame time, held at 0, and the second the unscaled one; 15
    // steps make 0.25 s.
    for (int i = 0; i < 15; ++i) AnimSystem::Update(0.0f, 1.0f / 60.0f);
    EXPECT_GT(camera->LocalPosition().x, -5.0f) << "still on its way after a quarter second";
    // Together that is 31 steps, about 0.52 s, by which the camera must have arrived.
    for (int i = 0; i < 16; ++i) AnimSystem::Update(0.0f, 1.0f / 60.0f);
    EXPECT_NEAR(camera->LocalPosition().x, -5.023267f, 1e-4f);
    EXPECT_NEAR(camera->LocalPosition().y, -0.2192268f, 1e-4f);
    EXPECT_NEAR(camera->LocalPosition().z, 0.0f, 1e-6f);
    Time::timeScale = 1.0f;
    EventMgr::Notify(EventUtil::onRandomEventTimeEnd);
    AnimSystem::Update(0.6f, 0.6f);
    EXPECT_NEAR((camera->LocalPosition() - home).SqrMagnitude(), 0.0f, 1e-8f);
    // A camera entry that is no pair of numbers leaves the camera alone.
    events->Init(paths(), {Row("3", 3, 5, 100, "left,up")});
    Begin("3");
    // A full second is longer than the move above takes, so a move started by mistake would show.
    AnimSystem::Update(1.0f, 1.0f);
    EXPECT_NEAR((camera->LocalPosition() - home).SqrMagnitude(), 0.0f, 1e-8f);
}

TEST_F(RandomEvents, AViewPannedAwayIsBroughtHomeForTheEventAndGivenBackAfterwards) {
    // The event's view is measured from the rig at rest: a rig the player panned, or that
    // turned to a new room, would leave the target off the screen.
    events->Init(paths());
    ::Node* rig = scene().MainCamera()->GetNode()->Parent();
    const Vector3 panned(-2.0f, 1.2f, 0.0f);
    rig->SetLocalPosition(panned);
    Begin("1");
    AnimSystem::Update(1.0f, 1.0f);
    EXPECT_NEAR(rig->LocalPosition().SqrMagnitude(), 0.0f, 1e-8f);
    EventMgr::Notify(EventUtil::onRandomEventTimeEnd);
    AnimSystem::Update(1.0f, 1.0f);
    EXPECT_NEAR((rig->LocalPosition() - panned).SqrMagnitude(), 0.0f, 1e-8f);
}

}  // namespace
