/*
 * Turns the numbers of a shop layout into a tree of nodes under "GameMap", adding the scripts and
 * handing them pointers to the nodes they work with. Each helper builds one branch and returns its
 * main script where the caller has to link it further. The entrance ends up holding the checkout
 * and the paths, and the map holds the entrance and the rooms. Prefabs are registered first,
 * because the random-event branch already instantiates some of them. The camera rig is a tree of
 * its own, created before the map.
 */
#include "shop/ShopScene.h"

#include "engine/core/Debuger.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/CameraRig.h"
#include "engine/scene/SceneManager.h"
#include "shop/AroundEnvironment.h"
#include "shop/CameraCtrl.h"
#include "shop/Entrance.h"
#include "shop/GameMap.h"
#include "shop/GameObjectRotate.h"
#include "shop/LookAtMainCamera.h"
#include "shop/MachineRoom.h"
#include "shop/PayRoom.h"
#include "shop/PayRoomPoint.h"
#include "shop/RandomEventManager.h"
#include "shop/ShopLayout.h"
#include "shop/ShopPrefabs.h"
#include "shop/WayPointManager.h"
#include "shop/WayPointUnit.h"

#include <string>

namespace {

// Sets the position with SetPosition, not SetLocalPosition, so the layout's value is not taken
// relative to the parent.
Node* Place(Node& parent, const std::string& name, const Vector3& position) {
    Node* node = parent.CreateChild(name);
    node->SetPosition(position);
    return node;
}

// The node stands at the middle of the box and the collider carries its width and depth. A box
// from (0, 0, 0) to (4, 0, 6) gives a node at (2, 0, 3) with size (4, 0.05, 6); the box's own
// height is not kept in the collider.
Node* BoxNode(Node& parent, const std::string& name, const ShopBox& box) {
    Node* node = Place(parent, name, (box.min + box.max) * 0.5f);
    node->AddComponent<BoxCollider>(Vector3::Zero(), Vector3(box.max.x - box.min.x, 0.05f, box.max.z - box.min.z))
        ->SetEnabled(false);  // the extent, for drawing; not a tap target
    return node;
}

// The result keeps the order of the points, which is the order of the route. The units belong to
// their nodes, and the returned list only points at them. An empty list of points still creates
// the group node.
std::vector<WayPointUnit*> Markers(Node& parent, const std::string& name, const std::vector<Vector3>& points) {
    Node* group = parent.CreateChild(name);
    std::vector<WayPointUnit*> out;
    for (std::size_t i = 0; i < points.size(); ++i) {
        WayPointUnit* unit = Place(*group, std::to_string(i), points[i])->AddComponent<WayPointUnit>();
        unit->order = static_cast<int>(i);
        out.push_back(unit);
    }
    return out;
}

// Leaves m_payRoom and m_wayPointManager for Build to set, since the checkout and the paths are
// built after the entrance.
Entrance* BuildEntrance(Node& map, const ShopLayout& layout) {
    Node* node = map.CreateChild("Entrance");
    Entrance* entrance = node->AddComponent<Entrance>();
    const ShopEntranceLayout& e = layout.entrance;
    entrance->m_door = Place(*node, "Door", e.door);
    entrance->m_begin = Place(*node, "Begin", e.begin);
    entrance->front = e.front;
    entrance->m_intervalDistanceOfFrontLine = e.frontSpacing;
    entrance->m_intervalDistanceOfLine = e.lineSpacing;
    entrance->m_customNode = node->CreateChild("Customers");
    entrance->m_particleNode = node->CreateChild("MoneyEffects");
    // Must give the same path under which ShopPrefabs registers the coin effect, "Prefabs/" plus
    // the layout's name for it.
    entrance->m_moneyParticle = "Prefabs/" + e.coinEffect;
    return entrance;
}

// Counters are named by their index in the layout, so reordering them there renames the nodes.
// Each gets a HUD anchor 1.6 above it and an empty "ModelPos" node. The floor goes under the map,
// not under the "PayRoom" node.
PayRoom* BuildCheckout(Node& map, const ShopLayout& layout) {
    Node* node = map.CreateChild("PayRoom");
    PayRoom* payRoom = node->AddComponent<PayRoom>();
    for (std::size_t i = 0; i < layout.checkout.counters.size(); ++i) {
        const ShopCounterLayout& c = layout.checkout.counters[i];
        Node* counter = Place(*node, "PayRoomPoint" + std::to_string(i), c.position);
        counter->SetLocalEulerAngles(c.rotation);
        PayRoomPoint* point = counter->AddComponent<PayRoomPoint>();
        point->m_isReverse = c.reverse;
        point->m_intervalDistanceOfLine = c.spacing;
        point->m_collectAnimName = layout.checkout.staffAnimName;
        counter->CreateChild("HudPos")->SetLocalPosition({0.0f, 1.6f, 0.0f});
        counter->CreateChild("ModelPos");
    }
    BoxNode(map, "ReceptionFloor", layout.checkout.floor);
    return payRoom;
}

// Markers and manager are sibling nodes because the manager's children are taken as places by
// their index; a marker parented there would be counted as one of them.
WayPointManager* BuildPaths(Node& map, const ShopLayout& layout) {
    const ShopPathsLayout& p = layout.paths;
    Node* markers = map.CreateChild("WayPoints");
    Node* managerNode = map.CreateChild("WayPointManager");
    WayPointManager* paths = managerNode->AddComponent<WayPointManager>();
    paths->m_allRoomDoor = Place(*markers, "AllRoomDoor", p.roomDoor);
    paths->Room5EnterPoint = Place(*markers, "Room5EnterPoint", p.spaEnd)->AddComponent<WayPointUnit>();
    std::vector<WayPointUnit*>* toRoom[] = {&paths->Pay2Room1, &paths->Pay2Room2, &paths->Pay2Room3, &paths->Pay2Room4};
    std::vector<WayPointUnit*>* toEnd[] = {&paths->Room1ToEnd, &paths->Room2ToEnd, &paths->Room3ToEnd, &paths->Room4ToEnd};
    // The fields count rooms from 1 while the layout's keys are the room ids from 2: i = 0 fills
    // Pay2Room1 and Room1ToEnd from key 2, and i = 3 fills Pay2Room4 and Room4ToEnd from key 5.
    // The layout must hold all four keys in both tables, as at() throws on a missing one.
    for (int i = 0; i < 4; ++i) {
        *toRoom[i] = Markers(*markers, "Pay2Room" + std::to_string(i + 1), p.toRoom.at(i + 2));
        *toEnd[i] = Markers(*markers, "Room" + std::to_string(i + 1) + "ToEnd", p.toEnd.at(i + 2));
    }
    // Only the places may be children of the manager: exit points and thief places.
    for (std::size_t i = 0; i < p.places.size(); ++i) Place(*managerNode, std::to_string(i), p.places[i]);
    // These extents hang under the markers, again to keep the manager's children to the places
    // alone.
    BoxNode(*markers, "Corridor", p.corridor);
    BoxNode(*markers, "BackHall", p.backHall);
    return paths;
}

// Builds one room under roomsNode and its tap area under tapAreas, both at the room's position.
// "Machines" starts empty, while "MissionPos" holds one child for each station, named by index and
// carrying its position and its turn about the vertical axis.
MachineRoom* BuildRoom(Node& roomsNode, Node& tapAreas, const ShopRoomLayout& r) {
    Node* node = Place(roomsNode, r.name, r.position);
    MachineRoom* room = node->AddComponent<MachineRoom>();
    room->m_machinesParent = node->CreateChild("Machines");
    Node* places = node->CreateChild("MissionPos");
    for (std::size_t i = 0; i < r.stations.size(); ++i) {
        Node* place = places->CreateChild(std::to_string(i));
        place->SetLocalPosition(r.stations[i].position);
        place->SetLocalEulerAngles({0.0f, r.stations[i].yaw, 0.0f});
    }
    room->missionPosDatas.push_back(places);
    // Only a room whose layout lists spa parts gets this node; for other rooms spa_partParent is
    // left as it was.
    if (!r.spaParts.empty()) {
        room->spa_partParent = node->CreateChild("SpaParts");
        for (std::size_t i = 0; i < r.spaParts.size(); ++i) {
            room->spa_partParent->CreateChild("part0" + std::to_string(i + 1))->SetLocalPosition(r.spaParts[i]);
        }
    }
    BoxNode(*node, "Floor", r.floor);
    // Tap areas stay outside the room object, which is hidden until the room opens.
    Node* tap = Place(tapAreas, std::to_string(r.id), r.position);
    // The layer is what lets a ray cast for rooms alone find this collider.
    tap->SetLayer(GameMap::kRoomLayer);
    tap->AddComponent<BoxCollider>(r.tapArea.center, r.tapArea.size);
    return room;
}

void BuildEnvironment(Node& map, const ShopLayout& layout) {
    Node* env = map.CreateChild("Environment");
    AroundEnvironment* around = env->AddComponent<AroundEnvironment>();
    Node* incompletes = env->CreateChild("Incompletes");
    Node* completes = env->CreateChild("Completes");
    Node* cardAreas = env->CreateChild("CardAreas");
    for (const ShopLookLayout& look : layout.looks) {
        const std::string slot = std::to_string(look.slot);
        const auto index = static_cast<std::size_t>(look.slot);
        // The three lists are indexed by slot and grow together, so one index fits all of them.
        // Looks may come in any order: if the first has slot 3, the lists grow to 4 entries and 0
        // to 2 stay nullptr until their own looks arrive. Slots that no look fills remain nullptr,
        // and a slot must not be negative.
        if (around->Incompletes.size() <= index) {
            around->Incompletes.resize(index + 1, nullptr);
            around->Completes.resize(index + 1, nullptr);
            around->CardAreas.resize(index + 1, nullptr);
        }
        around->Incompletes[index] = Place(*incompletes, "Incomplete" + slot, look.position);
        around->Completes[index] = Place(*completes, "Complete" + slot, look.position);
        around->CardAreas[index] = Place(*cardAreas, "CardArea" + slot, look.cardArea);
    }
    Node* cards = env->CreateChild("CardTrs");
    around->CardTrs = cards;
    for (const ShopCardGroup& group : layout.cards) {
        Node* g = cards->CreateChild(group.group);
        for (const ShopCardFigure& figure : group.figures) {
            Node* node = Place(*g, figure.name, figure.position);
            // Only figures marked in the layout turn to the camera; the others keep the rotation
            // their node was created with.
            if (figure.faceCamera) node->AddComponent<LookAtMainCamera>();
        }
    }
    Node* richMan = Place(*env, "RichMan", layout.investor);
    // The investor has a layer of its own, so a ray can be cast for it apart from rooms and event
    // targets.
    richMan->SetLayer(GameMap::kInvestorLayer);
    richMan->AddComponent<BoxCollider>(layout.investorCollider.center, layout.investorCollider.size);
    around->RichMan = richMan;
    around->PigBank = Place(*env, "PigBank", layout.pigBank);
    around->PigBank->AddComponent<GameObjectRotate>()->RotateSpeed = layout.pigBankRotateSpeed;
    Node* shopArea = Place(*env, "ShopArea", layout.shopArea);
    BoxNode(*shopArea, "Floor", layout.shopAreaFloor);
}

// Areas 1 and 2 are each given by a min and a max corner node, and all three areas get an empty
// parent node beside their model.
void BuildRandomEventArea(Node& map, SceneManager& scene, const ShopLayout& layout) {
    Node* area = map.CreateChild("RandomEventArea");
    RandomEventManager* events = area->AddComponent<RandomEventManager>();
    events->mArea1Min = Place(*area, "Area1Min", layout.area1.min);
    events->mArea1Max = Place(*area, "Area1Max", layout.area1.max);
    events->mArea2Min = Place(*area, "Area2Min", layout.area2.min);
    events->mArea2Max = Place(*area, "Area2Max", layout.area2.max);
    // This array runs parallel to the templates below: index 0 pairs mArea1Model with the target
    // prefab, index 2 pairs mArea3Model with the thief. It holds the addresses of the fields so
    // that the loop can assign them.
    Node** models[] = {&events->mArea1Model, &events->mArea2Model, &events->mArea3Model};
    const char* templates[][2] = {{"Area1Model", ShopPrefabs::kTarget},
                                  {"Area2Model", ShopPrefabs::kTarget},
                                  {"Area3Model", ShopPrefabs::kThief}};
    for (int i = 0; i < 3; ++i) {
        // If a prefab cannot be instantiated, its field is left untouched and the loop goes on. A
        // model that is created is hidden at once, so it doesn't show in the shop from the start.
        if (Node* model = scene.Instantiate(templates[i][1], area)) {
            model->SetName(templates[i][0]);
            model->SetActive(false);
            *models[i] = model;
        }
    }
    events->mArea1Parent = area->CreateChild("Area1Parent");
    events->mArea2Parent = area->CreateChild("Area2Parent");
    events->mArea3Parent = area->CreateChild("Area3Parent");
}

CameraCtrl* BuildCamera(SceneManager& scene, const ShopCameraLayout& c) {
    CameraRigSettings settings;
    settings.focus = c.focus;
    settings.tiltDegrees = c.tilt;
    settings.yawDegrees = c.yaw;
    settings.distance = c.distance;
    settings.orthographicSize = c.orthographicSize;
    Node* rig = CameraRig::Build(scene, settings);
    // Without a rig there is nothing to attach the control to. Build doesn't look at the result,
    // so the rest of the shop is still built.
    if (!rig) return nullptr;
    CameraCtrl* ctrl = rig->AddComponent<CameraCtrl>();
    ctrl->ApplyLayout(c);
    return ctrl;
}

}  // namespace

