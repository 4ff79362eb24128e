/*
 * Exercises the working parts of the shop one by one in a built scene: walking, routes, counters,
 * stations, models, staff figures, taps, skill effects and arrivals. Tests usually set room levels
 * first, call map->Init() to open the shop at those levels, then act through direct calls or
 * events and read the nodes back. Later level changes reach the scene in two steps: the user data
 * is altered and the current room id set, then onRoomChange is sent. Time, timers and event
 * handlers are shared by the whole process, so tests that touch them directly put them back.
 */
#include "config/CarrierTemplate.h"
#include "config/FluidTemplate.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "player/CardBuff.h"
#include "shop/Movement.h"
#include "shop/ServiceTimeCache.h"
#include "shop/ShopMath.h"
#include "shop/ShopPrefabs.h"
#include "shop/ShopTestSupport.h"
#include "shop/WayPointManager.h"
#include "shop/WayPointUnit.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

using ShopPartsTest = ShopTest;

// Template ids are the room id times 1000 plus 1, so room 2 reads row 2001. The name has no
// variant number; callers append "01", "02" and so on.
const std::string& ModelOf(int roomId) { return CarrierTemplate::Tem(roomId * 1000 + 1)->model; }

// The prefab a station's or counter's model instance was made from ("…02").
std::string Variant(Node* modelParent) {
    // Exactly one child is required, so an old model left beside its replacement gives "?" and
    // fails the name comparison.
    return modelParent && modelParent->ChildCount() == 1 ? modelParent->GetChild(0)->Name() : "?";
}

TEST_F(ShopPartsTest, MovementStepsEachAxisOnItsOwn) {
    Node* node = scene().CreateNode("Walker");
    Customer* c = node->AddComponent<Customer>();
    // Movement needs a Customer to move; disabled, the customer takes no steps of its own.
    c->SetEnabled(false);
    Movement movement(*c);
    movement.Destination = {3, 0, 1};
    Time::deltaTime = 0.5f;
    // With half a second per step each axis advances by at most 1, that is 2 units a second. z
    // arrives after the first step and stays at 1 while x goes on through 1, 2 and 3; the diagonal
    // is not slowed to a common speed.
    const Vector3 expected[] = {{1, 0, 1}, {2, 0, 1}, {3, 0, 1}};
    for (const Vector3& e : expected) {
        movement.Move();
        EXPECT_EQ(node->Position(), e);
    }
    Time::deltaTime = 0.0f;
}

// A walker turns exactly as LookAt would turn it where it stands, to the bit, whether the
// turn is worked out or remembered from an earlier one: under an unturned parent, a turned
// one, and none, along streets, corridors and diagonals, both ways.
TEST_F(ShopPartsTest, AWalkerTurnsAsLookAtWould) {
    Node* plain = scene().CreateNode("Plain");
    Node* reversed = scene().CreateNode("Reversed");  // half a turn: the same streets, other rotations
    reversed->SetLocalRotation(Quaternion{0, 1, 0, 0});
    Node* turned = scene().CreateNode("Turned");
    turned->SetLocalRotation(Quaternion::AngleAxis(30.0f, Vector3::Up()));
    turned->SetLocalPosition({1.5f, 0, -2});
    // Mixes long legs along one axis, a diagonal from (-2, 0, -1) to (1, 0, 2) and a short leg of
    // half a unit. The first leg starts wherever the parent places the new walker.
    const Vector3 route[] = {{3, 0, 0}, {3, 0, 4}, {-2, 0, 4}, {-2, 0, -1}, {1, 0, 2}, {0.5f, 0, 2}, {3, 0, 0}};
    Time::deltaTime = 0.05f;
    for (Node* parent : {plain, reversed, turned, static_cast<Node*>(nullptr)}) {
        for (int lap = 0; lap < 2; ++lap) {  // the second lap meets only remembered turns
            Node* node = parent ? parent->CreateChild("Walker") : scene().CreateNode("Walker");
            Node* twin = parent ? parent->CreateChild("Twin") : scene().CreateNode("Twin");
            Customer* c = node->AddComponent<Customer>();
            c->SetEnabled(false);
            Movement movement(*c);
            for (const Vector3& point : route) {
                movement.Destination = point;
                // The loop ends only on exact arrival, so Movement must land on the point and not
                // merely near it. The limit stops a walker that never arrives: at 0.1 units a
                // step, 400 steps cover 40 units per axis, far more than any leg here.
                for (int step = 0; step < 400 && node->Position() != point; ++step) {
                    movement.Move();
                    const Vector3 now = node->Position();
                    // The target is taken at the walker's own height, so LookAt turns it without
                    // tilting it.
                    const Vector3 look{point.x, now.y, point.z};
                    // Once the walker has practically arrived, no direction is left to compare.
                    if (Vector3::SqrDistance(look, now) <= ShopMath::kSamePointSqr) continue;
                    twin->SetLocalPosition(node->LocalPosition());  // the very same world position
                    twin->LookAt(look);
                    const Quaternion a = node->LocalRotation(), b = twin->LocalRotation();
                    ASSERT_EQ(std::memcmp(&a, &b, sizeof a), 0) << (parent ? parent->Name() : "root") << " lap " << lap
                                                                << " toward " << point.x << "," << point.z;
                }
            }
        }
    }
    Time::deltaTime = 0.0f;
}

