/*
 * Checks the shop layout JSON from two sides: as text given to the parser, and as the scene built
 * from it. The parser tests take the shipped text whole or with one fragment swapped, and compare
 * the result and the error message. The scene tests rest on ShopTest, whose SetUp builds the
 * scene, so node paths can be looked up from the first line of a test. Camera targets are checked
 * by projecting nodes onto a 1080 by 1920 screen.
 */
#include "engine/scene/Camera.h"
#include "shop/ShopLayout.h"
#include "shop/ShopTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// A file that cannot be opened yields an empty string instead of an error. The broken-layout test
// then stops at its first search, since no fragment is found in empty text.
std::string ShippedText() {
    std::ifstream in(std::string(PAWLOR_SOURCE_DIR) + "/assets/shop_layout.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ShopLayoutTest, TheEmbeddedLayoutIsComplete) {
    std::string error;
    const auto layout = ShopLayout::LoadEmbedded(&error);
    ASSERT_TRUE(layout) << error;
    EXPECT_EQ(layout->checkout.counters.size(), 6u);
    // Fatal, because rooms[3] is read below. Rooms are listed by id from 2, so index 3 is room 5.
    ASSERT_EQ(layout->rooms.size(), 4u);
    for (const ShopRoomLayout& room : layout->rooms) EXPECT_EQ(room.stations.size(), 9u) << room.name;
    EXPECT_EQ(layout->rooms[3].spaParts.size(), 13u);
    EXPECT_GE(layout->paths.places.size(), 5u);
    // The embedded copy is the file of the source tree.
    EXPECT_TRUE(ShopLayout::Parse(ShippedText(), &error)) << error;
}

TEST(ShopLayoutTest, BrokenLayoutsAreRefusedWithTheFaultyEntry) {
    const std::string good = ShippedText();
    struct Case {
        const char* name;
        std::string from, to;
        const char* error;
    };
    // Each case swaps only the first occurrence of its text, which decides the path in the
    // message: the first "id": 3 belongs to the second room, hence /rooms/1/id. Fragments that
    // span lines also depend on the file's line breaks and indentation.
    const std::vector<Case> cases = {
        {"not json", "{", "{{", "not valid JSON"},
        {"missing member", "\"door\"", "\"doors\"", "/entrance: missing \"door\""},
        {"short vector", "\"door\": [2.6, 0, 6.0]", "\"door\": [2.6, 0]", "/entrance/door: expected [x, y, z]"},
        {"text for number", "\"tilt\": 50", "\"tilt\": \"50\"", "/camera/tilt: expected a number"},
        {"unknown member", "\"front\": 5,", "\"front\": 5, \"x\": 1,", ""},
        {"too few places", "[5.6, 0, -4.5],\n      [7.0, 0, 4.2],\n      [4.0, 0, 7.6]", "[5.6, 0, -4.5]", "/paths/places: expected at least 5 places"},
        {"station missing", "[-1.3, 0, -1.4, 0]\n      ],", "[-1.3, 0, -1.4]\n      ],", "/rooms/0/stations/8: expected [x, y, z, yaw]"},
        {"room order", "\"id\": 3", "\"id\": 4", "/rooms/1/id: rooms must be 2, 3, 4, 5 in order"},
        {"figure twice", "vonta4_card_sign01", "vonta4_card_welcomemat01", "appears twice"},
        {"billboard flag", "\"faceCamera\": true", "\"faceCamera\": 1", "/cards/5/figures/2/faceCamera: expected true or false"},
        {"spin speed", "\"pigBankRotateSpeed\": 0.5", "\"pigBankRotateSpeed\": \"fast\"", "/pigBankRotateSpeed: expected a number"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const auto at = text.find(c.from);
        // Without this check a reformatted layout would leave the text unchanged and the case
        // would test nothing. Being fatal, it also ends the cases after it.
        ASSERT_NE(at, std::string::npos) << c.name;
        text.replace(at, c.from.size(), c.to);
        std::string error;
        const auto layout = ShopLayout::Parse(text, &error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(layout) << c.name << ": " << error;  // unknown members are ignored
            continue;
        }
        EXPECT_FALSE(layout) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the file name.
        EXPECT_EQ(error.rfind("shop_layout.json", 0), 0u) << c.name << ": " << error;
    }
}

class ShopCameraTargetTest : public ShopTest {
protected:
    // Whether the node is seen well inside a portrait screen with the camera at (x, y).
    bool Shows(float x, float y, const char* path) {
        Camera* camera = scene().MainCamera();
        // Sets the camera's local position, relative to its rig. It stays there after the call, so
        // every call places it anew.
        camera->GetNode()->SetLocalPosition({x, y, 0.0f});
        Node* node = scene().Find(path);
        EXPECT_NE(node, nullptr) << path;
        if (!node) return false;
        const Vector3 p = camera->WorldToScreenPoint(node->Position(), 1080, 1920);
        // The margin is 5% on each side: 54 of 1080 pixels across and 96 of 1920 down, which
        // leaves 54 to 1026 and 96 to 1824. A positive z is needed as well as a place on the
        // screen.
        const bool inside = p.x > 54 && p.x < 1026 && p.y > 96 && p.y < 1824 && p.z > 0;
        if (!inside) ADD_FAILURE() << path << " seen at " << p.x << ", " << p.y;
        return inside;
    }
};

TEST_F(ShopCameraTargetTest, EveryCameraTargetShowsWhatItIsMeantToShow) {
    struct Case {
        const char* what;
        float x, y;
        std::vector<const char*> paths;
    };
    const std::vector<Case> cases = {
        {"start view", 0, 0, {"GameMap/Entrance/Door", "GameMap/PayRoom/PayRoomPoint0", "GameMap/Rooms/Room2"}},
        {"tutorial 3: the first customer at the door", -2.572387f, -6.18529f,
         {"GameMap/Entrance/Door", "GameMap/Entrance/Begin"}},
        {"tutorial 4: paid, on to the cleaning room", 0.6647748f, -2.341163f,
         {"GameMap/PayRoom/PayRoomPoint0", "GameMap/WayPoints/AllRoomDoor", "GameMap/Rooms/Room2"}},
        {"tutorial 15: the shop with its customers", -1.04f, -2.48f,
         {"GameMap/Entrance/Door", "GameMap/PayRoom/PayRoomPoint0", "GameMap/Rooms/Room2"}},
        {"tutorial 21: the shopping area", -7.840736f, 4.98168f, {"GameMap/Environment/ShopArea"}},
        {"tutorial 22/23: the investor", 1.454819f, -2.345145f, {"GameMap/Environment/RichMan"}},
        {"random event: the thief's places", -5.023267f, -0.2192268f,
         {"GameMap/WayPointManager/0", "GameMap/WayPointManager/1", "GameMap/WayPointManager/3",
          "GameMap/WayPointManager/4", "GameMap/WayPointManager/5"}},
    };
    for (const Case& c : cases) {
        // A miss is reported twice: Shows gives the coordinates, this line the case it belongs to.
        for (const char* path : c.paths) EXPECT_TRUE(Shows(c.x, c.y, path)) << c.what << ": " << path;
    }
}

TEST_F(ShopCameraTargetTest, TheSceneHasTheNodesOtherPartsLookUp) {
    for (const char* path : {"CameraRoot/CameraRig/Main Camera", "GameMap/TapAreas/2", "GameMap/TapAreas/5",
                             "GameMap/Environment/CardTrs/Room1Cards/vonta4_card_welcomemat01",
                             "GameMap/Environment/Incompletes/Incomplete4", "GameMap/Environment/Completes/Complete1",
                             "GameMap/Environment/CardAreas/CardArea2", "GameMap/RandomEventArea/Area3Model/HudPos",
                             "GameMap/RandomEventArea/Area1Min", "GameMap/Rooms/Room5/SpaParts/part013",
                             "GameMap/Skill2VFX", "GameMap/Skill3VFX"}) {
        // Not fatal, so one run lists all the missing paths.
        EXPECT_NE(scene().Find(path), nullptr) << path;
    }
    EXPECT_EQ(scene().Find("GameMap/WayPointManager")->ChildCount(), 6);
    EXPECT_EQ(scene().Find("GameMap/TapAreas/3")->Layer(), GameMap::kRoomLayer);
    EXPECT_EQ(scene().Find("GameMap/Environment/RichMan")->Layer(), GameMap::kInvestorLayer);
}

}  // namespace
