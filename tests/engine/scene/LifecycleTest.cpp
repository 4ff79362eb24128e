#include "SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(LifecycleTest, OrderOfCallsOverALife) {
    Journal j;  // outlives the scene, whose teardown still writes to it
    SceneManager scene;
    Node* node = scene.CreateNode("N");
    node->AddComponent<Recorder>(j, "a");
    EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable"));  // at once on an active node
    j.clear();

    RunFrame(scene);
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
    j.clear();

    node->SetActive(false);
    RunFrame(scene);
    node->SetActive(true);
    EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnEnable"));  // no second Awake or Start
    j.clear();

    scene.Destroy(node);
    EXPECT_THAT(j, IsEmpty());  // deferred
    scene.Update();
    scene.LateUpdate();
    EXPECT_THAT(j, IsEmpty());  // no more updates once destruction is pending
    scene.EndOfFrame();
    EXPECT_THAT(j, ElementsAre("a.OnDisable", "a.OnDestroy"));
    EXPECT_EQ(scene.RootCount(), 0);
    EXPECT_EQ(scene.BehaviourCount(), 0u);
}

TEST(LifecycleTest, InactiveNodeWaitsForItsFirstActivation) {
    Journal j;
    SceneManager scene;
    Node* parent = scene.CreateNode("P");
    parent->SetActive(false);
    Node* child = parent->CreateChild("C");
    auto* r = child->AddComponent<Recorder>(j, "c");
    RunFrame(scene);
    EXPECT_THAT(j, IsEmpty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());

    r->SetEnabled(false);
    parent->SetActive(true);
    EXPECT_THAT(j, ElementsAre("c.Awake"));  // Awake also for a disabled behaviour, but no OnEnable
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("c.Awake"));
    r->SetEnabled(true);
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"));
}

TEST(LifecycleTest, ActivationPropagatesThroughTheHierarchy) {
    Journal j;
    SceneManager scene;
    Node* root = scene.CreateNode("Root");
    Node* mid = root->CreateChild("Mid");
    Node* leaf = mid->CreateChild("Leaf");
    Node* off = mid->CreateChild("Off");
    off->SetActive(false);
    root->AddComponent<Recorder>(j, "root");
    leaf->AddComponent<Recorder>(j, "leaf");
    off->AddComponent<Recorder>(j, "off");
    j.clear();

    root->SetActive(false);
    EXPECT_THAT(j, ElementsAre("root.OnDisable", "leaf.OnDisable"));
    EXPECT_FALSE(leaf->ActiveInHierarchy());
    EXPECT_TRUE(leaf->ActiveSelf());
    j.clear();

    mid->SetActive(false);  // stays inactive when the root comes back
    root->SetActive(true);
    EXPECT_THAT(j, ElementsAre("root.OnEnable"));
    j.clear();

    mid->SetActive(true);
    EXPECT_THAT(j, ElementsAre("leaf.OnEnable"));  // "off" keeps its own inactive flag
    EXPECT_FALSE(off->ActiveInHierarchy());

    // Moving under an inactive parent deactivates; moving out reactivates.
    j.clear();
    Node* shelf = scene.CreateNode("Shelf");
    shelf->SetActive(false);
    leaf->SetParent(shelf);
    leaf->SetParent(root);
    EXPECT_THAT(j, ElementsAre("leaf.OnDisable", "leaf.OnEnable"));
}

TEST(LifecycleTest, ActivationReachesChildrenReorderedByAnAwake) {
    Journal j;
    SceneManager scene;
    Node* root = scene.CreateNode("Root");
    root->SetActive(false);
    Node* a = root->CreateChild("A");
    Node* b = root->CreateChild("B");
    Node* c = root->CreateChild("C");
    auto* ra = a->AddComponent<Recorder>(j, "a");
    b->AddComponent<Recorder>(j, "b");
    c->AddComponent<Recorder>(j, "c");
    ra->onAwake = [&] {
        c->SetAsFirstSibling();
        scene.DestroyImmediate(b);
    };
    root->SetActive(true);
    EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "c.Awake", "c.OnEnable"));
    EXPECT_EQ(root->ChildCount(), 2);
}