// The walk's facing skips the square root along an axis; it must still be the normalized
// direction to the bit, signs of zero included, and leave every other case to Normalized.
TEST_F(ShopPartsTest, FacingIsTheNormalizedDirectionToTheBit) {
    // Squared, these are about 1e-22 and 1e32, still within the range of a float. They probe very
    // short and very long offsets without underflow or overflow.
    const float tiny = 1e-11f, huge = 1e16f;
    const Vector3 offsets[] = {{3, 0, 0},   {-0.1f, 0, 0},  {0, 0, 7.25f}, {0, 0, -1e-3f}, {-0.0f, 0, 2},
                               {5, -0.0f, 0}, {0.3f, 0, -0.0f}, {1, 0, 1},     {1, 2, 0},      {0, 1e-4f, 0},
                               {tiny, 0, 0}, {huge, 0, 0},  {0, 0, 0},     {-0.0f, 0, -0.0f}};
    for (const Vector3& offset : offsets) {
        const Vector3 expected = offset.Normalized(), actual = Movement::FacingOf(offset);
        // Comparing bytes tells -0 from +0, which a float comparison treats as equal.
        EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(Vector3)), 0)
            << offset.x << " " << offset.y << " " << offset.z << " gives " << actual.x << " " << actual.y << " " << actual.z;
    }
    // Every step length a walk along a street may leave, both ways.
    for (float dx = 1e-4f; dx < 200.0f; dx *= 1.37f) {
        // dx grows by a factor of 1.37 per round, so some 47 lengths between 0.0001 and 200 are
        // tried in each of the four axis directions.
        for (const Vector3& offset : {Vector3{dx, 0, 0}, Vector3{-dx, 0, 0}, Vector3{0, 0, dx}, Vector3{0, 0, -dx}}) {
            const Vector3 expected = offset.Normalized(), actual = Movement::FacingOf(offset);
            EXPECT_EQ(std::memcmp(&expected, &actual, sizeof(Vector3)), 0) << dx;
        }
    }
}

