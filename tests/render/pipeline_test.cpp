// Transformation, view tests, projection, culling and lighting of a world seen through a camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/lighting.h"
#include "render/projection.h"
#include "render/render.h"
#include "render/transform.h"
#include "scene_fixture.h"

namespace {

// 64 x 48 buffer, scale 64: a point (x, y, 100) lands at (32 + trunc(0.64 x), 24 + trunc(0.64 y)).
struct Pipeline : SceneFixture {
    Pipeline() : SceneFixture(64, 48, 64.0f) {}
};

// Truncation and rounding down differ only for negative offsets: -3.2 gives row 24 - 3 = 21, where
// rounding down would give 20.
TEST(Projection, PositionsAreTruncatedTowardZero) {
    Pipeline p;
    Mesh* m = p.triangle({10, -5, 100}, {-10, 5, 100}, {-30, -40, 100}, p.solid(kNoShading, 0));
    render(*p.camera);
    ASSERT_EQ(m->inView, 1);
    EXPECT_EQ(m->vertices[0].screenX, 38);  // 6.4
    EXPECT_EQ(m->vertices[0].screenY, 21);  // -3.2
    EXPECT_EQ(m->vertices[1].screenX, 26);  // -6.4
    EXPECT_EQ(m->vertices[1].screenY, 27);  // 3.2
}

// A face with a corner at or before the near limit is dropped whole, not cut at the limit.
TEST(Projection, NearLimitDropsTheWholeFace) {
    // Depth of the near corner and whether the faces are kept. The limit of 10 itself is still too
    // near.
    const std::pair<float, int> cases[] = {{10.0f, 0}, {10.001f, 1}, {0.0f, 0}, {-20.0f, 0}};
    for (auto [z, kept] : cases) {
        SCOPED_TRACE(z);
        Pipeline p;
        // The near corner is shared by a second face, which must go as well.
        Mesh* m = p.mesh({{0, 0, z}, {-30, 30, 100}, {30, 30, 100}, {30, -30, 100}},
                         {{{0, 1, 2}, p.solid(kNoShading, 0)}, {{0, 2, 3}, p.solid(kNoShading, 0)}});
        render(*p.camera);
        ASSERT_EQ(m->inView, 1);
        EXPECT_EQ(projected(m->vertices[0]), kept == 1);
        EXPECT_EQ(m->faces[0].visible, kept);
        EXPECT_EQ(m->faces[1].visible, kept);
        // Being projected is a matter for each vertex: the far corners keep their screen position
        // even when both of their faces are dropped.
        EXPECT_TRUE(projected(m->vertices[1]));
    }
}

// One triangle and whether it should survive culling; `what` names the case in a failure message.
struct CullCase {
    const char* what;
    Vec3 a, b, c;
    int twoSided;
    int visible;
};

TEST(Projection, BackFacesAndFacesOffTheBufferAreDropped) {
    // At z = 100 an offset is multiplied by 0.64 and truncated: x = -50 lands on column 0 and x =
    // -49 on column 1, y = 37 on row 47 and y = 38 on row 48, just past the buffer. The faces off
    // the buffer are two-sided, so that their winding cannot be what drops them.
    const CullCase cases[] = {
        {"counter-clockwise on screen", {-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}, 0, 1},
        {"clockwise", {-30, -30, 100}, {30, 30, 100}, {-30, 30, 100}, 0, 0},
        {"clockwise, two-sided", {-30, -30, 100}, {30, 30, 100}, {-30, 30, 100}, 1, 1},
        {"zero area", {-30, -30, 100}, {0, 0, 100}, {30, 30, 100}, 0, 0},
        {"all on column 0 or left of it", {-50, -20, 100}, {-60, 20, 100}, {-55, 0, 100}, 1, 0},
        {"one corner on column 1", {-49, -20, 100}, {-60, 20, 100}, {-55, 0, 100}, 1, 1},
        {"all at or right of the last column + 1", {50, -20, 100}, {60, 20, 100}, {55, 0, 100}, 1, 0},
        {"all on row 0 or above", {-20, -38, 100}, {20, -40, 100}, {0, -60, 100}, 1, 0},
        {"all at or below row height", {-20, 38, 100}, {20, 40, 100}, {0, 60, 100}, 1, 0},
        {"one corner on row 47", {-20, 37, 100}, {20, 40, 100}, {0, 60, 100}, 1, 1},
        // At z = 64 a corner lands at (32 + x, 24 + y), here tens of thousands of pixels off: one
        // product is below -2^31, so in 32 bits it would wrap and keep the first face.
        {"clockwise, products beyond 32 bits", {-12, 16, 64}, {-25064, -89501, 64}, {548, -7690, 64}, 0, 0},
        {"counter-clockwise, corners as far off", {-12, 16, 64}, {548, -7690, 64}, {-25064, -89501, 64}, 0, 1},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so that the mesh under test is the only one in it.
        Pipeline p;
        Mesh* m = p.triangle(c.a, c.b, c.c, p.solid(kNoShading, 0, c.twoSided));
        render(*p.camera);
        ASSERT_EQ(m->inView, 1);
        EXPECT_EQ(m->faces[0].visible, c.visible);
    }
}

// The faces that lighting and gathering go over: each frame exactly the visible ones, ascending.
TEST(Projection, VisibleFacesListsEveryFaceKeptThisFrameInOrder) {
    Pipeline p;
    Material* oneSided = p.solid(kNoShading, 0, 0);
    Material* flippable = p.solid(kNoShading, 0, 1);
    const Vec3 ccw[] = {{-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}};
    const Vec3 cw[] = {{-30, -30, 100}, {30, 30, 100}, {-30, 30, 100}};
    const Vec3 offLeft[] = {{-50, -20, 100}, {-60, 20, 100}, {-55, 0, 100}};
    // Depth 5 lies before the near limit of 10, so this face goes although its material is
    // two-sided.
    const Vec3 nearCorner[] = {{0, 0, 5}, {-30, 30, 100}, {30, 30, 100}};
    const struct {
        const Vec3* corners;
        Material* material;
    } faces[] = {{cw, oneSided},   {ccw, oneSided}, {cw, flippable},       {offLeft, flippable},
                 {ccw, flippable}, {cw, oneSided},  {nearCorner, flippable}, {cw, flippable}};
    std::vector<Vec3> points;
    std::vector<FaceSpec> specs;
    for (const auto& f : faces) {
        // Each face gets three points of its own, so a dropped corner cannot take a neighbouring
        // face with it.
        const int first = int(points.size());
        points.insert(points.end(), f.corners, f.corners + 3);
        specs.push_back({{first, first + 1, first + 2}, f.material});
    }
    Mesh* m = p.mesh(points, specs);
    // Checks the flags on the faces and the mesh's list against the same expected indices, so the
    // two cannot drift apart unnoticed.
    auto expectListMatchesFlags = [&](const std::vector<int>& expected) {
        std::vector<int> flagged;
        for (int f = 0; f < m->faceCount; ++f)
            if (m->faces[f].visible) flagged.push_back(f);
        EXPECT_EQ(flagged, expected);
        EXPECT_EQ(m->visibleFaces, expected);
    };
    render(*p.camera);
    ASSERT_EQ(m->inView, 1);
    // Dropped are 0 and 5 (clockwise, one-sided), 3 (off the left side) and 6 (too near).
    expectListMatchesFlags({1, 2, 4, 7});
    flippable->twoSided = 0;  // the next frame keeps fewer: the list is replaced, not added to
    render(*p.camera);
    // Faces 2 and 7 are clockwise and were kept only as two-sided; face 4 uses the same material
    // but is counter-clockwise and stays.
    expectListMatchesFlags({1, 4});
}

TEST(ViewTest, SphereAgainstTheNinetyDegreePyramid) {
    struct Case {
        Vec3 origin;
        float r;
        bool in;
    };
    // The side planes are |x| = z and |y| = z, so a sphere reaches inside while |x| - z is below
    // about 1.41421 * r. For r = 80 that is 113.1: 300 - 200 = 100 is in, 300 - 100 = 200 is out.
    // The centre must also lie less than one radius behind the camera, which the side planes alone
    // would not ensure: at (0, 0, -10) they give 10 against 14.1.
    const Case cases[] = {
        {{14.1420f, 0, 0}, 10, true},
        {{14.14212f, 0, 0}, 10, false},  // inside with the exact square root
                                         // of two, outside with 1.41421
        {{0, -14.14212f, 0}, 10, false},
        {{0, 0, -10}, 10, false},  // centre exactly one radius behind
        {{0, 0, -9.99f}, 10, true},
        {{300, 0, 200}, 80, true},
        {{300, 0, 100}, 80, false},
    };
    for (const Case& c : cases) {
        Matrix m = translation(c.origin.x, c.origin.y, c.origin.z);
        EXPECT_EQ(sphereInView(m, c.r), c.in) << c.origin.x << "," << c.origin.y << "," << c.origin.z;
    }
}

TEST(ViewTest, DisabledNodeHidesMeshesThatAreInView) {
    Pipeline p;
    SceneNode* group = new SceneNode(&p.world, "group", nullptr);
    Mesh* m = p.triangle({-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}, p.solid(kNoShading, 0), group);
    render(*p.camera);
    EXPECT_EQ(m->inView, 1);
    std::fill(p.pixels.begin(), p.pixels.end(), 0);
    // Only the parent is switched off. The mesh has to follow, and the inView of 1 from the first
    // frame must not be left standing.
    group->setEnabled(0);
    render(*p.camera);
    EXPECT_EQ(group->visible, 0);
    EXPECT_EQ(m->visible, 0);
    EXPECT_EQ(m->inView, 0);
    for (uint8_t px : p.pixels) ASSERT_EQ(px, 0);
}

TEST(ViewTest, BoundsFollowTheChildren) {
    Pipeline p;
    SceneNode* group = new SceneNode(&p.world, "group", nullptr);
    Mesh* m = p.triangle({0, 0, 5}, {3, 4, 0}, {0, 0, 0}, p.solid(kNoShading, 0), group);  // radius 5
    m->setLocal(translation(0, 0, 100));
    render(*p.camera);
    // The group's radius is the distance to the child plus the child's own radius: 100 + 5.
    EXPECT_FLOAT_EQ(group->boundRadius, 105.0f);
    EXPECT_EQ(group->boundDirty, 0);
    m->setLocal(translation(0, 200, 0));
    // Moving the child must have marked the group's bounds as out of date, since nothing else
    // tells it. setLocal() replaces the old position, so the new radius is 200 + 5.
    EXPECT_TRUE(refreshBounds(*group));
    EXPECT_FLOAT_EQ(group->boundRadius, 205.0f);
    EXPECT_FALSE(refreshBounds(*group));  // nothing dirty any more
}

TEST(ViewTest, CameraFollowsItsMovingParent) {
    Pipeline p;
    SceneNode* rig = new SceneNode(&p.world, "rig", nullptr);
    p.camera->setParent(rig);
    Mesh* m = p.triangle({-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}, p.solid(kNoShading, 0));
    // Only the rig moves; the camera's own matrix is left alone, so each frame has to work out its
    // place from the parent again. With the rig 50 back, the point at z = 100 is seen at depth
    // 150.
    for (float back : {0.0f, 50.0f, 120.0f}) {
        rig->setLocal(translation(0, 0, -back));
        render(*p.camera);
        EXPECT_FLOAT_EQ(m->vertices[0].view.z, 100.0f + back);
    }
}

// The face (-30,-30,100) (-30,30,100) (30,30,100) has the normal (0, 0, -1), towards the camera.
Mesh* facingTriangle(Pipeline& p, int shading) {
    return p.triangle({-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}, p.solid(shading, 0));
}

TEST(Lighting, LightUnderAnUnseenParentKeepsLighting) {
    Pipeline p;
    Mesh* m = facingTriangle(p, 1);
    SceneNode* arm = new SceneNode(&p.world, "arm", nullptr);
    new Light(&p.world, "sun", arm, kDirectionalLight);  // shines along the arm's +Z
    // Turn of the arm and the light expected, which is the cosine of the angle: cos(60 degrees) =
    // 0.5. The arm's distance does not matter to a directional light.
    const std::pair<float, float> turns[] = {{0.0f, 1.0f}, {float(M_PI / 3), 0.5f}, {float(M_PI / 2), 0.0f}};
    for (auto [angle, light] : turns) {
        Matrix turn;
        rotationY(turn, angle);
        row(turn, 3) = {0, 0, -1000};  // far behind the camera
        arm->setLocal(turn);
        render(*p.camera);
        // Makes sure the arm really fails the view test; its transform must be brought up to date
        // all the same, or the light would keep shining in an old direction.
        EXPECT_EQ(arm->visible, 0);
        ASSERT_EQ(m->faces[0].visible, 1);
        EXPECT_NEAR(m->faces[0].n[0]->light, light, 1e-6) << angle;
    }
}

TEST(Lighting, DirectionalAndPointContributions) {
    Pipeline p;
    Mesh* m = facingTriangle(p, 1);
    Light* lamp = new Light(&p.world, "lamp", nullptr, kPointLight);
    lamp->setLocal(translation(0, 0, 50));  // centroid (-10, 10, 100) is 51.96 away, 50 of it along z
    render(*p.camera);
    // Just the cosine between the normal and the direction to the lamp, 50 / 51.96 = 0.962;
    // distance does not weaken it further.
    EXPECT_NEAR(m->faces[0].n[0]->light, 50.0 / std::sqrt(2700.0), 1e-6);
    lamp->setIntensity(0.5f);
    render(*p.camera);
    EXPECT_NEAR(m->faces[0].n[0]->light, 25.0 / std::sqrt(2700.0), 1e-6);
    lamp->lightType = 7;  // unknown types give nothing
    render(*p.camera);
    EXPECT_EQ(m->faces[0].n[0]->light, 0.0f);
    lamp->lightType = kPointLight;
    // The lamp now lies on the side the normal points away from, so the cosine is negative and has
    // to count as 0 instead of darkening the face.
    lamp->setLocal(translation(0, 0, 200));  // behind the face: no negative light
    render(*p.camera);
    EXPECT_EQ(m->faces[0].n[0]->light, 0.0f);
}

TEST(Lighting, CappedAtOneWithNoLowerBound) {
    // The light is base plus ambient, cut at 1 only from above: 0.9 + 0.2 gives 1, but 0.2 - 0.5
    // stays at -0.3. Code that uses the value cannot count on it being 0 or more.
    const struct {
        float base, ambient, light;
    } cases[] = {{0.9f, 0.2f, 1.0f}, {0.5f, 0.2f, 0.7f}, {0.2f, -0.5f, -0.3f}};
    for (auto c : cases) {
        Pipeline p;
        Mesh* m = facingTriangle(p, 1);
        m->normals[0].baseLight = c.base;
        p.world.ambient = c.ambient;
        render(*p.camera);
        EXPECT_FLOAT_EQ(m->normals[0].light, c.light);
    }
}

TEST(Lighting, OnlyNormalsOfVisibleFacesAreLit) {
    Pipeline p;
    // Face 0 looks at the camera, face 1 (same plane, reversed) away from it.
    Mesh* m = p.mesh({{-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}},
                     {{{0, 1, 2}, p.solid(kFlatShading, 0, 0)}, {{0, 2, 1}, p.solid(kFlatShading, 0, 0)}});
    // A leftover value on the hidden face's normal, which the frame must overwrite with the
    // ambient light.
    m->faces[1].n[0]->light = 0.25f;
    p.world.ambient = 0.5f;
    Light* lamp = new Light(&p.world, "lamp", nullptr, kDirectionalLight);  // shines along +Z, at face 0
    lamp->setIntensity(0.25f);
    render(*p.camera);
    EXPECT_EQ(m->faces[1].visible, 0);
    EXPECT_EQ(m->faces[0].n[0]->needsLight, 1);
    EXPECT_EQ(m->faces[1].n[0]->needsLight, 0);
    // Ambient 0.5 plus the full 0.25 of the lamp, which meets the face head on.
    EXPECT_FLOAT_EQ(m->faces[0].n[0]->light, 0.75f);
    EXPECT_FLOAT_EQ(m->faces[1].n[0]->light, 0.5f);  // ambient still reaches every normal
}

TEST(Lighting, PrelightThenLightsRemovedGivesTheBakedValues) {
    Pipeline p;
    Mesh* m = p.mesh({{-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}, {30, -30, 100}},
                     {{{0, 1, 2}, p.solid(kGouraudShading, 0)}, {{0, 2, 3}, p.solid(kGouraudShading, 0)}});
    Light* lamp = new Light(&p.world, "lamp", nullptr, kPointLight);
    lamp->setLocal(translation(20, -10, 40));
    p.world.ambient = 0.1f;
    prelight(p.world);
    std::vector<float> baked;
    for (int i = 0; i < m->normalCount; ++i) {
        baked.push_back(m->normals[i].baseLight);
        Vec3 toLight;
        // This is position minus lamp, so z is 100 - 40 = 60, and z / length is the cosine against
        // the normal (0, 0, -1). For the corner (30, 30, 100) it is 60 / 72.8 = 0.824, and the
        // baked value 0.924.
        difference(toLight, *m->normals[i].position, {20, -10, 40});
        EXPECT_NEAR(baked.back(), std::min(1.0, 0.1 + toLight.z / length(toLight)), 1e-6) << i;
    }
    delete lamp;
    // The ambient light is already part of the baked values; left at 0.1 it would be added a
    // second time.
    p.world.ambient = 0.0f;
    // Seen from elsewhere the baked light stays exactly what it was.
    p.camera->setLocal(translation(5, 3, -40));
    // The second frame changes nothing and must neither lose nor add light.
    for (int frame = 0; frame < 2; ++frame) {
        render(*p.camera);
        for (int i = 0; i < m->normalCount; ++i) EXPECT_EQ(m->normals[i].light, baked[i]) << i;
    }
}

// A frame without lights leaves the normals alone when it would set them to what they hold; each
// change below must still reach every normal, as the whole pass gives it.
TEST(Lighting, AmbientOnlyFramesFollowEveryChange) {
    // Each change runs between two frames and gets the world and the mesh to work on.
    const struct {
        const char* what;
        void (*change)(Pipeline&, Mesh&);
    } cases[] = {
        {"nothing", [](Pipeline&, Mesh&) {}},
        {"ambient", [](Pipeline& p, Mesh&) { p.world.ambient = 0.35f; }},
        {"baked light rebaked", [](Pipeline&, Mesh& m) { m.bakeLighting(); }},
        {"normals rebuilt", [](Pipeline&, Mesh& m) { m.buildNormals(0.8f); }},
        {"a light for one frame", [](Pipeline& p, Mesh&) {
             Light* lamp = new Light(&p.world, "lamp", nullptr, kDirectionalLight);  // at the faces
             // Leaves the lamp's light in the normals, so the next frame must set them again
             // although base and ambient are the same as in the first.
             render(*p.camera);
             delete lamp;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Pipeline p;
        Mesh* m = p.mesh({{-30, -30, 100}, {-30, 30, 100}, {30, 30, 100}, {30, -30, 100}},
                         {{{0, 1, 2}, p.solid(kGouraudShading, 0)}, {{0, 2, 3}, p.solid(kFlatShading, 0)}});
        // A different base for each normal, so that mixed-up normals show. From index 4 on, base
        // plus ambient passes the cap of 1.
        for (int i = 0; i < m->normalCount; ++i) m->normals[i].baseLight = 0.25f * float(i);
        p.world.ambient = 0.1f;
        // Brings the normals to a settled state, without which the second frame would have nothing
        // it could leave alone.
        render(*p.camera);
        c.change(p, *m);
        render(*p.camera);
        // Without normals the loop below would pass without checking anything.
        ASSERT_GT(m->normalCount, 0);
        for (int i = 0; i < m->normalCount; ++i) {
            // Read after the change, since baking or rebuilding may have altered the base light
            // itself.
            const float plain = m->normals[i].baseLight + p.world.ambient;
            EXPECT_EQ(m->normals[i].light, plain <= 1.0f ? plain : 1.0f) << i;
        }
    }
}

}  // namespace
