#include "config/FluidTemplate.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "player/CardBuff.h"
#include "player/CoinManager.h"
#include "shop/CustomerClock.h"
#include "shop/ShopMath.h"
#include "shop/ShopState.h"
#include "shop/ShopTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using ShopFlowTest = ShopTest;

TEST_F(ShopFlowTest, CustomersArriveAfterOneSecondAndThenEveryTenSeconds) {
    map->Init();
    std::vector<double> arrivals;
    int seen = 0;
    while (Elapsed() < 42.0) {
        Frame(0.05f);
        if (entrance().m_createCount > seen) {
            seen = entrance().m_createCount;
            arrivals.push_back(Elapsed());
        }
    }
    ASSERT_EQ(arrivals.size(), 5u);
    EXPECT_NEAR(arrivals[0], 1.1, 0.06);
    for (std::size_t i = 1; i < arrivals.size(); ++i) EXPECT_NEAR(arrivals[i] - arrivals[i - 1], 10.0, 0.06) << i;
}

// The whole road of one customer: line, counter, payment, room 2, service, payment, exit.
TEST_F(ShopFlowTest, OneCustomerPaysTwiceAsTheEconomyPredictsAndGoesBackToThePool) {
    struct Event {
        Node* anchor;
        float value;
    };
    std::vector<Event> schedules, numbers;
    EventMgr::Register<Node*, float>(EventUtil::onShowHudSchedule, this, [&](Node* n, float t) { schedules.push_back({n, t}); });
    EventMgr::Register<Node*, float>(EventUtil::onShowHudNumber, this, [&](Node* n, float a) { numbers.push_back({n, a}); });
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return entrance().m_createCount == 1; }, 2.0f));
    Timer::DestroyTimer(Entrance::kCreateTimer);  // this customer alone
    Customer* c = Customers().at(0);
    EXPECT_STREQ(c->BehaviourName(), "LineUpToDoor");
    const std::string model = FluidTemplate::Tem(c->Id)->model_name;
    EXPECT_EQ(c->GetNode()->Parent()->Name(), model);

    ASSERT_TRUE(RunUntil([&] { return std::string(c->BehaviourName()) == "PlayInRoom"; }, 20.0f));
    PayRoomPoint* counter = payRoom().Points()[0];
    const float payTime = cards().GetAnimationTimeAll(1, c->Id);
    const float checkoutPrice = cards().GetTotalIncome(1, c->Id);
    ASSERT_EQ(schedules.size(), 1u);
    EXPECT_EQ(schedules[0].anchor, counter->HudPos());
    EXPECT_FLOAT_EQ(schedules[0].value, payTime);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].anchor, counter->HudPos());
    EXPECT_FLOAT_EQ(numbers[0].value, checkoutPrice);
    EXPECT_NEAR(Coins(), checkoutPrice, 1e-3);
    EXPECT_EQ(c->RoomId, 2);
    Machine* station = room(2).m_machines.at(0);
    EXPECT_TRUE(station->IsBusy());
    EXPECT_EQ(counter->m_doneCount, 1);

    const float serviceTime = cards().GetAnimationTimeAll(2, c->Id);
    const float roomPrice = cards().GetTotalIncome(2, c->Id);
    ASSERT_TRUE(RunUntil([&] { return user().GoneCustomerCount() == 1; }, 10.0f + serviceTime));
    ASSERT_EQ(schedules.size(), 2u);
    EXPECT_EQ(schedules[1].anchor, station->HudScheduleTrs);
    EXPECT_FLOAT_EQ(schedules[1].value, serviceTime);
    ASSERT_EQ(numbers.size(), 2u);
    EXPECT_FLOAT_EQ(numbers[1].value, roomPrice);
    EXPECT_NEAR(Coins(), checkoutPrice + roomPrice, 1e-3);
    EXPECT_EQ(entrance().m_particleNode->ChildCount(), 1);  // the finished first burst was reused
    EXPECT_EQ(c->m_curAnimatorControllerType, AnimatorControllerType::Win);
    EXPECT_TRUE(station->IsBusy());  // still standing at the station

    Run(1.45f);
    EXPECT_TRUE(station->IsBusy());
    Run(0.1f);
    EXPECT_FALSE(station->IsBusy());
    EXPECT_STREQ(c->BehaviourName(), "LeaveTheRoom");
    ASSERT_TRUE(RunUntil([&] { return !c->GetNode()->ActiveSelf(); }, 30.0f));
    EXPECT_EQ(entrance().Pool().FreeCount(model), 1u);
    const Vector3 street = scene().Find("GameMap/WayPointManager/2")->Position();
    EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), street), 1e-4f);
    EventMgr::Unregister<Node*, float>(EventUtil::onShowHudSchedule, this);
    EventMgr::Unregister<Node*, float>(EventUtil::onShowHudNumber, this);
}