// The kept service times follow the room's efficiency card: owned or not, levelled up, and
// found again when the card list is replaced in another order.
TEST_F(ShopPartsTest, KeptServiceTimesFollowTheEfficiencyCard) {
    // Zero stands for "no such card" and is ruled out below. If several rows match, the last one
    // wins.
    int card = 0;
    for (const FluidTemplate* row : FluidTemplate::Dic().Rows()) {
        if (row->effect_type == static_cast<int>(CardBuff::buff4) && row->effect_area == 2) card = std::atoi(row->key.c_str());
    }
    ASSERT_NE(card, 0);
    ServiceTimeCache& kept = ServiceTimeCache::Shared();
    const auto expectFresh = [&](const char* when) {
        SCOPED_TRACE(when);
        // The cached time must equal the freshly computed one exactly. The trace adds the stage to
        // a failure message, since all stages share this one check.
        EXPECT_EQ(kept.AnimationTimeAll(2, 3, "3"), cards().GetAnimationTimeAll(2, "3"));
    };
    expectFresh("not owned");
    GiveCard(card, 1);
    expectFresh("owned");
    // Kept to show that level 3 really gives another time. Otherwise the comparison with the fresh
    // value would also pass if the level had no effect at all.
    const float atLevel1 = kept.AnimationTimeAll(2, 3, "3");
    cards().GetCardById(card)->Level = 3;
    expectFresh("levelled up");
    EXPECT_NE(kept.AnimationTimeAll(2, 3, "3"), atLevel1);
    // A copy is reversed and the card set to level 2 before the list is handed back. A cache that
    // held on to an old position or entry would now read the wrong card or level.
    std::vector<CardStruct> reordered = *user().CustomerCards();
    std::reverse(reordered.begin(), reordered.end());
    for (CardStruct& c : reordered) {
        if (c.Id == card) c.Level = 2;
    }
    user().SetCustomerCards(reordered);
    expectFresh("list replaced");
}

TEST_F(ShopPartsTest, RoutesFromTheCounterToTheStationAndOut) {
    map->Init();
    Run(0.2f);
    WayPointManager& paths = *entrance().m_wayPointManager;
    // A counter at the origin with spacing (−0.5, 0, 0), the wing door at (4, 0, 2).
    Node* counterNode = scene().CreateNode("Counter");
    PayRoomPoint* counter = counterNode->AddComponent<PayRoomPoint>();
    // The door is moved to round coordinates so the expected points can be written out, and put
    // back before the later routes are asked for.
    const Vector3 door = paths.m_allRoomDoor->Position();
    paths.m_allRoomDoor->SetPosition({4, 0, 2});
    std::vector<Vector3> route;
    paths.GetWay_Pay2Room(*counter, 2, room(2).m_machines.at(0), true, route);
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route[0], Vector3(0.75f, 0, -0.3f));
    // The corner takes x from the door and z from the first point, so the walker goes along x to 4
    // and then along z to 2, never diagonally.
    EXPECT_EQ(route[1], Vector3(4, 0, -0.3f));
    EXPECT_EQ(route[2], Vector3(4, 0, 2));
    EXPECT_EQ(route.back(), room(2).m_machines[0]->ModelChild("enterPos")->Position());
    // Three opening points, the markers of the wing, and the station's enterPos. Room 2 uses the
    // list Pay2Room1: the list number is the room id minus one.
    EXPECT_EQ(route.size(), 3 + paths.Pay2Room1.size() + 1);
    paths.m_allRoomDoor->SetPosition(door);

    paths.GetWay_Pay2Room(*counter, 5, nullptr, false, route);
    EXPECT_EQ(route.back(), paths.Pay2Room4.back()->GetNode()->Position());  // the spa ends at its marker
    const auto markers = paths.Pay2Room3;
    paths.Pay2Room3.clear();
    // With no markers and no station, only the three opening points remain. The vector still held
    // the previous route, so the size of 3 also shows that it is refilled and not appended to.
    paths.GetWay_Pay2Room(*counter, 4, nullptr, true, route);
    EXPECT_EQ(route.size(), 3u);
    paths.Pay2Room3 = markers;

    Customer* walker = scene().CreateNode("Walker")->AddComponent<Customer>();
    walker->SetEnabled(false);
    walker->GetNode()->SetPosition({1, 0, 1});
    paths.GetWay_Room2End(*walker, 3, route);
    // The way out is the walker's own position, the markers of room 3, and the first three
    // children of the way point manager in their order.
    ASSERT_EQ(route.size(), 1 + paths.Room2ToEnd.size() + 3);
    EXPECT_EQ(route.front(), Vector3(1, 0, 1));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(route[route.size() - 3 + i], paths.GetNode()->GetChild(i)->Position());
}

