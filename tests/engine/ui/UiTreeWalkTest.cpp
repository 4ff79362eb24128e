#include "engine/ui/UiComponent.h"
#include "engine/ui/UiNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <memory>

namespace {

struct Probe : UiComponent {
    void Update() override {
        ++updates;
        if (onUpdate) onUpdate();
    }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { destroyed = true; }
    std::function<void()> onUpdate;
    int updates = 0;
    int enables = 0;
    int disables = 0;
    bool destroyed = false;
};

}  // namespace

// The frame's walk and the activity walks reuse their child lists from walk to walk; what a
// component changes in the tree during a walk must still be seen as in a snapshot.
TEST(UiTreeWalk, ChangesDuringAWalkTakeEffectNextFrameAndNestedWalksKeepTheirPlace) {
    auto root = UiNode::Create("root");
    UiNode* a = root->CreateChild("a");
    UiNode* b = root->CreateChild("b");
    UiNode* c = root->CreateChild("c");
    UiNode* e = c->CreateChild("e");
    Probe* pa = a->AddComponent<Probe>();
    Probe* pb = b->AddComponent<Probe>();
    Probe* pc = c->AddComponent<Probe>();
    Probe* pe = e->AddComponent<Probe>();
    Probe* pd = nullptr;
    std::shared_ptr<UiNode> removed;
    const int enables = pe->enables;
    bool changed = false;
    pa->onUpdate = [&] {
        if (changed) return;
        changed = true;
        removed = b->Detach();  // before its turn: not updated, but alive until the walk ends
        pd = root->CreateChild("d")->AddComponent<Probe>();
        c->SetActive(false);  // an activity walk nested in the frame's walk
        c->SetActive(true);
    };
    root->UpdateTree();
    EXPECT_EQ(pa->updates, 1);
    EXPECT_EQ(pb->updates, 0);
    EXPECT_FALSE(pb->destroyed);
    EXPECT_EQ(pc->updates, 1);
    EXPECT_EQ(pe->updates, 1);
    EXPECT_EQ(pe->disables, 1);
    EXPECT_EQ(pe->enables, enables + 1);
    ASSERT_NE(pd, nullptr);
    EXPECT_EQ(pd->updates, 0) << "added during the walk: from the next frame on";
    removed.reset();
    root->UpdateTree();
    EXPECT_EQ(pa->updates, 2);
    EXPECT_EQ(pc->updates, 2);
    EXPECT_EQ(pe->updates, 2);
    EXPECT_EQ(pd->updates, 1);
}

namespace {

// A component without a per-frame step: the walk starts it once and then has nothing to do.
struct Quiet : UiComponent {
    void Start() override {
        ++starts;
        if (onStart) onStart();
    }
    std::function<void()> onStart;
    int starts = 0;
};

}  // namespace

// Subtrees in which the walk found nothing to run are skipped; every way work can appear
// inside one (a component added, a node activated, a node added or moved in, a change made
// while the walk runs) is seen by the next walk.
TEST(UiTreeWalk, ASubtreeWithNothingToRunWakesWhenWorkAppearsInside) {
    auto root = UiNode::Create("root");
    UiNode* panel = root->CreateChild("panel");
    UiNode* deep = panel->CreateChild("row")->CreateChild("deep");
    UiNode* hidden = panel->CreateChild("hidden");
    hidden->SetActive(false);
    Quiet* quiet = deep->AddComponent<Quiet>();
    Quiet* hiddenQuiet = hidden->AddComponent<Quiet>();
    root->UpdateTree();
    root->UpdateTree();
    EXPECT_EQ(quiet->starts, 1);
    EXPECT_EQ(hiddenQuiet->starts, 0);

    // a component with a step added deep inside the quiet subtree
    Probe* late = deep->AddComponent<Probe>();
    root->UpdateTree();
    root->UpdateTree();
    EXPECT_EQ(late->updates, 2);

    // an inactive node inside it shown
    Probe* hiddenProbe = hidden->AddComponent<Probe>();
    root->UpdateTree();
    EXPECT_EQ(hiddenProbe->updates, 0);
    hidden->SetActive(true);
    root->UpdateTree();
    EXPECT_EQ(hiddenQuiet->starts, 1);
    EXPECT_EQ(hiddenProbe->updates, 1);
    hidden->SetActive(false);
    root->UpdateTree();
    EXPECT_EQ(hiddenProbe->updates, 1);

    // a busy node made elsewhere and moved into a quiet subtree
    auto other = UiNode::Create("other");
    Probe* moved = other->CreateChild("moving")->AddComponent<Probe>();
    UiNode* quietRow = root->CreateChild("quietRow");
    quietRow->AddComponent<Quiet>();
    root->UpdateTree();
    root->UpdateTree();
    quietRow->AddChild(other->GetChild(0)->SharedRef());
    root->UpdateTree();
    EXPECT_EQ(moved->updates, 1);

    // a change made by the walk inside a subtree it has already found quiet
    auto tree = UiNode::Create("tree");
    UiNode* early = tree->CreateChild("early")->CreateChild("leaf");
    early->AddComponent<Quiet>();
    Quiet* spawner = tree->CreateChild("spawner")->AddComponent<Quiet>();
    Probe* spawned = nullptr;
    spawner->onStart = [&] { spawned = early->CreateChild("child")->AddComponent<Probe>(); };
    tree->UpdateTree();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->updates, 0);
    tree->UpdateTree();
    tree->UpdateTree();
    EXPECT_EQ(spawned->updates, 2);
}