TEST_F(ShopFlowTest, ABusyShopEarnsWhatItsCustomersPayAndReusesItsObjects) {
    SetRoom(1, 1, 3);
    SetRoom(2, 1, 9);
    SetRoom(3, 1, 9);
    std::vector<std::pair<Node*, float>> payments;
    EventMgr::Register<Node*, float>(EventUtil::onShowHudNumber, this, [&](Node* n, float a) { payments.push_back({n, a}); });
    map->Init();
    Run(600.0f, 0.1f);
    EventMgr::Unregister<Node*, float>(EventUtil::onShowHudNumber, this);
    // Ordinary customer types all pay the same at these levels.
    const float checkout = cards().GetTotalIncome(1, "1");
    int atCounters = 0, atStations = 0;
    double sum = 0;
    for (const auto& [anchor, amount] : payments) {
        const bool counter = anchor->Name() == "HudPos";
        atCounters += counter;
        atStations += !counter;
        if (counter) {
            EXPECT_FLOAT_EQ(amount, checkout);
        } else {
            const Machine* station = anchor->Parent()->GetComponent<Machine>();
            ASSERT_NE(station, nullptr);
            EXPECT_FLOAT_EQ(amount, cards().GetTotalIncome(station->m_machineRoom->RoomId, "1"));
        }
        sum += amount;
    }
    EXPECT_EQ(atStations, user().GoneCustomerCount());
    EXPECT_GE(atStations, 55);  // one arrival per 10 s, nobody kept waiting
    // Reused objects paid again at the counter on each visit: one counter payment per service,
    // plus those paid and still waiting for a station.
    EXPECT_GE(atCounters, atStations);
    EXPECT_LE(atCounters - atStations, 3);
    EXPECT_NEAR(Coins(), sum, 1e-2);
    EXPECT_GT(room(3).m_machines.size(), 0u);
    // Objects come back to the pool and are handed out again.
    EXPECT_LT(Customers().size(), static_cast<std::size_t>(entrance().m_createCount) / 2);
}

TEST_F(ShopFlowTest, TheLineHoldsThirtyAndTheArrivalTimerKeepsRunning) {
    map->Init();
    Run(0.2f);
    for (PayRoomPoint* point : payRoom().Points()) point->GetNode()->SetActive(false);  // nobody leaves the line
    for (int i = 0; i < 35; ++i) entrance().CreateCustom(false);
    EXPECT_EQ(entrance().LineLength(), 30);
    EXPECT_EQ(entrance().m_customerQueue.size(), 30u);
    EXPECT_TRUE(Timer::GetIsExistTimer(Entrance::kCreateTimer));
    nlohmann::ordered_json answer;
    ShopState::FillDerived(scene(), answer);
    EXPECT_EQ(answer["derived"]["lineLength"], 30);
    EXPECT_EQ(answer["derived"]["customers"], 30);
    EXPECT_EQ(answer["derived"]["rooms"], 2);
    // The 19th customer and later appear at the end of the line.
    const Vector3 door = entrance().m_door->Position();
    EXPECT_NEAR(entrance().m_begin->Position().x, door.x + 0.8f * 31, 1e-4);
    Run(30.0f);
    const std::vector<Customer*> all = Customers();
    ASSERT_EQ(all.size(), 30u);
    for (Customer* c : all) {
        EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), entrance().GetTargePos(c->EntranceLineId)), 1e-4f)
            << c->EntranceLineId;
    }
    for (Customer* c : all) {
        if (c->EntranceLineId != 5) continue;
        EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), door + Vector3(0.8f, 0, 4.0f)), 1e-4f);
    }
}