TEST_F(ShopPartsTest, CounterChoiceTakesTheLeastBusyAndRefusesWhenFull) {
    SetRoom(1, 1, 3);
    map->Init();
    auto& points = payRoom().Points();
    struct Case {
        std::vector<int> waiting;
        int counter;  // −1: full
    };
    // Three waiting customers make a counter full, and a tie goes to the lower index: {2, 1, 1}
    // picks counter 1, not 2.
    const std::vector<Case> cases = {{{2, 1, 1}, 1}, {{0, 0, 0}, 0}, {{3, 3, 2}, 2}, {{3, 3, 3}, -1}};
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < 3; ++i) {
            points[i]->m_doneCount = 10;
            // The number waiting is registered minus done. Starting from 10 keeps the two apart:
            // for {2, 1, 1} the returned line is 11, the old registration count, not 1, and the
            // counter then stands at 12.
            points[i]->m_registerCount = 10 + c.waiting[i];
        }
        PayRoomPoint* target = nullptr;
        const int line = payRoom().CheckPayRoom_IsNotFull(target);
        if (c.counter < 0) {
            EXPECT_EQ(line, -1);
            for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(points[i]->m_registerCount, 13);  // nothing changed
        } else {
            EXPECT_EQ(target, points[static_cast<std::size_t>(c.counter)]);
            EXPECT_EQ(line, 10 + c.waiting[static_cast<std::size_t>(c.counter)]);
            EXPECT_EQ(target->m_registerCount, line + 1);
        }
    }
    EXPECT_FALSE(points[3]->GetNode()->ActiveSelf());  // beyond the machine-count level
}

TEST_F(ShopPartsTest, RaisingTheCheckoutLevelOpensACounterAtOnce) {
    map->Init();
    ASSERT_EQ(payRoom().OpenCount(), 1);
    SetRoom(1, 1, 2);
    // The event carries no room id; the current room id in the user data says which room has
    // changed.
    user().SetCurRoomId(1);
    EventMgr::Notify(EventUtil::onRoomChange, true);
    EXPECT_EQ(payRoom().OpenCount(), 2);
    PayRoomPoint* second = payRoom().Points()[1];
    EXPECT_EQ(second->WaitingCount(), 0);
    EXPECT_EQ(Variant(second->GetNode()->Find("ModelPos")), ModelOf(1) + "01");
}

TEST_F(ShopPartsTest, StationsAreAddedAtTheirPlacesUpToTheMachineCount) {
    SetRoom(2, 1, 2);
    map->Init();
    MachineRoom& r = room(2);
    ASSERT_EQ(r.MachineCount(), 2);
    SetRoom(2, 1, 3);
    user().SetCurRoomId(2);
    // Altering the level alone builds nothing. The third station appears when this event is
    // handled.
    EventMgr::Notify(EventUtil::onRoomChange, true);
    ASSERT_EQ(r.MachineCount(), 3);
    Vector3 position, rotation;
    // Places are counted from 0, so index 2 is the station just added.
    ASSERT_TRUE(r.GetPosInfo(2, position, rotation));
    EXPECT_EQ(r.m_machinesParent->GetChild(2)->LocalPosition(), position);
    for (Machine* m : r.m_machines) {
        EXPECT_NE(m->HudScheduleTrs, nullptr);
        EXPECT_FALSE(m->ModelChild("vfx")->ActiveSelf());
        EXPECT_EQ(m->AnimName, "wash");
    }
    // A level beyond the nine places builds nothing more and says so.
    LogCapture log;
    SetRoom(2, 1, 10);
    EventMgr::Notify(EventUtil::onRoomChange, true);
    // The layout has nine places per room. Stations are numbered from 0, so the one named in the
    // log as 9 is the tenth.
    EXPECT_EQ(r.MachineCount(), 9);
    EXPECT_TRUE(log.Contains("room 2 has no place for station 9"));
}

