// The orbiter: a smooth fuselage and double-delta wings whose skins are textures (white
// blankets with panel lines on top, black heat tiles underneath, dark glass), a swept fin with
// its engine pods, three steel bells glowing orange inside. The fuselage is one lathe, so its
// rings share vertices and normals; the wing roots sit deep inside it, leaving no gap.
#include <cmath>
#include <numbers>

#include "intro_models.h"
#include "shuttle_skin.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float bankAngle = -0.6f;  // top turned toward +y, where the light comes from

// Mirrors a mesh across the xz plane, keeping its faces turned outward.
void mirrorY(Mesh& mesh) {
  for (Point3& p : mesh.vertices) p.y = -p.y;
  for (auto& f : mesh.faces) std::swap(f[1], f[2]);
}

Mesh fuselage() {
  std::vector<std::array<float, 2>> profile = {{0, -184}, {26, -184}, {33, -176}, {36, -160}};
  for (float z = -140; z <= 100; z += 20) profile.push_back({36, z});
  for (auto p : std::vector<std::array<float, 2>>{{35.5f, 116}, {34, 132}, {31, 146}, {27, 158}, {22, 168},
                                                  {16, 177}, {10, 184}, {5, 189}, {0, 191}})
    profile.push_back(p);
  Mesh body = lathe(profile, 24, shuttleSkin);
  transform(body, rotationAboutY(pi / 2));  // along +x
  // A flatter belly than back, as the orbiter has.
  for (Point3& p : body.vertices) p.z *= p.z < 0 ? 0.72f : 0.92f;
  body.name = "SH_body";
  return body;
}

// Turns every face of a closed part outward, away from the part's axis point nearest to it.
void faceOutward(Mesh& mesh, Point3 (*inside)(Point3)) {
  for (std::size_t f = 0; f < mesh.faces.size(); ++f) {
    const Point3 c = faceCentre(mesh, int(f)), n = faceNormal(mesh, int(f)), in = inside(c);
    if (n.x * (c.x - in.x) + n.y * (c.y - in.y) + n.z * (c.z - in.z) < 0) std::swap(mesh.faces[f][1], mesh.faces[f][2]);
  }
}

// One wing as one closed surface: airfoil rings at stations along the span, joined by quads,
// so top, leading edge and bottom share their vertices and no inner face is left to show.
Mesh wing(bool left) {
  constexpr float top = -9, bottom = -17, middle = (top + bottom) / 2;
  const float chord[] = {0.04f, 0.33f, 0.66f, 1.0f};  // shares of the chord behind the leading edge
  const float span[] = {10, 25, 40, 60, 80, 100, 120};
  Mesh wing;
  wing.name = left ? "SH_wingL" : "SH_wingR";
  const int ring = 1 + 2 * int(std::size(chord));
  for (float y : span) {
    const float lead = wingLeadingEdge(y), trail = wingTrailingEdge(y);
    wing.vertices.push_back({lead + 2, y, middle});
    for (float k : chord) wing.vertices.push_back({lead + (trail - lead) * k, y, top});
    for (int i = int(std::size(chord)) - 1; i >= 0; --i) wing.vertices.push_back({lead + (trail - lead) * chord[i], y, bottom});
  }
  const int stations = int(std::size(span));
  for (int s = 0; s + 1 < stations; ++s)
    for (int i = 0; i < ring; ++i) {
      const int a = s * ring + i, b = s * ring + (i + 1) % ring, c = a + ring, d = b + ring;
      wing.addFace(a, b, d, shuttleWing);
      wing.addFace(a, d, c, shuttleWing);
    }
  for (int s : {0, stations - 1})
    for (int i = 1; i + 1 < ring; ++i) wing.addFace(s * ring, s * ring + i, s * ring + i + 1, shuttleWing);
  // Inward is toward the chord's middle at the face's own station, and into the span at the
  // root and tip caps.
  faceOutward(wing, [](Point3 p) {
    const float y = p.y <= 10.01f ? p.y + 1 : p.y >= 119.99f ? p.y - 1 : p.y;
    return Point3{(wingLeadingEdge(y) + wingTrailingEdge(y)) / 2, y, -13};
  });
  if (!left) mirrorY(wing);
  return wing;
}

Mesh tail() {
  // Fin outline in (x, height), extruded across y and stood up on the fuselage.
  Mesh fin = extrude({{-100, 18}, {-176, 122}, {-198, 122}, {-190, 18}}, -4, 4, shuttleWing);
  transform(fin, rotationAboutX(pi / 2));
  // Orbital engine pods either side of the fin.
  for (float side : {-1.0f, 1.0f}) {
    Mesh pod = lathe({{0, -188}, {9, -188}, {12, -176}, {12, -150}, {9, -128}, {0, -116}}, 12, "SH_HULL");
    transform(pod, then(rotationAboutY(pi / 2), translation(0, side * 21, 24)));
    fin.merge(pod);
  }
  fin.name = "SH_tail";
  return fin;
}

// Three bells: steel outside, glowing inside, with short orange flames.
Mesh engines() {
  Mesh all;
  const float places[3][2] = {{0, 12}, {-16, -9}, {16, -9}};
  for (const auto& p : places) {
    Mesh bell = lathe({{7, 180}, {15, 212}}, 12, "SH_NOZZLE");
    Mesh glow = lathe({{15, 212}, {12, 207}, {0, 196}}, 12, "SH_CORE");
    Mesh flame = lathe({{11, 206}, {9, 226}, {0, 252}}, 12, "SH_FLAME");
    for (Mesh* m : {&bell, &glow, &flame}) {
      transform(*m, then(rotationAboutY(-pi / 2), translation(0, p[0], p[1])));
      all.merge(*m);
    }
  }
  all.name = "SH_engines";
  return all;
}

}  // namespace

std::vector<MeshObject> shuttleModel() {
  std::vector<Mesh> parts = {fuselage(), wing(true), wing(false), tail(), engines()};
  std::vector<MeshObject> objects;
  for (Mesh& m : parts) {
    transform(m, rotationAboutX(bankAngle));
    objects.push_back({m, {}, {}});
  }
  return objects;
}

Point3 unbanked(Point3 p) { return rotationAboutX(-bankAngle).apply(p); }

}  // namespace content
