/*
 * Paints the shop as a flat, outlined cartoon on a canvas, once per call to Paint. Draw first
 * samples the camera into an origin and three axis vectors, which Project then uses for every
 * world point, so nothing may be projected before they are set. Collect walks the node tree under
 * the map and fills two lists, floors and standing items. The floors, walls and lawn go into a
 * cached layer that is repainted when GroundKey changes, and the items are then sorted by screen
 * depth and drawn over it. Figures of people are cached separately, by outfit and size.
 */
#include "shop/ShopPainter.h"

#include "engine/gfx/WorldCanvas.h"
#include "engine/scene/BoxCollider.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/SceneManager.h"
#include "shop/Customer.h"
#include "shop/GameMap.h"
#include "shop/Machine.h"
#include "shop/PayRoomPoint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace {

constexpr Rgba kInk{72, 56, 70, 255};  // the dark outline every piece shares with the UI art
constexpr Rgba kGrass{188, 224, 164, 255};
constexpr Rgba kGrassStripe{176, 216, 152, 255};
constexpr Rgba kPavement{240, 228, 210, 255};
constexpr Rgba kPavementJoint{224, 208, 186, 255};
constexpr Rgba kWallFront{236, 178, 150, 255};
constexpr Rgba kWallTop{252, 234, 218, 255};
constexpr Rgba kSand{238, 216, 176, 255};
constexpr Rgba kSandDot{220, 192, 148, 255};
constexpr Rgba kFenceWhite{252, 248, 240, 255};
constexpr Rgba kFenceOrange{255, 158, 88, 255};
constexpr Rgba kSkin{255, 226, 198, 255};
// The alpha of 200 lets some of the skin colour through, so the cheeks blend into the face painted
// under them.
constexpr Rgba kCheek{250, 160, 170, 200};

// One floor's checkerboard: a fills the whole floor and b goes on every other tile. The look
// number of a floor is the index into kTiles, so 0 is the reception, 1 the corridors, 2 to 5 the
// rooms and 6 the shopping area; reordering the table recolours the floors.
struct TilePair {
    Rgba a, b;
};
// Warm pastel tiles: reception, corridors, the four service rooms, the shopping area.
constexpr std::array<TilePair, 7> kTiles{{
    {{252, 222, 190, 255}, {244, 208, 172, 255}},
    {{248, 236, 212, 255}, {240, 226, 198, 255}},
    {{214, 236, 230, 255}, {198, 226, 220, 255}},
    {{248, 214, 224, 255}, {240, 200, 212, 255}},
    {{226, 238, 200, 255}, {214, 228, 186, 255}},
    {{218, 224, 246, 255}, {204, 212, 238, 255}},
    {{250, 232, 180, 255}, {242, 220, 162, 255}},
}};

// A customer's shirt is picked by hash modulo the size of this table, so adding or removing a
// colour changes what existing customers wear but needs no other edit.
constexpr std::array<Rgba, 8> kShirts{{{250, 142, 160, 255},
                                       {120, 180, 240, 255},
                                       {255, 196, 90, 255},
                                       {150, 210, 130, 255},
                                       {190, 150, 236, 255},
                                       {255, 160, 110, 255},
                                       {110, 206, 210, 255},
                                       {240, 120, 120, 255}}};
constexpr std::array<Rgba, 4> kHair{{{110, 76, 60, 255}, {60, 50, 58, 255}, {220, 170, 90, 255}, {170, 96, 70, 255}}};

// Scales the colour channels and keeps alpha, so 200 at a factor of 0.5 becomes 100. The factor
// must stay between 0 and 1, because a product above 255 does not fit the 8-bit channel.
Rgba Darker(Rgba c, float f) {
    return {static_cast<std::uint8_t>(c.r * f), static_cast<std::uint8_t>(c.g * f), static_cast<std::uint8_t>(c.b * f),
            c.a};
}

// Turns a node's address into a well-spread number, so a figure keeps its colours for as long as
// its node lives without storing them anywhere. The upper half of the product is returned because
// it depends on the low address bits as well as the high ones. The result can differ from one run
// to the next.
std::uint32_t Mix(const void* p) {
    auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    v ^= v >> 17;
    v *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(v >> 32);
}

// The room floors are named after the room: "Room2" … "Room5".
int RoomLook(const Node& room) {
    // The digit becomes the look, so "Room3" gives 3. Any other name, "Room1" and "Room12"
    // included, falls back to 1, the corridor tiles.
    const std::string& n = room.Name();
    if (n.size() == 5 && n.compare(0, 4, "Room") == 0 && n[4] >= '2' && n[4] <= '5') return n[4] - '0';
    return 1;
}

// The model node under a holder ("Model", "ModelPos"): its one active child.
const Node* ActiveChild(const Node* holder) {
    // Accepting null lets a caller pass the result of a failed lookup straight in. The first child
    // that qualifies wins, and one already waiting for destruction is passed over even if it is
    // still active.
    if (!holder) return nullptr;
    for (int i = 0; i < holder->ChildCount(); ++i) {
        const Node* c = holder->GetChild(i);
        if (c->ActiveInHierarchy() && !c->IsDestroyPending()) return c;
    }
    return nullptr;
}

// How many of the model's "part0N" decorations show: the stage within its tier.
int ActiveParts(const Node& model) {
    int parts = 0;
    for (int i = 0; i < model.ChildCount(); ++i) {
        const Node* c = model.GetChild(i);
        // Searching backwards from position 0 can match only at the start of the name, which makes
        // this a prefix test. With part01 and part02 switched on and part03 off, the count is 2.
        if (c->ActiveSelf() && c->Name().rfind("part0", 0) == 0) ++parts;
    }
    return parts;
}

}  // namespace