TEST_F(ShopPartsTest, FreeStationsAreFoundInOrder) {
    SetRoom(2, 1, 3);
    map->Init();
    MachineRoom& r = room(2);
    Customer* c = scene().CreateNode("Walker")->AddComponent<Customer>();
    // One customer is enough to occupy every station, since only the stations' state matters to
    // the search.
    for (Machine* m : r.m_machines) m->EnterCustomer(*c);
    Machine* found = nullptr;
    EXPECT_FALSE(r.CheckRoom_IsNotFull(found));
    EXPECT_EQ(found, nullptr);
    r.m_machines[0]->LeaveCustomer();
    r.m_machines[2]->LeaveCustomer();
    EXPECT_TRUE(r.CheckRoom_IsNotFull(found));
    // Stations 0 and 2 are both free; the lower index is taken.
    EXPECT_EQ(found, r.m_machines[0]);
}

TEST_F(ShopPartsTest, StationLooksFollowThePriceLevelCode) {
    SetRoom(5, 1, 2);
    SetRoom(2, 1, 2);
    map->Init();
    struct Case {
        int roomId;
        int code;
    };
    // The hundreds of the code choose the model variant and the rest says how many parts are
    // shown. 203 means variant "02" with parts 1 to 3, 105 means variant "01" with all five, and
    // 112 in the spa means variant "01" with 12 of its 13 parts.
    for (const Case& c : {Case{2, 203}, Case{5, 112}, Case{2, 105}}) {
        MachineRoom& r = room(c.roomId);
        // Find a price level whose look code is the wanted one.
        int level = 0;
        // Stops at the first price level with the wanted code; if none below 3000 has it, level
        // stays 0 and the assertion below ends the test.
        for (int lv = 1; lv < 3000 && !level; ++lv) {
            if (user().GetRoomModle_CarrierLevelTemplate(lv, c.roomId) == c.code) level = lv;
        }
        ASSERT_GT(level, 0) << c.code;
        // Room data starts with room 1 at index 0, hence the id minus one.
        user().RoomDatas()[static_cast<std::size_t>(c.roomId - 1)].main_price_lv = level;
        r.FlushMachinePart(false);
        for (Machine* m : r.m_machines) {
            EXPECT_EQ(Variant(m->Model()), ModelOf(c.roomId) + "0" + std::to_string(c.code / 100)) << c.code;
            // The spa's parts hang under the room and not under each station, so they are checked
            // once after this loop.
            if (c.roomId == 5) continue;
            for (int i = 1; i <= 5; ++i) {
                EXPECT_EQ(m->ModelChild("part0" + std::to_string(i))->ActiveSelf(), c.code % 100 >= i) << c.code << " " << i;
            }
        }
        if (c.roomId == 5) {
            for (int i = 1; i <= 13; ++i) {
                // The "part0" prefix is fixed and not padding: the tenth part is called part010.
                EXPECT_EQ(r.spa_partParent->Find("part0" + std::to_string(i))->ActiveSelf(), i <= 12) << i;
            }
        }
    }
}

TEST_F(ShopPartsTest, ModelsAreReplacedOnlyWhenTheLookChangesOrOnAForcedRefresh) {
    map->Init();
    MachineRoom& r = room(2);
    Node* before = r.m_machines[0]->ModelInstance();
    user().RoomDatas()[1].main_price_lv = 2;  // the same look
    user().SetCurRoomId(2);
    // false asks for an ordinary refresh, which must leave the very same node in place because
    // price level 2 looks like level 1.
    EventMgr::Notify(EventUtil::onRoomChange, false);
    EXPECT_EQ(r.m_machines[0]->ModelInstance(), before);
    EventMgr::Notify(EventUtil::onRoomChange, true);  // a machine-count purchase rebuilds
    EXPECT_NE(r.m_machines[0]->ModelInstance(), before);
}

