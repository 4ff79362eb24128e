#pragma once
// Draws the shop as the main camera sees it, in output pixels: outdoor ground, the floors and
// low walls of every room (a fenced building site where a room is not built yet), then the
// standing things back to front — counters, stations by model and stage, staff, customers
// with their pets, the investor, a thief or a gift to tap — each on a soft shadow — and over
// them the coin burst of a room just built. Runs before the UI every frame.
#include "engine/gfx/GfxTypes.h"
#include "engine/scene/Vector3.h"

#include <cstdint>
#include <string>
#include <vector>

class Node;
class SceneManager;
class WorldCanvas;

class ShopPainter {
public:
    // The one painter of the game's frame; draws nothing when the scene has no camera.
    static void Paint(SceneManager& scene, WorldCanvas& canvas, float width, float height);

    void Draw(SceneManager& scene, WorldCanvas& canvas, float width, float height);

private:
    enum class Kind { Station, Counter, Staff, Customer, Investor, Thief, Target, DoorPost, SpaPart, CoinBurst };
    struct Item {
        float depth = 0.0f;  // screen y of the foot: lower on screen is nearer
        Kind kind = Kind::Station;
        const Node* node = nullptr;
        Vector3 foot;
    };
    struct Floor {
        float minX, maxX, minZ, maxZ;
        bool built;
        int look;  // which palette: reception, corridor, rooms 2 … 5, shopping area
    };

    // Orthographic: a world point maps affinely to the screen.
    PointF Project(const Vector3& world) const;
    PointF Project(float x, float y, float z) const { return Project(Vector3(x, y, z)); }

    void Collect(const Node& node);
    void CollectFloor(const Node& node, int look, bool built);
    // Everything the ground's picture depends on, hashed: camera, output size, floors, door.
    std::uint64_t GroundKey(float width, float height) const;
    void DrawGround(WorldCanvas& canvas, float width, float height);
    void DrawFloor(WorldCanvas& canvas, const Floor& floor);
    void DrawReceptionWalls(WorldCanvas& canvas, const Floor& floor);
    void DrawSite(WorldCanvas& canvas, const Floor& floor);
    void DrawWalls(WorldCanvas& canvas, const Floor& floor);
    void DrawBox(WorldCanvas& canvas, float minX, float maxX, float minZ, float maxZ, float height, Rgba front,
                 Rgba top);
    void DrawItem(WorldCanvas& canvas, const Item& item);
    void DrawStation(WorldCanvas& canvas, const Node& modelHolder, const Vector3& foot, float size);
    void DrawPerson(WorldCanvas& canvas, PointF foot, float size, Rgba shirt, Rgba hair, float bob, bool hat);
    void PaintPerson(WorldCanvas& canvas, PointF foot, float size, Rgba shirt, Rgba hair, bool hat);
    void DrawCustomer(WorldCanvas& canvas, const Item& item);
    void DrawCoinBurst(WorldCanvas& canvas, const Item& item, PointF centre);

    PointF m_origin;
    PointF m_axisX, m_axisY, m_axisZ;
    float m_unit = 1.0f;  // pixels per world unit across the screen
    std::vector<Item> m_items;
    std::vector<Floor> m_floors;
    std::string m_name;  // sprite name being composed, kept to reuse its storage
    float m_doorX = 0.0f;
    bool m_hasDoor = false;
};