void ShopPainter::Paint(SceneManager& scene, WorldCanvas& canvas, float width, float height) {
    // One painter serves all calls, so the lists and the name buffer keep their capacity from
    // frame to frame. Calls must not overlap, since they share that state.
    static ShopPainter painter;
    painter.Draw(scene, canvas, width, height);
}

// Maps a world point to the screen as origin plus a weighted sum of the axes. That is exact for a
// camera whose projection is linear, and it saves a camera call for each corner drawn. Screen y
// grows downwards, so a larger result lies nearer the bottom edge.
PointF ShopPainter::Project(const Vector3& w) const {
    return {m_origin.x + w.x * m_axisX.x + w.y * m_axisY.x + w.z * m_axisZ.x,
            m_origin.y + w.x * m_axisX.y + w.y * m_axisY.y + w.z * m_axisZ.y};
}

void ShopPainter::Draw(SceneManager& scene, WorldCanvas& canvas, float width, float height) {
    const Camera* camera = scene.MainCamera();
    const Node* map = scene.Find("GameMap");
    // With no camera, no map or an empty canvas the frame is skipped before any member changes.
    if (!camera || !map || width <= 0.0f || height <= 0.0f) return;
    const auto at = [&](float x, float y, float z) {
        const Vector3 s = camera->WorldToScreenPoint({x, y, z}, width, height);
        return PointF{s.x, s.y};
    };
    // The origin has to be stored first, because the axis lambda subtracts it from each of the
    // three sampled points.
    m_origin = at(0, 0, 0);
    const auto axis = [&](PointF p) { return PointF{p.x - m_origin.x, p.y - m_origin.y}; };
    m_axisX = axis(at(1, 0, 0));
    m_axisY = axis(at(0, 1, 0));
    m_axisZ = axis(at(0, 0, 1));
    // Screen length of one world unit along x. Line widths and figure sizes are multiples of it,
    // so they follow the zoom; a value near zero would leave nothing visible to draw.
    m_unit = std::hypot(m_axisX.x, m_axisX.y);
    if (m_unit <= 0.01f) return;

    // Both lists hold raw node pointers or data read from nodes, so they are rebuilt on each frame
    // and must not be used after the scene has changed.
    m_items.clear();
    m_floors.clear();
    m_hasDoor = false;
    Collect(*map);
    // The ground changes only when the camera moves or a room is built: it is repainted then.
    canvas.CachedLayer(GroundKey(width, height), [&] { DrawGround(canvas, width, height); });
    // Ties broken by node, so two customers side by side do not swap places between frames.
    std::sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) {
        // Depth is a screen height, so items lower on the screen are painted later and cover those
        // behind them. std::less gives unrelated pointers a consistent order, which a plain
        // comparison does not promise.
        if (a.depth != b.depth) return a.depth < b.depth;
        return std::less<const Node*>()(a.node, b.node);
    });
    for (const Item& item : m_items) DrawItem(canvas, item);
}

