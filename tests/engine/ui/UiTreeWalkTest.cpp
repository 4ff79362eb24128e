#include "engine/ui/UiComponent.h"
#include "engine/ui/UiNode.h"

#include <gtest/gtest.h>

#include <functional>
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
