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