TEST_F(ShopFlowTest, ACounterTakesThreeAndTheHeadOfTheLineWaitsAtTheDoor) {
    map->Init();
    Run(0.2f);
    for (int i = 0; i < 5; ++i) entrance().CreateCustom(false);
    Run(8.0f);
    PayRoomPoint* counter = payRoom().Points()[0];
    EXPECT_EQ(payRoom().OpenCount(), 1);
    EXPECT_EQ(counter->WaitingCount(), 3);
    EXPECT_EQ(entrance().m_goneCount, 3);
    const std::vector<Customer*> all = Customers();
    Customer* head = all[3];
    EXPECT_STREQ(head->BehaviourName(), "LineUpToDoor");
    EXPECT_LT(Vector3::Distance(head->GetNode()->Position(), entrance().m_door->Position()), 1e-4f);
    // The counter's places run along its spacing from the head place.
    for (int k = 0; k < 3; ++k) {
        const Vector3 place = counter->GetNode()->Position() + Vector3(0.75f + 0.5f * k, 0, 0.3f);
        EXPECT_LT(Vector3::Distance(all[k]->GetNode()->Position(), place), 1e-4f) << k;
    }
}

TEST_F(ShopFlowTest, WithEveryStationBusyAPaidCustomerWaitsAndPaysOnlyOnce) {
    map->Init();
    Run(0.2f);
    entrance().CreateCustom(false);
    entrance().CreateCustom(false);
    const std::vector<Customer*> all = Customers();
    ASSERT_TRUE(RunUntil([&] { return all[1]->m_customerBehaviour.GetLineUpToPay().m_isShownCompleteEffect; }, 30.0f));
    EXPECT_STREQ(all[0]->BehaviourName(), "PlayInRoom");
    const double coins = Coins();
    Machine* station = room(2).m_machines.at(0);
    ASSERT_TRUE(station->IsBusy());
    EXPECT_EQ(station->m_curCustomer, all[0]);
    // Waiting many frames at the head of the counter: no second payment.
    ASSERT_TRUE(RunUntil([&] { return user().GoneCustomerCount() == 1; }, 30.0f));
    EXPECT_NEAR(Coins() - coins, cards().GetTotalIncome(2, all[0]->Id), 1e-3);
    EXPECT_STREQ(all[1]->BehaviourName(), "LineUpToPay");
    // One room is tried per frame in turn: room 2 (index 0) takes it once the index comes round.
    ASSERT_TRUE(RunUntil([&] { return std::string(all[1]->BehaviourName()) == "PlayInRoom"; }, 3.0f));
    EXPECT_EQ(station->m_curCustomer, all[1]);
    EXPECT_EQ(entrance().indextetet, 1);
}

TEST_F(ShopFlowTest, ARoomOpenedDuringPlayIsBuiltAndServesCustomers) {
    map->Init();
    Run(0.2f);
    EXPECT_FALSE(room(3).GetNode()->ActiveSelf());
    SetRoom(3, 1);
    user().SetCurRoomId(3);
    EventMgr::Notify(EventUtil::onRoomChange, true);
    EXPECT_TRUE(room(3).GetNode()->ActiveSelf());
    ASSERT_EQ(room(3).MachineCount(), 1);
    for (int i = 0; i < 3; ++i) entrance().CreateCustom(false);
    ASSERT_TRUE(RunUntil([&] { return room(3).m_machines[0]->IsBusy(); }, 40.0f));
    EXPECT_EQ(room(3).m_machines[0]->m_curCustomer->RoomId, 3);
}

TEST_F(ShopFlowTest, NothingMovesOrPaysWhileTheGameStandsStill) {
    map->Init();
    Run(3.0f);
    ASSERT_EQ(entrance().m_createCount, 1);
    Customer* c = Customers().at(0);
    const Vector3 at = c->GetNode()->Position();
    const double coins = Coins();
    Time::timeScale = 0.0f;
    Run(60.0f);
    EXPECT_EQ(c->GetNode()->Position(), at);
    EXPECT_EQ(entrance().m_createCount, 1);
    EXPECT_EQ(Coins(), coins);
}

TEST_F(ShopFlowTest, TheIncomeTickPaysTheShoppingAreaOncePerSecond) {
    user().SetIsOpenLannes(true);
    map->Init();
    const float perSecond = user().GetBeverageIncomeSec();
    ASSERT_GT(perSecond, 0.0f);
    Run(0.3f);
    for (PayRoomPoint* point : payRoom().Points()) point->GetNode()->SetActive(false);
    Run(10.0f);
    EXPECT_NEAR(user().TotalGetCoinWithPig(), 10 * perSecond, perSecond * 0.01);
    EXPECT_NEAR(Coins(), 10 * perSecond, perSecond * 0.01);
}

