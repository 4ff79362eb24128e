/*
 * Exercises a static event bus: registering and removing handlers, raising with typed arguments,
 * and changing the handler list while a raise is running. The bus outlives each test, so the
 * fixture releases it on both sides. Handlers append text to a vector, which the tests compare to
 * learn who ran, with which arguments and, where a vector is shared, in what order. Refused calls
 * are judged from captured log lines and handler counts.
 */
#include "frame/EventMgr.h"
#include "frame/EventUtil.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct Node {};  // stands for a scene node: the bus takes any pointer type

namespace {

class EventMgrTest : public ::testing::Test {
protected:
    void SetUp() override { EventMgr::Release(); }
    // Listeners live on a test's stack and are gone by now, so their pointers must leave the bus
    // before a later test raises anything.
    void TearDown() override { EventMgr::Release(); }
};

// Each recording method writes its own prefix, so one vector shows both which handler ran and what
// it was given.
struct Listener {
    std::vector<std::string> calls;
    void OnNone() { calls.push_back("none"); }
    void OnInt(int v) { calls.push_back("int " + std::to_string(v)); }
    void OnOther(int v) { calls.push_back("other " + std::to_string(v)); }
    // The float is cut to an int so that 20.0f is recorded as "20" and not as the "20.000000" that
    // std::to_string gives.
    void OnIntFloat(int a, float b) { calls.push_back("if " + std::to_string(a) + " " + std::to_string(static_cast<int>(b))); }
    void OnText(const std::string& s) { calls.push_back("text " + s); }
    void OnNode(Node* n, float) { calls.push_back(n ? "node" : "null node"); }
    // A const method cannot append to calls, so it counts in a mutable field. Its pointer type
    // differs from that of a non-const method, and Register has to take both.
    void OnConst(bool b) const { constCalls += b ? 1 : 0; }
    mutable int constCalls = 0;
};

// &Listener::OnText stays a member pointer of Listener even when the target is a DerivedListener*,
// so Register must accept a target and a method from different classes.
struct DerivedListener : Listener {};

// A free function has no object to record into, so the count is global and the test that reads it
// sets it to zero first.
int g_freeCalls = 0;
void FreeHandler() { ++g_freeCalls; }

// The first handler fixes the argument types of the event's list. While OnInt is there, OnNone is
// refused with one error and the count stays at 1.
TEST_F(EventMgrTest, RefusesAnotherCallbackTypeUntilTheListIsEmpty) {
    Listener a;
    LogCapture log;
    EventMgr::Register(EventUtil::onUseSkillEnd, &a, &Listener::OnInt);
    EventMgr::Register(EventUtil::onUseSkillEnd, &a, &Listener::OnNone);
    // Stops the test when no line was logged, since the next checks index the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "CheckRegist error, Callback<int> and Callback");
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onUseSkillEnd), 1u);

    // Taking out the only handler empties the list and frees its type, so a callback without
    // arguments can now register.
    EventMgr::Unregister(EventUtil::onUseSkillEnd, &a, &Listener::OnInt);
    EventMgr::Register(EventUtil::onUseSkillEnd, &a, &Listener::OnNone);
    EventMgr::Notify(EventUtil::onUseSkillEnd);
    EXPECT_EQ(a.calls, std::vector<std::string>{"none"});
}

TEST_F(EventMgrTest, NullTargetsAreRefused) {
    LogCapture log;
    // The casts supply the types that a bare nullptr lacks, so the listener form and the free
    // function form are each chosen.
    EventMgr::Register(EventUtil::onCoinChanged, static_cast<Listener*>(nullptr), &Listener::OnNone);
    EventMgr::Register(EventUtil::onCoinChanged, static_cast<void (*)()>(nullptr));
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onCoinChanged), 0u);
    EXPECT_EQ(log.Lines().size(), 2u);
    EXPECT_TRUE(log.Contains("EventMgr Register error, the target is null"));
    // Nothing was stored, so this raise has no handler to call and must not reach the null
    // targets.
    EventMgr::Notify(EventUtil::onCoinChanged);
}