// Anything new that DrawGround depends on must be added here, or the cached picture will stay on
// screen after that input changes. The hash takes exact float bits, so even a tiny camera move
// gives a new key. Floors enter in collection order; DrawGround sorts them only after the key is
// taken, and the next frame collects them afresh, so an unchanged scene gives the same key.
std::uint64_t ShopPainter::GroundKey(float width, float height) const {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over everything DrawGround reads
    auto add = [&h](float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h ^= (bits >> (i * 8)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (float v : {width, height, m_origin.x, m_origin.y, m_axisX.x, m_axisX.y, m_axisY.x, m_axisY.y, m_axisZ.x,
                    m_axisZ.y, m_unit, m_hasDoor ? 1.0f : 0.0f, m_doorX}) {
        add(v);
    }
    for (const Item& i : m_items) {
        // Only door posts matter to the ground. Hashing the other items too would force a repaint
        // each time a customer takes a step.
        if (i.kind != Kind::DoorPost) continue;
        const Vector3 d = i.node->Position();
        add(d.x), add(d.y), add(d.z);
    }
    for (const Floor& f : m_floors) {
        for (float v : {f.minX, f.maxX, f.minZ, f.maxZ, f.built ? 1.0f : 0.0f, static_cast<float>(f.look)}) add(v);
    }
    return h;
}

// Walks the tree depth first and files each node as a floor, an item or neither. The order of the
// tests matters: floors are taken before the active check, and customers and staff return early so
// that their child nodes are not searched.
void ShopPainter::Collect(const Node& node) {
    if (node.IsDestroyPending()) return;
    const std::string& name = node.Name();
    const Node* parent = node.Parent();
    const bool active = node.ActiveInHierarchy();
    // A disabled box collider is what marks a floor here: it serves as a stored rectangle. A node
    // with the right name but an enabled collider is not collected as a floor.
    if (parent && node.GetComponent<BoxCollider>() && !node.GetComponent<BoxCollider>()->Enabled()) {
        // Reception and hall floors count as built whatever their own active flag says, while shop
        // and room floors pass that flag on and become a building site when it is off.
        if (name == "ReceptionFloor") CollectFloor(node, 0, true);
        else if (name == "Corridor" || name == "BackHall") CollectFloor(node, 1, true);
        else if (name == "Floor" && parent->Name() == "ShopArea") CollectFloor(node, 6, active);
        else if (name == "Floor") CollectFloor(node, RoomLook(*parent), active);
    }
    if (!active) {
        // Hidden rooms still hold their floor, which shows where the building site is.
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Node* c = node.GetChild(i);
            // Just the direct child named "Floor" is followed, so a floor nested deeper inside a
            // hidden room would not be found, and no furniture or people of that room are listed.
            if (c->Name() == "Floor") Collect(*c);
        }
        return;
    }
    const Vector3 foot = node.Position();
    // Depth is taken at ground height even for a raised node, so lifting something does not change
    // its row; foot keeps the real height for drawing. The bias is in world units: with 50 pixels
    // to the unit, 0.3 sorts an item as if it stood 15 pixels lower, hence later, and -0.4 as if
    // 20 pixels higher, hence earlier.
    const auto add = [&](Kind kind, float bias = 0.0f) {
        const PointF p = Project(foot.x, 0.0f, foot.z);
        m_items.push_back({p.y + bias * m_unit, kind, &node, foot});
    };
    if (parent && parent->Name() == GameMap::kCelebrationsNode) {
        const auto* effect = node.GetComponent<ParticleEffect>();
        // Over everything else: the burst rises above the room's walls and figures.
        if (effect && effect->IsPlaying()) m_items.push_back({std::numeric_limits<float>::max(), Kind::CoinBurst, &node, foot});
        return;
    }
    if (node.GetComponent<Customer>()) {
        add(Kind::Customer, foot.y > 0.05f ? 0.3f : 0.0f);  // one lifted into a station shows over it
        return;
    }
    // Customers were handled above, so a direct child of "People" that gets here is drawn as
    // staff.
    if (parent && parent->Name() == "People") {
        add(Kind::Staff);
        return;
    }
    // The first match wins, so a node with a Machine is a station even if a later test would fit
    // it too. Unlike people, these nodes still have their children walked below.
    if (node.GetComponent<Machine>()) add(Kind::Station);
    else if (node.GetComponent<PayRoomPoint>()) add(Kind::Counter);
    else if (name == "RichMan") add(Kind::Investor);
    else if (node.Layer() == GameMap::kTargetLayer && node.GetComponent<BoxCollider>())
        add(parent && parent->Name() == "Area3Parent" ? Kind::Thief : Kind::Target);
    else if (parent && parent->Name() == "SpaParts") add(Kind::SpaPart, -0.4f);
    else if (name == "Door" && parent && parent->Name() == "Entrance") {
        add(Kind::DoorPost, -0.05f);
        // With several doors the last one collected sets this value. DrawGround also settles on
        // the last door post for its pavement, and it runs before the items are sorted, so the two
        // agree. The value is meaningful only while m_hasDoor is true.
        m_doorX = foot.x;
        m_hasDoor = true;
    }
    for (int i = 0; i < node.ChildCount(); ++i) Collect(*node.GetChild(i));
}

// The caller must have checked that the node has a BoxCollider. The rectangle is the node's
// position plus the box centre, half the size each way: x 3 with a width of 4 and no offset gives
// 1 to 5. Rotation and scale of the node are not applied.
void ShopPainter::CollectFloor(const Node& node, int look, bool built) {
    const auto* box = node.GetComponent<BoxCollider>();
    const Vector3 c = node.Position() + box->Center();
    const Vector3 half = box->Size() * 0.5f;
    m_floors.push_back({c.x - half.x, c.x + half.x, c.z - half.z, c.z + half.z, built, look});
}

// Paints from the bottom up: lawn, pavement, floors and sites, walls, door mat. It runs inside the
// cached layer, so it must not depend on anything that GroundKey leaves out.
void ShopPainter::DrawGround(WorldCanvas& canvas, float width, float height) {
    const std::array<PointF, 4> screen{{{0, 0}, {width, 0}, {width, height}, {0, height}}};
    canvas.Polygon(screen, kGrass);
    // Mown stripes across the lawn, one world unit apart, so panning reads as movement.
    const float stripe = std::abs(m_axisZ.y);
    // Very thin stripes would cost many polygons, and a zero height would keep the loop below from
    // ever ending.
    if (stripe > 2.0f) {
        // Ties the pattern to the world origin and starts it above the top edge. With the origin
        // at y 130 and stripes of 50 the remainder is 30 and the first band starts at -70; the
        // next ones start at 30 and 130, so one begins right at the origin.
        const float first = std::fmod(m_origin.y, stripe * 2.0f) - stripe * 2.0f;
        for (float y = first; y < height; y += stripe * 2.0f) {
            const std::array<PointF, 4> band{{{0, y}, {width, y}, {width, y + stripe}, {0, y + stripe}}};
            canvas.Polygon(band, kGrassStripe);
        }
    }
    // The pavement the line of customers walks up to the door.
    if (m_hasDoor) {
        const Node* door = nullptr;
        for (const Item& i : m_items)
            if (i.kind == Kind::DoorPost) door = i.node;
        if (door) {
            const Vector3 d = door->Position();
            const float halfW = 0.8f;
            // Positive z points to the front of the shop, so the path leads away from the
            // entrance. Floors and walls are painted after it and cover any overlap.
            const float farZ = d.z + 40.0f;
            const std::array<PointF, 4> walk{{Project(d.x - halfW, 0, d.z), Project(d.x + halfW, 0, d.z),
                                              Project(d.x + halfW, 0, farZ), Project(d.x - halfW, 0, farZ)}};
            canvas.Polygon(walk, kPavement);
            for (float z = d.z + 0.8f; z < farZ; z += 0.8f)
                canvas.Line(Project(d.x - halfW, 0, z), Project(d.x + halfW, 0, z), std::max(1.0f, m_unit * 0.03f),
                            kPavementJoint);
            canvas.Outline(walk, std::max(1.0f, m_unit * 0.03f), kPavementJoint);
        }
    }
    // Far floors first, so a nearer room's wall stands over the one behind it.
    std::sort(m_floors.begin(), m_floors.end(), [](const Floor& a, const Floor& b) {
        // On equal front edges the higher look goes first, which leaves the corridor and then the
        // reception on top where floors overlap.
        if (a.maxZ != b.maxZ) return a.maxZ < b.maxZ;
        return a.look > b.look;
    });
    // All floors are laid before any wall goes up; in a single pass a later floor could paint over
    // the wall of its neighbour.
    for (const Floor& f : m_floors) f.built ? DrawFloor(canvas, f) : DrawSite(canvas, f);
    for (const Floor& f : m_floors) {
        if (f.built && f.look >= 2) DrawWalls(canvas, f);
        // No test for built is needed, because Collect marks look 0 as built every time. Look 1
        // matches neither line, so corridors get no walls.
        if (f.look == 0) DrawReceptionWalls(canvas, f);
    }
    // A welcome mat inside the door.
    if (m_hasDoor) {
        for (const Item& i : m_items) {
            if (i.kind != Kind::DoorPost) continue;
            const Vector3 d = i.node->Position();
            // The mat lies on the negative z side, from 0.75 to 0.25 units behind the door line,
            // opposite the pavement.
            const std::array<PointF, 4> mat{{Project(d.x - 0.45f, 0, d.z - 0.75f), Project(d.x + 0.45f, 0, d.z - 0.75f),
                                             Project(d.x + 0.45f, 0, d.z - 0.25f), Project(d.x - 0.45f, 0, d.z - 0.25f)}};
            canvas.Polygon(mat, {246, 170, 150, 255});
            canvas.Line(Project(d.x - 0.35f, 0, d.z - 0.5f), Project(d.x + 0.35f, 0, d.z - 0.5f), m_unit * 0.08f,
                        {252, 214, 196, 255});
            canvas.Outline(mat, std::max(1.0f, m_unit * 0.03f), kInk);
        }
    }
}

void ShopPainter::DrawFloor(WorldCanvas& canvas, const Floor& f) {
    // The clamp keeps a look outside the table from reading past its ends.
    const TilePair tiles = kTiles[static_cast<std::size_t>(std::clamp(f.look, 0, 6))];
    const std::array<PointF, 4> whole{{Project(f.minX, 0, f.minZ), Project(f.maxX, 0, f.minZ),
                                       Project(f.maxX, 0, f.maxZ), Project(f.minX, 0, f.maxZ)}};
    canvas.Polygon(whole, tiles.a);
    const float tile = 0.5f;
    // Rounds to a whole number of tiles and then stretches them to fit, so no cut tile is left at
    // an edge. A width of 4.3 gives 8.6, hence 9 tiles of about 0.48 each. The minimum of 1
    // prevents a division by zero on a tiny floor.
    const int nx = std::max(1, static_cast<int>(std::round((f.maxX - f.minX) / tile)));
    const int nz = std::max(1, static_cast<int>(std::round((f.maxZ - f.minZ) / tile)));
    const float sx = (f.maxX - f.minX) / static_cast<float>(nx);
    const float sz = (f.maxZ - f.minZ) / static_cast<float>(nz);
    for (int iz = 0; iz < nz; ++iz) {
        // Even rows start at tile 0 and odd rows at tile 1, both in steps of two, which yields the
        // checkerboard over the base colour.
        for (int ix = (iz & 1); ix < nx; ix += 2) {
            const float x0 = f.minX + sx * static_cast<float>(ix);
            const float z0 = f.minZ + sz * static_cast<float>(iz);
            const std::array<PointF, 4> t{{Project(x0, 0, z0), Project(x0 + sx, 0, z0), Project(x0 + sx, 0, z0 + sz),
                                           Project(x0, 0, z0 + sz)}};
            canvas.Polygon(t, tiles.b);
        }
    }
    // Corridor pieces go without an outline, so no dark line shows where two of them meet.
    if (f.look != 1) canvas.Outline(whole, std::max(1.5f, m_unit * 0.04f), kInk);
}

// Draws an upright box from the ground to height h as two faces, the front at maxZ and the top.
// The side faces are left out. Boxes do not sort themselves: the caller has to draw the farther
// ones first.
void ShopPainter::DrawBox(WorldCanvas& canvas, float minX, float maxX, float minZ, float maxZ, float h, Rgba front,
                          Rgba top) {
    const float lw = std::max(1.0f, m_unit * 0.03f);
    const std::array<PointF, 4> face{{Project(minX, 0, maxZ), Project(maxX, 0, maxZ), Project(maxX, h, maxZ),
                                      Project(minX, h, maxZ)}};
    const std::array<PointF, 4> cap{{Project(minX, h, minZ), Project(maxX, h, minZ), Project(maxX, h, maxZ),
                                     Project(minX, h, maxZ)}};
    canvas.Polygon(face, front);
    canvas.Polygon(cap, top);
    canvas.Outline(face, lw, kInk);
    canvas.Outline(cap, lw, kInk);
}

// Walls belong to the cached ground, so the items drawn later cover them even when they stand
// behind. Keeping the walls low makes that hard to notice.
void ShopPainter::DrawWalls(WorldCanvas& canvas, const Floor& f) {
    // Low walls: the back one in full, the sides as thick tops with a doorway on the corridor
    // side (rooms left of the corridor open to +x, the others to -x).
    const float h = 0.45f;
    const float t = 0.09f;
    const float midZ = (f.minZ + f.maxZ) * 0.5f;
    // Half the doorway: a room from z 0 to 4 gets side pieces from 0.09 to 1.3 and from 2.7 to 4.
    // A room must be more than 1.58 deep, twice the gap plus wall thickness, or the rear piece
    // would have its ends reversed.
    const float gap = 0.7f;
    DrawBox(canvas, f.minX - t, f.maxX + t, f.minZ - t, f.minZ + t, h, kWallFront, kWallTop);
    const bool doorOnMaxSide = (f.look == 2 || f.look == 4);
    for (int side = 0; side < 2; ++side) {
        const float x = side == 0 ? f.minX : f.maxX;
        // True for exactly one side. Look 2 opens at side 1, the larger x; look 3 opens at side 0,
        // and so does the shopping area with look 6.
        const bool door = (side == 1) == doorOnMaxSide;
        if (door) {
            DrawBox(canvas, x - t, x + t, f.minZ + t, midZ - gap, h, kWallFront, kWallTop);
            DrawBox(canvas, x - t, x + t, midZ + gap, f.maxZ, h, kWallFront, kWallTop);
        } else {
            DrawBox(canvas, x - t, x + t, f.minZ + t, f.maxZ, h, kWallFront, kWallTop);
        }
    }
    // A kerb along the front keeps the room's edge readable without hiding what stands in it.
    DrawBox(canvas, f.minX - t, f.maxX + t, f.maxZ - t, f.maxZ + t, 0.1f, kWallFront, kWallTop);
}

void ShopPainter::DrawReceptionWalls(WorldCanvas& canvas, const Floor& f) {
    // Side walls and a low front wall broken by the door; the back opens onto the hall.
    const float h = 0.45f;
    const float t = 0.09f;
    DrawBox(canvas, f.minX - t, f.minX + t, f.minZ, f.maxZ, h, kWallFront, kWallTop);
    DrawBox(canvas, f.maxX - t, f.maxX + t, f.minZ, f.maxZ, h, kWallFront, kWallTop);
    if (!m_hasDoor) {
        DrawBox(canvas, f.minX - t, f.maxX + t, f.maxZ - t, f.maxZ + t, h * 0.6f, kWallFront, kWallTop);
        return;
    }
    const float doorX = m_doorX;
    // The same half width as in the DoorPost case of DrawItem, so the front wall ends where the
    // posts stand. Change both together.
    const float gap = 0.7f;
    DrawBox(canvas, f.minX - t, doorX - gap, f.maxZ - t, f.maxZ + t, h * 0.6f, kWallFront, kWallTop);
    DrawBox(canvas, doorX + gap, f.maxX + t, f.maxZ - t, f.maxZ + t, h * 0.6f, kWallFront, kWallTop);
}

void ShopPainter::DrawSite(WorldCanvas& canvas, const Floor& f) {
    const std::array<PointF, 4> whole{{Project(f.minX, 0, f.minZ), Project(f.maxX, 0, f.minZ),
                                       Project(f.maxX, 0, f.maxZ), Project(f.minX, 0, f.maxZ)}};
    canvas.Polygon(whole, kSand);
    // Gravel specks at fixed places, so the site does not shimmer.
    std::uint32_t seed = 1234u + static_cast<std::uint32_t>(f.look) * 7919u;
    for (int i = 0; i < 40; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Uses bits 8 to 23, since the lowest bits of this kind of generator repeat in short
        // cycles. Dividing by 65535 gives a value from 0 to 1, and the placement below keeps a
        // margin of 0.2 to each edge.
        const float u = static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
        seed = seed * 1664525u + 1013904223u;
        const float v = static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
        const PointF p = Project(f.minX + 0.2f + u * (f.maxX - f.minX - 0.4f), 0, f.minZ + 0.2f + v * (f.maxZ - f.minZ - 0.4f));
        canvas.Ellipse(p, m_unit * 0.06f, m_unit * 0.04f, kSandDot);
    }
    canvas.Outline(whole, std::max(1.5f, m_unit * 0.04f), kInk);
    // A pile of bricks and a cone in the middle.
    const float cx = (f.minX + f.maxX) * 0.5f;
    const float cz = (f.minZ + f.maxZ) * 0.5f;
    const float lw = std::max(1.0f, m_unit * 0.03f);
    canvas.Shadow(Project(cx, 0, cz), m_unit * 0.9f, m_unit * 0.35f);
    DrawBox(canvas, cx - 0.7f, cx - 0.1f, cz - 0.25f, cz + 0.15f, 0.25f, {214, 120, 96, 255}, {236, 150, 120, 255});
    DrawBox(canvas, cx - 0.55f, cx - 0.2f, cz - 0.2f, cz + 0.1f, 0.45f, {214, 120, 96, 255}, {236, 150, 120, 255});
    const PointF base = Project(cx + 0.45f, 0, cz + 0.1f);
    const float ch = m_unit * 0.6f;
    // The cone is built in pixels around one projected point, so it stays upright and keeps its
    // shape whatever the camera's tilt.
    const std::array<PointF, 3> cone{{{base.x - m_unit * 0.2f, base.y}, {base.x + m_unit * 0.2f, base.y},
                                      {base.x, base.y - ch}}};
    canvas.Ellipse(base, m_unit * 0.26f, m_unit * 0.08f, kInk);
    canvas.Polygon(cone, kFenceOrange);
    canvas.Line({base.x - m_unit * 0.11f, base.y - ch * 0.45f}, {base.x + m_unit * 0.11f, base.y - ch * 0.45f},
                m_unit * 0.07f, kFenceWhite);
    canvas.Outline(cone, lw, kInk);
    // The fence: posts all round with striped rails.
    const float inset = 0.12f;
    const float x0 = f.minX + inset, x1 = f.maxX - inset, z0 = f.minZ + inset, z1 = f.maxZ - inset;
    // The first corner is repeated at the end, so the loop can read s + 1 on the last side without
    // wrapping round.
    const std::array<Vector3, 5> ring{{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {x0, 0, z0}}};
    const float railH[2] = {0.22f, 0.48f};
    for (std::size_t s = 0; s < 4; ++s) {
        const Vector3 a = ring[s];
        const Vector3 b = ring[s + 1];
        for (float rh : railH) {
            const PointF pa = Project(a.x, rh, a.z);
            const PointF pb = Project(b.x, rh, b.z);
            // The outline is a wider dark line underneath, showing by lw on either side of the
            // white rail.
            canvas.Line(pa, pb, m_unit * 0.09f + lw * 2.0f, kInk);
            canvas.Line(pa, pb, m_unit * 0.09f, kFenceWhite);
            // Orange stripes every half unit.
            const float len = std::hypot(b.x - a.x, b.z - a.z);
            // A stripe is drawn only if all of it fits: on a side of 1.0 they run from 0.1 to 0.35
            // and from 0.6 to 0.85. The condition also keeps a zero length from reaching the
            // divisions.
            for (float d = 0.1f; d + 0.25f < len; d += 0.5f) {
                const float k0 = d / len, k1 = (d + 0.25f) / len;
                canvas.Line(Project(a.x + (b.x - a.x) * k0, rh, a.z + (b.z - a.z) * k0),
                            Project(a.x + (b.x - a.x) * k1, rh, a.z + (b.z - a.z) * k1), m_unit * 0.09f, kFenceOrange);
            }
        }
        const float len = std::hypot(b.x - a.x, b.z - a.z);
        // Counts the intervals, not the posts. A room 4 wide leaves a side of 3.76, giving 4
        // intervals of 0.94 and 5 posts. The minimum of 1 avoids dividing by zero, and
        // neighbouring sides both draw their shared corner.
        const int posts = std::max(1, static_cast<int>(len / 0.8f));
        for (int i = 0; i <= posts; ++i) {
            const float k = static_cast<float>(i) / static_cast<float>(posts);
            const float px = a.x + (b.x - a.x) * k, pz = a.z + (b.z - a.z) * k;
            canvas.Line(Project(px, 0, pz), Project(px, 0.6f, pz), m_unit * 0.07f + lw * 2.0f, kInk);
            canvas.Line(Project(px, 0, pz), Project(px, 0.6f, pz), m_unit * 0.07f, {200, 150, 110, 255});
        }
    }
}

// The foot here includes the item's height, unlike the depth used for sorting, so a raised figure
// appears higher on screen. Stations and counters ignore this point, because DrawStation projects
// to the ground itself.
void ShopPainter::DrawItem(WorldCanvas& canvas, const Item& item) {
    const PointF foot = Project(item.foot.x, item.foot.y, item.foot.z);
    const float u = m_unit;
    switch (item.kind) {
        case Kind::Station:
            DrawStation(canvas, *item.node, item.foot, 1.2f);
            break;
        case Kind::Counter:
            DrawStation(canvas, *item.node, item.foot, 1.15f);
            break;
        case Kind::Staff: {
            canvas.Shadow(foot, u * 0.3f, u * 0.11f);
            DrawPerson(canvas, foot, u * 0.9f, {120, 206, 184, 255}, kHair[Mix(item.node) % kHair.size()], 0.0f,
                       false);
            break;
        }
        case Kind::Customer:
            DrawCustomer(canvas, item);
            break;
        case Kind::CoinBurst:
            DrawCoinBurst(canvas, item, foot);
            break;
        case Kind::Investor: {
            canvas.Shadow(foot, u * 0.42f, u * 0.15f);
            DrawPerson(canvas, foot, u * 1.15f, {156, 112, 204, 255}, {60, 50, 58, 255}, 0.0f, true);
            canvas.Sprite("img_coin", {foot.x - u * 0.42f, foot.y - u * 0.18f}, u * 0.34f / 128.0f);
            break;
        }
        case Kind::Thief: {
            // Striped jumper and a mask: the one figure the player should chase away.
            canvas.Shadow(foot, u * 0.32f, u * 0.11f);
            DrawPerson(canvas, foot, u * 0.95f, {96, 96, 116, 255}, {52, 46, 56, 255}, 0.0f, false);
            // The size given to DrawPerson, repeated so the stripes and mask land on the figure.
            // The factors 0.34, 0.72 and 0.2 * 0.22 mirror the body, head and face offsets in
            // PaintPerson and must change along with them.
            const float s = u * 0.95f;
            for (float k : {-0.06f, 0.06f})
                canvas.Line({foot.x - s * 0.19f, foot.y - s * (0.34f + k)}, {foot.x + s * 0.19f, foot.y - s * (0.34f + k)},
                            s * 0.05f, {236, 236, 240, 255});
            const PointF eyes{foot.x, foot.y - s * 0.72f + s * 0.2f * 0.22f};
            canvas.Line({eyes.x - s * 0.19f, eyes.y}, {eyes.x + s * 0.19f, eyes.y}, s * 0.08f, {52, 46, 56, 255});
            canvas.Ellipse({eyes.x - s * 0.066f, eyes.y}, s * 0.025f, s * 0.025f, {255, 255, 255, 255});
            canvas.Ellipse({eyes.x + s * 0.066f, eyes.y}, s * 0.025f, s * 0.025f, {255, 255, 255, 255});
            break;
        }
        case Kind::Target: {
            // A gift box to tap, raised a little so it reads as something to pick up.
            canvas.Shadow(foot, u * 0.3f, u * 0.1f);
            const float s = u * 0.55f;
            const float lw = std::max(1.2f, u * 0.035f);
            const std::array<PointF, 4> box{{{foot.x - s * 0.5f, foot.y - s * 0.9f}, {foot.x + s * 0.5f, foot.y - s * 0.9f},
                                             {foot.x + s * 0.5f, foot.y - s * 0.1f}, {foot.x - s * 0.5f, foot.y - s * 0.1f}}};
            canvas.Polygon(box, {250, 142, 184, 255});
            canvas.Line({foot.x, foot.y - s * 0.9f}, {foot.x, foot.y - s * 0.1f}, s * 0.18f, {255, 214, 90, 255});
            // Drawn after the ribbon, so the outline covers the ribbon's ends; the bow then goes
            // over both.
            canvas.Outline(box, lw, kInk);
            canvas.Ellipse({foot.x - s * 0.18f, foot.y - s * 0.98f}, s * 0.17f, s * 0.11f, {255, 214, 90, 255});
            canvas.Ellipse({foot.x + s * 0.18f, foot.y - s * 0.98f}, s * 0.17f, s * 0.11f, {255, 214, 90, 255});
            break;
        }
        case Kind::SpaPart: {
            canvas.Shadow(foot, u * 0.22f, u * 0.08f);
            canvas.Ellipse({foot.x, foot.y - u * 0.12f}, u * 0.2f + 1.5f, u * 0.17f + 1.5f, kInk);
            canvas.Ellipse({foot.x, foot.y - u * 0.12f}, u * 0.2f, u * 0.17f, {120, 196, 120, 255});
            canvas.Ellipse({foot.x - u * 0.06f, foot.y - u * 0.18f}, u * 0.07f, u * 0.05f, {170, 226, 160, 255});
            break;
        }
        // Posts and lintel are an item and not part of the ground, so people are sorted against
        // them: those nearer the front pass before the doorway, the others behind it.
        case Kind::DoorPost: {
            const Vector3 d = item.foot;
            const float gap = 0.7f, t = 0.12f, h = 1.3f;
            DrawBox(canvas, d.x - gap - t, d.x - gap + t, d.z - t, d.z + t, h, kWallFront, kWallTop);
            DrawBox(canvas, d.x + gap - t, d.x + gap + t, d.z - t, d.z + t, h, kWallFront, kWallTop);
            const std::array<PointF, 4> lintel{{Project(d.x - gap - t, h - 0.22f, d.z + t),
                                                Project(d.x + gap + t, h - 0.22f, d.z + t),
                                                Project(d.x + gap + t, h, d.z + t), Project(d.x - gap - t, h, d.z + t)}};
            canvas.Polygon(lintel, {250, 142, 160, 255});
            canvas.Outline(lintel, std::max(1.0f, u * 0.03f), kInk);
            break;
        }
    }
}

void ShopPainter::DrawStation(WorldCanvas& canvas, const Node& holder, const Vector3& foot, float size) {
    // "Model" is tried before "ModelPos". If neither holds an active child, the station is left
    // out entirely, shadow included.
    const Node* model = ActiveChild(holder.Find("Model"));
    if (!model) model = ActiveChild(holder.Find("ModelPos"));
    if (!model) return;
    const PointF p = Project(foot.x, 0.0f, foot.z);
    canvas.Shadow(p, m_unit * size * 0.42f, m_unit * size * 0.16f);
    // "<model>0<tier>" with its shown parts: the sprite name carries tier and stage.
    const int parts = std::max(1, ActiveParts(*model));
    m_name.assign(model->Name());
    m_name.append("_part0");
    m_name.push_back(static_cast<char>('0' + std::min(parts, 9)));
    canvas.Sprite(m_name, {p.x, p.y + m_unit * size * 0.12f}, m_unit * size / 300.0f);
}

// Builds a cache key from all that changes the look of a figure and lets PaintPerson run through
// the canvas's figure cache. The bob only shifts where the picture is placed, so it stays out of
// the key and a walking customer needs no new picture per step.
void ShopPainter::DrawPerson(WorldCanvas& canvas, PointF foot, float size, Rgba shirt, Rgba hair, float bob,
                             bool hat) {
    // A person looks the same wherever they stand: painted once per outfit and size.
    std::uint64_t key = 0x5045'5253'4f4eull;  // "PERSON"
    // Size counts in steps of an eighth of a pixel: 57.3 becomes 458, and sizes rounding to the
    // same step share a picture. Alpha is not part of the key, so outfits must not differ by it
    // alone.
    for (std::uint32_t v : {static_cast<std::uint32_t>(std::lround(size * 8.0f)),
                            (std::uint32_t{shirt.r} << 16) | (std::uint32_t{shirt.g} << 8) | shirt.b,
                            (std::uint32_t{hair.r} << 16) | (std::uint32_t{hair.g} << 8) | hair.b, hat ? 1u : 0u}) {
        key = (key ^ v) * 1099511628211ull;
    }
    // Bounds of the figure around its foot, which must enclose everything PaintPerson draws. The
    // head reaches 0.72 + 0.2 = 0.92 of the size plus its outline, within 1.02, and the hat
    // reaches 1.08, within 1.25. Both variants extend 0.1 below the foot.
    const RectF box{-size * 0.36f, -size * (hat ? 1.25f : 1.02f), size * 0.72f, size * (hat ? 1.35f : 1.12f)};
    // The lambda captures by reference, so it may only be called while this call is running.
    canvas.CachedFigure(key, {foot.x, foot.y - bob}, box,
                        [&](PointF at) { PaintPerson(canvas, at, size, shirt, hair, hat); });
}

// Paints one figure upwards from its foot, back to front, with measures in fractions of size. An
// ink ellipse under each main shape forms its outline. The result is cached, so nothing here may
// depend on time or on where the person stands in the world.
void ShopPainter::PaintPerson(WorldCanvas& canvas, PointF foot, float size, Rgba shirt, Rgba hair, bool hat) {
    const float lw = std::max(1.2f, size * 0.035f);
    const float y = foot.y;
    // Legs.
    for (float side : {-1.0f, 1.0f}) {
        const PointF leg{foot.x + side * size * 0.09f, y - size * 0.08f};
        canvas.Ellipse(leg, size * 0.07f + lw, size * 0.1f + lw, kInk);
        canvas.Ellipse(leg, size * 0.07f, size * 0.1f, {96, 90, 120, 255});
    }
    // Body.
    const PointF body{foot.x, y - size * 0.34f};
    canvas.Ellipse(body, size * 0.21f + lw, size * 0.22f + lw, kInk);
    canvas.Ellipse(body, size * 0.21f, size * 0.22f, shirt);
    canvas.Ellipse({body.x, body.y + size * 0.07f}, size * 0.15f, size * 0.1f, Darker(shirt, 0.9f));
    // Head: hair all round, face in front.
    const PointF head{foot.x, y - size * 0.72f};
    const float r = size * 0.2f;
    canvas.Ellipse(head, r + lw, r + lw, kInk);
    canvas.Ellipse(head, r, r, hair);
    // Sits slightly below the centre of the head, which leaves more hair showing above than under
    // the chin.
    const PointF face{head.x, head.y + r * 0.22f};
    canvas.Ellipse(face, r * 0.82f, r * 0.7f, kSkin);
    canvas.Ellipse({face.x - r * 0.33f, face.y}, r * 0.09f, r * 0.12f, kInk);
    canvas.Ellipse({face.x + r * 0.33f, face.y}, r * 0.09f, r * 0.12f, kInk);
    canvas.Ellipse({face.x - r * 0.55f, face.y + r * 0.25f}, r * 0.14f, r * 0.09f, kCheek);
    canvas.Ellipse({face.x + r * 0.55f, face.y + r * 0.25f}, r * 0.14f, r * 0.09f, kCheek);
    if (hat) {
        const float top = head.y - r * 0.7f;
        const std::array<PointF, 4> crown{{{head.x - r * 0.6f, top}, {head.x + r * 0.6f, top},
                                           {head.x + r * 0.55f, top - r * 1.1f}, {head.x - r * 0.55f, top - r * 1.1f}}};
        canvas.Ellipse({head.x, top}, r * 1.05f + lw, r * 0.25f + lw, kInk);
        canvas.Ellipse({head.x, top}, r * 1.05f, r * 0.25f, {70, 58, 76, 255});
        canvas.Polygon(crown, {70, 58, 76, 255});
        canvas.Line({head.x - r * 0.58f, top - r * 0.25f}, {head.x + r * 0.58f, top - r * 0.25f}, r * 0.22f,
                    {255, 204, 70, 255});
        canvas.Outline(crown, lw, kInk);
    }
}

void ShopPainter::DrawCustomer(WorldCanvas& canvas, const Item& item) {
    const Node& node = *item.node;
    const PointF foot = Project(item.foot.x, item.foot.y, item.foot.z);
    const float u = m_unit;
    const std::uint32_t h = Mix(&node);
    // A step bob from the distance walked, so standing customers stand still.
    const float stride = (item.foot.x + item.foot.z) * 5.0f;
    const float bob = std::abs(std::sin(stride)) * u * 0.05f;
    canvas.Shadow(foot, u * 0.36f, u * 0.12f);
    // Shirt and hair read different bits of the same hash, so the two choices vary separately. The
    // shadow above takes no bob and stays on the ground while the figure hops.
    DrawPerson(canvas, {foot.x + u * 0.12f, foot.y}, u * 0.92f, kShirts[h % kShirts.size()],
               kHair[(h >> 8) % kHair.size()], bob, false);
    // The pet at the owner's side (screen left), drawn by its model name.
    const PointF pet{foot.x - u * 0.3f, foot.y + u * 0.06f};
    canvas.Shadow(pet, u * 0.2f, u * 0.07f, 0.22f);
    // The phase offset of 1.3 keeps pet and owner from rising and falling together.
    const float petBob = std::abs(std::sin(stride + 1.3f)) * u * 0.04f;
    canvas.Sprite(node.Name(), {pet.x, pet.y - petBob}, u * 0.62f / 256.0f);
}

// Coins thrown up and out from the room's middle, falling back and fading as the effect ends.
void ShopPainter::DrawCoinBurst(WorldCanvas& canvas, const Item& item, PointF centre) {
    const auto* effect = item.node->GetComponent<ParticleEffect>();
    // A missing effect or a zero duration ends here, before the division by the duration.
    if (!effect || effect->Duration() <= 0.0f) return;
    const float t = std::clamp(effect->Elapsed() / effect->Duration(), 0.0f, 1.0f);
    const float u = m_unit;
    // Coins stay opaque for the first 70 percent and then fade evenly: at t 0.85 the factor is
    // 0.5, about 127, and at the end it is 0.
    const auto alpha = static_cast<std::uint8_t>(255.0f * (t < 0.7f ? 1.0f : (1.0f - t) / 0.3f));
    constexpr int kCoins = 16;
    constexpr float kTurn = 6.2831853f;
    for (int i = 0; i < kCoins; ++i) {
        // Sixteen coins a sixteenth of a turn apart, with every second one turned a further 0.2
        // radians. Together with the three reaches of 1.3, 1.65 and 2.0 units below, this breaks
        // up the even ring without random numbers, so the burst needs no stored state.
        const float angle = kTurn * static_cast<float>(i) / kCoins + (i % 2 == 0 ? 0.0f : 0.2f);
        const float reach = u * (1.3f + 0.35f * static_cast<float>(i % 3));
        const float x = centre.x + std::cos(angle) * reach * t;
        // The two last terms are the throw and the fall. From a start 0.8 units above the centre,
        // the shared path peaks near t 0.46 at about 1.35 units and ends at 0.6. The sine is
        // halved to flatten the ring, as if seen at a slant.
        const float y = centre.y - u * 0.8f + std::sin(angle) * reach * 0.5f * t - u * 2.4f * t + u * 2.6f * t * t;
        const float size = u * (0.34f + 0.06f * static_cast<float>(i % 2)) / 128.0f;
        canvas.Sprite("img_coin", {x, y}, size, {255, 255, 255, alpha}, {0.5f, 0.5f});
    }
}