TEST(LifecycleTest, AwakeSeesTheWholePrefabTree) {
    Journal j;
    SceneManager scene;
    bool sawPeople = false;
    scene.Prefabs().Register("Prefabs/Station", [&](Node& root) {
        auto* r = root.AddComponent<Recorder>(j, "station");
        r->onAwake = [&, rootNode = &root] { sawPeople = rootNode->Find("Model/People") != nullptr; };
        root.CreateChild("Model")->CreateChild("People")->AddComponent<Recorder>(j, "people");
    });
    Node* parent = scene.CreateNode("Parent");
    Node* station = scene.Instantiate("Prefabs/Station", parent);
    ASSERT_NE(station, nullptr);
    EXPECT_EQ(station->Name(), "Station");
    EXPECT_EQ(station->Parent(), parent);
    EXPECT_TRUE(sawPeople);
    EXPECT_THAT(j, ElementsAre("station.Awake", "station.OnEnable", "people.Awake", "people.OnEnable"));

    EXPECT_EQ(scene.Instantiate("Prefabs/Nothing"), nullptr);

    // Instantiated under an inactive parent: nothing is awoken yet.
    j.clear();
    parent->SetActive(false);
    scene.Instantiate("Prefabs/Station", parent);
    EXPECT_THAT(j, ElementsAre("station.OnDisable", "people.OnDisable"));
}

TEST(LifecycleTest, FailingPrefabBuilderLeavesNothingBehind) {
    Journal j;
    SceneManager scene;
    LogCapture log;
    scene.Prefabs().Register("Prefabs/Broken", [&](Node& root) {
        root.AddComponent<Recorder>(j, "broken");
        throw std::runtime_error("no mesh");
    });
    EXPECT_EQ(scene.Instantiate("Prefabs/Broken"), nullptr);
    EXPECT_EQ(scene.RootCount(), 0);
    EXPECT_THAT(j, IsEmpty());
    EXPECT_TRUE(log.Contains("no mesh"));
}

TEST(LifecycleTest, ChangesDuringAPassAreSafe) {
    Journal j;
    SceneManager scene;
    Node* a = scene.CreateNode("A");
    Node* b = scene.CreateNode("B");
    Node* c = scene.CreateNode("C");
    auto* ra = a->AddComponent<Recorder>(j, "a");
    b->AddComponent<Recorder>(j, "b");
    c->CreateChild("Child")->AddComponent<Recorder>(j, "c.child");
    Node* d = scene.CreateNode("D");
    d->AddComponent<Recorder>(j, "d");
    RunFrame(scene);
    j.clear();

    // In one Update, "a" destroys B (deferred), destroys D at once, disables C and adds a behaviour.
    ra->onUpdate = [&] {
        scene.Destroy(b);
        scene.DestroyImmediate(d);
        c->SetActive(false);
        scene.CreateNode("E")->AddComponent<Recorder>(j, "e");
        ra->onUpdate = nullptr;
    };
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("a.Update", "d.OnDisable", "d.OnDestroy", "c.child.OnDisable", "e.Awake",
                               "e.OnEnable", "a.LateUpdate", "b.OnDisable", "b.OnDestroy"));
    j.clear();
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("a.Update", "e.Start", "e.Update", "a.LateUpdate", "e.LateUpdate"));
    EXPECT_EQ(scene.Find("B"), nullptr);
    EXPECT_EQ(scene.Find("D"), nullptr);
}

