/*
 * Checks the lists and the scene tree of a World: the order and lookup of ObjectList, then how
 * nodes register, attach, mark their ancestors and delete themselves. Constructing a node enters
 * it in the world's lists and, given a parent of the same world, in that parent's lists too.
 * Deleting a node takes its whole subtree out of them again. The tests therefore create nodes with
 * new and mostly leave them to the World on the stack, which deletes what remains when it goes out
 * of scope.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "mesh_fixture.h"

namespace {

// An item named as the world's objects are: an owned copy, or null.
struct Named {
    std::unique_ptr<char[]> name;
    explicit Named(const char* n) : name(copyName(n)) {}
};

// Walks from the newest entry to the oldest. A null name becomes "(null)", so unnamed items still
// show up in the comparison.
std::vector<std::string> namesOf(ObjectList<Named>& list) {
    std::vector<std::string> out;
    for (ListIterator<Named> it(list); Named* n = it.current(); it.next()) out.push_back(n->name ? n->name.get() : "(null)");
    return out;
}

TEST(ObjectList, NewestFirstAndLookupsReturnTheNewest) {
    // The items live on the stack and are declared before the list, so they outlast it; the list
    // holds pointers and does not free them.
    Named a{"a"}, b{"b"}, a2{"a"}, unnamed{nullptr};
    ObjectList<Named> list;
    list.insert(&a);
    list.insert(&unnamed);
    list.insert(&b);
    list.insert(&a2);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"a", "b", "(null)", "a"}));
    // The search runs in list order, so the newer a2 hides a.
    EXPECT_EQ(list.findByName("a"), &a2);
    EXPECT_EQ(list.findByName("b"), &b);
    EXPECT_EQ(list.findByName("A"), nullptr);  // case-sensitive
    // unnamed is in the list, yet neither an empty nor a null name finds it.
    EXPECT_EQ(list.findByName(""), nullptr);
    EXPECT_EQ(list.findByName(nullptr), nullptr);
    EXPECT_EQ(list.first(), &a2);
}

TEST(ObjectList, RemoveDropsEveryEntryOfTheItem) {
    Named x{"x"}, y{"y"};
    ObjectList<Named> list;
    list.insert(&x);
    list.insert(&y);
    list.insert(&x);
    // The list is x, y, x at this point, and one call must take out both entries of x without
    // losing the y between them.
    list.remove(&x);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"y"}));
    list.remove(&y);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.first(), nullptr);
}

TEST(ObjectList, IteratorRemoveMovesToTheNext) {
    Named a{"a"}, b{"b"}, c{"c"};
    ObjectList<Named> list;
    list.insert(&a);
    list.insert(&b);
    list.insert(&c);
    // The order is c, b, a, so the iterator starts at c.
    ListIterator<Named> it(list);
    it.next();      // at b
    it.remove();    // drops b, now at a
    ASSERT_EQ(it.current(), &a);
    // a is the last entry, so nothing follows it and current() turns null, the same sign that ends
    // a normal walk.
    it.remove();
    EXPECT_EQ(it.current(), nullptr);
    EXPECT_EQ(namesOf(list), (std::vector<std::string>{"c"}));
}

TEST(SceneNode, ConstructionRegistersAndNamesAreCopied) {
    World world;
    std::string name = "pivot";
    SceneNode* root = new SceneNode(&world, name.c_str(), nullptr);
    name[0] = 'X';
    EXPECT_STREQ(root->getName(), "pivot");
    SceneNode* child = new SceneNode(&world, nullptr, root);
    // A null name reads back as an empty string, so callers of getName() need no null check.
    EXPECT_STREQ(child->getName(), "");
    EXPECT_EQ(child->parent, root);
    EXPECT_EQ(root->children.first(), child);
    EXPECT_EQ(world.nodes.first(), child);
    EXPECT_EQ(root->enabled, 1);
    EXPECT_EQ(root->boundDirty, 1);  // a child was attached
    child->setName("renamed");
    EXPECT_STREQ(child->getName(), "renamed");
    // Its own name, or a part of it: the copy is taken before the old name is freed (the
    // sanitizer build sees a read of the freed name otherwise).
    child->setName(child->getName() + 2);
    EXPECT_STREQ(child->getName(), "named");
    child->setName(nullptr);
    EXPECT_STREQ(child->getName(), "");
}

TEST(SceneNode, DeletingANodeDeletesItsSubtreeAndLowersFaceTotal) {
    World world;
    SceneNode* group = new SceneNode(&world, "group", nullptr);
    SceneNode* keep = new SceneNode(&world, "keep", nullptr);
    std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    makeMesh(world, "m1", group, tri, {{0, 1, 2}, {0, 2, 1}}, nullptr);
    Mesh* other = makeMesh(world, "m2", keep, tri, {{0, 1, 2}}, nullptr);
    uint8_t pixel;
    // The pointer can be dropped, because group deletes the camera along with its subtree. The
    // pixel stays the test's own.
    new Camera(&world, "cam", group, &pixel, 1, 1, 1, 1.0f, 1.0f);
    new Light(&world, "lamp", group, kPointLight);
    SceneNode* inner = new SceneNode(&world, "inner", group);
    makeMesh(world, "m3", inner, tri, {{0, 1, 2}}, nullptr);
    // 2 faces from m1 and 1 each from m2 and m3. Deleting group takes away m1 and the deeper m3, 3
    // faces, and leaves the 1 of m2.
    EXPECT_EQ(world.faceTotal, 4);

    delete group;
    EXPECT_EQ(world.faceTotal, 1);
    EXPECT_EQ(world.meshes.first(), other);
    EXPECT_EQ(world.meshes.findByName("m1"), nullptr);
    EXPECT_TRUE(world.cameras.empty());
    EXPECT_TRUE(world.lights.empty());
    EXPECT_EQ(world.findMesh("m3"), nullptr);
    std::vector<SceneNode*> left;
    for (ListIterator<SceneNode> it(world.nodes); SceneNode* n = it.current(); it.next()) left.push_back(n);
    // A mesh is listed in world.nodes as well as in world.meshes. other was created after keep, so
    // it comes first.
    EXPECT_EQ(left, (std::vector<SceneNode*>{other, keep}));
}

TEST(SceneNode, LightSetsAndClearsSubtreeAlwaysTransformOnAncestors) {
    World world;
    SceneNode* top = new SceneNode(&world, "top", nullptr);
    SceneNode* mid = new SceneNode(&world, "mid", top);
    SceneNode* side = new SceneNode(&world, "side", top);
    Light* lamp = new Light(&world, "lamp", mid, kDirectionalLight);
    EXPECT_EQ(lamp->alwaysTransform, 1);
    EXPECT_EQ(lamp->subtreeAlwaysTransform, 1);
    EXPECT_EQ(lamp->ownRadius, 0.0f);
    EXPECT_EQ(lamp->intensity, 1.0f);
    // The flag goes up the path from the light, to mid and top, and passes by side, which is not
    // on it.
    EXPECT_EQ(mid->subtreeAlwaysTransform, 1);
    EXPECT_EQ(top->subtreeAlwaysTransform, 1);
    EXPECT_EQ(side->subtreeAlwaysTransform, 0);
    EXPECT_EQ(mid->childLights.first(), lamp);

    // A second light elsewhere keeps the top flag when the first goes.
    Light* other = new Light(&world, "other", side, kPointLight);
    // Clearing has to look at what else hangs below each ancestor: mid has no light left, while
    // top still has one under side.
    delete lamp;
    EXPECT_EQ(mid->subtreeAlwaysTransform, 0);
    EXPECT_EQ(top->subtreeAlwaysTransform, 1);
    EXPECT_TRUE(mid->childLights.empty());
    delete other;
    EXPECT_EQ(side->subtreeAlwaysTransform, 0);
    EXPECT_EQ(top->subtreeAlwaysTransform, 0);
}

TEST(SceneNode, BoundDirtyMarksRunUpToTheFirstMarkedAncestor) {
    World world;
    SceneNode* top = new SceneNode(&world, "top", nullptr);
    SceneNode* mid = new SceneNode(&world, "mid", top);
    SceneNode* leaf = new SceneNode(&world, "leaf", mid);
    // Attaching children has marked the parents, so the flags are cleared to show only what the
    // calls below set.
    top->boundDirty = mid->boundDirty = leaf->boundDirty = 0;

    Matrix m;
    identity(m);
    m.rows[3] = {1, 2, 3};
    leaf->setLocal(m);
    EXPECT_EQ(leaf->local(3, 2), 3.0f);
    // Moving leaf changes where it lies within mid but not its own bound, so the marks begin at
    // the parent.
    EXPECT_EQ(leaf->boundDirty, 0);
    EXPECT_EQ(mid->boundDirty, 1);
    EXPECT_EQ(top->boundDirty, 1);

    // An already marked node stops the walk.
    top->boundDirty = 0;
    // A new radius does change the node's own bound, so the walk begins at leaf. mid is still
    // marked from setLocal() and ends it there, which leaves top at 0.
    leaf->setOwnRadius(2.5f);
    EXPECT_EQ(leaf->ownRadius, 2.5f);
    EXPECT_EQ(leaf->boundDirty, 1);
    EXPECT_EQ(top->boundDirty, 0);

    // Detaching marks the old parent.
    mid->boundDirty = top->boundDirty = 0;
    leaf->setParent(nullptr);
    EXPECT_EQ(mid->boundDirty, 1);
    EXPECT_TRUE(mid->children.empty());
    delete leaf;
}

TEST(SceneNode, ParentsOfAnotherWorldAreRefused) {
    // A world deletes its nodes and a node deletes its subtree, so a parent link between worlds
    // would let one world free a node that the other still lists.
    World one, two;
    SceneNode* foreign = new SceneNode(&two, "foreign", nullptr);
    SceneNode* node = new SceneNode(&one, "node", foreign);
    EXPECT_EQ(node->parent, nullptr);
    uint8_t pixel;
    Camera* cam = new Camera(&one, "cam", foreign, &pixel, 1, 1, 1, 1, 1);
    Light* lamp = new Light(&one, "lamp", foreign, kPointLight);
    Mesh* mesh = new Mesh(&one, "mesh", foreign);
    EXPECT_TRUE(foreign->children.empty());
    EXPECT_TRUE(foreign->childCameras.empty());
    EXPECT_TRUE(foreign->childLights.empty());
    EXPECT_TRUE(foreign->childMeshes.empty());
    // A refused light must not leave its flag on the foreign node either.
    EXPECT_EQ(foreign->subtreeAlwaysTransform, 0);
    // Moving a node later has to pass the same check as constructing it, and here the mesh stays
    // without a parent.
    mesh->setParent(foreign);
    EXPECT_EQ(mesh->parent, nullptr);
    EXPECT_TRUE(foreign->childMeshes.empty());
    (void)cam;
    (void)lamp;
}

TEST(Mesh, SetParentMovesTheMeshBetweenChildMeshLists) {
    World world;
    SceneNode* a = new SceneNode(&world, "a", nullptr);
    SceneNode* b = new SceneNode(&world, "b", nullptr);
    Mesh* mesh = new Mesh(&world, "mesh", a);
    EXPECT_EQ(a->childMeshes.first(), mesh);
    // The parent lists a mesh twice, in children and in childMeshes, and both entries have to move
    // together.
    mesh->setParent(b);
    EXPECT_TRUE(a->childMeshes.empty());
    EXPECT_TRUE(a->children.empty());
    EXPECT_EQ(b->childMeshes.first(), mesh);
    EXPECT_EQ(b->children.first(), mesh);
    delete b;  // takes the mesh with it
    EXPECT_TRUE(world.meshes.empty());
}

TEST(World, DestructorDeletesEveryKindOfNode) {
    // Run under the sanitizer build: a node left behind shows as a leak.
    World world;
    uint8_t pixel;
    // The tree mixes roots, rig and sun, with nested nodes such as chopper under cam under rig.
    // The destructor has to reach both kinds and delete each node exactly once.
    SceneNode* rig = new SceneNode(&world, "rig", nullptr);
    // Nothing is rendered here, so the address of a single byte is enough for the image.
    Camera* cam = new Camera(&world, "cam", rig, &pixel, 320, 200, 320, 320.0f, 265.6f);
    EXPECT_EQ(cam->scaleY, 265.6f);
    EXPECT_EQ(rig->childCameras.first(), cam);
    EXPECT_EQ(world.cameras.first(), cam);
    // A mesh under the camera goes with it.
    makeMesh(world, "chopper", cam, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}}, nullptr);
    new Light(&world, "sun", nullptr, kDirectionalLight);
    new SceneNode(&world, "loose", rig);
}

}  // namespace
