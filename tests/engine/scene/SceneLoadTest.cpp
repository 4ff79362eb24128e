/*
 * Checks which nodes a scene load keeps and which it replaces, by comparing the exact order of
 * life-cycle calls in one shared journal. The fixture registers two scene builders: StartScene
 * makes a root marked to survive loads beside an ordinary one, and GameScene makes a nested map. A
 * load requested between frames takes effect at once, while one requested inside Update waits
 * until the frame has finished. Clearing the journal after the setup steps leaves just the calls
 * of the step under test.
 */
#include "SceneTestSupport.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

namespace {

class SceneLoadTest : public testing::Test {
protected:
    void SetUp() override {
        scene.RegisterScene("StartScene", [this](SceneManager& s) {
            Node* shell = s.CreateNode("_VXLibraryZenthe_");
            shell->AddComponent<Recorder>(j, "shell");
            s.DontDestroyOnLoad(shell);
            s.CreateNode("Splash")->AddComponent<Recorder>(j, "splash");
        });
        scene.RegisterScene("GameScene", [this](SceneManager& s) {
            Node* map = s.CreateNode("GameMap");
            map->CreateChild("Entrance")->CreateChild("Door");
            map->AddComponent<Recorder>(j, "map");
        });
    }

    Journal j;  // outlives the scene, whose teardown still writes to it
    SceneManager scene;
};

TEST_F(SceneLoadTest, KeptRootsSurviveAndTheRestIsReplaced) {
    ASSERT_TRUE(scene.LoadScene("StartScene"));
    EXPECT_EQ(scene.ActiveSceneName(), "StartScene");
    EXPECT_THAT(j, ElementsAre("shell.Awake", "shell.OnEnable", "splash.Awake", "splash.OnEnable"));
    Node* shell = scene.Find("_VXLibraryZenthe_");
    j.clear();

    ASSERT_TRUE(scene.LoadScene("GameScene"));
    EXPECT_THAT(j, ElementsAre("splash.OnDisable", "splash.OnDestroy", "map.Awake", "map.OnEnable"));
    EXPECT_EQ(scene.Find("_VXLibraryZenthe_"), shell);
    EXPECT_EQ(scene.Find("Splash"), nullptr);
    EXPECT_NE(scene.Find("GameMap/Entrance/Door"), nullptr);
    EXPECT_EQ(scene.ActiveSceneName(), "GameScene");
}

TEST_F(SceneLoadTest, KeepingAChildKeepsItsRoot) {
    scene.LoadScene("GameScene");
    Node* door = scene.Find("GameMap/Entrance/Door");
    // Door sits two levels below GameMap, yet marking it must keep the whole tree, since a load
    // replaces or keeps entire roots.
    scene.DontDestroyOnLoad(door);
    scene.LoadScene("GameScene");
    EXPECT_EQ(scene.RootCount(), 2);  // the kept map and the new one
    // Both roots are now named GameMap, so this also pins that the lookup finds the kept one.
    EXPECT_EQ(scene.Find("GameMap/Entrance/Door"), door);
}

TEST_F(SceneLoadTest, LoadFromABehaviourWaitsForTheEndOfTheFrame) {
    scene.LoadScene("StartScene");
    auto* splash = scene.Find("Splash")->GetComponent<Recorder>();
    splash->onUpdate = [this] { EXPECT_TRUE(scene.LoadScene("GameScene")); };
    j.clear();
    RunFrame(scene);
    // Splash still gets its LateUpdate before it is torn down, and map gets no Start in the frame
    // that creates it.
    EXPECT_THAT(j, ElementsAre("shell.Start", "shell.Update", "splash.Start", "splash.Update", "shell.LateUpdate",
                               "splash.LateUpdate", "splash.OnDisable", "splash.OnDestroy", "map.Awake",
                               "map.OnEnable"));
    EXPECT_EQ(scene.ActiveSceneName(), "GameScene");
}

TEST_F(SceneLoadTest, UnknownSceneIsRefusedAndNothingIsLost) {
    scene.LoadScene("GameScene");
    LogCapture log;
    EXPECT_FALSE(scene.LoadScene("Test"));
    EXPECT_TRUE(log.Contains("no scene named \"Test\""));
    EXPECT_NE(scene.Find("GameMap"), nullptr);
    EXPECT_EQ(scene.ActiveSceneName(), "GameScene");
}

TEST_F(SceneLoadTest, TeardownNotifiesEveryBehaviour) {
    {
        SceneManager local;
        local.CreateNode("A")->AddComponent<Recorder>(j, "a");
        // The fixture's own manager is alive too, so the one constructed later has become the
        // active one.
        EXPECT_EQ(SceneManager::Active(), &local);
    }
    EXPECT_THAT(j, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy"));
}

}  // namespace
