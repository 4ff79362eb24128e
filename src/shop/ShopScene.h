#pragma once
// Builds the shop scene from its layout: the "GameMap" root with its GameMap, the entrance,
// the checkout, the paths, the four service rooms with their tap areas, the surroundings'
// nodes, the random-event area and the camera rig ("CameraRoot/CameraRig/Main Camera").
// GameMap::Init (the start-up step) brings it to life.
class GameMap;
class SceneManager;
struct ShopLayout;

class ShopScene {
public:
    // With the layout compiled into the program; nullptr (logged) when it is broken.
    static GameMap* Build(SceneManager& scene);
    static GameMap* Build(SceneManager& scene, const ShopLayout& layout);
};