TEST_F(EventMgrTest, UnregisterChecksAndTheirLogLines) {
    Listener a;
    LogCapture log;
    // An event that never had a handler is passed over silently, while one whose list has become
    // empty logs "d is null" below.
    EventMgr::Unregister(EventUtil::onLevelUp, &a, &Listener::OnNone);  // never registered
    EXPECT_TRUE(log.Lines().empty());

    EventMgr::Register(EventUtil::onLevelUp, &a, &Listener::OnNone);
    EventMgr::Unregister(EventUtil::onLevelUp, &a, &Listener::OnNone);
    EventMgr::Unregister(EventUtil::onLevelUp, &a, &Listener::OnNone);  // list now empty
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "CheckUnRegist error, d is null");

    log.Clear();
    EventMgr::Register(EventUtil::onShowMoneyVFX, &a, &Listener::OnInt);
    EventMgr::Unregister(EventUtil::onShowMoneyVFX, &a, &Listener::OnIntFloat);
    ASSERT_EQ(log.Lines().size(), 1u);
    // The type held by the list is named first and the type passed by the caller second, the same
    // order as in the Register message.
    EXPECT_EQ(log.Lines()[0].text, "CheckUnRegist error, Callback<int> and Callback<int,float>");

    log.Clear();
    // OnOther has the same signature as OnInt, so the type check passes and the search just finds
    // no equal callback. OnInt stays registered and nothing is logged.
    EventMgr::Unregister(EventUtil::onShowMoneyVFX, &a, &Listener::OnOther);  // same type, never added
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onShowMoneyVFX), 1u);
}

// Duplicates are kept: after a, b, a the raise calls a twice and b once. One Unregister takes away
// a single entry of a, so the second raise reaches each listener once.
TEST_F(EventMgrTest, EqualCallbacksRunOncePerRegistrationAndRemoveTheLastEqual) {
    Listener a, b;
    EventMgr::Register(EventUtil::onGuideTriggered, &a, &Listener::OnInt);
    EventMgr::Register(EventUtil::onGuideTriggered, &b, &Listener::OnInt);
    EventMgr::Register(EventUtil::onGuideTriggered, &a, &Listener::OnInt);
    EventMgr::Notify(EventUtil::onGuideTriggered, 1);
    EXPECT_EQ(a.calls.size(), 2u);
    EXPECT_EQ(b.calls.size(), 1u);

    EventMgr::Unregister(EventUtil::onGuideTriggered, &a, &Listener::OnInt);
    a.calls.clear();
    b.calls.clear();
    EventMgr::Notify(EventUtil::onGuideTriggered, 2);
    EXPECT_EQ(a.calls, std::vector<std::string>{"int 2"});
    EXPECT_EQ(b.calls, std::vector<std::string>{"int 2"});
}

TEST_F(EventMgrTest, RaisesReachOnlyExactlyMatchingTypes) {
    Listener a;
    EventMgr::Register(EventUtil::onUseSkill, &a, &Listener::OnIntFloat);
    LogCapture log;
    EventMgr::Notify(EventUtil::onUseSkill, 3, 20);                       // int, int
    EventMgr::Notify(EventUtil::onUseSkill, 3);                           // int
    EventMgr::Notify(EventUtil::onUseSkill, 3.0f, 20.0f);                 // float, float
    EventMgr::Notify(EventUtil::onUseSkill, 3, std::string("20"));        // int, string
    // No numeric conversion takes place: the double 20.0 misses a float handler and is dropped,
    // while 20.0f below arrives. Callers have to write the suffix.
    EventMgr::Notify(EventUtil::onUseSkill, 3, 20.0);                     // int, double
    EventMgr::Notify(EventUtil::onCoinChanged);                           // nobody registered
    EXPECT_TRUE(a.calls.empty());
    // A raise with other types is silent, unlike Register and Unregister, which log a mismatch.
    EXPECT_TRUE(log.Lines().empty());
    EventMgr::Notify(EventUtil::onUseSkill, 3, 20.0f);
    EXPECT_EQ(a.calls, std::vector<std::string>{"if 3 20"});
}

