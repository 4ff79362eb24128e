#pragma once
// The shop scene as data: where the door, counters, rooms, routes, decorations and the
// camera stand. Read from the embedded "shop_layout.json"; ShopScene turns it into nodes.
#include "engine/scene/Vector3.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ShopBox {
    Vector3 min;
    Vector3 max;
};

struct ShopCollider {
    Vector3 center;
    Vector3 size = Vector3::One();
};

struct ShopCameraLayout {
    Vector3 focus;
    float tilt = 50.0f;
    float yaw = 0.0f;
    float distance = 20.0f;
    float orthographicSize = 5.0f;
    float left = -2.0f, right = 4.0f, down = -1.5f, up = 2.0f;
    float speed = -0.0025f;
    float smooth = 50.0f;
};

struct ShopEntranceLayout {
    Vector3 door;
    Vector3 begin;
    int front = 5;
    Vector3 frontSpacing{0, 0, -0.8f};
    Vector3 lineSpacing{0.8f, 0, 0};
    std::string coinEffect;
    float coinEffectSeconds = 1.0f;
};

struct ShopCounterLayout {
    Vector3 position;
    Vector3 rotation;
    bool reverse = true;
    Vector3 spacing{-0.5f, 0, 0};
};

struct ShopCheckoutLayout {
    std::string model;
    std::vector<ShopCounterLayout> counters;
    std::string staffAnimName;
    ShopBox floor;
};

struct ShopPathsLayout {
    Vector3 roomDoor;
    Vector3 spaEnd;
    std::map<int, std::vector<Vector3>> toRoom;  // by room id 2 … 5
    std::map<int, std::vector<Vector3>> toEnd;
    std::vector<Vector3> places;  // exit points first (three), then further thief places
    ShopBox corridor;
    ShopBox backHall;
};

struct ShopStationPlace {
    Vector3 position;  // local to the room
    float yaw = 0.0f;
};

struct ShopRoomLayout {
    int id = 0;
    std::string name;
    Vector3 position;
    ShopBox floor;
    std::string animName;
    std::string customerAnimName;
    std::vector<ShopStationPlace> stations;
    std::vector<Vector3> spaParts;  // spa room only, local to the room
    ShopCollider tapArea;
};

struct ShopLookLayout {
    int slot = 0;
    Vector3 position;
    Vector3 cardArea;
};

struct ShopCardFigure {
    std::string name;
    Vector3 position;
    bool faceCamera = false;  // a flat sign kept turned to the camera
};

struct ShopCardGroup {
    std::string group;
    std::vector<ShopCardFigure> figures;
};

struct ShopLayout {
    static constexpr std::string_view kFileName = "shop_layout.json";
    static constexpr int kStationsPerRoom = 9;
    static constexpr int kCounters = 6;
    static constexpr int kSpaParts = 13;
    static constexpr int kMinPlaces = 5;

    ShopCameraLayout camera;
    ShopEntranceLayout entrance;
    ShopCheckoutLayout checkout;
    ShopPathsLayout paths;
    std::vector<ShopRoomLayout> rooms;  // ids 2 … 5 in order
    std::vector<ShopLookLayout> looks;  // slots 0 … 4 in order
    std::vector<ShopCardGroup> cards;
    Vector3 investor;
    ShopCollider investorCollider;
    Vector3 pigBank;
    float pigBankRotateSpeed = 0.02f;  // degrees per frame
    Vector3 shopArea;
    ShopBox shopAreaFloor;
    ShopBox area1;
    ShopBox area2;
    ShopCollider targetCollider;
    Vector3 skill2Effect;
    Vector3 skill3Effect;

    // The layout from JSON text; nothing, with `error` naming the faulty entry, when the
    // text is not a complete layout.
    static std::optional<ShopLayout> Parse(std::string_view text, std::string* error);
    // The layout compiled into the program.
    static std::optional<ShopLayout> LoadEmbedded(std::string* error);
    // The embedded layout, read once; logs and returns nullptr when it is broken.
    static const ShopLayout* Shipped();
};