TEST_F(ShopFlowTest, TheVisitorBuffEndsInTheFrameItRunsOut) {
    map->Init();
    user().SetVisitorRateId(1);
    user().SetVisitorBuffTime(0.01f);
    Frame(0.02f);
    EXPECT_EQ(user().VisitorRateId(), 0);
    EXPECT_EQ(user().VisitorBuffTime(), 0.0f);
}

TEST_F(ShopFlowTest, TheAddCustomersSkillBringsOneEveryQuarterSecondUpToItsLimit) {
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return entrance().m_createCount == 1; }, 2.0f, 0.01f));
    user().AddPeopleSkillBuff = true;
    entrance().temp_addPeopleNum = 0;
    ASSERT_TRUE(RunUntil([&] { return entrance().m_createCount == 2; }, 10.5f, 0.01f));
    const double start = Elapsed();
    const int limit = 10 + static_cast<int>(cards().GetCardBuffValue(CardBuff::buff7));
    int highest = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            highest = std::max(highest, entrance().temp_addPeopleNum);
            return !user().AddPeopleSkillBuff;
        },
        20.0f, 0.01f));
    // The counter went 1 … limit + 1 on as many quarter-second steps; the next ended the skill.
    EXPECT_EQ(highest, limit + 1);
    EXPECT_EQ(entrance().temp_addPeopleNum, 1);
    const int steps = limit + 1;
    EXPECT_NEAR(Elapsed() - start, steps * 0.25, steps * 0.01 + 1e-3);
    EXPECT_FLOAT_EQ(Timer::GetTimer(Entrance::kCreateTimer)->m_timerSpace, 0.25f);  // the ending step's interval
}

TEST_F(ShopFlowTest, TheTutorialHearsOfTheFirstArrivalPaymentAndService) {
    user().SetIsOpenGuide(true);
    std::vector<int> steps;
    EventMgr::Register<int>(EventUtil::onGuideTriggered, this, [&](int step) { steps.push_back(step); });
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return user().GoneCustomerCount() == 1; }, 60.0f));
    EventMgr::Unregister<int>(EventUtil::onGuideTriggered, this);
    // Steps 2 and 3 repeat until the tutorial marks them done; step 4 marks itself.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front(), 2);
    EXPECT_NE(std::find(steps.begin(), steps.end(), 3), steps.end());
    EXPECT_EQ(steps.back(), 4);
    EXPECT_TRUE(user().IsOkGuideStep4());
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 4), 1);
}

// While the tutorial follows with the camera, the camera looks at the first customer of the
// line at the end of every frame, and at none of the others; without the flag it stays put.
TEST_F(ShopFlowTest, TheFollowingCameraLooksAtTheFirstCustomerOnly) {
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return entrance().m_createCount == 1; }, 2.0f));
    for (int i = 0; i < 4; ++i) entrance().CreateCustom(false);
    Camera* camera = scene().MainCamera();
    ASSERT_NE(camera, nullptr);
    Node* eye = camera->GetNode();
    const Quaternion before = eye->Rotation();
    Run(0.5f);
    EXPECT_EQ(eye->Rotation(), before);

    user().IsFollowCameraInGuide = true;
    Customer* first = nullptr;
    for (Customer* c : Customers()) {
        if (c->EntranceLineId == 0) first = c;
    }
    ASSERT_NE(first, nullptr);
    for (int frame = 0; frame < 30; ++frame) {
        Frame(0.05f);
        const Vector3 toFirst = (first->GetNode()->Position() - eye->Position()).Normalized();
        ASSERT_GT(Vector3::Dot(eye->Forward(), toFirst), 0.9999f) << frame;
    }
    user().IsFollowCameraInGuide = false;
}

