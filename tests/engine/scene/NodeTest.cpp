/*
 * Exercises the scene tree through small trees built afresh in every test: lookup by path and
 * name, world and local transforms, parenting, sibling order, component search and the tree's
 * version number. The transform tests lean on one idea: a world value read from a node is compared
 * with one worked out from its ancestors' local values, so a stale kept value shows up as a
 * mismatch. Nodes and components are held as raw pointers obtained from the SceneManager or from
 * other nodes, and are used only while that scene lives. Several tests run tables of changes in
 * sequence on one tree, so the order of the rows matters.
 */
#include "engine/scene/Behaviour.h"
#include "engine/scene/SceneManager.h"
#include "support/LogCapture.h"

#include "VectorExpect.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

namespace {

// Station layout: Root/Model/Model01/{People/Placeholder, customPos}, Root/HudScheduleTrs.
struct Station {
    // Members are initialized in declaration order, so the scene has to come first and each parent
    // before the children created from it.
    SceneManager scene;
    Node* root = scene.CreateNode("Machine_Root");
    Node* model = root->CreateChild("Model");
    Node* hud = root->CreateChild("HudScheduleTrs");
    Node* instance = model->CreateChild("Model01");
    Node* people = instance->CreateChild("People");
    Node* placeholder = people->CreateChild("Placeholder");
    Node* customPos = instance->CreateChild("customPos");
};

TEST(NodeTest, FindsByChildPathAndByName) {
    Station s;
    struct Case {
        const char* path;
        Node* expected;
    };
    // A path is relative to the node and names each step down. An empty step matches nothing,
    // which is why a doubled slash, a trailing slash and an empty path all give null.
    const Case cases[] = {
        {"Model", s.model},
        {"Model/Model01/People", s.people},
        {"HudScheduleTrs", s.hud},
        {"People", nullptr},  // not a direct child
        {"Model//People", nullptr},
        {"Model/", nullptr},
        {"", nullptr},
        {"Model/Model01/Missing", nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(s.root->Find(c.path), c.expected) << c.path;

    EXPECT_EQ(s.root->FindDescendant("customPos"), s.customPos);
    EXPECT_EQ(s.root->FindDescendant("Machine_Root"), nullptr);  // descendants only
    s.people->SetActive(false);
    EXPECT_EQ(s.root->Find("Model/Model01/People/Placeholder"), s.placeholder);  // inactive nodes count
    EXPECT_EQ(s.placeholder->Path(), "Machine_Root/Model/Model01/People/Placeholder");

    // Scene-level paths start at a root; a lone name is also searched for in the whole scene.
    EXPECT_EQ(s.scene.Find("Machine_Root/Model/Model01/customPos"), s.customPos);
    EXPECT_EQ(s.scene.Find("/Machine_Root/HudScheduleTrs"), s.hud);
    EXPECT_EQ(s.scene.Find("customPos"), s.customPos);
    // Because this path contains a slash it must begin at a root, and Model is not one; the search
    // through the whole scene applies to a lone name.
    EXPECT_EQ(s.scene.Find("Model/Model01"), nullptr);
}

// The first Group has no Leaf, so a search that settled on the first root with a matching name
// would return null here.
TEST(NodeTest, FindPicksTheFirstOfSameNamedRootsThatHasThePath) {
    SceneManager scene;
    scene.CreateNode("Group");
    Node* second = scene.CreateNode("Group");
    Node* leaf = second->CreateChild("Leaf");
    EXPECT_EQ(scene.Find("Group/Leaf"), leaf);
}

TEST(NodeTest, WorldTransformThroughRotatedAndScaledParents) {
    SceneManager scene;
    Node* parent = scene.CreateNode("Parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale({2, 2, 2});
    Node* child = parent->CreateChild("Child");
    child->SetLocalPosition({0, 1, 1});  // local forward is world right after the yaw

    // Scale, then turn, then move: (0,1,1) doubles to (0,2,2), the yaw of 90° makes it (2,2,0),
    // and adding the parent's (10,0,0) gives (12,2,0).
    ExpectNear(child->Position(), {12, 2, 0});
    ExpectNear(child->Forward(), Vector3::Right());
    ExpectNear(parent->InverseTransformPoint(child->Position()), child->LocalPosition());

    // The same steps undone in reverse: (10,0,-4) less (10,0,0) is (0,0,-4), turning back by 90°
    // gives (4,0,0), and halving gives (2,0,0).
    child->SetPosition({10, 0, -4});
    ExpectNear(child->Position(), {10, 0, -4});
    ExpectNear(child->LocalPosition(), {2, 0, 0});

    // To face world forward under a parent yawed by 90°, the child needs a local yaw of -90°,
    // which reads back as 270°.
    child->SetRotation(Quaternion::Identity());
    ExpectNear(child->Forward(), Vector3::Forward());
    ExpectNear(child->LocalEulerAngles(), {0, 270, 0}, 2e-3f);
}

// A world position once asked for is kept; every change at the node or above it must show,
// exactly as the parent chain computes it afresh.
TEST(NodeTest, KeptWorldPositionFollowsEveryChangeAbove) {
    SceneManager scene;
    Node* root = scene.CreateNode("Root");
    Node* mid = root->CreateChild("Mid");
    Node* leaf = mid->CreateChild("Leaf");
    // The leaf stands off from mid's origin, so that turning or scaling a node above it really
    // moves it.
    leaf->SetLocalPosition({0, 0, 1});
    ExpectNear(leaf->Position(), {0, 0, 1});

    // Changes pile up: each row starts from the state the row before left. Setting mid's world
    // rotation to identity, for example, moves the leaf only because mid was turned earlier.
    const struct {
        const char* change;
        std::function<void()> apply;
    } cases[] = {
        {"root moves", [&] { root->SetLocalPosition({5, 0, 0}); }},
        {"mid turns", [&] { mid->SetLocalEulerAngles({0, 90, 0}); }},
        {"root scales", [&] { root->SetLocalScale({2, 2, 2}); }},
        {"mid placed in world", [&] { mid->SetPosition({0, 0, 0}); }},
        {"mid turned in world", [&] { mid->SetRotation(Quaternion::Identity()); }},
        {"root rotated in place", [&] { root->Rotate(Vector3::Up(), 90); }},
        {"root rotated in world", [&] { root->Rotate(Vector3::Up(), 45, Space::World); }},
        {"mid translated", [&] { mid->Translate({1, 0, 0}, Space::World); }},
        {"mid looks away", [&] { mid->LookAt({-50, 0, 3}); }},
        {"leaf moves itself", [&] { leaf->SetLocalPosition({0, 1, 1}); }},
        {"mid leaves root, keeping locals", [&] { mid->SetParent(nullptr, false); }},
        {"mid goes back under root", [&] { mid->SetParent(root, false); }},
        {"root's turn set directly", [&] { root->SetLocalRotation(Quaternion::Euler(0, 10, 0)); }},
    };
    // The kept world rotation must equal one made afresh from the chain, to the bit, and the
    // way from world to local undoes each node from the root down.
    const auto freshRotation = [](const Node& n) {
        // Multiplies from the node upward, each ancestor on the left. Float products rounded in
        // another grouping can differ in the last bits, and the results are compared exactly, so
        // keep this order.
        Quaternion q = n.LocalRotation();
        for (const Node* a = n.Parent(); a; a = a->Parent()) {
            if (!a->LocalRotation().IsIdentity()) q = a->LocalRotation() * q;
        }
        return q;
    };
    // A std::function rather than auto, because the lambda calls itself. It recurses up to the
    // root first, then on the way back removes each node's position, turn and scale. The division
    // needs scales other than zero; the rows above use only 2 or the default.
    const std::function<Vector3(const Node&, Vector3)> freshLocal = [&](const Node& n, Vector3 world) {
        const Vector3 inParent = n.Parent() ? freshLocal(*n.Parent(), world) : world;
        const Vector3 p = Quaternion::Inverse(n.LocalRotation()) * (inParent - n.LocalPosition());
        const Vector3 s = n.LocalScale();
        return Vector3{p.x / s.x, p.y / s.y, p.z / s.z};
    };
    // Gives the leaf a turn of its own, so its world rotation is a true product and not just a
    // copy of mid's.
    leaf->SetLocalEulerAngles({0, 30, 0});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Reading the position here also makes sure a kept value exists before the change, so
        // there is something that could go stale.
        const Vector3 before = leaf->Position();
        c.apply();
        const Vector3 fresh = mid->TransformPoint(leaf->LocalPosition());
        EXPECT_EQ(leaf->Position(), fresh);
        // Without this, a row that left the leaf in place would pass even with a stale position.
        // The limit of 1e-6 is squared, so the leaf has to move more than 0.001 units.
        EXPECT_GT(Vector3::SqrDistance(before, fresh), 1e-6f);
        EXPECT_EQ(leaf->Rotation(), freshRotation(*leaf));
        EXPECT_EQ(mid->Rotation(), freshRotation(*mid));
        ExpectNear(leaf->InverseTransformPoint({3, 1, -2}), freshLocal(*leaf, {3, 1, -2}), 1e-5f);
    }

    // A copy under another parent has its own place, and follows that parent.
    Node* other = scene.CreateNode("Other");
    Node* copy = scene.Instantiate(*mid, other);
    ASSERT_NE(copy, nullptr);
    Node* copiedLeaf = copy->Find("Leaf");
    ASSERT_NE(copiedLeaf, nullptr);
    EXPECT_EQ(copiedLeaf->Position(), copy->TransformPoint(leaf->LocalPosition()));
    // The copied leaf's position was read just above, so this move must discard a value kept
    // inside the copy. The bound of 50 leaves room for the offset the copy took over from mid.
    other->SetLocalPosition({100, 0, 0});
    EXPECT_EQ(copiedLeaf->Position(), copy->TransformPoint(leaf->LocalPosition()));
    EXPECT_GT(copiedLeaf->Position().x, 50.0f);
}

// Kept world values below a moved node are let go only where something below was asked
// for: whatever mix of moves, turns, new parents and questions, every answer equals one
// worked out afresh from the chain.
TEST(NodeTest, KeptWorldValuesStayTrueThroughAnyMixOfChangesAndQuestions) {
    SceneManager scene;
    Node* root = scene.CreateNode("Root");
    Node* other = scene.CreateNode("Other");
    Node* walker = root->CreateChild("Walker");
    Node* figure = walker->CreateChild("Figure");
    Node* hand = figure->CreateChild("Hand");
    Node* side = root->CreateChild("Side");
    const std::array<Node*, 6> nodes{root, other, walker, figure, hand, side};
    for (Node* n : nodes) n->SetLocalPosition({0.5f, 0.25f, -1.0f});
    const auto freshRotation = [](const Node& n) {
        Quaternion q = n.LocalRotation();
        for (const Node* a = n.Parent(); a; a = a->Parent()) {
            if (!a->LocalRotation().IsIdentity()) q = a->LocalRotation() * q;
        }
        return q;
    };
    const auto freshPosition = [](const Node& n) {
        return n.Parent() ? n.Parent()->TransformPoint(n.LocalPosition()) : n.LocalPosition();
    };
    // A linear congruential generator with a fixed seed, so the walk can be repeated. Unsigned
    // overflow wraps by definition, and the upper bits are used because the low bits of such a
    // generator repeat after short cycles.
    unsigned state = 12345;
    const auto next = [&](unsigned range) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % range;
    };
    for (int step = 0; step < 3000; ++step) {
        Node* n = nodes[next(nodes.size())];
        // Runs from -5.0 to 4.9 in steps of 0.1: a draw of 37 gives -1.3. As a yaw below, it is
        // multiplied by 30 and spans -150° to 147°.
        const float v = static_cast<float>(next(100)) / 10.0f - 5.0f;
        switch (next(7)) {
            case 0: n->SetLocalPosition({v, 0.0f, -v}); break;
            case 1: n->SetPosition({v, 1.0f, v}); break;
            case 2: n->SetLocalEulerAngles({0.0f, v * 30.0f, 0.0f}); break;
            case 3:
                // Only walker and side change parents, and only between root and other, which
                // themselves stay roots, so no cycle can arise. The last argument varies between
                // keeping world and keeping local values.
                if (n == walker || n == side) n->SetParent(next(2) ? other : root, next(2) == 0);
                break;
            // Questions are part of the mix, not just checks: asking is what makes a node keep a
            // value, so at any step some nodes hold one and others don't.
            case 4: {
                SCOPED_TRACE(step);
                EXPECT_EQ(n->Position(), freshPosition(*n)) << n->Name();
                break;
            }
            case 5: {
                SCOPED_TRACE(step);
                EXPECT_EQ(n->Rotation(), freshRotation(*n)) << n->Name();
                break;
            }
            // Puts a node back at the origin, unturned, so ancestors turn plain and stop being
            // plain again in the middle of the walk.
            case 6: n->SetLocalPosition(Vector3::Zero()); n->SetLocalRotation(Quaternion::Identity()); break;
        }
    }
    // The walk may end with changes no question has followed, so every node is asked once more.
    for (Node* n : nodes) {
        EXPECT_EQ(n->Position(), freshPosition(*n)) << n->Name();
        EXPECT_EQ(n->Rotation(), freshRotation(*n)) << n->Name();
    }
}

// Under parents that all sit at the origin, unturned and unscaled, world and local places
// are taken as they are; the result must be the chain's own to the bit (-0 included), and
// must stop being taken so the moment anything on the way changes.
TEST(NodeTest, PlacesUnderPlainParentsMatchTheChainToTheBit) {
    SceneManager scene;
    Node* map = scene.CreateNode("Map");
    Node* group = map->CreateChild("Customers")->CreateChild("Group");
    Node* walker = group->CreateChild("Walker");
    // -0.0f == 0.0f is true, so EXPECT_EQ on the vectors can't tell them apart; the sign bits have
    // to be compared separately.
    const auto bits = [](const Vector3& v) {
        return std::array<bool, 3>{std::signbit(v.x), std::signbit(v.y), std::signbit(v.z)};
    };
    // Checks both directions, local to world and then world to local, against the group's own
    // point transforms. It leaves the walker at the target, so later calls start from there and
    // not from the position set below.
    const auto expectChain = [&](const char* what) {
        SCOPED_TRACE(what);
        const Vector3 chain = group->TransformPoint(walker->LocalPosition());
        EXPECT_EQ(walker->Position(), chain);
        EXPECT_EQ(bits(walker->Position()), bits(chain));
        const Vector3 target{0.1f, -0.0f, 3.7f};
        walker->SetPosition(target);
        const Vector3 local = group->InverseTransformPoint(target);
        EXPECT_EQ(walker->LocalPosition(), local);
        EXPECT_EQ(bits(walker->LocalPosition()), bits(local));
        // Compared with the transformed local value and not with the target, since going to local
        // and back may round.
        EXPECT_EQ(walker->Position(), group->TransformPoint(local));
    };
    // In IEEE arithmetic -0 plus +0 is +0, so copying a local -0 unchanged could differ from a
    // chain that adds a parent's zero position.
    walker->SetLocalPosition({-0.0f, 1.5f, -0.0f});
    expectChain("all at the origin");
    // Each row is checked after the change and again after undoing it, so both leaving and
    // re-entering the plain case are covered. The -0 row matters because -0 passes an equality
    // test against zero.
    const struct {
        const char* change;
        std::function<void()> apply;
        std::function<void()> undo;
    } cases[] = {
        {"map moves", [&] { map->SetLocalPosition({2, 0, -1}); }, [&] { map->SetLocalPosition(Vector3::Zero()); }},
        {"group at -0", [&] { group->SetLocalPosition({-0.0f, 0, 0}); }, [&] { group->SetLocalPosition(Vector3::Zero()); }},
        {"map turns", [&] { map->SetLocalEulerAngles({0, 90, 0}); }, [&] { map->SetLocalRotation(Quaternion::Identity()); }},
        {"group scales", [&] { group->SetLocalScale({2, 1, 2}); }, [&] { group->SetLocalScale(Vector3::One()); }},
        {"group under a moved node",
         [&] {
             Node* moved = scene.CreateNode("Moved");
             moved->SetLocalPosition({0, 0, 4});
             // Passing false keeps the group's local values, so the group itself stays plain and
             // only the node above it is displaced.
             group->SetParent(moved, false);
         },
         [&] { group->SetParent(map, false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        expectChain("changed");
        c.undo();
        expectChain("back");
    }
}

TEST(NodeTest, SetParentKeepsWorldOrLocalValuesAsAsked) {
    SceneManager scene;
    Node* a = scene.CreateNode("A");
    a->SetLocalPosition({1, 2, 3});
    a->SetLocalEulerAngles({0, 45, 0});
    a->SetLocalScale({2, 2, 2});
    Node* b = scene.CreateNode("B");
    b->SetLocalPosition({5, 0, 0});

    b->SetParent(a);  // world position stays
    ExpectNear(b->Position(), {5, 0, 0});
    ExpectNear(b->Forward(), Vector3::Forward());
    // With a's scale of 2 above it, b's local scale has to become 0.5 for the world scale to
    // remain 1.
    ExpectNear(b->LossyScale(), Vector3::One());
    EXPECT_EQ(a->GetChild(0), b);
    EXPECT_EQ(scene.RootCount(), 1);

    const Vector3 local = b->LocalPosition();
    b->SetParent(nullptr, false);  // local values stay
    EXPECT_EQ(b->LocalPosition(), local);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_EQ(scene.RootCount(), 2);
}

TEST(NodeTest, RefusesCyclesAndBadLayers) {
    SceneManager scene;
    LogCapture log;
    Node* a = scene.CreateNode("A");
    Node* b = a->CreateChild("B");
    // A node can go neither under itself nor under its own descendant. Each refusal leaves the
    // tree as it was and logs one line, hence two lines.
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(log.Lines().size(), 2u);

    // Layer 13 is accepted silently; 32 and -1 are refused with one line each and leave 13 in
    // place. The log count carries on from the two lines above.
    b->SetLayer(13);
    b->SetLayer(32);
    b->SetLayer(-1);
    EXPECT_EQ(b->Layer(), 13);
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(NodeTest, SiblingOrder) {
    SceneManager scene;
    Node* parent = scene.CreateNode("P");
    Node* n0 = parent->CreateChild("0");
    Node* n1 = parent->CreateChild("1");
    Node* n2 = parent->CreateChild("2");
    // The order goes from 0,1,2 to 1,2,0; index -5 clamps to the front and gives 0,1,2; index 99
    // clamps to the end and gives 1,2,0, so n2 ends at index 1.
    n0->SetAsLastSibling();
    EXPECT_EQ(parent->GetChild(0), n1);
    EXPECT_EQ(parent->GetChild(2), n0);
    n0->SetSiblingIndex(-5);  // clamped
    EXPECT_EQ(n0->GetSiblingIndex(), 0);
    n0->SetSiblingIndex(99);
    EXPECT_EQ(n2->GetSiblingIndex(), 1);
    EXPECT_EQ(parent->GetChild(3), nullptr);
    EXPECT_EQ(parent->GetChild(-1), nullptr);
}

TEST(NodeTest, LookAtAndRotate) {
    SceneManager scene;
    Node* n = scene.CreateNode("N");
    n->SetPosition({0, 5, 0});
    // The direction is (0,-5,5), equal parts down and forward, which is a tilt of 45° with no yaw.
    n->LookAt({0, 0, 5});
    ExpectNear(n->Forward(), Vector3{0, -1, 1}.Normalized());
    ExpectNear(n->LocalEulerAngles(), {45, 0, 0}, 2e-3f);
    n->LookAt(n->Position());  // no direction: left as it was
    ExpectNear(n->LocalEulerAngles(), {45, 0, 0}, 2e-3f);

    Node* spinner = scene.CreateNode("Spinner");
    // Turning 90° about down is the same as -90° about up, so forward goes to the left.
    spinner->Rotate(Vector3::Down(), 90.0f, Space::World);
    ExpectNear(spinner->Forward(), Vector3::Left());
}

// AddComponent passes its arguments on to this constructor. The lookups below compare pointers,
// not the value.
struct Marker : Component {
    explicit Marker(int v) : value(v) {}
    int value;
};

// The tree's version tells a kept lookup result apart from a stale one: every change of what
// a search through the tree could find moves it, and nothing else does.
TEST(NodeTest, TreeVersionMovesWithEveryChangeOfTheTree) {
    // The rows depend on each other: the first creates Second, the reorder needs it at index 1
    // behind Placeholder, and a later row finds it by name to destroy it. Placeholder is destroyed
    // too, so its pointer must not be used after that row.
    Station s;
    const struct {
        const char* change;
        bool moves;
        std::function<void()> apply;
    } cases[] = {
        {"a node created", true, [&] { s.people->CreateChild("Second"); }},
        {"a component added", true, [&] { s.placeholder->AddComponent<Behaviour>(); }},
        {"reordered", true, [&] { s.people->GetChild(1)->SetAsFirstSibling(); }},
        {"moved under another parent", true, [&] { s.customPos->SetParent(s.people); }},
        {"destroyed at once", true, [&] { s.scene.DestroyImmediate(s.people->Find("Second")); }},
        {"destroyed at the end of the frame", true, [&] { s.scene.Destroy(s.placeholder); s.scene.EndOfFrame(); }},
        {"moved in space", false, [&] { s.people->SetLocalPosition({1, 2, 3}); }},
        {"deactivated", false, [&] { s.people->SetActive(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        const unsigned before = s.scene.TreeVersion();
        c.apply();
        // Only a difference is tested, so one change may move the version by more than one.
        EXPECT_EQ(s.scene.TreeVersion() != before, c.moves);
    }
}

TEST(NodeTest, ComponentLookups) {
    Station s;
    Marker* onRoot = s.root->AddComponent<Marker>(1);
    Marker* onPeople = s.people->AddComponent<Marker>(2);
    Marker* onPlaceholder = s.placeholder->AddComponent<Marker>(3);
    EXPECT_EQ(s.root->GetComponent<Marker>(), onRoot);
    EXPECT_EQ(onPeople->GetNode(), s.people);
    EXPECT_EQ(s.model->GetComponentInChildren<Marker>(), onPeople);
    // The upward search begins at the node itself, so the placeholder finds its own marker, while
    // the hud has none and reaches the root's.
    EXPECT_EQ(s.placeholder->GetComponentInParent<Marker>(), onPlaceholder);
    EXPECT_EQ(s.hud->GetComponentInParent<Marker>(), onRoot);

    s.people->SetActive(false);
    // Deactivating people hides its whole subtree from the default search, including the
    // placeholder, which was never deactivated itself.
    EXPECT_EQ(s.model->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(s.model->GetComponentInChildren<Marker>(true), onPeople);
    EXPECT_EQ(s.root->GetComponentsInChildren<Marker>().size(), 1u);
    const auto all = s.root->GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 3u);
    // Results list a parent before its children: root, people, placeholder.
    EXPECT_EQ(all[2], onPlaceholder);
}

}  // namespace
