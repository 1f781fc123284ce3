// The party hall as meshes: floor, walls with banners, four double rows of tables with
// monitors, computers, keyboards and chairs, the stage with its skirt, speaker stacks, the big
// screen ("canvas", x 360..790, y 145..470, facing the audience), the lighting truss with its
// lamps and beams, and the omni lights that the scene bakes in.
//
// Flat pieces that lie on or against others are cut so that nothing is drawn over a surface
// that lies behind it: a banner replaces the wall cell it hangs on, the table top leaves out
// the cells under the monitors, computers and keyboards. The renderer has no depth buffer.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "hall_parts.h"

namespace content {

namespace {

constexpr float floorY = 700, ceilingY = -100, tableTop = 625;
constexpr float hallLeft = -625, hallRight = 1775, hallBack = -1800, hallFront = 1300;
constexpr float stageLeft = 175, stageRight = 975, stageFront = 700, stageTop = 600;
constexpr float screenZ = 1200;
constexpr float rowCentres[] = {-85, 355, 795, 1235};
constexpr float rowStart = -1080, seatPitch = 90;
constexpr int seatsPerSide = 12;
constexpr float rowReach = 130;  // half the width of a row with its chairs

Point3 operator+(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 operator*(Point3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }

// What a grid cell shows: a material (none: the cell is left out) and its texel rectangle.
struct Cell {
  std::string material;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// A mesh under construction with the texel corners of every face.
struct Part {
  Mesh mesh;
  std::vector<std::array<int, 6>> uv;

  explicit Part(const std::string& name) { mesh.name = name; }

  void face(int a, int b, int c, const std::string& material, std::array<int, 6> t) {
    mesh.addFace(a, b, c, material);
    uv.push_back(t);
  }
  void add(const Mesh& m) {
    mesh.merge(m);
    uv.resize(mesh.faces.size(), {});
  }

  // A grid seen from its front: `right` and `down` as the viewer sees them (unit vectors), cut
  // at the offsets us and vs along them. Corners are shared, so gouraud light runs smoothly.
  void grid(Point3 topLeft, Point3 right, Point3 down, const std::vector<float>& us, const std::vector<float>& vs,
            const std::function<Cell(int, int)>& cell) {
    int columns = int(us.size()), base = int(mesh.vertices.size());
    for (float v : vs)
      for (float u : us) mesh.vertices.push_back(topLeft + right * u + down * v);
    for (int j = 0; j + 1 < int(vs.size()); ++j)
      for (int i = 0; i + 1 < columns; ++i) {
        Cell c = cell(i, j);
        if (c.material.empty()) continue;
        int tl = base + j * columns + i, tr = tl + 1, bl = tl + columns, br = bl + 1;
        int u0 = int(c.u0), v0 = int(c.v0), u1 = int(c.u1), v1 = int(c.v1);
        // Front = down x right, toward the viewer.
        face(tl, bl, br, c.material, {u0, v0, u0, v1, u1, v1});
        face(tl, br, tr, c.material, {u0, v0, u1, v1, u1, v0});
      }
  }
  // One panel: the whole texture of a textured material, or a plain face.
  void panel(Point3 topLeft, Point3 right, Point3 down, float width, float height, const std::string& material) {
    Cell c{material};
    for (const HallTextured& t : hallTextured)
      if (material == t.material) c = {material, 0, 0, float(t.width), float(t.height)};
    grid(topLeft, right, down, {0, width}, {0, height}, [&](int, int) { return c; });
  }
};

const Point3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};

std::vector<float> steps(float from, float to, float step, std::vector<float> extra = {}) {
  std::vector<float> out = std::move(extra);
  for (float v = from; v < to - 1; v += step) out.push_back(v);
  out.push_back(to);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  for (float& v : out) v -= from;
  return out;
}

// A box without the faces that look along any of `open`: a panel of the same size takes their
// place, in their plane, so that the box's own triangles cannot be sorted over it.
Mesh openBox(Point3 low, Point3 high, const std::string& material, std::initializer_list<Point3> open) {
  Mesh full = box(low, high, material), out;
  out.vertices = full.vertices;
  for (std::size_t f = 0; f < full.faces.size(); ++f) {
    Point3 a = full.vertices[full.faces[f][0]], b = full.vertices[full.faces[f][1]], c = full.vertices[full.faces[f][2]];
    Point3 u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    Point3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    if (std::any_of(open.begin(), open.end(), [&](Point3 o) { return n.x * o.x + n.y * o.y + n.z * o.z > 0; })) continue;
    out.addFace(full.faces[f][0], full.faces[f][1], full.faces[f][2], material);
  }
  return out;
}

// Texel cell of a texture repeated once per grid cell.
Cell tiled(const std::string& material) {
  const HallTextured& t = hallTexturedMaterial(material);
  return {material, 0, 0, float(t.width), float(t.height)};
}

// The floor, left out where the stage, the table rows with their chairs and the speaker
// stacks stand: seen from above any floor cell could otherwise be drawn over them.
Part hallFloor() {
  Part part("floor");
  std::vector<float> xEdges = {stageLeft, stageRight}, zEdges = {-stageFront, rowStart, 0};
  for (float xc : rowCentres) xEdges.insert(xEdges.end(), {xc - rowReach, xc + rowReach});
  auto xs = steps(hallLeft, hallRight, 200, xEdges);
  // Seen from above with the stage at the top: right = +x, down = -z, offsets from the front.
  for (float& z : zEdges) z = -z;
  auto zs = steps(-hallFront, -hallBack, 200, zEdges);
  part.grid({hallLeft, floorY, hallFront}, X, Z * -1, xs, zs, [&](int i, int j) {
    float x = hallLeft + (xs[i] + xs[i + 1]) / 2, z = hallFront - (zs[j] + zs[j + 1]) / 2;
    bool covered = x > stageLeft && x < stageRight && z > stageFront;
    for (float xc : rowCentres) covered = covered || (std::abs(x - xc) < rowReach && z > rowStart && z < 0);
    return covered ? Cell{} : tiled("floor");
  });
  return part;
}

// The ceiling: coffered panels, one per grid cell, facing down into the hall.
Part ceiling() {
  Part part("ceiling");
  part.grid({hallLeft, ceilingY, hallBack}, X, Z, steps(hallLeft, hallRight, 200), steps(hallBack, hallFront, 200),
            [](int, int) { return tiled("ceiling"); });
  return part;
}

// Side walls carry the vertical banners, the back wall is plain, the front wall the party
// banner above the big screen.
Part walls() {
  Part part("walls");
  const std::vector<float> wallYs = {0, 200, 600, 800};  // from the ceiling down
  auto sideZs = steps(hallBack, hallFront, 200);
  auto sideWall = [&](float x, Point3 right, bool flip) {
    Point3 topLeft{x, ceilingY, flip ? hallFront : hallBack};
    part.grid(topLeft, right, Y, sideZs, wallYs, [&](int i, int j) {
      bool banner = j == 1 && i % 3 == 1 && i < int(sideZs.size()) - 4;
      if (!banner) return tiled("wall");
      const HallTextured& t = hallTexturedMaterial("sidebanner");
      return Cell{"sidebanner", 0, 0, float(t.width), float(t.height)};
    });
  };
  sideWall(hallLeft, Z, false);
  sideWall(hallRight, Z * -1, true);
  part.grid({hallRight, ceilingY, hallBack}, X * -1, Y, steps(hallLeft, hallRight, 200), {0, 200, 400, 600, 800},
            [](int, int) { return tiled("wall"); });
  // Front wall: the banner spans the stage's width, x 175..975, y -40..80.
  auto frontXs = steps(hallLeft, hallRight, 160);
  std::vector<float> frontYs = {0, 60, 180, 340, 500, stageTop - ceilingY};
  part.grid({hallLeft, ceilingY, hallFront}, X, Y, frontXs, frontYs, [&](int i, int j) {
    if (j == 1 && i >= 5 && i <= 9) {
      float w = 256.0f / 5.0f;
      return Cell{"banner", w * float(i - 5), 0, w * float(i - 4), 64};
    }
    return tiled("wall");
  });
  // Below the stage top only beside the stage.
  auto lowXs = steps(hallLeft, hallRight, 160, {stageLeft, stageRight});
  part.grid({hallLeft, stageTop, hallFront}, X, Y, lowXs, {0, floorY - stageTop}, [&](int i, int) {
    float x = hallLeft + (lowXs[i] + lowXs[i + 1]) / 2;
    return x > stageLeft && x < stageRight ? Cell{} : tiled("wall");
  });
  return part;
}

// One seat: table-top cells around the monitor, computer and keyboard, and a chair. `s` is -1
// for the seat on the row's left side (its user faces +x), +1 for the right side.
void seat(Part& part, float xc, float zc, int s, int screenKind) {
  auto x = [&](float d) { return xc + float(s) * (80 - d); };  // d: depth from the user's edge
  auto box2 = [&](float d0, float d1, float y0, float y1, float z0, float z1, const std::string& m) {
    float xa = x(d0), xb = x(d1);
    part.add(box({std::min(xa, xb), y0, z0}, {std::max(xa, xb), y1, z1}, m));
  };
  // Table top, seen from above: cells in the seat's z bands that hold nothing.
  struct TopCell {
    float d0, d1, z0, z1;
  };
  const TopCell cells[] = {{0, 80, -45, -20}, {0, 8, -20, 20},  {24, 40, -20, 20}, {76, 80, -20, 20},
                           {0, 40, 20, 40},   {76, 80, 20, 40}, {0, 80, 40, 45}};
  for (const TopCell& c : cells) {
    float xa = std::min(x(c.d0), x(c.d1)), xb = std::max(x(c.d0), x(c.d1));
    part.panel({xa, tableTop, zc + c.z1}, X, Z * -1, xb - xa, c.z1 - c.z0, "table");
  }
  // Keyboard just above the top, monitor with its glowing screen, computer case.
  // Its texture's u runs from the far edge toward the user on either side.
  part.panel({x(24), tableTop - 2, zc + float(s) * 20}, X * float(s), Z * float(-s), 16, 40, "keyboard");
  {
    float xa = x(40), xb = x(76);
    part.add(openBox({std::min(xa, xb), tableTop - 38, zc - 20}, {std::max(xa, xb), tableTop, zc + 20}, "monitor",
                     {X * float(s), X * float(-s), Y * -1, Z, Z * -1}));
    part.panel({std::max(xa, xb), tableTop - 38, zc + 20}, X * -1, Y, 36, 38, "monitorside");
    part.panel({std::min(xa, xb), tableTop - 38, zc - 20}, X, Y, 36, 38, "monitorside");
  }
  // The screen with its bezel faces the user: right is +z seen from the -x side, -z from the
  // +x side; the back faces the other way, and so does its right; the top runs from the back.
  const char* screens[] = {"screen1", "screen2", "screen3"};
  part.panel({x(40), tableTop - 38, zc - float(s) * 20}, Z * float(s), Y, 40, 38, screens[screenKind]);
  part.panel({x(76), tableTop - 38, zc + float(s) * 20}, Z * float(-s), Y, 40, 38, "monitorback");
  part.panel({x(76), tableTop - 38, zc - float(s) * 20}, Z * float(s), X * float(s), 40, 36, "monitortop");
  {
    float xa = x(40), xb = x(76);
    part.add(openBox({std::min(xa, xb), tableTop - 44, zc + 20}, {std::max(xa, xb), tableTop, zc + 40}, "case", {X * float(s)}));
  }
  part.panel({x(40), tableTop - 44, zc + 30 - float(s) * 10}, Z * float(s), Y, 20, 44, "casefront");
  // Chair: seat and back.
  box2(-42, -8, 648, 654, zc - 18, zc + 18, "chair");
  box2(-46, -42, 596, 654, zc - 18, zc + 18, "chair");
}

Part tableRow(int row) {
  Part part("row" + std::to_string(row + 1));
  float xc = rowCentres[row];
  for (int s : {-1, 1})
    for (int k = 0; k < seatsPerSide; ++k) seat(part, xc, rowStart + seatPitch * (float(k) + 0.5f), s, (row * 5 + k * 2 + (s + 1)) % 3);
  // The top's edge and the legs at both ends.
  float z0 = rowStart, z1 = rowStart + seatPitch * seatsPerSide;
  part.panel({xc - 80, tableTop, z1}, Z * -1, Y, z1 - z0, 4, "tableedge");
  part.panel({xc + 80, tableTop, z0}, Z, Y, z1 - z0, 4, "tableedge");
  part.panel({xc - 80, tableTop, z0}, X, Y, 160, 4, "tableedge");
  part.panel({xc + 80, tableTop, z1}, X * -1, Y, 160, 4, "tableedge");
  for (float z : {z0 + 4, z1 - 10})
    for (float dx : {-76.0f, 70.0f}) part.add(box({xc + dx, tableTop + 4, z}, {xc + dx + 6, floorY, z + 6}, "tableedge"));
  return part;
}

// Speaker stacks stand on the stage either side of the screen.
constexpr float speakerXs[] = {195, 825};
constexpr float speakerWidth = 130, speakerFront = 1080, speakerBack = 1180;

Part stage() {
  Part part("stage");
  // The skirt faces the audience; the top is a dark floor, left out under the speakers.
  part.grid({stageLeft, stageTop, stageFront}, X, Y, steps(stageLeft, stageRight, 100), {0, floorY - stageTop},
            [](int, int) { return tiled("skirt"); });
  std::vector<float> xEdges, zEdges = {-speakerFront, -speakerBack};
  for (float x : speakerXs) xEdges.insert(xEdges.end(), {x, x + speakerWidth});
  auto xs = steps(stageLeft, stageRight, 100, xEdges), zs = steps(-hallFront, -stageFront, 100, zEdges);
  part.grid({stageLeft, stageTop, hallFront}, X, Z * -1, xs, zs, [&](int i, int j) {
    float x = stageLeft + (xs[i] + xs[i + 1]) / 2, z = hallFront - (zs[j] + zs[j + 1]) / 2;
    for (float sx : speakerXs)
      if (x > sx && x < sx + speakerWidth && z > speakerFront && z < speakerBack) return Cell{};
    return Cell{"stagetop"};
  });
  part.panel({stageLeft, stageTop, hallFront}, Z * -1, Y, hallFront - stageFront, floorY - stageTop, "stageside");
  part.panel({stageRight, stageTop, stageFront}, Z, Y, hallFront - stageFront, floorY - stageTop, "stageside");
  // Two cabinets per stack, their cones toward the hall.
  for (float x0 : speakerXs)
    for (int k = 0; k < 2; ++k) {
      float y1 = stageTop - float(k) * 150, y0 = y1 - 150;
      part.add(openBox({x0, y0, speakerFront}, {x0 + speakerWidth, y1, speakerBack}, "cabinet", {Z * -1}));
      part.panel({x0, y0, speakerFront}, X, Y, speakerWidth, 150, "speaker");
    }
  return part;
}

// The big screen in its frame, standing on two legs on the stage so that nothing hangs in front
// of the banner above it, and the truss with its lamps and their beams.
Part screenAndTruss(Part& beams) {
  Part part("screen");
  const float x0 = 360, x1 = 790, y0 = 145, y1 = 470;
  part.grid({x0, y0, screenZ}, X, Y, steps(0, 430, 430.0f / 8), steps(0, 325, 325.0f / 6),
            [](int, int) { return Cell{"canvas"}; });
  // The frame: four strips in the screen's plane.
  const float f = 14;
  part.panel({x0 - f, y0 - f, screenZ}, X, Y, x1 - x0 + 2 * f, f, "frame");
  part.panel({x0 - f, y1, screenZ}, X, Y, x1 - x0 + 2 * f, f, "frame");
  part.panel({x0 - f, y0, screenZ}, X, Y, f, y1 - y0, "frame");
  part.panel({x1, y0, screenZ}, X, Y, f, y1 - y0, "frame");
  for (float x : {x0 + 20, x1 - 30}) part.add(box({x, y1 + f, screenZ + 2}, {x + 10, stageTop, screenZ + 12}, "frame"));

  // Truss over the stage front, hung from the ceiling.
  const float tz = 640, ty = 0;
  part.add(box({130, ty, tz}, {1020, ty + 16, tz + 16}, "truss"));
  part.add(box({130, ty - 30, tz}, {1020, ty - 22, tz + 16}, "truss"));
  for (float x = 130; x < 1020; x += 89) part.add(box({x, ty - 30, tz + 6}, {x + 4, ty, tz + 10}, "truss"));
  for (float x : {150.0f, 996.0f}) part.add(box({x, ceilingY, tz + 4}, {x + 4, ty - 30, tz + 8}, "truss"));
  // Lamps below the truss with their lenses toward the hall. Only the outer two throw beams,
  // narrow ones back onto the stage in front of the speaker stacks: seen from anywhere the
  // flight goes, a beam in the middle would hang between the camera and the big screen.
  for (float lx : {150.0f, 300.0f, 850.0f, 1000.0f}) {
    part.add(openBox({lx - 14, ty + 16, tz - 4}, {lx + 14, ty + 44, tz + 22}, "lamphousing", {Z * -1}));
    part.panel({lx - 14, ty + 16, tz - 4}, X, Y, 28, 28, "lamp");
  }
  const float lampXs[] = {150, 1000}, footXs[] = {205, 945};
  for (int k = 0; k < 2; ++k) {
    // The beam: a triangle from the lamp to the stage, two-sided and see-through.
    const float top = ty + 44, halfFoot = 55, footZ = speakerFront - 40;
    int base = int(beams.mesh.vertices.size());
    for (Point3 p : {Point3{lampXs[k], top, tz}, Point3{footXs[k] - halfFoot, stageTop, footZ},
                     Point3{footXs[k] + halfFoot, stageTop, footZ}})
      beams.mesh.vertices.push_back(p);
    const HallTextured& t = hallTexturedMaterial("beam");
    const int w = t.width - 1, h = t.height - 1;
    beams.face(base, base + 1, base + 2, "beam", {w / 2, 0, 0, h, w, h});
  }
  return part;
}

// The .mts records of a part: every textured face with its texel corners.
MeshAssignments assignments(const Part& part) {
  std::map<std::string, FaceAssignment> records;
  for (std::size_t f = 0; f < part.mesh.faces.size(); ++f) {
    const std::string& m = part.mesh.faceMaterials[f];
    bool textured = std::any_of(std::begin(hallTextured), std::end(hallTextured),
                                [&](const HallTextured& t) { return m == t.material; });
    if (!textured) continue;
    FaceAssignment& r = records[m];
    r.material = m;
    r.faces.push_back(int(f));
    r.uv.push_back(part.uv[f]);
  }
  MeshAssignments out{part.mesh.name, {}};
  for (auto& [name, record] : records) out.records.push_back(std::move(record));
  return out;
}

}  // namespace

const HallTextured& hallTexturedMaterial(const std::string& material) {
  for (const HallTextured& t : hallTextured)
    if (material == t.material) return t;
  throw std::runtime_error("no texture for " + material);
}

HallModel hallModel() {
  std::vector<Part> parts;
  parts.push_back(hallFloor());
  parts.push_back(walls());
  parts.push_back(ceiling());
  for (int row = 0; row < 4; ++row) parts.push_back(tableRow(row));
  parts.push_back(stage());
  Part beams("beams");
  parts.push_back(screenAndTruss(beams));
  parts.push_back(std::move(beams));

  HallModel model;
  for (const Part& p : parts) {
    model.meshes.push_back({p.mesh, std::nullopt, std::nullopt});
    model.assignments.push_back(assignments(p));
  }
  // Baked light: one warm key over the stage, two softer ones over the tables.
  model.lights = {{"stagekey", {575, 150, 300}, {0.9f, 0.9f, 0.9f}},
                  {"hallmid", {575, 250, -450}, {0.35f, 0.35f, 0.35f}},
                  {"hallback", {575, 250, -1300}, {0.3f, 0.3f, 0.3f}}};
  return model;
}

}  // namespace content