// Customers standing at their places behind the head rest until the line moves up; then
// every one of them walks up to its new place, and a customer taken again from the pool
// starts awake. The head rests too while every counter is closed or full, and asks again
// when one opens.
TEST_F(ShopFlowTest, TheStandingLineRestsUntilItMovesUp) {
    map->Init();
    Run(0.2f);
    for (PayRoomPoint* point : payRoom().Points()) point->GetNode()->SetActive(false);  // nobody leaves yet
    for (int i = 0; i < 8; ++i) entrance().CreateCustom(false);
    Timer::DestroyTimer(Entrance::kCreateTimer);  // these eight alone
    Run(20.0f);
    const std::vector<Customer*> line = Customers();
    ASSERT_EQ(line.size(), 8u);
    for (Customer* c : line) {
        SCOPED_TRACE(c->EntranceLineId);
        EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), entrance().GetTargePos(c->EntranceLineId)), 1e-4f);
        EXPECT_TRUE(c->UpdateAsleep());
    }

    for (PayRoomPoint* point : payRoom().Points()) point->GetNode()->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return entrance().m_goneCount >= 3; }, 20.0f));
    for (PayRoomPoint* point : payRoom().Points()) point->GetNode()->SetActive(false);  // the rest stays in line
    ASSERT_LT(entrance().m_goneCount, 8);
    Run(15.0f);
    for (Customer* c : line) {
        if (std::string(c->BehaviourName()) != "LineUpToDoor") continue;
        SCOPED_TRACE(c->EntranceLineId);
        EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), entrance().GetTargePos(c->EntranceLineId)), 1e-4f)
            << "moved up after " << entrance().m_goneCount << " left";
    }
    const auto head = std::find_if(line.begin(), line.end(), [&](Customer* c) { return c->EntranceLineId == entrance().m_goneCount; });
    ASSERT_NE(head, line.end());
    EXPECT_LT(Vector3::Distance((*head)->GetNode()->Position(), entrance().m_door->Position()), 1e-4f);
    EXPECT_TRUE((*head)->UpdateAsleep());
    payRoom().Points()[0]->GetNode()->SetActive(true);
    EXPECT_FALSE((*head)->UpdateAsleep()) << "a counter opened";
    ASSERT_TRUE(RunUntil([&] { return std::string((*head)->BehaviourName()) == "LineUpToPay"; }, 1.0f));
}

// The same at a counter: the two behind the paying customer rest, and walk up one place
// each time the head is sent to a station; the head rests while the clock counts its
// payment.
TEST_F(ShopFlowTest, TheCountersLineRestsBehindThePayerAndMovesUp) {
    map->Init();
    Run(0.2f);
    for (int i = 0; i < 3; ++i) entrance().CreateCustom(false);
    Timer::DestroyTimer(Entrance::kCreateTimer);
    PayRoomPoint* counter = payRoom().Points()[0];
    ASSERT_TRUE(RunUntil([&] { return counter->WaitingCount() == 3; }, 20.0f));
    Run(5.0f);
    std::vector<Customer*> waiting = Customers();
    ASSERT_EQ(waiting.size(), 3u);
    const int top = counter->m_doneCount;
    for (Customer* c : waiting) {
        if (c->PayPointLineId == top) continue;
        SCOPED_TRACE(c->PayPointLineId);
        EXPECT_TRUE(c->UpdateAsleep());
        EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), counter->GetTargetPos(c->PayPointLineId)), 1e-4f);
    }
    ASSERT_TRUE(RunUntil([&] { return counter->m_doneCount == top + 1; }, 60.0f));
    Run(5.0f);
    for (Customer* c : waiting) {
        if (std::string(c->BehaviourName()) != "LineUpToPay") continue;
        SCOPED_TRACE(c->PayPointLineId);
        EXPECT_LT(Vector3::Distance(c->GetNode()->Position(), counter->GetTargetPos(c->PayPointLineId)), 1e-4f);
        // The head's Update sleeps only while the clock counts its payment for it.
        const bool head = c->PayPointLineId == counter->m_doneCount;
        EXPECT_EQ(c->UpdateAsleep(), !head || CustomerClock::Shared().Holds(*c));
    }
}