TEST(LifecycleTest, DestroyTakesChildrenAndCopesWithOverlaps) {
    Journal j;
    SceneManager scene;
    Node* parent = scene.CreateNode("Parent");
    Node* child = parent->CreateChild("Child");
    Node* grandChild = child->CreateChild("GrandChild");
    parent->AddComponent<Recorder>(j, "p");
    grandChild->AddComponent<Recorder>(j, "g");
    std::weak_ptr<Node> weakChild = child->WeakRef();
    j.clear();

    scene.Destroy(grandChild);  // queued before its ancestor
    scene.Destroy(parent);
    scene.Destroy(parent);      // twice is once
    EXPECT_TRUE(child->IsDestroyPending());
    scene.EndOfFrame();
    EXPECT_THAT(j, ElementsAre("p.OnDisable", "g.OnDisable", "p.OnDestroy", "g.OnDestroy"));
    EXPECT_TRUE(weakChild.expired());
    EXPECT_EQ(scene.RootCount(), 0);
}

TEST(LifecycleTest, ChildRescuedFromADoomedParentSurvives) {
    Journal j;
    SceneManager scene;
    Node* doomed = scene.CreateNode("Doomed");
    Node* child = doomed->CreateChild("Child");
    child->AddComponent<Recorder>(j, "child");
    scene.Destroy(doomed);
    child->SetParent(nullptr);
    EXPECT_FALSE(child->IsDestroyPending());
    j.clear();
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("child.Start", "child.Update", "child.LateUpdate"));
    EXPECT_EQ(scene.Find("Child"), child);
}

TEST(LifecycleTest, ApplicationMessagesReachActiveEnabledBehaviours) {
    Journal j;
    SceneManager scene;
    scene.CreateNode("Gate")->AddComponent<Recorder>(j, "gate");
    scene.CreateNode("Off")->AddComponent<Recorder>(j, "off")->SetEnabled(false);
    Node* hidden = scene.CreateNode("Hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>(j, "hidden");
    j.clear();
    scene.SendApplicationFocus(false);
    scene.SendApplicationPause(true);
    scene.SendApplicationQuit();
    EXPECT_THAT(j, ElementsAre("gate.Focus(false)", "gate.Pause(true)", "gate.Quit"));
}

class Thrower : public Behaviour {
protected:
    void Update() override { throw std::runtime_error("boom"); }
};

TEST(LifecycleTest, AFailingBehaviourIsLoggedAndOthersStillRun) {
    Journal j;
    SceneManager scene;
    LogCapture log;
    scene.CreateNode("Bad")->AddComponent<Thrower>();
    scene.CreateNode("Good")->AddComponent<Recorder>(j, "good");
    j.clear();
    RunFrame(scene);
    EXPECT_TRUE(log.Contains("Update of a behaviour on Bad failed: boom"));
    EXPECT_THAT(j, ElementsAre("good.Start", "good.Update", "good.LateUpdate"));
}

}  // namespace

