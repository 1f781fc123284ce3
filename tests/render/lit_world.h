/*
 * Builds a fixed scene on top of SceneFixture: the constructor fills the colour map, places the
 * camera, then adds the shapes and the lights. A shape is a list of corners plus faces with an
 * outward direction; add() picks the winding from that direction, and SceneFixture::mesh() makes
 * the mesh from both lists. Palette, colour map and textures share one index layout, hue in the
 * upper three bits and shade in the lower five, so 3 * 32 + 31 is hue 3 at full brightness.
 */
#pragma once
// A lit, textured world built in code that exercises all five fillers: a chequered floor
// (texture, gouraud), a sphere on a palette ramp (gouraud "slide"), a torus through a colour map
// (gouraud), a flat-shaded cube and a transparent lattice (texture, flat). One point light, one
// directional light, ambient light. `detail` scales the face count (about 10000 at 28).
#include <cmath>
#include <vector>

#include "engine/color_map.h"
#include "scene_fixture.h"

struct Rgb {
    uint8_t r, g, b;
};

// Eight hues of 32 shades each; colour h * 32 + k is hue h at brightness k.
inline std::vector<Rgb> litWorldPalette() {
    const Rgb hue[8] = {{200, 200, 200}, {255, 150, 60},  {90, 200, 255},  {120, 255, 110},
                        {255, 90, 160},  {250, 240, 120}, {170, 120, 255}, {255, 255, 255}};
    std::vector<Rgb> palette;
    // Hue outside and shade inside gives the order h * 32 + k and fills all 256 indices. Shade 0
    // is black and 31 the full hue: index 48 is hue 1 at shade 16, with red 255 * 16 / 31 = 131.
    for (const Rgb& h : hue)
        for (int k = 0; k < 32; ++k)
            palette.push_back({uint8_t(h.r * k / 31), uint8_t(h.g * k / 31), uint8_t(h.b * k / 31)});
    return palette;
}

struct LitWorld : SceneFixture {
    // Shared by the materials from mapped() and textured(), which copy this pointer, so it must be
    // set before the first of them is made.
    ColorMap* shade;

    LitWorld(int width, int height, float aspect, int detail) : SceneFixture(width, height, float(width)) {
        camera->scaleY = float(width) * aspect;
        shade = new ColorMap(&world, "shade");
        // Row r scales the shade by r / 31 and keeps the hue: index 180 (hue 5, shade 20) becomes
        // 160 + 20 * 15 / 31 = 169 in row 15. Row 31 maps each index to itself.
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 256; ++c) shade->table[r][c] = uint8_t((c & ~31) | ((c & 31) * r / 31));

        Matrix view;
        rotationX(view, -0.35f);  // look down a little
        row(view, 3) = {0, -170, -420};
        camera->setLocal(view);

        floor(detail / 2 + 4, textured(64, 64, 2, 0, 0, [](int u, int v) {
                  if (u < 2 || v < 2) return 7 * 32 + 28;  // grout
                  // The shade stays within 20 to 30, so the pattern cannot spill into the next
                  // hue. At u = 40, v = 5 the sum of tiles is odd: 160 + 20 + 295 % 11 = 189.
                  return ((u / 32 + v / 32) % 2 ? 5 * 32 : 2 * 32) + 20 + (u * 7 + v * 3) % 11;
              }));
        sphere({-120, -10, 40}, 90, 2 * detail, detail, solid(kGouraudShading, 1 * 32));
        torus({130, 10, 20}, 80, 28, 2 * detail, detail, mapped(2, 3 * 32 + 31));
        cube({10, 40, -130}, 45, mapped(1, 4 * 32 + 31));
        lattice({-95, -30, -230}, 50, textured(32, 32, 1, 1, 1, [](int u, int v) {
                    return u % 16 < 4 || v % 16 < 4 ? 6 * 32 + 31 : 0;
                }));