// Served at a station, a customer sleeps while the clock adds the frames' time for it; it
// is still paid in the very frame its own sum of frame times reaches the service time,
// wakes for one frame whenever the service's tempo changes (to set the new animation
// speeds), rests through the stand after the service, and walks out stepped by the clock.
TEST_F(ShopFlowTest, AServedCustomerRestsAndIsPaidInTheFrameItsServiceEnds) {
    const float dt = 1.0f / 60.0f;
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return entrance().m_createCount == 1; }, 2.0f));
    Timer::DestroyTimer(Entrance::kCreateTimer);  // this customer alone
    Customer* c = Customers().at(0);
    PlayInRoom& play = c->m_customerBehaviour.GetPlayInRoom();
    CustomerClock& clock = CustomerClock::Shared();
    ASSERT_TRUE(RunUntil([&] { return play.IsServing() && clock.Holds(*c); }, 30.0f, dt));
    EXPECT_TRUE(c->UpdateAsleep());
    const auto expectedSpeed = [&] {
        return 2.0f / (ServiceTimeCache::Shared().AnimationTimeAll(c->RoomId, c->IdNumber(), c->Id) / 10.0f);
    };
    ASSERT_NE(c->m_animator, nullptr);
    EXPECT_EQ(c->m_animator->Speed(), expectedSpeed());

    const struct {
        const char* what;
        std::function<void()> change;
    } tempoChanges[] = {
        {"speed skill", [&] { user().SpeedSkillBuff = 2.0f; }},
        {"room speed level", [&] { user().RoomDatas()[static_cast<std::size_t>(c->RoomId - 1)].main_speed_lv += 2; }},
    };
    for (const auto& t : tempoChanges) {
        SCOPED_TRACE(t.what);
        const float before = c->m_animator->Speed();
        t.change();
        Frame(dt);
        EXPECT_NE(c->m_animator->Speed(), before);
        EXPECT_EQ(c->m_animator->Speed(), expectedSpeed());
        EXPECT_TRUE(clock.Holds(*c)) << "asleep again after its one frame";
    }

    // The frames the customer's own sum takes from here to the service time.
    clock.Release(*c);  // writes the time counted so far back
    int frames = 0;
    for (float t = play.curTime; !(play.m_needPlayTime <= t); t += dt) ++frames;
    ASSERT_GT(frames, 2);
    c->Wake();
    const int served = user().GoneCustomerCount();
    for (int i = 1; i < frames; ++i) Frame(dt);
    EXPECT_EQ(user().GoneCustomerCount(), served) << "not paid a frame early";
    EXPECT_TRUE(clock.Holds(*c));
    Frame(dt);
    EXPECT_EQ(user().GoneCustomerCount(), served + 1);
    EXPECT_FALSE(clock.Holds(*c));

    Frame(dt);
    EXPECT_TRUE(c->UpdateAsleep()) << "standing after the service";
    ASSERT_TRUE(RunUntil([&] { return std::string(c->BehaviourName()) == "LeaveTheRoom"; }, 2.0f, dt));

    // Walking out, the clock steps it: each frame the step its own Update would make toward
    // the route point, and on a point its own Update takes the frame (no step), up to the
    // pool.
    LeaveTheRoom& leave = c->m_customerBehaviour.GetLeaveTheRoom();
    int stepped = 0, held = 0;
    while (c->GetNode()->ActiveSelf() && stepped < 5000) {
        const Vector3 p = c->GetNode()->Position(), point = leave.m_currentNode;
        const float s = c->Speed() * dt;
        const Vector3 expected = ShopMath::IsSamePoint(p, point)
                                     ? p
                                     : Vector3{ShopMath::StepTowards(p.x, point.x, s), ShopMath::StepTowards(p.y, point.y, s),
                                               ShopMath::StepTowards(p.z, point.z, s)};
        held += clock.Holds(*c) ? 1 : 0;
        Frame(dt);
        ++stepped;
        if (!c->GetNode()->ActiveSelf()) break;
        const Vector3 now = c->GetNode()->Position();
        ASSERT_EQ(now, expected) << "frame " << stepped;
        // A step along the floor turns the customer toward its point.
        const Vector3 ground{point.x - now.x, 0.0f, point.z - now.z};
        if (now != p && ground.SqrMagnitude() > 1e-6f) {
            const Vector3 forward = c->GetNode()->Forward(), toward = ground.Normalized();
            ASSERT_NEAR(Vector3::Dot(forward, toward), 1.0f, 1e-4f) << "frame " << stepped;
        }
    }
    EXPECT_FALSE(c->GetNode()->ActiveSelf()) << "back in the pool";
    EXPECT_GT(held, stepped / 2) << "most of the way the clock walked it";
    EXPECT_FALSE(clock.Holds(*c));
}