TEST_F(EventMgrTest, TextsPointersConstMethodsFreeFunctionsAndFunctionObjects) {
    DerivedListener a;
    Node node;
    int lambdaCalls = 0;
    g_freeCalls = 0;
    EventMgr::Register(EventUtil::onGuideNext, &a, &Listener::OnText);  // derived target, base method
    EventMgr::Register(EventUtil::onShowHudNumber, &a, &Listener::OnNode);
    EventMgr::Register(EventUtil::onFlushTaskRed, &a, &Listener::OnConst);
    EventMgr::Register(EventUtil::onCoinChanged, &FreeHandler);
    // Lambdas cannot be compared, so the caller states the argument types and passes an address as
    // owner. That address is what removes the handler later.
    EventMgr::Register<bool>(EventUtil::onFlushTaskRed, &lambdaCalls, [&](bool) { ++lambdaCalls; });
    std::string key;
    // The handler takes a const reference and the raise passes a plain string, yet they match:
    // const and reference play no part in comparing the types.
    EventMgr::Register<const std::string&>(EventUtil::onRandomEventBegin, &key, [&](const std::string& k) { key = k; });
    EventMgr::Notify(EventUtil::onRandomEventBegin, std::string("thief"));
    EXPECT_EQ(key, "thief");

    EventMgr::Notify(EventUtil::onGuideNext, "10");  // a literal raises as a string
    EventMgr::Notify(EventUtil::onShowHudNumber, &node, 5.0f);
    EventMgr::Notify(EventUtil::onFlushTaskRed, true);
    EventMgr::Notify(EventUtil::onCoinChanged);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(a.calls, (std::vector<std::string>{"text 10", "node"}));
    EXPECT_EQ(a.constCalls, 1);
    EXPECT_EQ(lambdaCalls, 1);
    EXPECT_EQ(g_freeCalls, 1);

    // No callable is given here: the owner address and the argument type are enough to find the
    // lambda.
    EventMgr::Unregister<bool>(EventUtil::onFlushTaskRed, &lambdaCalls);
    EventMgr::Unregister(EventUtil::onFlushTaskRed, &a, &Listener::OnConst);
    EventMgr::Unregister(EventUtil::onCoinChanged, &FreeHandler);
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onFlushTaskRed), 0u);
    EXPECT_EQ(EventMgr::HandlerCount(EventUtil::onCoinChanged), 0u);
    // These are the names that the mismatch messages print. A pointer keeps its star and
    // std::string is shortened to string.
    EXPECT_EQ((EventMgr::TypeOf<Node*, float>().name), "Callback<Node*,float>");
    EXPECT_EQ((EventMgr::TypeOf<std::string>().name), "Callback<string>");
}

// The instances share one vector, so the order across handlers can be compared. On records before
// it changes the list, so a handler that removes itself still shows up for that raise.
struct SelfRemover {
    std::vector<std::string>* calls;
    const char* name;
    bool removeSelf = false;
    SelfRemover* victim = nullptr;
    bool addLate = false;
    void On(int v) {
        calls->push_back(std::string(name) + " " + std::to_string(v));
        if (removeSelf) EventMgr::Unregister(EventUtil::onGuideTriggered, this, &SelfRemover::On);
        if (victim) EventMgr::Unregister(EventUtil::onGuideTriggered, victim, &SelfRemover::On);
        if (addLate) {
            // Cleared first so that the next raise does not register Late a second time.
            addLate = false;
            EventMgr::Register(EventUtil::onGuideTriggered, this, &SelfRemover::Late);
        }
    }
    void Late(int v) { calls->push_back("late " + std::to_string(v)); }
};

// In the first raise a records and leaves, b records and takes out d before its turn, and c
// records and adds Late, which has to wait. The second raise therefore finds b, c and Late.
TEST_F(EventMgrTest, ChangesDuringARaise) {
    std::vector<std::string> calls;
    SelfRemover a{&calls, "a"}, b{&calls, "b"}, c{&calls, "c"}, d{&calls, "d"};
    a.removeSelf = true;
    b.victim = &d;    // a later handler removed mid-raise is not called on its gone owner
    c.addLate = true; // added mid-raise: from the next raise on
    for (auto* s : {&a, &b, &c, &d}) EventMgr::Register(EventUtil::onGuideTriggered, s, &SelfRemover::On);
    EventMgr::Notify(EventUtil::onGuideTriggered, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a 1", "b 1", "c 1"}));
    calls.clear();
    // b still has its victim set and unregisters d once more. That finds nothing and must not
    // disturb c or Late.
    EventMgr::Notify(EventUtil::onGuideTriggered, 2);
    EXPECT_EQ(calls, (std::vector<std::string>{"b 2", "c 2", "late 2"}));
}

// The handler raises its own event while it is being called: 1 raises 2, 2 raises 3, and 3 stops.
// Each inner raise ends before the outer one goes on, which gives 1, 2, 3 and two nested raises.
TEST_F(EventMgrTest, ReentrantRaisesWorkOnTheirOwnLists) {
    std::vector<int> depths;
    int depth = 0;
    EventMgr::Register<int>(EventUtil::onUseSkillEnd, &depths, [&](int v) {
        depths.push_back(v);
        if (v < 3) {
            ++depth;
            EventMgr::Notify(EventUtil::onUseSkillEnd, v + 1);
        }
    });
    EventMgr::Notify(EventUtil::onUseSkillEnd, 1);
    EXPECT_EQ(depths, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(depth, 2);
}

}  // namespace
