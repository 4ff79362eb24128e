/*
 * Checks a pool that builds prefab instances on demand and hands returned ones out again. The
 * fixture counts prefab builds in a counter, which tells a reused instance from a fresh one. Names
 * are given without the "Prefabs/" prefix under which the prefab is registered.
 */
#include "engine/scene/ScenePool.h"

#include "SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

class ScenePoolTest : public testing::Test {
protected:
    void SetUp() override {
        scene.Prefabs().Register("Prefabs/Customer01", [this](Node& root) {
            ++built;
            root.CreateChild("Model");
        });
    }

    SceneManager scene;
    // Declared after scene, so it is constructed from a live manager and destroyed before it.
    ScenePool pool{scene};
    int built = 0;
};

TEST_F(ScenePoolTest, TakeBuildsThenReusesLastInFirstOut) {
    Node* a = pool.Take("Customer01");
    Node* b = pool.Take("Customer01");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Name(), "Customer01");
    EXPECT_NE(a->Find("Model"), nullptr);
    EXPECT_EQ(built, 2);

    pool.GiveBack(a);
    pool.GiveBack(b);
    pool.GiveBack(b);  // a second give-back must not let two callers share b
    EXPECT_FALSE(a->ActiveSelf());
    EXPECT_EQ(pool.FreeCount("Customer01"), 2u);

    // b came back last and leaves first, then a. The third take finds nothing free and builds,
    // which brings the counter to 3.
    EXPECT_EQ(pool.Take("Customer01"), b);
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(pool.Take("Customer01"), a);
    EXPECT_NE(pool.Take("Customer01"), b);
    EXPECT_EQ(built, 3);
}

TEST_F(ScenePoolTest, FreeInstanceKeepsItsPlaceAndDestroyedOnesDropOut) {
    Node* group = scene.CreateNode("Customers");
    Node* a = pool.Take("Customer01");
    a->SetParent(group);
    pool.GiveBack(a);
    EXPECT_EQ(a->Parent(), group);

    scene.Destroy(group);
    // The count drops as soon as the parent is destroyed, before EndOfFrame runs.
    EXPECT_EQ(pool.FreeCount("Customer01"), 0u);
    scene.EndOfFrame();
    Node* fresh = pool.Take("Customer01");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Parent(), nullptr);
    EXPECT_EQ(built, 2);
}

TEST_F(ScenePoolTest, MissingAssetLogsAndYieldsNothing) {
    LogCapture log;
    EXPECT_EQ(pool.Take("Customer99"), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Lines()[0].text, "资源缺失！");
    // A failed take must not leave an empty root behind.
    EXPECT_EQ(scene.RootCount(), 0);
}

}  // namespace