namespace {

// Behaviours with only some of the steps: the passes skip the missing ones and still run
// the others every frame.
struct StartOnly : Behaviour {
    int starts = 0;
    void Start() override { ++starts; }
};
struct LateOnly : Behaviour {
    int lates = 0;
    void LateUpdate() override { ++lates; }
};
struct UpdateOnly : Behaviour {
    int updates = 0;
    void Update() override { ++updates; }
};

TEST(LifecycleTest, BehavioursWithoutSomeStepsStillGetTheOthers) {
    SceneManager scene;
    Node* node = scene.CreateNode("N");
    auto* start = node->AddComponent<StartOnly>();
    auto* late = node->AddComponent<LateOnly>();
    auto* update = node->AddComponent<UpdateOnly>();
    for (int frame = 0; frame < 3; ++frame) {
        scene.Update();
        scene.LateUpdate();
        scene.EndOfFrame();
    }
    EXPECT_EQ(start->starts, 1);
    EXPECT_EQ(late->lates, 3);
    EXPECT_EQ(update->updates, 3);
    // Disabled and enabled again, it keeps its steps.
    update->SetEnabled(false);
    scene.Update();
    update->SetEnabled(true);
    scene.Update();
    EXPECT_EQ(update->updates, 4);
}

// The passes remember per registry slot which steps a behaviour lacks; when destroyed ones
// leave and the registry closes its holes, the behaviours that move down keep their own
// steps, and new ones in the freed places start with all of theirs.
TEST(LifecycleTest, StepsSkippedForOneBehaviourDoNotPassToAnotherInItsPlace) {
    SceneManager scene;
    Node* quiet = scene.CreateNode("Quiet");
    quiet->AddComponent<StartOnly>();
    quiet->AddComponent<StartOnly>();
    auto* update = scene.CreateNode("U")->AddComponent<UpdateOnly>();
    auto* late = scene.CreateNode("L")->AddComponent<LateOnly>();
    RunFrame(scene);
    RunFrame(scene);
    scene.Destroy(quiet);
    RunFrame(scene);  // the two quiet slots go at the end of this frame
    Node* fresh = scene.CreateNode("Fresh");
    auto* freshUpdate = fresh->AddComponent<UpdateOnly>();
    auto* freshLate = fresh->AddComponent<LateOnly>();
    RunFrame(scene);
    RunFrame(scene);
    EXPECT_EQ(update->updates, 5);
    EXPECT_EQ(late->lates, 5);
    EXPECT_EQ(freshUpdate->updates, 2);
    EXPECT_EQ(freshLate->lates, 2);

    // passed over while inactive or disabled, run again once back
    fresh->SetActive(false);
    late->SetEnabled(false);
    RunFrame(scene);
    EXPECT_EQ(freshUpdate->updates, 2);
    EXPECT_EQ(freshLate->lates, 2);
    EXPECT_EQ(late->lates, 5);
    fresh->SetActive(true);
    late->SetEnabled(true);
    RunFrame(scene);
    EXPECT_EQ(freshUpdate->updates, 3);
    EXPECT_EQ(freshLate->lates, 3);
    EXPECT_EQ(late->lates, 6);
    EXPECT_EQ(update->updates, 7);
}

// A behaviour that put its late step to sleep is passed over until it wakes it, also when the
// registry closes holes meanwhile; its Update goes on.
TEST(LifecycleTest, ASleepingLateStepIsSkippedUntilWoken) {
    SceneManager scene;
    Node* gone = scene.CreateNode("Gone");
    gone->AddComponent<LateOnly>();
    Node* node = scene.CreateNode("N");
    auto* late = node->AddComponent<LateOnly>();
    auto* update = node->AddComponent<UpdateOnly>();
    RunFrame(scene);
    late->SetLateUpdateAsleep(true);
    update->SetLateUpdateAsleep(true);
    RunFrame(scene);
    scene.Destroy(gone);
    RunFrame(scene);
    RunFrame(scene);
    EXPECT_EQ(late->lates, 1);
    EXPECT_EQ(update->updates, 4);
    late->SetLateUpdateAsleep(false);
    RunFrame(scene);
    EXPECT_EQ(late->lates, 2);
    EXPECT_TRUE(update->LateUpdateAsleep());
}

}  // namespace

// The passes visit only behaviours that will run; changes made during a pass are seen at
// each behaviour's turn: woken or enabled later in the order runs this frame, put to sleep
// later in the order does not, woken earlier in the order waits for the next frame. The order
// stays the order of registration, also after the registry closed its holes.
TEST(LifecycleTest, SleepWakeAndEnableDuringAPassAreSeenAtTheirTurn) {
    Journal j;
    SceneManager scene;
    Node* gone = scene.CreateNode("Gone");
    gone->AddComponent<Recorder>(j, "gone");
    std::vector<Recorder*> r;
    for (const char* tag : {"a", "b", "c", "d", "e"}) r.push_back(scene.CreateNode(tag)->AddComponent<Recorder>(j, tag));
    Recorder *a = r[0], *b = r[1], *c = r[2], *d = r[3], *e = r[4];
    RunFrame(scene);
    scene.Destroy(gone);
    d->SetUpdateAsleep(true);
    e->SetEnabled(false);
    RunFrame(scene);
    j.clear();

    b->onUpdate = [&] {
        a->SetUpdateAsleep(true);   // already ran: sleeps from the next frame
        c->SetUpdateAsleep(true);   // not yet: skipped now
        d->SetUpdateAsleep(false);  // runs this frame
        e->SetEnabled(true);
        b->onUpdate = nullptr;
    };
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("a.Update", "b.Update", "e.OnEnable", "d.Update", "e.Update", "a.LateUpdate",
                               "b.LateUpdate", "c.LateUpdate", "d.LateUpdate", "e.LateUpdate"));
    j.clear();

    d->onUpdate = [&] {
        a->SetUpdateAsleep(false);  // earlier in the order: from the next frame
        c->SetUpdateAsleep(false);
        b->SetLateUpdateAsleep(true);
        d->onUpdate = nullptr;
    };
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("b.Update", "d.Update", "e.Update", "a.LateUpdate", "c.LateUpdate", "d.LateUpdate",
                               "e.LateUpdate"));
    j.clear();
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("a.Update", "b.Update", "c.Update", "d.Update", "e.Update", "a.LateUpdate",
                               "c.LateUpdate", "d.LateUpdate", "e.LateUpdate"));
}