// A serving station keeps the parts it reads every frame; a rebuilt model brings its own.
TEST_F(ShopPartsTest, AStationsKeptPartsAreThoseOfItsCurrentModel) {
    map->Init();
    Machine* m = room(2).m_machines[0];
    m->PlayAnimation(true);
    EXPECT_TRUE(m->ModelChild("vfx")->ActiveSelf());
    ASSERT_NE(m->CustomerSpot(), nullptr);
    EXPECT_EQ(m->CustomerSpot(), m->ModelChild("customPos"));
    m->PlayAnimation(false);
    EXPECT_FALSE(m->ModelChild("vfx")->ActiveSelf());

    Node* before = m->ModelInstance();
    user().SetCurRoomId(2);
    EventMgr::Notify(EventUtil::onRoomChange, true);  // a machine-count purchase rebuilds
    ASSERT_NE(m->ModelInstance(), before);
    m->PlayAnimation(true);
    Node* vfx = m->ModelChild("vfx");
    ASSERT_NE(vfx, nullptr);
    // A pointer kept from the old model would switch an effect that is no longer part of the
    // station, so the parent has to be the new instance.
    EXPECT_EQ(vfx->Parent(), m->ModelInstance());
    EXPECT_TRUE(vfx->ActiveSelf());
    ASSERT_NE(m->CustomerSpot(), nullptr);
    EXPECT_EQ(m->CustomerSpot()->Parent(), m->ModelInstance());
    EXPECT_EQ(m->CustomerSpot(), m->ModelChild("customPos"));
}

TEST_F(ShopPartsTest, OwningTheStaffCardReplacesTheFigureAndKeepsItWorking) {
    SetRoom(2, 1, 2);
    map->Init();
    Machine* m = room(2).m_machines[0];
    const std::string staff = FluidTemplate::Tem(cards().GetCardId_people_byRoomID(2))->model_name;
    EXPECT_EQ(m->ModelChild("People")->GetChild(0)->Name(), ShopPrefabs::kPlaceholderStaff);
    // The station is set to work before the card is owned, so the new figure has to pick up the
    // running animation instead of starting idle.
    m->PlayAnimation(true);
    GiveCard(cards().GetCardId_people_byRoomID(2), 1);
    EventMgr::Notify(EventUtil::onFlushPeopleCard);
    Node* people = m->ModelChild("People");
    // The placeholder must be gone, not merely joined by the new figure.
    ASSERT_EQ(people->ChildCount(), 1);
    EXPECT_EQ(people->GetChild(0)->Name(), staff);
    EXPECT_EQ(people->GetChild(0)->GetComponent<Animator>()->CurrentState(), "wash");
    EXPECT_TRUE(m->ModelChild("vfx")->ActiveSelf());
    // A look change keeps the owned figure.
    m->PlayAnimation(false);
    // The forced refresh builds a new model, so the figure must be chosen again from the owned
    // card and not fall back to the placeholder.
    EventMgr::Notify(EventUtil::onRoomChange, true);
    EXPECT_EQ(m->ModelChild("People")->GetChild(0)->Name(), staff);

    // The checkout's figure continues collecting when the card arrives mid-payment.
    PayRoomPoint* counter = payRoom().Points()[0];
    counter->PlayAnimation(true, "1");
    GiveCard(cards().GetCardId_people_byRoomID(1), 1);
    // The same event serves stations and counters; the figure of room 1 stands at the checkout.
    EventMgr::Notify(EventUtil::onFlushPeopleCard);
    Node* desk = counter->GetNode()->Find("ModelPos")->GetChild(0)->Find("People")->GetChild(0);
    EXPECT_EQ(desk->Name(), FluidTemplate::Tem(cards().GetCardId_people_byRoomID(1))->model_name);
    EXPECT_EQ(desk->GetComponent<Animator>()->CurrentState(), "shouqian");
}