        Light* lamp = new Light(&world, "lamp", nullptr, kPointLight);
        lamp->setLocal(translation(60, -260, -60));
        Light* sun = new Light(&world, "sun", nullptr, kDirectionalLight);
        Matrix tilt;
        rotationX(tilt, 1.1f);  // shining down and away from the viewer
        sun->setLocal(tilt);
        sun->setIntensity(0.45f);
        // Sun and ambient give at most 0.57 together, which leaves the lamp room below the cap of
        // 1.
        world.ambient = 0.12f;
    }

    Material* mapped(int shading, int base) {
        Material* m = solid(shading, base, 0);
        m->colorMap = shade;
        return m;
    }

    // Calls texel(u, v) once per texel, row by row. The result is cut to a byte, so it must be an
    // index from 0 to 255.
    template <class Texel>
    Material* textured(int w, int h, int shading, int transparent, int twoSided, Texel texel) {
        Material* m = mapped(shading, 0);
        m->surfaceModel = kTextureSurface;
        m->transparent = transparent;
        m->twoSided = twoSided;
        m->texture = new uint8_t[size_t(w) * h];
        m->textureWidth = w;
        m->textureHeight = h;
        for (int v = 0; v < h; ++v)
            for (int u = 0; u < w; ++u) m->texture[size_t(v) * w + u] = uint8_t(texel(u, v));
        return m;
    }

    // Adds triangle (a, b, c) turned so that its normal points along `outward`.
    static void add(std::vector<FaceSpec>& faces, const std::vector<Vec3>& p, std::array<int, 3> k,
                    const Vec3& outward, Material* m, std::array<UV, 3> uv = {}) {
        Vec3 e1, e2, n;
        difference(e1, p[k[1]], p[k[0]]);
        difference(e2, p[k[2]], p[k[0]]);
        cross(n, e1, e2);
        // Swapping two corners reverses the normal. Their texture coordinates are swapped with
        // them, or the texture would be sheared on turned faces.
        if (dot(n, outward) < 0) {
            std::swap(k[1], k[2]);
            std::swap(uv[1], uv[2]);
        }
        faces.push_back({k, m, uv});
    }

    void floor(int n, Material* m) {
        const float size = 900, y = 80;
        std::vector<Vec3> p;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                p.push_back({size * (float(i) / n - 0.5f), y, size * (float(j) / n - 0.5f)});
        std::vector<FaceSpec> faces;
        const int t = 63;  // one texture tile per quad
        for (int j = 0; j < n; ++j) {
            for (int i = 0; i < n; ++i) {
                // Corners are numbered along x first, n + 1 to a row: with n = 8, quad j = 1, i =
                // 2 has a = 11, b = 12, c = 20, d = 21.
                const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
                add(faces, p, {a, b, d}, {0, -1, 0}, m, {{{0, 0}, {t, 0}, {t, t}}});
                add(faces, p, {a, d, c}, {0, -1, 0}, m, {{{0, 0}, {t, t}, {0, t}}});
            }
        }
        mesh(p, faces);
    }

    // Surface of revolution sampled on a (segments x rings) grid, positions from f(u, v).
    template <class Surface>
    void grid(Vec3 centre, int segments, int rings, bool closedRings, Material* m, Surface f) {
        std::vector<Vec3> p, out;
        // Closed rings wrap round to column 0; open ones need an extra column for the far end, so
        // 8 rings have 9 columns.
        const int columns = rings + (closedRings ? 0 : 1);
        for (int s = 0; s < segments; ++s) {
            for (int r = 0; r < columns; ++r) {
                Vec3 position, normal;
                f(2 * M_PI * s / segments, (closedRings ? 2 * M_PI : M_PI) * r / rings, position, normal);
                p.push_back(position);
                out.push_back(normal);
            }
        }
        std::vector<FaceSpec> faces;
        for (int s = 0; s < segments; ++s) {
            for (int r = 0; r < rings; ++r) {
                const int s1 = (s + 1) % segments, r1 = (r + 1) % columns;
                const int a = s * columns + r, b = s1 * columns + r, c = s * columns + r1,
                          d = s1 * columns + r1;
                Vec3 o;
                sum(o, out[a], out[d]);
                // At a sphere's pole all segments meet in one point, so one edge of the quad has
                // no length and its triangle no area. The small limit is there because sin(pi) is
                // not exactly 0 in floating point.
                if (length(minus(p[a], p[b])) > 1e-3f) add(faces, p, {a, b, d}, o, m);
                if (length(minus(p[c], p[d])) > 1e-3f) add(faces, p, {a, d, c}, o, m);
            }
        }
        // The qualified name is needed because the local variable `mesh` hides the function.
        Mesh* mesh = SceneFixture::mesh(p, faces);
        mesh->setLocal(translation(centre.x, centre.y, centre.z));
    }

    void sphere(Vec3 centre, float radius, int segments, int rings, Material* m) {
        grid(centre, segments, rings, false, m, [&](double a, double b, Vec3& pos, Vec3& n) {
            n = {float(std::sin(b) * std::cos(a)), float(-std::cos(b)), float(std::sin(b) * std::sin(a))};
            pos = {n.x * radius, n.y * radius, n.z * radius};
        });
    }

    void torus(Vec3 centre, float major, float minor, int segments, int rings, Material* m) {
        grid(centre, segments, rings, true, m, [&](double a, double b, Vec3& pos, Vec3& n) {
            n = {float(std::cos(b) * std::cos(a)), float(std::sin(b)), float(std::cos(b) * std::sin(a))};
            // Distance from the Y axis: with major 80 and minor 28 it runs from 52 to 108.
            const float ring = major + minor * float(std::cos(b));
            pos = {ring * float(std::cos(a)), minor * n.y, ring * float(std::sin(a))};
        });
    }

    void cube(Vec3 centre, float half, Material* m) {
        std::vector<Vec3> p;
        // Bits 0, 1 and 2 of the corner number choose the sign of x, y and z, so corner 5 is (+,
        // -, +).
        for (int i = 0; i < 8; ++i)
            p.push_back({i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half});
        std::vector<FaceSpec> faces;
        const int quads[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
        for (const auto& q : quads) {
            Vec3 o{0, 0, 0};
            // The cube is centred on its own origin, so the sum of a quad's corners points
            // straight out of it, (180, 0, 0) for the last quad at half = 45. The `::` reaches the
            // vector function that the member add() hides.
            for (int k : q) ::add(o, p[k]);
            add(faces, p, {q[0], q[1], q[2]}, o, m);
            add(faces, p, {q[0], q[2], q[3]}, o, m);
        }
        Mesh* mesh = SceneFixture::mesh(p, faces);
        Matrix turn;
        fromAngles(turn, 0.4f, 1.2f, 0.3f);
        row(turn, 3) = centre;
        mesh->setLocal(turn);
    }

    void lattice(Vec3 centre, float half, Material* m) {
        const std::vector<Vec3> p = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
        std::vector<FaceSpec> faces;
        const int t = 95;  // three tiles across
        add(faces, p, {0, 1, 2}, {0, 0, -1}, m, {{{0, 0}, {t, 0}, {t, t}}});
        add(faces, p, {0, 2, 3}, {0, 0, -1}, m, {{{0, 0}, {t, t}, {0, t}}});
        Mesh* mesh = SceneFixture::mesh(p, faces);
        Matrix turn;
        rotationY(turn, 0.5f);
        row(turn, 3) = centre;
        mesh->setLocal(turn);
    }

    static Vec3 minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
};