GameMap* ShopScene::Build(SceneManager& scene) {
    const ShopLayout* layout = ShopLayout::Shipped();
    if (!layout) {
        Debuger::LogError("the shop scene cannot be built: its layout is missing or broken");
        return nullptr;
    }
    return Build(scene, *layout);
}

GameMap* ShopScene::Build(SceneManager& scene, const ShopLayout& layout) {
    // Must stay ahead of BuildRandomEventArea, which asks for the target and thief prefabs by path
    // during this same build.
    ShopPrefabs::Register(scene.Prefabs(), layout);
    // The camera comes first so that its drag handling runs before GameMap's tap check in
    // each frame: a quick tap after a drag must see the drag mark already cleared.
    BuildCamera(scene, layout.camera);
    Node* mapNode = scene.CreateNode("GameMap");
    GameMap* map = mapNode->AddComponent<GameMap>();
    Entrance* entrance = BuildEntrance(*mapNode, layout);
    entrance->m_payRoom = BuildCheckout(*mapNode, layout);
    entrance->m_wayPointManager = BuildPaths(*mapNode, layout);
    map->m_entrance = entrance;
    Node* rooms = mapNode->CreateChild("Rooms");
    Node* tapAreas = mapNode->CreateChild("TapAreas");
    // machineRooms follows the order of the layout's rooms, so an index into it is a place in that
    // list and not a room id.
    for (const ShopRoomLayout& room : layout.rooms) map->machineRooms.push_back(BuildRoom(*rooms, *tapAreas, room));
    BuildEnvironment(*mapNode, layout);
    BuildRandomEventArea(*mapNode, scene, layout);
    map->m_skill_2_VFX = Place(*mapNode, "Skill2VFX", layout.skill2Effect);
    // Both skill effects are placed now but stay hidden until they are activated.
    map->m_skill_2_VFX->SetActive(false);
    map->m_skill_3_VFX = Place(*mapNode, "Skill3VFX", layout.skill3Effect);
    map->m_skill_3_VFX->SetActive(false);
    mapNode->CreateChild("Missions");
    return map;
}