TEST_F(ShopPartsTest, AServedCustomersAnimationRunsAtTheServiceTempo) {
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return !Customers().empty(); }, 2.0f));
    Customer* c = Customers()[0];
    ASSERT_TRUE(RunUntil([&] { return c->m_curAnimatorControllerType == AnimatorControllerType::Play; }, 40.0f));
    const float t = cards().GetAnimationTimeAll(2, c->Id);
    Animator* animator = c->GetNode()->GetComponentInChildren<Animator>(true);
    // One more frame passes before the tempo is read, so that the customer's update has run since
    // the controller changed.
    Frame(0.05f);
    // The tempo is 2 divided by a tenth of the service time. A time of 40 gives 0.5; with the
    // double-speed skill the divisor is 40 / 20 and the tempo becomes 1.
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f / (t / 10.0f));
    EXPECT_EQ(animator->CurrentState(), "bathe");
    // The double-speed skill halves the service time and doubles the tempo at once.
    user().SpeedSkillBuff = 2.0f;
    Frame(0.05f);
    EXPECT_FLOAT_EQ(animator->Speed(), 2.0f / (t / 20.0f));
    user().SpeedSkillBuff = 1.0f;
}

TEST_F(ShopPartsTest, ASpaCustomerLeavesItsStationAlmostAtOnce) {
    SetRoom(5, 1, 1);
    map->Init();
    Run(0.2f);
    // Stops further arrivals, so the customer created below stays the only one and a gone count of
    // 1 can mean no other.
    Timer::DestroyTimer(Entrance::kCreateTimer);
    // Only the spa has a free station.
    Customer* blocker = scene().CreateNode("Blocker")->AddComponent<Customer>();
    // With every station of rooms 2 to 4 taken, the new customer can be sent only to room 5.
    for (int id = 2; id <= 4; ++id) {
        for (Machine* m : room(id).m_machines) m->EnterCustomer(*blocker);
    }
    entrance().CreateCustom(false);
    Customer* c = Customers().at(0);
    ASSERT_TRUE(RunUntil([&] { return c->RoomId == 5; }, 30.0f));
    const Vector3 last = entrance().m_wayPointManager->Pay2Room4.back()->GetNode()->Position();
    EXPECT_EQ(c->m_customerBehaviour.GetPlayInRoom().m_pathNodes.back(), last);  // no station door in the spa
    ASSERT_TRUE(RunUntil([&] { return user().GoneCustomerCount() == 1; }, 200.0f));
    // When the customer is counted as gone, it still stands at the spa's entry point; the walk out
    // begins only afterwards.
    EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), entrance().m_wayPointManager->Room5EnterPoint->GetNode()->Position()),
              1e-4f);
    Frame(0.02f);
    EXPECT_STREQ(c->BehaviourName(), "LeaveTheRoom");
}