// The clock's steps are the customers' own: a busy shop with a long door line, run with the
// clock and then without it (every customer running its own Update each frame), puts every
// customer at the same place, turned the same way, in the same step of its road (a service
// ends in the same frame), and earns the same, frame after frame. The door line moves up in the middle of passes (its head
// leaves for a counter at its turn), before and after the turns of the customers behind it.
TEST_F(ShopFlowTest, TheClockStepsABusyShopExactlyAsItsCustomersWouldThemselves) {
    struct Trace {
        std::vector<std::uint64_t> frames;  // a digest of every customer and the coins, per frame
        int served = 0;
        std::size_t heldMost = 0;
    };
    const auto run = [&](bool clockOn) {
        TearDown();
        SetUp();
        CustomerClock::Shared().SetEnabled(clockOn);
        SetRoom(1, 1, 3);
        SetRoom(2, 1, 9);
        SetRoom(3, 1, 6);
        map->Init();
        Run(0.2f, 1.0f / 60.0f);
        for (int i = 0; i < 24; ++i) entrance().CreateCustom(false);
        Trace trace;
        const auto mix = [](std::uint64_t h, const void* data, std::size_t size) {
            const auto* bytes = static_cast<const unsigned char*>(data);
            for (std::size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
            return h;
        };
        for (int f = 0; f < 60 * 240; ++f) {
            Frame(1.0f / 60.0f);
            std::uint64_t h = 1469598103934665603ull;
            for (Customer* c : Customers()) {
                const Node& node = *c->GetNode();
                const Vector3 p = node.LocalPosition();
                const Quaternion q = node.LocalRotation();
                const bool active = node.ActiveSelf();
                h = mix(h, &p, sizeof p);
                h = mix(h, &q, sizeof q);
                h = mix(h, &active, sizeof active);
                h = mix(h, c->BehaviourName(), std::strlen(c->BehaviourName()));
            }
            const double coins = Coins();
            h = mix(h, &coins, sizeof coins);
            trace.frames.push_back(h);
            trace.heldMost = std::max(trace.heldMost, CustomerClock::Shared().HeldCount());
        }
        trace.served = user().GoneCustomerCount();
        CustomerClock::Shared().SetEnabled(true);
        return trace;
    };
    const Trace self = run(false);
    const Trace clocked = run(true);
    EXPECT_EQ(self.heldMost, 0u);
    EXPECT_GT(clocked.heldMost, 15u);
    EXPECT_GT(self.served, 20);
    EXPECT_EQ(clocked.served, self.served);
    ASSERT_EQ(clocked.frames.size(), self.frames.size());
    const auto differ = std::mismatch(self.frames.begin(), self.frames.end(), clocked.frames.begin());
    EXPECT_EQ(differ.first, self.frames.end()) << "first differs in frame " << (differ.first - self.frames.begin());
}

// A customer the clock counts for and that goes back to the pool (the entrance starts
// again) is let go: it neither sleeps on nor is counted for.
TEST_F(ShopFlowTest, AServedCustomerSentBackToThePoolIsLetGo) {
    map->Init();
    ASSERT_TRUE(RunUntil([&] { return entrance().m_createCount == 1; }, 2.0f));
    Timer::DestroyTimer(Entrance::kCreateTimer);
    Customer* c = Customers().at(0);
    ASSERT_TRUE(RunUntil([&] { return CustomerClock::Shared().Holds(*c); }, 30.0f));
    map->Init();
    EXPECT_FALSE(c->GetNode()->ActiveSelf());
    EXPECT_FALSE(CustomerClock::Shared().Holds(*c));
    EXPECT_FALSE(c->UpdateAsleep());
    Run(1.0f);
    EXPECT_FALSE(CustomerClock::Shared().Holds(*c));
}

}  // namespace

namespace {

// The shop may be set up again (the map's Init) with its rooms already built: the rooms keep
// their stations and go on serving.
TEST_F(ShopFlowTest, SettingTheShopUpAgainKeepsTheRoomsStations) {
    map->Init();
    Run(0.2f);
    const int stations = room(2).MachineCount();
    ASSERT_GT(stations, 0);
    map->Init();
    Run(0.2f);
    EXPECT_EQ(room(2).MachineCount(), stations);
    for (int i = 0; i < 2; ++i) entrance().CreateCustom(false);
    ASSERT_TRUE(RunUntil([&] { return room(2).m_machines[0]->IsBusy(); }, 40.0f));
}

}  // namespace
