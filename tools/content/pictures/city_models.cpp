// The city's geometry: one mesh per cell of the street plan (a block of houses, a stretch of
// street or canal, a crossing or bridge), the lagoon round the city and the sky dome; and the
// vehicles. Textured faces get their texel coordinates from the .mts files.
//
// Large faces are cut into tiles: the renderer drops a face whole when one corner comes
// closer than its near limit, and sorts faces by their centres, so small faces keep both
// errors small.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "city_content.h"
#include "noise.h"
#include "scene_files.h"
#include "water_texels.h"
#include "writer3ds.h"

namespace content {

namespace {

using Uv = std::array<float, 2>;

const std::set<std::string> kTextured = {"water",  "sky",      "brick", "plaster", "office",
                                         "roof",   "street",   "pavement", "quay",  "bridge"};

// A mesh under construction with the texel coordinates of its faces.
struct UvModel {
  Mesh mesh;
  std::vector<std::array<int, 6>> uv;

  void triangle(Point3 a, Point3 b, Point3 c, const std::string& material, Uv ua, Uv ub, Uv uc) {
    int base = int(mesh.vertices.size());
    mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
    mesh.addFace(base, base + 1, base + 2, material);
    uv.push_back({int(std::lround(ua[0])), int(std::lround(ua[1])), int(std::lround(ub[0])),
                  int(std::lround(ub[1])), int(std::lround(uc[0])), int(std::lround(uc[1]))});
  }
  // Corners counter-clockwise seen from the front.
  void quad(const std::array<Point3, 4>& p, const std::string& material, const std::array<Uv, 4>& t) {
    triangle(p[0], p[1], p[2], material, t[0], t[1], t[2]);
    triangle(p[0], p[2], p[3], material, t[0], t[2], t[3]);
  }
  void solid(const Mesh& m) {
    mesh.merge(m);
    uv.resize(mesh.faces.size(), {0, 0, 0, 0, 0, 0});
  }
};

// A horizontal rectangle facing up, in tiles of at most `tile` units; `map` gives the texel
// coordinates of a point.
void ground(UvModel& m, float x0, float y0, float x1, float y1, float z, const std::string& material, float tile,
            const std::function<Uv(float, float)>& map) {
  int nx = std::max(1, int(std::ceil((x1 - x0) / tile))), ny = std::max(1, int(std::ceil((y1 - y0) / tile)));
  for (int i = 0; i < nx; ++i)
    for (int j = 0; j < ny; ++j) {
      float ax = x0 + (x1 - x0) * float(i) / float(nx), bx = x0 + (x1 - x0) * float(i + 1) / float(nx);
      float ay = y0 + (y1 - y0) * float(j) / float(ny), by = y0 + (y1 - y0) * float(j + 1) / float(ny);
      m.quad({Point3{ax, ay, z}, {bx, ay, z}, {bx, by, z}, {ax, by, z}}, material,
             {map(ax, ay), map(bx, ay), map(bx, by), map(ax, by)});
    }
}

// A vertical wall from (ax, ay) to (bx, by) between z0 and z1, facing to the right of that
// direction. u runs from u0 to u1 along it; v is `vTop` at z1 and grows downward by
// `vPerUnit`. Cut into `columns` x `rows` pieces.
struct WallSpec {
  float u0, u1, vTop, vPerUnit;
  int columns = 1, rows = 1;
};
void wall(UvModel& m, float ax, float ay, float bx, float by, float z0, float z1, const std::string& material,
          const WallSpec& s) {
  for (int i = 0; i < s.columns; ++i)
    for (int j = 0; j < s.rows; ++j) {
      float f0 = float(i) / float(s.columns), f1 = float(i + 1) / float(s.columns);
      float za = z0 + (z1 - z0) * float(j) / float(s.rows), zb = z0 + (z1 - z0) * float(j + 1) / float(s.rows);
      float x0 = ax + (bx - ax) * f0, y0 = ay + (by - ay) * f0, x1 = ax + (bx - ax) * f1, y1 = ay + (by - ay) * f1;
      float u0 = s.u0 + (s.u1 - s.u0) * f0, u1 = s.u0 + (s.u1 - s.u0) * f1;
      float va = s.vTop + (z1 - za) * s.vPerUnit, vb = s.vTop + (z1 - zb) * s.vPerUnit;
      m.quad({Point3{x0, y0, za}, {x1, y1, za}, {x1, y1, zb}, {x0, y0, zb}}, material,
             {Uv{u0, va}, {u1, va}, {u1, vb}, {u0, vb}});
    }
}

// Plain intervals of one axis: blocks between lanes, lanes, and what each one is.
enum class Span { block, street, canal };
struct Interval {
  float from, to;
  Span kind;
};

std::vector<Interval> intervals(const Lane* lanes, int count, float half) {
  std::vector<Interval> out;
  float at = -half;
  for (int i = 0; i < count; ++i) {
    bool canal = lanes[i].kind == LaneKind::canal;
    float w = canal ? kCanalHalfWidth : kStreetHalfWidth;
    out.push_back({at, lanes[i].at - w, Span::block});
    out.push_back({lanes[i].at - w, lanes[i].at + w, canal ? Span::canal : Span::street});
    at = lanes[i].at + w;
  }
  out.push_back({at, half, Span::block});
  return out;
}

constexpr float kStorey = 30, kBay = 25, kTexels = 32;

Uv pavementUv(float x, float y) { return {x * 0.8f, y * 0.8f}; }
// Ripples about 2.4 m apart on a swell of 5 m, bent over some 30 m: the canals, the lagoon
// and every view along a quay see the same water, and the canals meet the lagoon without a seam.
// Shorter ripples, seen across the lagoon from the first flight, close into a fine even weave.
constexpr WaterWaves kCanalWaves{24, 50, 300, 1213};
Uv waterUv(float x, float y) { return waterTexel(kCanalWaves, x, y); }
// Out on the lagoon the waves grow with the distance from the city, outward faster than round
// it, so that far water, seen edge-on from the city, keeps waves of a few pixels instead of
// breaking into moire: the radius r is drawn in to calm + growth x ln(1 + (r - calm) / growth).
// From the city's edge out a broader warp sweeps the waves into long curved swells. At the
// edge, where the canals open onto the lagoon, the map is still the canals' own.
Uv lagoonUv(float x, float y) {
  constexpr float calm = 1800, growth = 900;
  const float r = std::hypot(x, y);
  const float drawn = r <= calm ? r : calm + growth * std::log1p((r - calm) / growth);
  Uv t = waterUv(x * drawn / r, y * drawn / r);
  const float open = smoothstep(0, 600, std::max(std::fabs(x) - kCityHalfX, std::fabs(y) - kCityHalfY));
  t[0] += open * 30 * (2 * fractalNoise(x / 520, y / 520, 2, 1231) - 1);
  t[1] += open * 48 * (2 * fractalNoise(x / 520, y / 520, 2, 1237) - 1);
  return t;
}

struct House {
  float x0, y0, x1, y1;
  int storeys;
  int facade;     // 0 brick, 1 plaster, 2 office
  int uOffset, vOffset;
  bool gable;
  bool ridgeAlongY;
};

const char* facadeName(int f) { return f == 0 ? "brick" : f == 1 ? "plaster" : "office"; }

void houseWall(UvModel& m, const House& h, float ax, float ay, float bx, float by, float top) {
  float length = std::hypot(bx - ax, by - ay);
  int bays = std::max(1, int(std::lround(length / kBay)));
  WallSpec s{float(h.uOffset), float(h.uOffset + bays * kTexels), float(h.vOffset), kTexels / kStorey};
  s.columns = std::max(1, bays / 2);
  s.rows = std::max(1, h.storeys / 2);
  wall(m, ax, ay, bx, by, 0, top, facadeName(h.facade), s);
}

void house(UvModel& m, const House& h, std::uint32_t seed) {
  float top = float(h.storeys) * kStorey;
  houseWall(m, h, h.x0, h.y0, h.x1, h.y0, top);
  houseWall(m, h, h.x1, h.y0, h.x1, h.y1, top);
  houseWall(m, h, h.x1, h.y1, h.x0, h.y1, top);
  houseWall(m, h, h.x0, h.y1, h.x0, h.y0, top);
  auto roofUv = [](float x, float y) { return Uv{x * 1.28f, y * 1.28f}; };
  if (!h.gable) {
    ground(m, h.x0, h.y0, h.x1, h.y1, top, "roof", 60, roofUv);
    if (hashUnit(int(h.x0), int(h.y0), seed) < 0.5f) {  // a plant room on the roof
      float cx = (h.x0 + h.x1) * 0.5f, cy = (h.y0 + h.y1) * 0.5f;
      m.solid(box({cx - 9, cy - 7, top}, {cx + 9, cy + 7, top + 10}, "post"));
    }
    return;
  }
  // Gable: the ridge runs across the front, the triangles close the front and the back.
  float rise = (h.ridgeAlongY ? h.x1 - h.x0 : h.y1 - h.y0) * 0.45f;
  float vPer = kTexels / kStorey, vTop = float(h.vOffset) - rise * vPer;
  auto slopeUv = [](float a, float b) { return Uv{a * 1.28f, b * 1.6f}; };
  if (h.ridgeAlongY) {
    float mx = (h.x0 + h.x1) * 0.5f;
    Point3 a{h.x0, h.y0, top}, b{h.x1, h.y0, top}, c{h.x1, h.y1, top}, d{h.x0, h.y1, top};
    Point3 r0{mx, h.y0, top + rise}, r1{mx, h.y1, top + rise};
    m.quad({b, c, r1, r0}, "roof", {slopeUv(h.y0, 0), slopeUv(h.y1, 0), slopeUv(h.y1, rise), slopeUv(h.y0, rise)});
    m.quad({d, a, r0, r1}, "roof", {slopeUv(h.y1, 0), slopeUv(h.y0, 0), slopeUv(h.y0, rise), slopeUv(h.y1, rise)});
    float u0 = float(h.uOffset), u1 = u0 + float(std::max(1, int(std::lround((h.x1 - h.x0) / kBay)))) * kTexels;
    float vb = float(h.vOffset);
    m.triangle(a, b, r0, facadeName(h.facade), {u0, vb}, {u1, vb}, {(u0 + u1) * 0.5f, vTop});
    m.triangle(c, d, r1, facadeName(h.facade), {u0, vb}, {u1, vb}, {(u0 + u1) * 0.5f, vTop});
  } else {
    float my = (h.y0 + h.y1) * 0.5f;
    Point3 a{h.x0, h.y0, top}, b{h.x1, h.y0, top}, c{h.x1, h.y1, top}, d{h.x0, h.y1, top};
    Point3 r0{h.x0, my, top + rise}, r1{h.x1, my, top + rise};
    m.quad({a, b, r1, r0}, "roof", {slopeUv(h.x0, 0), slopeUv(h.x1, 0), slopeUv(h.x1, rise), slopeUv(h.x0, rise)});
    m.quad({c, d, r0, r1}, "roof", {slopeUv(h.x1, 0), slopeUv(h.x0, 0), slopeUv(h.x0, rise), slopeUv(h.x1, rise)});
    float u0 = float(h.uOffset), u1 = u0 + float(std::max(1, int(std::lround((h.y1 - h.y0) / kBay)))) * kTexels;
    float vb = float(h.vOffset);
    m.triangle(b, c, r1, facadeName(h.facade), {u0, vb}, {u1, vb}, {(u0 + u1) * 0.5f, vTop});
    m.triangle(d, a, r0, facadeName(h.facade), {u0, vb}, {u1, vb}, {(u0 + u1) * 0.5f, vTop});
  }
}

// Houses along one side of a block, from `from` to `to` on the side's axis; `alongX` tells the
// axis, and [d0, d1] is their depth on the other.
void houseRow(UvModel& m, float from, float to, float d0, float d1, bool alongX, std::uint32_t seed) {
  float at = from;
  for (int i = 0; at < to - 1.0f; ++i) {
    int bays = 2 + int(hashUnit(i, 0, seed) * 3.0f);
    float w = float(bays) * kBay;
    if (to - (at + w) < 2 * kBay) w = to - at;
    House h{};
    if (alongX) h.x0 = at, h.x1 = at + w, h.y0 = d0, h.y1 = d1;
    else h.y0 = at, h.y1 = at + w, h.x0 = d0, h.x1 = d1;
    float pick = hashUnit(i, 1, seed);
    h.facade = pick < 0.14f ? 2 : pick < 0.58f ? 0 : 1;
    h.storeys = h.facade == 2 ? 6 + int(hashUnit(i, 2, seed) * 4.0f) : 3 + int(hashUnit(i, 2, seed) * 3.0f);
    h.uOffset = int(hashUnit(i, 3, seed) * 4.0f) * int(kTexels);
    h.vOffset = int(hashUnit(i, 4, seed) * 4.0f) * int(kTexels);
    h.gable = h.facade != 2 && hashUnit(i, 5, seed) < 0.6f;
    h.ridgeAlongY = alongX;  // gables face the street
    house(m, h, seed + std::uint32_t(i));
    at += w;
  }
}

void tree(UvModel& m, float x, float y, float size) {
  m.solid(box({x - 1.5f, y - 1.5f, 0}, {x + 1.5f, y + 1.5f, 14 * size}, "trunk"));
  Mesh crown = lathe({{0, 10 * size}, {11 * size, 16 * size}, {12 * size, 26 * size}, {7 * size, 36 * size},
                      {0, 42 * size}},
                     7, "tree");
  transform(crown, translation(x, y, 0));
  m.solid(crown);
}

void lamp(UvModel& m, float x, float y) {
  m.solid(box({x - 0.8f, y - 0.8f, 0}, {x + 0.8f, y + 0.8f, 26}, "post"));
  m.solid(box({x - 2.5f, y - 2.5f, 26}, {x + 2.5f, y + 2.5f, 31}, "lamp"));
}

struct Cell {
  Interval x, y;
  int ix, iy;
};

Span kindAt(const std::vector<Interval>& xs, const std::vector<Interval>& ys, int ix, int iy) {
  if (ix < 0 || iy < 0 || ix >= int(xs.size()) || iy >= int(ys.size())) return Span::canal;  // the lagoon
  Span a = xs[std::size_t(ix)].kind, b = ys[std::size_t(iy)].kind;
  if (a == Span::canal || b == Span::canal) return (a == Span::street || b == Span::street) ? Span::street : Span::canal;
  return a == Span::block && b == Span::block ? Span::block : Span::street;
}

// True when the cell is a bridge: a street over a canal.
bool isBridge(const Cell& c) {
  return (c.x.kind == Span::canal && c.y.kind == Span::street) || (c.x.kind == Span::street && c.y.kind == Span::canal);
}

void quayWall(UvModel& m, float ax, float ay, float bx, float by) {
  float length = std::hypot(bx - ax, by - ay);
  WallSpec s{0, length * 0.8f, 0, 32.0f / -kWaterLevel};
  s.columns = std::max(1, int(std::ceil(length / 100.0f)));
  wall(m, ax, ay, bx, by, kWaterLevel, 0, "quay", s);
}

void blockCell(UvModel& m, const Cell& c, const std::vector<Interval>& xs, const std::vector<Interval>& ys,
               std::uint32_t seed) {
  float x0 = c.x.from, x1 = c.x.to, y0 = c.y.from, y1 = c.y.to;
  auto inset = [&](int dx, int dy) {
    return kindAt(xs, ys, c.ix + dx, c.iy + dy) == Span::canal ? kQuayWidth + 6.0f : 14.0f;
  };
  float bx0 = x0 + inset(-1, 0), bx1 = x1 - inset(1, 0), by0 = y0 + inset(0, -1), by1 = y1 - inset(0, 1);
  constexpr float depth = 75;
  // Pavement round the houses, grass in the courtyard.
  ground(m, x0, y0, x1, by0, 0, "pavement", 90, pavementUv);
  ground(m, x0, by1, x1, y1, 0, "pavement", 90, pavementUv);
  ground(m, x0, by0, bx0, by1, 0, "pavement", 90, pavementUv);
  ground(m, bx1, by0, x1, by1, 0, "pavement", 90, pavementUv);
  ground(m, bx0 + depth, by0 + depth, bx1 - depth, by1 - depth, 0, "grass", 90, pavementUv);
  // Ground under the houses too, so that no crack at a wall's foot opens onto the void.
  ground(m, bx0, by0, bx1, by0 + depth, 0, "pavement", 90, pavementUv);
  ground(m, bx0, by1 - depth, bx1, by1, 0, "pavement", 90, pavementUv);
  ground(m, bx0, by0 + depth, bx0 + depth, by1 - depth, 0, "pavement", 90, pavementUv);
  ground(m, bx1 - depth, by0 + depth, bx1, by1 - depth, 0, "pavement", 90, pavementUv);
  houseRow(m, bx0, bx1, by0, by0 + depth, true, seed);
  houseRow(m, bx0, bx1, by1 - depth, by1, true, seed + 17);
  houseRow(m, by0 + depth, by1 - depth, bx0, bx0 + depth, false, seed + 31);
  houseRow(m, by0 + depth, by1 - depth, bx1 - depth, bx1, false, seed + 47);
  // Trees and lamps along the quays.
  auto alongQuay = [&](float ax, float ay, float bx, float by) {
    float length = std::hypot(bx - ax, by - ay);
    int n = int(length / 85.0f);
    for (int i = 0; i < n; ++i) {
      float f = (float(i) + 0.5f) / float(n);
      float x = ax + (bx - ax) * f, y = ay + (by - ay) * f;
      if (i % 2 == 0) tree(m, x, y, 0.85f + 0.3f * hashUnit(int(x), int(y), seed));
      else lamp(m, x, y);
    }
  };
  float q = kQuayWidth * 0.5f;
  if (inset(-1, 0) > 20) alongQuay(x0 + q, y0 + 30, x0 + q, y1 - 30);
  if (inset(1, 0) > 20) alongQuay(x1 - q, y0 + 30, x1 - q, y1 - 30);
  if (inset(0, -1) > 20) alongQuay(x0 + 30, y0 + q, x1 - 30, y0 + q);
  if (inset(0, 1) > 20) alongQuay(x0 + 30, y1 - q, x1 - 30, y1 - q);
}

void streetCell(UvModel& m, const Cell& c) {
  float x0 = c.x.from, x1 = c.x.to, y0 = c.y.from, y1 = c.y.to;
  bool alongY = c.x.kind != Span::block && c.y.kind == Span::block;
  bool alongX = c.y.kind != Span::block && c.x.kind == Span::block;
  if (alongY) {
    ground(m, x0, y0, x1, y1, 0, "street", 80, [&](float x, float y) { return Uv{y * 0.8f, (x - x0) * 0.8f}; });
  } else if (alongX) {
    ground(m, x0, y0, x1, y1, 0, "street", 80, [&](float x, float y) { return Uv{x * 0.8f, (y1 - y) * 0.8f}; });
  } else {  // a crossing: plain asphalt from the texture's inner lanes
    ground(m, x0, y0, x1, y1, 0, "street", 80, [&](float x, float y) {
      return Uv{x * 0.8f, 10.0f + (y - y0) / (y1 - y0) * 14.0f};
    });
  }
}

// The street carried over the canal: deck, parapets, and arched sides down to the water.
void bridgeCell(UvModel& m, const Cell& c) {
  streetCell(m, c);
  float x0 = c.x.from, x1 = c.x.to, y0 = c.y.from, y1 = c.y.to;
  bool streetAlongY = c.x.kind == Span::street;
  WallSpec side{0, 64, 0, 32.0f / (10.0f - kWaterLevel)};
  side.columns = 4;
  constexpr float parapet = 10, thick = 4;
  if (streetAlongY) {  // the canal runs along x under it
    wall(m, x0, y1, x0, y0, kWaterLevel, parapet, "bridge", side);
    wall(m, x1, y0, x1, y1, kWaterLevel, parapet, "bridge", side);
    m.solid(box({x0, y0, 0}, {x0 + thick, y1, parapet}, "quay"));
    m.solid(box({x1 - thick, y0, 0}, {x1, y1, parapet}, "quay"));
  } else {
    wall(m, x0, y0, x1, y0, kWaterLevel, parapet, "bridge", side);
    wall(m, x1, y1, x0, y1, kWaterLevel, parapet, "bridge", side);
    m.solid(box({x0, y0, 0}, {x1, y0 + thick, parapet}, "quay"));
    m.solid(box({x0, y1 - thick, 0}, {x1, y1, parapet}, "quay"));
  }
}

void canalCell(UvModel& m, const Cell& c, const std::vector<Interval>& xs, const std::vector<Interval>& ys) {
  float x0 = c.x.from, x1 = c.x.to, y0 = c.y.from, y1 = c.y.to;
  ground(m, x0, y0, x1, y1, kWaterLevel, "water", 40, waterUv);  // small faces, so the waves bend smoothly
  // Quay walls face the water wherever dry land is next to it.
  auto dry = [&](int dx, int dy) {
    if (c.ix + dx < 0 || c.iy + dy < 0 || c.ix + dx >= int(xs.size()) || c.iy + dy >= int(ys.size())) return false;
    Cell n{xs[std::size_t(c.ix + dx)], ys[std::size_t(c.iy + dy)], c.ix + dx, c.iy + dy};
    return kindAt(xs, ys, n.ix, n.iy) != Span::canal && !isBridge(n);
  };
  if (dry(-1, 0)) quayWall(m, x0, y0, x0, y1);
  if (dry(1, 0)) quayWall(m, x1, y1, x1, y0);
  if (dry(0, -1)) quayWall(m, x1, y0, x0, y0);
  if (dry(0, 1)) quayWall(m, x0, y1, x1, y1);
}

// The city's outer edge where land meets the lagoon.
void outerQuays(UvModel& m, const Cell& c, int lastX, int lastY) {
  if (c.ix == 0) quayWall(m, c.x.from, c.y.to, c.x.from, c.y.from);
  if (c.ix == lastX) quayWall(m, c.x.to, c.y.from, c.x.to, c.y.to);
  if (c.iy == 0) quayWall(m, c.x.from, c.y.from, c.x.to, c.y.from);
  if (c.iy == lastY) quayWall(m, c.x.to, c.y.to, c.x.from, c.y.to);
}

// The dome: inward faces, u once round from the east, v from the zenith (0) down to ten
// degrees below the horizon (kSkyRows).
UvModel skyDome() {
  UvModel m;
  m.mesh.name = "sky";
  constexpr float radius = 7000;
  constexpr int segments = 32;
  const float elevations[] = {-10, -2, 2, 7, 15, 28, 45, 65, 90};
  auto point = [&](float e, int s) {
    float a = float(s) / segments * 6.2831853f, er = e * 3.14159265f / 180.0f;
    return Point3{radius * std::cos(er) * std::cos(a), radius * std::cos(er) * std::sin(a), radius * std::sin(er)};
  };
  auto uv = [&](float e, int s) { return Uv{float(s) * kSkyColumns / segments, (90.0f - e) / 100.0f * kSkyRows}; };
  for (std::size_t r = 0; r + 1 < std::size(elevations); ++r)
    for (int s = 0; s < segments; ++s) {
      float e0 = elevations[r], e1 = elevations[r + 1];
      // Seen from inside, counter-clockwise means turning clockwise round the z axis.
      m.quad({point(e0, s + 1), point(e0, s), point(e1, s), point(e1, s + 1)}, "sky",
             {uv(e0, s + 1), uv(e0, s), uv(e1, s), uv(e1, s + 1)});
    }
  return m;
}

// The lagoon round the city, out to the sky dome, in meshes of one square each so that the
// view test drops those behind the camera. Near the city, where the flights come low over
// the water, its tiles are small enough that the one the camera passes over, dropped whole
// by the near limit, is already out of the picture. Squares overlap each other and the city's
// edge a little, so that where their tiles' corners do not meet no crack shows the void; the
// texture runs on as in the canals, so the overlaps do not show either.
std::vector<std::pair<UvModel, Point3>> lagoon() {
  constexpr float reach = 4800, nearReach = 2400, square = 600, overlap = 2;
  std::vector<std::pair<UvModel, Point3>> out;
  const float hx = kCityHalfX - overlap, hy = kCityHalfY - overlap;
  for (float x = -reach; x < reach; x += square)
    for (float y = -reach; y < reach; y += square) {
      float x0 = x - overlap, y0 = y - overlap, x1 = x + square + overlap, y1 = y + square + overlap;
      if (x0 >= -hx && x1 <= hx && y0 >= -hy && y1 <= hy) continue;
      bool nearCity = std::fmax(std::fabs(x + square / 2), std::fabs(y + square / 2)) < nearReach + square / 2;
      UvModel m;
      m.mesh.name = "lagoon" + std::to_string(out.size());
      // Only the parts outside the city's own ground.
      auto piece = [&](float ax, float ay, float bx, float by) {
        if (bx > ax && by > ay) ground(m, ax, ay, bx, by, kWaterLevel, "water", nearCity ? 75 : 300, lagoonUv);
      };
      float cx0 = std::clamp(-hx, x0, x1), cx1 = std::clamp(hx, x0, x1);
      float cy0 = std::clamp(-hy, y0, y1), cy1 = std::clamp(hy, y0, y1);
      piece(x0, y0, x1, cy0);
      piece(x0, cy1, x1, y1);
      piece(x0, cy0, cx0, cy1);
      piece(cx1, cy0, x1, cy1);
      out.push_back({std::move(m), Point3{x + square / 2, y + square / 2, kWaterLevel}});
    }
  return out;
}

// The .mts record set of one model: its textured faces by material, with their coordinates.
MeshAssignments assignments(const UvModel& m) {
  MeshAssignments out{m.mesh.name, {}};
  std::map<std::string, FaceAssignment> byMaterial;
  for (std::size_t f = 0; f < m.mesh.faces.size(); ++f) {
    const std::string& material = m.mesh.faceMaterials[f];
    if (!kTextured.count(material)) continue;
    FaceAssignment& r = byMaterial[material];
    r.material = material;
    r.faces.push_back(int(f));
    r.uv.push_back(m.uv[f]);
  }
  for (auto& [name, record] : byMaterial) out.records.push_back(std::move(record));
  return out;
}

// Vertices in world space with a mesh matrix at `centre`, so that each mesh's bounding sphere
// is its own and not the whole city's.
MeshObject placed(const UvModel& m, Point3 centre) {
  MeshObject o{m.mesh, std::array<std::array<float, 3>, 4>{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {centre.x, centre.y, centre.z}}}, {}};
  return o;
}

void addCityScene(ContentSet& set) {
  std::vector<Interval> xs = intervals(kNorthSouthLanes, int(std::size(kNorthSouthLanes)), kCityHalfX);
  std::vector<Interval> ys = intervals(kEastWestLanes, int(std::size(kEastWestLanes)), kCityHalfY);
  std::vector<MeshObject> objects;
  std::vector<MeshAssignments> mts;
  auto keep = [&](UvModel& m, Point3 centre) {
    if (m.mesh.faces.empty()) return;
    objects.push_back(placed(m, centre));
    mts.push_back(assignments(m));
  };
  for (int ix = 0; ix < int(xs.size()); ++ix)
    for (int iy = 0; iy < int(ys.size()); ++iy) {
      Cell c{xs[std::size_t(ix)], ys[std::size_t(iy)], ix, iy};
      UvModel m;
      m.mesh.name = "cell" + std::to_string(ix) + "_" + std::to_string(iy);
      Span kind = kindAt(xs, ys, ix, iy);
      if (kind == Span::block) blockCell(m, c, xs, ys, std::uint32_t(1000 + ix * 100 + iy * 7));
      else if (isBridge(c)) bridgeCell(m, c);
      else if (kind == Span::street) streetCell(m, c);
      else canalCell(m, c, xs, ys);
      if (kind != Span::canal || isBridge(c)) outerQuays(m, c, int(xs.size()) - 1, int(ys.size()) - 1);
      keep(m, {(c.x.from + c.x.to) * 0.5f, (c.y.from + c.y.to) * 0.5f, 0});
    }
  for (auto& [water, centre] : lagoon()) keep(water, centre);
  UvModel sky = skyDome();
  keep(sky, {0, 0, 0});
  // The low sun in the west-south-west and a cool fill from the opposite sky.
  std::vector<OmniLight> lights = {{"sun", {-40000, -14000, 9000}, {1.0f, 0.72f, 0.58f}},
                                   {"fill", {30000, 22000, 40000}, {0.32f, 0.34f, 0.5f}}};
  set.add("city.3ds", write3ds(objects, lights));
  set.add("city.mts", textBytes(mtsText(mts)));
}

// Local frame of the vehicles: x forward, y to the left, z up.
Transform axesOf(Point3 x, Point3 y, Point3 z) {
  Transform t;
  t.m[0][0] = x.x, t.m[0][1] = x.y, t.m[0][2] = x.z;
  t.m[1][0] = y.x, t.m[1][1] = y.y, t.m[1][2] = y.z;
  t.m[2][0] = z.x, t.m[2][1] = z.y, t.m[2][2] = z.z;
  return t;
}

Mesh wheel(float x, float y, float radius, float width) {
  Mesh m = cylinder(radius, -width * 0.5f, width * 0.5f, 8, "car_tyre");
  transform(m, then(axesOf({1, 0, 0}, {0, 0, -1}, {0, 1, 0}), translation(x, y, -10 + radius)));
  return m;
}

// A cross-section of the car's body at `x`: the sill at half width `w` and height `bottom`,
// the waist line at `shoulder`, the top at `top` and half width `topW`; `glass` marks the
// stretch from the previous section as the cabin (windscreen, side windows, rear window) and
// `roof` keeps its top body-coloured.
struct CarSection {
  float x, w, bottom, shoulder, top, topW;
  bool glass = false, roof = false;
};

// The body lofted through its sections: a low wedge nose, a raked windscreen, a short roof
// falling into a fastback and a squat tail. Faces are turned outward from the car's axis.
Mesh carBody(const std::vector<CarSection>& sections) {
  Mesh m;
  auto ring = [](const CarSection& c) {
    return std::array<Point3, 6>{Point3{c.x, -c.w, c.bottom}, {c.x, -c.w, c.shoulder}, {c.x, -c.topW, c.top},
                                 {c.x, c.topW, c.top},       {c.x, c.w, c.shoulder},  {c.x, c.w, c.bottom}};
  };
  auto face = [&](Point3 a, Point3 b, Point3 c, const std::string& material) {
    int base = int(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c});
    m.addFace(base, base + 1, base + 2, material);
    Point3 n = faceNormal(m, int(m.faces.size()) - 1), centre = faceCentre(m, int(m.faces.size()) - 1);
    if (n.y * centre.y + n.z * (centre.z + 3.0f) < 0) std::swap(m.faces.back()[1], m.faces.back()[2]);
  };
  auto quad = [&](Point3 a, Point3 b, Point3 c, Point3 d, const std::string& material) {
    face(a, b, c, material);
    face(a, c, d, material);
  };
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    auto p = ring(sections[i]), q = ring(sections[i + 1]);
    const CarSection& s = sections[i + 1];
    std::string upper = s.glass ? "car_glass" : "car_body";
    std::string top = s.glass && !s.roof ? "car_glass" : "car_body";
    quad(p[0], q[0], q[1], p[1], "car_body");
    quad(p[1], q[1], q[2], p[2], upper);
    quad(p[2], q[2], q[3], p[3], top);
    quad(p[3], q[3], q[4], p[4], upper);
    quad(p[4], q[4], q[5], p[5], "car_body");
    quad(p[5], q[5], q[0], p[0], "car_tyre");
  }
  for (const auto& end : {ring(sections.front()), ring(sections.back())}) {
    quad(end[0], end[1], end[4], end[5], "car_body");
    quad(end[1], end[2], end[3], end[4], "car_body");
  }
  return m;
}

