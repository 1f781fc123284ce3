// The city's flights, the car's drive and the helicopter's crossing.
//
// Camera flights are a few hand-placed poses joined by a Catmull-Rom curve and sampled every
// half second, so that the engine's smoothing spline, which passes near rather than through its
// keys, still follows the intended curve closely.
//
// The helicopter hangs under the camera rig with the inverse of its path's matrix. Its path
// therefore holds the camera as seen from the helicopter: M = C x inverse(W) for the camera
// pose C and the helicopter's wanted world pose W at the same time.
//
// The car's heading is taken from the x and z columns of its path and its height is fixed, so
// the z column repeats the street position y.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "city_content.h"
#include "demo_timeline.h"
#include "path_author.h"

namespace content {

namespace {

Point3 add(Point3 a, Point3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3 sub(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3 scale(Point3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
Point3 cross(Point3 a, Point3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Point3 unit(Point3 a) { return scale(a, 1.0f / std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z)); }

// Catmull-Rom through p1..p2 of four points, at f in 0..1.
Point3 catmullRom(Point3 p0, Point3 p1, Point3 p2, Point3 p3, float f) {
  float f2 = f * f, f3 = f2 * f;
  auto one = [&](float a, float b, float c, float d) {
    return 0.5f * (2 * b + (c - a) * f + (2 * a - 5 * b + 4 * c - d) * f2 + (3 * b - a - 3 * c + d) * f3);
  };
  return {one(p0.x, p1.x, p2.x, p3.x), one(p0.y, p1.y, p2.y, p3.y), one(p0.z, p1.z, p2.z, p3.z)};
}

// The pose of a flight at time t, between its hand-placed poses.
CameraPose poseAt(const std::vector<CameraPose>& poses, float t) {
  std::size_t i = 0;
  while (i + 2 < poses.size() && t >= poses[i + 1].time) ++i;
  const CameraPose& a = poses[i];
  const CameraPose& b = poses[i + 1];
  const CameraPose& before = poses[i == 0 ? 0 : i - 1];
  const CameraPose& after = poses[std::min(i + 2, poses.size() - 1)];
  float f = std::fmin(1.0f, std::fmax(0.0f, (t - a.time) / (b.time - a.time)));
  return {t, catmullRom(before.eye, a.eye, b.eye, after.eye, f),
          catmullRom(before.target, a.target, b.target, after.target, f), 0};
}

constexpr float kStep = 0.5f;
constexpr Point3 kUp{0, 0, 1};

std::vector<CameraPose> sampled(const std::vector<CameraPose>& poses) {
  std::vector<CameraPose> out;
  float end = poses.back().time;
  int n = int(std::lround(end / kStep));
  for (int i = 0; i <= n; ++i) out.push_back(poseAt(poses, float(i) * kStep));
  return out;
}

// The first flight, about 40 s: in from the lagoon, down the western canal, out along the main
// street behind the car, the helicopter crossing ahead, and up over the eastern blocks.
const std::vector<CameraPose> kFirstFlight = lastingFor({
    {0, {-980, -2300, 430}, {-600, -700, 0}},
    {6, {-620, -1420, 140}, {-600, -600, 20}},
    {11, {-600, -900, 48}, {-600, -300, 34}},
    {16, {-600, -250, 50}, {-590, 300, 36}},
    {19.5f, {-630, -10, 78}, {-200, -10, 24}},
    {25, {40, -12, 44}, {500, -8, 18}},
    {30, {420, -8, 120}, {900, 30, 150}},
    {35.5f, {720, 180, 300}, {320, 700, 0}},
    {40, {940, 640, 430}, {0, 900, 0}},
}, timeline::kCityFirstFlight);

// The second flight, about 25 s: along the southern canal from the lagoon, climbing while it
// still looks down the canal, and only above the roofs turning to look back west over them
// toward the afterglow, so that no facade passes close by.
const std::vector<CameraPose> kSecondFlight = lastingFor({
    {0, {-1500, -520, 70}, {-900, -500, 30}},
    {8, {-420, -500, 46}, {200, -500, 30}},
    {14, {260, -500, 60}, {800, -480, 50}},
    {17.5f, {560, -500, 170}, {1000, -440, 160}},
    {21, {800, -500, 390}, {200, -150, 30}},
    {25, {1060, 320, 470}, {-400, -120, 0}},
}, timeline::kCitySecondFlight);

// Row-vector rigid transform of the helicopter or the camera.
struct Frame {
  Point3 x, y, z, origin;
};

Frame cameraFrame(const CameraPose& p) {
  Point3 forward = unit(sub(p.target, p.eye));
  Point3 right = unit(cross(scale(kUp, -1.0f), forward));
  return {right, cross(forward, right), forward, p.eye};
}

float dot(Point3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// product(a, inverse(b)): a's axes and origin expressed in b's frame.
Frame relative(const Frame& a, const Frame& b) {
  auto in = [&](Point3 v) { return Point3{dot(v, b.x), dot(v, b.y), dot(v, b.z)}; };
  return {in(a.x), in(a.y), in(a.z), in(sub(a.origin, b.origin))};
}

// The helicopter's world pose: it flies ahead of the camera down the main street, a little
// above the car and slowly drawing nearer, then banks north and climbs away over the roofs
// while the camera rises to look after it. Nose along its course, banked into its turns.
constexpr float kChopperStart = 20.5f, kChopperEnd = 35.0f;
const std::vector<CameraPose> kChopperCourse = {
    {20.5f, {-300, -10, 100}, {}}, {25, {310, -10, 92}, {}},  {28, {580, 0, 112}, {}},
    {31, {820, 110, 170}, {}},     {35, {980, 520, 260}, {}},
};
Frame chopperFrame(float t) {
  auto at = [](float s) { return poseAt(kChopperCourse, std::fmin(kChopperEnd, std::fmax(kChopperStart, s))).eye; };
  Point3 here = at(t), ahead = sub(at(t + 0.5f), at(t - 0.5f));
  Point3 forward = unit(Point3{ahead.x, ahead.y, 0});
  // Bank by the turn: the change of heading over a second.
  Point3 before = unit(sub(at(t), at(t - 1.0f))), after = unit(sub(at(t + 1.0f), at(t)));
  float turn = before.x * after.y - before.y * after.x;
  float bank = std::fmax(-0.2f, std::fmin(0.2f, turn * 3.0f));
  Point3 left = cross(kUp, forward);
  Point3 up = unit(add(kUp, scale(left, -bank)));
  Point3 x = forward, y = unit(cross(up, x));
  return {x, y, cross(x, y), here};
}

std::string chopperPath() {
  std::vector<PathKeyText> keys;
  for (float t = kChopperStart; t <= kChopperEnd + 0.001f; t += kStep) {
    Frame m = relative(cameraFrame(poseAt(kFirstFlight, t)), chopperFrame(t));
    auto angles = anglesForAxes(m.x, m.y, m.z);
    keys.push_back({t, m.origin.x, m.origin.y, m.origin.z, angles[0], angles[1], angles[2]});
  }
  return pthText(keys);
}

// The car keeps to the right-hand (southern) lane of the main street, driving east.
std::string carPath() {
  constexpr float lane = -18;
  std::vector<PathKeyText> keys = {{12.5f, -1150, lane, lane, 0, 0, 0}, {34.5f, 1150, lane, lane, 0, 0, 0}};
  return pthText(keys);
}

}  // namespace

void addCityPaths(ContentSet& set) {
  set.add("city1.pth", textBytes(pthText(cameraKeys(sampled(kFirstFlight), kUp))));
  set.add("city2.pth", textBytes(pthText(cameraKeys(sampled(kSecondFlight), kUp))));
  set.add("choppera.pth", textBytes(chopperPath()));
  set.add("porsche.pth", textBytes(carPath()));
}

}  // namespace content