// The frame's walk reads a child list in place until something changes it; from the first
// change on it must go on exactly as if it had copied the list when it began.
TEST(UiTreeWalk, AListChangedMidWalkIsWalkedAsItStoodWhenTheWalkBegan) {
    auto root = UiNode::Create("root");
    std::vector<std::string> order;
    std::vector<Probe*> probes;
    for (const char* name : {"a", "b", "c", "d"}) {
        Probe* p = root->CreateChild(name)->AddComponent<Probe>();
        p->onUpdate = [&order, p] { order.push_back(p->Node().Name()); };
        probes.push_back(p);
    }
    UiNode* a = root->GetChild(0);
    UiNode* d = root->GetChild(3);

    // Reordering while walking: every child still gets exactly one turn, in the old order.
    probes[1]->onUpdate = [&] {
        order.push_back("b");
        d->SetAsFirstSibling();
        a->SetAsLastSibling();
    };
    root->UpdateTree();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c", "d"}));
    order.clear();
    root->UpdateTree();
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "c", "a"})) << "the new order from the next frame on";

    // A node that drops itself from the tree mid-step stays alive until its walk is done;
    // the walk then goes on with the siblings after it.
    order.clear();
    bool destroyed = false;
    auto* last = root->CreateChild("e")->AddComponent<Probe>();
    last->onUpdate = [&order] { order.push_back("e"); };
    UiNode* c = root->Find("c");
    UiNode* cChild = c->CreateChild("cChild");
    Probe* inner = cChild->AddComponent<Probe>();
    probes[1]->onUpdate = [&order] { order.push_back("b"); };
    probes[2]->onUpdate = [&, c] {
        order.push_back("c");
        c->Detach();  // nobody keeps the returned owner
        order.push_back(c->Name());  // still a live node
    };
    inner->onUpdate = [&] {
        order.push_back("cChild");
        destroyed = inner->destroyed;
    };
    root->UpdateTree();
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "c", "c", "cChild", "a", "e"}));
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(root->ChildCount(), 4);

    // A nested walk over the same list (an activity change inside the frame's walk) that
    // changes it leaves the outer walk its own list.
    order.clear();
    UiNode* b = root->Find("b");
    UiNode* nestedChild = b->CreateChild("nested");
    struct Toggler : UiComponent {
        std::function<void()> onDisable;
        void OnDisable() override {
            if (onDisable) onDisable();
        }
    };
    auto* toggler = nestedChild->AddComponent<Toggler>();
    std::shared_ptr<UiNode> keptA;
    toggler->onDisable = [&] { keptA = root->Find("a")->Detach(); };
    probes[1]->onUpdate = [&] {
        order.push_back("b");
        root->SetActive(false);  // walks root's children again, detaching "a" on the way
        root->SetActive(true);
    };
    root->UpdateTree();
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "e"})) << "the removed child loses its turn";
    ASSERT_NE(keptA, nullptr);
    EXPECT_EQ(keptA->Parent(), nullptr);
}

// An idle child that an earlier sibling wakes during the walk is walked in the same frame.
TEST(UiTreeWalk, AChildWokenByAnEarlierSiblingRunsInTheSameFrame) {
    auto root = UiNode::Create("root");
    Probe* waker = root->CreateChild("waker")->AddComponent<Probe>();
    UiNode* sleeper = root->CreateChild("sleeper")->CreateChild("leaf");
    sleeper->AddComponent<Quiet>();
    root->UpdateTree();
    root->UpdateTree();  // the sleeper's subtree is idle now
    Probe* woken = nullptr;
    waker->onUpdate = [&] {
        if (!woken) woken = sleeper->AddComponent<Probe>();
    };
    root->UpdateTree();
    ASSERT_NE(woken, nullptr);
    EXPECT_EQ(woken->updates, 1);
    root->UpdateTree();
    EXPECT_EQ(woken->updates, 2);
}

// The walk passes idle children by from a record kept beside the child list; reordering,
// removing and moving children must carry that record along, so busy children keep running
// and quiet ones that get work are found wherever they went.
TEST(UiTreeWalk, QuietAndBusyChildrenKeepTheirStateThroughReorderAndMoves) {
    auto root = UiNode::Create("root");
    UiNode* left = root->CreateChild("left");
    UiNode* right = root->CreateChild("right");
    std::vector<UiNode*> quiet;
    for (int i = 0; i < 3; ++i) {
        quiet.push_back(left->CreateChild("quiet" + std::to_string(i)));
        quiet.back()->AddComponent<Quiet>();
    }
    Probe* busy = left->CreateChild("busy")->AddComponent<Probe>();
    UiNode* busyNode = &busy->Node();
    root->UpdateTree();
    root->UpdateTree();
    ASSERT_EQ(busy->updates, 2);

    busyNode->SetAsFirstSibling();  // busy now where a quiet child was
    root->UpdateTree();
    EXPECT_EQ(busy->updates, 3);
    quiet[0]->SetAsFirstSibling();
    quiet[2]->Detach();
    root->UpdateTree();
    EXPECT_EQ(busy->updates, 4);

    // a quiet child moved to another parent, then given work there
    right->AddChild(quiet[1]->SharedRef());
    root->UpdateTree();
    root->UpdateTree();
    Probe* late = quiet[1]->AddComponent<Probe>();
    root->UpdateTree();
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(busy->updates, 7);

    // the busy child moved away and its old siblings all quiet: the walk still finds it
    right->AddChild(busyNode->SharedRef());
    busyNode->SetAsFirstSibling();
    root->UpdateTree();
    EXPECT_EQ(busy->updates, 8);
    Probe* woken = quiet[0]->AddComponent<Probe>();
    root->UpdateTree();
    EXPECT_EQ(woken->updates, 1);
    EXPECT_EQ(busy->updates, 9);
    EXPECT_EQ(late->updates, 3);
}