// Steps set for the start of the update pass run before every behaviour, in the order they
// were first set: a behaviour one of them wakes runs in that very pass, wherever it stands
// in the order. A step may remove itself; a replaced one runs its new form from then on.
TEST(LifecycleTest, PassStartStepsRunBeforeEveryBehaviourAndCanWakeOne) {
    Journal j;
    SceneManager scene;
    Recorder* a = scene.CreateNode("a")->AddComponent<Recorder>(j, "a");
    scene.CreateNode("b")->AddComponent<Recorder>(j, "b");
    RunFrame(scene);
    a->SetUpdateAsleep(true);
    int firstKey = 0, secondKey = 0;
    scene.SetUpdatePassStep(&firstKey, [&] {
        j.push_back("first");
        a->SetUpdateAsleep(false);
    });
    scene.SetUpdatePassStep(&secondKey, [&] {
        j.push_back("second");
        scene.RemoveUpdatePassStep(&secondKey);
    });
    j.clear();
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("first", "second", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
    EXPECT_FALSE(scene.HasUpdatePassStep(&secondKey));
    scene.SetUpdatePassStep(&firstKey, [&] { j.push_back("first again"); });
    j.clear();
    RunFrame(scene);
    EXPECT_THAT(j, ElementsAre("first again", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"));
}

// A pass-start step, and each behaviour's turn, can ask whose turns in the pass are still to
// come: every registered behaviour's at the start, those after it in the order at a turn;
// none for one added during the pass (it waits for the next) nor outside the pass. Passes
// are numbered.
TEST(LifecycleTest, APassTellsWhoseTurnsInItAreAhead) {
    Journal j;
    SceneManager scene;
    Recorder* a = scene.CreateNode("a")->AddComponent<Recorder>(j, "a");
    Recorder* b = scene.CreateNode("b")->AddComponent<Recorder>(j, "b");
    Recorder* c = scene.CreateNode("c")->AddComponent<Recorder>(j, "c");
    RunFrame(scene);
    std::vector<bool> ahead;
    const auto note = [&] {
        for (Recorder* r : {a, b, c}) ahead.push_back(scene.UpdateTurnAhead(*r));
    };
    Recorder* late = nullptr;
    int key = 0;
    unsigned pass = 0;
    scene.SetUpdatePassStep(&key, [&] {
        note();
        pass = scene.UpdatePassNumber();
    });
    b->onUpdate = [&] {
        note();
        late = scene.CreateNode("late")->AddComponent<Recorder>(j, "late");
        ahead.push_back(scene.UpdateTurnAhead(*late));
    };
    const unsigned before = scene.UpdatePassNumber();
    RunFrame(scene);
    EXPECT_EQ(pass, before + 1);
    EXPECT_THAT(ahead, ElementsAre(true, true, true, false, false, true, false));
    EXPECT_FALSE(scene.UpdateTurnAhead(*c));
    EXPECT_FALSE(scene.UpdateTurnAhead(*late));
}
