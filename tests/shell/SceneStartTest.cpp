/*
 * Registers two small scenes and starts up twice: from a scene with neither open, where the play
 * scene replaces unmarked nodes, and from the open test scene, which is left alone.
 */
#include "engine/scene/SceneManager.h"
#include "shell/DontDestroyObj.h"
#include "shell/InitializeOnLoad.h"

#include <gtest/gtest.h>

TEST(SceneStart, ThePlaySceneLoadsUnlessTheTestSceneIsOpenAndKeptObjectsSurvive) {
    SceneManager scene;
    int builds = 0;
    scene.RegisterScene("GameScene", [&](SceneManager& s) {
        // Counts loads, so an unchanged count later proves that start-up loaded nothing.
        ++builds;
        s.CreateNode("GameMap");
    });
    scene.RegisterScene("Test", [](SceneManager& s) { s.CreateNode("Probe"); });
    scene.CreateNode("_VXLibraryZenthe_")->AddComponent<DontDestroyObj>();
    scene.CreateNode("Loose");

    InitializeOnLoad::Initialize(scene);
    EXPECT_EQ(builds, 1);
    EXPECT_NE(scene.Find("_VXLibraryZenthe_"), nullptr);
    EXPECT_EQ(scene.Find("Loose"), nullptr);
    EXPECT_NE(scene.Find("GameMap"), nullptr);

    scene.LoadScene("Test");
    InitializeOnLoad::Initialize(scene);
    EXPECT_EQ(builds, 1);  // the test scene stays put
    EXPECT_NE(scene.Find("Probe"), nullptr);
}