TEST_F(ShopPartsTest, TapsOpenOnlyOpenRoomsAndReachInvestorAndTargets) {
    std::vector<std::string> opened;
    int skillPanels = 0;
    std::vector<Node*> hits;
    GameMap::Hooks hooks;
    // The hooks record calls instead of opening panels. They refer to local variables of this
    // test; the fixture clears them in TearDown.
    hooks.openGrowUpPanel = [&](const std::string& id) { opened.push_back(id); };
    hooks.openCoinSkillPanel = [&] { ++skillPanels; };
    GameMap::SetHooks(hooks);
    EventMgr::Register<Node*>(EventUtil::onHitHudHpOwner, this, [&](Node* n) { hits.push_back(n); });
    map->Init();
    Camera* camera = scene().MainCamera();
    const auto tapAt = [&](const Vector3& world, bool drag = false) {
        const Vector3 p = camera->WorldToScreenPoint(world, 1080, 1920);
        ShopTouch::OnTouch(scene(), {p.x, p.y}, {1080, 1920}, ShopTouch::Press);
        if (drag) {  // the camera rig's own drag handling: a step of more than 10 pixels
            // 30 pixels exceed the limit of 10, and the frame lets the rig notice the drag. The
            // release returns to the point of the press, so only the drag itself sets this apart
            // from a tap.
            ShopTouch::OnTouch(scene(), {p.x + 30.0f, p.y}, {1080, 1920}, ShopTouch::Move);
            Frame(0.02f);
        }
        const std::string hit = ShopTouch::OnTouch(scene(), {p.x, p.y}, {1080, 1920}, ShopTouch::Release);
        Frame(0.02f);
        // Cleared after each tap, or the flag of one drag would spoil the taps that follow.
        user().IsDragCamera = false;
        return hit;
    };
    EXPECT_EQ(tapAt(room(2).GetNode()->Position()), "scene:GameMap/TapAreas/2");
    tapAt(room(3).GetNode()->Position());  // not open yet
    tapAt(room(2).GetNode()->Position(), true);  // the end of a camera drag
    // Only the first tap counts: room 3 is closed and the third tap ended a drag.
    EXPECT_EQ(opened, std::vector<std::string>{"2"});

    // A target standing in front of the investor: both take the tap.
    Node* richMan = scene().Find("GameMap/Environment/RichMan");
    richMan->SetActive(true);  // the surroundings keep the investor hidden until its interval passes
    Node* target = scene().Instantiate(ShopPrefabs::kThief, scene().Find("GameMap/RandomEventArea/Area3Parent"));
    target->SetPosition(richMan->Position());
    tapAt(richMan->Position() + Vector3(0, 0.5f, 0));
    EXPECT_EQ(skillPanels, 1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], target);
    // Still one, so the tap on investor and target did not open a room as well.
    EXPECT_EQ(opened.size(), 1u);
    // The handler refers to the local list of hits, so it must be removed before the test returns.
    EventMgr::Unregister<Node*>(EventUtil::onHitHudHpOwner, this);
}

TEST_F(ShopPartsTest, SkillEffectsShowForSkillsTwoAndThreeOnly) {
    map->Init();
    // Skills 1 and 4 send the same event but have no effect node here, so both nodes must stay
    // hidden.
    for (int skill : {1, 4}) EventMgr::Notify(EventUtil::onUseSkill, skill, 10.0f);
    EXPECT_FALSE(map->m_skill_2_VFX->ActiveSelf());
    EXPECT_FALSE(map->m_skill_3_VFX->ActiveSelf());
    EventMgr::Notify(EventUtil::onUseSkill, 2, 10.0f);
    EventMgr::Notify(EventUtil::onUseSkill, 3, 10.0f);
    EXPECT_TRUE(map->m_skill_2_VFX->ActiveSelf());
    EXPECT_TRUE(map->m_skill_3_VFX->ActiveSelf());
    // Ending skill 2 hides only its own effect; the one for skill 3 runs on independently.
    EventMgr::Notify(EventUtil::onUseSkillEnd, 2);
    EXPECT_FALSE(map->m_skill_2_VFX->ActiveSelf());
    EXPECT_TRUE(map->m_skill_3_VFX->ActiveSelf());
}

TEST_F(ShopPartsTest, AMissingCustomerAssetSkipsTheArrivalButKeepsTheTimer) {
    SceneManager bare;  // no prefabs registered
    Node* node = bare.CreateNode("Entrance");
    Entrance* e = node->AddComponent<Entrance>();
    // No layout was built into this scene, so the parent node for customers has to be supplied by
    // hand.
    e->m_customNode = node->CreateChild("Customers");
    LogCapture log;
    e->CreateCustom(false);
    EXPECT_TRUE(log.Contains("资源缺失！"));
    // A failed arrival is not counted, yet the timer checked next still exists, so arrivals can be
    // tried again.
    EXPECT_EQ(e->m_createCount, 0);
    EXPECT_TRUE(Timer::GetIsExistTimer(Entrance::kCreateTimer));
    // Timers are global and would outlive this scene and its entrance, so the timer is ended here.
    Timer::DestroyTimer(Entrance::kCreateTimer);
}

}  // namespace