void addCar(ContentSet& set) {
  // The car node rides 10 units above the street; its wheels touch z = -10. About 4.7 m long.
  Mesh body = carBody({
      {23.5f, 7.2f, -7.0f, -5.8f, -5.4f, 5.6f},
      {19.0f, 8.3f, -7.4f, -4.4f, -4.1f, 7.0f},
      {9.5f, 8.6f, -7.4f, -3.2f, -2.8f, 7.4f},
      {3.0f, 8.6f, -7.4f, -2.8f, 1.9f, 5.3f, true},
      {-6.0f, 8.8f, -7.4f, -2.6f, 2.1f, 5.4f, true, true},
      {-11.0f, 8.9f, -7.4f, -2.6f, 0.2f, 6.0f, true},
      {-15.5f, 8.9f, -7.4f, -2.8f, -2.0f, 6.9f},
      {-21.5f, 8.4f, -7.2f, -3.2f, -3.1f, 7.0f},
      {-23.5f, 7.6f, -6.6f, -3.8f, -3.8f, 6.4f},
  });
  body.name = "porsche";
  // Wide tyres standing out of the body, the rear ones wider still, with bright hubs.
  for (float x : {14.5f, -14.0f})
    for (float y : {8.0f, -8.0f}) {
      float width = x < 0 ? 3.4f : 2.8f, out = y > 0 ? 1.0f : -1.0f;
      body.merge(wheel(x, y, 3.7f, width));
      Mesh hub = cylinder(1.9f, -0.2f, 0.2f, 8, "heli_skid");
      transform(hub, then(axesOf({1, 0, 0}, {0, 0, -1}, {0, 1, 0}), translation(x, y + out * width * 0.5f, -10 + 3.7f)));
      body.merge(hub);
    }
  // Headlamps in the nose, a band of tail lamps across the back, a black wing on two struts.
  body.merge(box({22.4f, 3.2f, -6.1f}, {23.7f, 6.2f, -5.1f}, "car_lamp"));
  body.merge(box({22.4f, -6.2f, -6.1f}, {23.7f, -3.2f, -5.1f}, "car_lamp"));
  body.merge(box({-23.9f, -7.0f, -5.4f}, {-23.4f, 7.0f, -4.2f}, "car_tail"));
  body.merge(box({-23.8f, -8.6f, 0.6f}, {-19.4f, 8.6f, 1.3f}, "car_tyre"));
  for (float y : {5.0f, -5.0f}) body.merge(box({-22.4f, y - 0.4f, -3.2f}, {-21.2f, y + 0.4f, 0.6f}, "car_tyre"));
  set.add("porsche.3ds", write3ds({{body, {}, {}}}, {}));
  set.add("porsche.mts", textBytes(mtsText({{"porsche", {}}})));
}

void addTruck(ContentSet& set) {
  Mesh truck = box({14, -11, -10}, {30, 11, 14}, "truck_cab");
  truck.name = "truck";
  truck.merge(box({-36, -12, -7}, {12, 12, 26}, "truck_box"));
  for (float x : {22.0f, -8.0f, -26.0f})
    for (float y : {10.0f, -10.0f}) truck.merge(wheel(x, y, 4.2f, 3.0f));
  set.add("truck.3ds", write3ds({{truck, {}, {}}}, {}));
}

// Solid of revolution along x (the lathe's axis turned from z to x).
Mesh latheAlongX(const std::vector<std::array<float, 2>>& profile, int segments, const std::string& material) {
  Mesh m = lathe(profile, segments, material);
  transform(m, axesOf({0, 1, 0}, {0, 0, 1}, {1, 0, 0}));
  return m;
}

void addChopper(ContentSet& set) {
  // The rotor turns about the node's z axis, so the mast stands at the origin.
  Mesh body = latheAlongX({{0, -15}, {6.5f, -12}, {9, -4}, {9.2f, 4}, {7.6f, 11}, {4.4f, 15.5f}, {0, 17}}, 10,
                          "heli_body");
  transform(body, scaling(1.0f, 0.82f, 1.0f));
  for (std::size_t f = 0; f < body.faces.size(); ++f) {
    Point3 c{};
    for (int k : body.faces[f]) {
      const Point3& p = body.vertices[std::size_t(k)];
      c = {c.x + p.x / 3, c.y + p.y / 3, c.z + p.z / 3};
    }
    if (c.x > 6 && c.z > -1.5f) body.faceMaterials[f] = "heli_glass";
    else if (c.z > -4.5f && c.z < -1.0f) body.faceMaterials[f] = "heli_stripe";
  }
  body.name = "CH_body";
  Mesh boom = latheAlongX({{0, -50}, {1.4f, -50}, {2.6f, -12}, {0, -11}}, 6, "heli_body");
  transform(boom, translation(0, 0, 2));
  body.merge(boom);
  body.merge(box({-52, -0.7f, 1}, {-43, 0.7f, 14}, "heli_stripe"));  // fin
  body.merge(box({-2, -1.5f, 8}, {2, 1.5f, 12.5f}, "heli_skid"));    // mast
  for (float y : {7.0f, -7.0f}) {
    body.merge(box({-13, y - 0.8f, -14}, {14, y + 0.8f, -12.8f}, "heli_skid"));
    body.merge(box({-6, y - 0.6f, -13}, {-4.8f, y + 0.6f, -6}, "heli_skid"));
    body.merge(box({5, y - 0.6f, -13}, {6.2f, y + 0.6f, -6}, "heli_skid"));
  }
  Mesh tail = box({-51, 1.2f, 2}, {-49, 1.8f, 14}, "heli_rotor");
  tail.name = "CH_tail";
  Mesh blades = box({-40, -1.6f, 12.6f}, {40, 1.6f, 13.2f}, "heli_rotor");
  blades.merge(box({-1.6f, -40, 12.6f}, {1.6f, 40, 13.2f}, "heli_rotor"));
  blades.name = "CH_prop";
  Mesh hub = cylinder(2.4f, 12, 14.5f, 8, "heli_skid");
  hub.name = "CH_prhub";
  set.add("chopper3.3ds", write3ds({{body, {}, {}}, {tail, {}, {}}, {blades, {}, {}}, {hub, {}, {}}}, {}));
  set.add("chopper.mts", textBytes(mtsText({{"CH_body", {}}, {"CH_tail", {}}, {"CH_prop", {}}, {"CH_prhub", {}}})));
}

}  // namespace

void addCityModels(ContentSet& set) {
  addCityScene(set);
  addCar(set);
  addTruck(set);
  addChopper(set);
}

}  // namespace content
