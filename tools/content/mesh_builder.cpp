// Primitive meshes and transforms.
#include "mesh_builder.h"

#include <cmath>
#include <numbers>

namespace content {

// Builds triangle meshes as shared vertices plus index triples, with a material entry kept in step
// with each face. The primitives fix the outward winding through the order of their indices, and
// lathe also serves cylinder. Transforms are composed with then and applied to the vertices alone,
// so the indices, and with them the winding, stay as built.
void Mesh::addFace(int a, int b, int c, const std::string& material) {
  faces.push_back({a, b, c});
  faceMaterials.push_back(material);
}

void Mesh::merge(const Mesh& other) {
  // Taken before the insert: the other mesh's indices count from 0 and must be shifted past the
  // vertices already here.
  int base = int(vertices.size());
  vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
  for (std::size_t i = 0; i < other.faces.size(); ++i)
    addFace(other.faces[i][0] + base, other.faces[i][1] + base, other.faces[i][2] + base, other.faceMaterials[i]);
}

// Swapping two corners reverses the result; its length is twice the triangle's area.
Point3 faceNormal(const Mesh& mesh, int face) {
  const Point3& a = mesh.vertices[mesh.faces[face][0]];
  const Point3& b = mesh.vertices[mesh.faces[face][1]];
  const Point3& c = mesh.vertices[mesh.faces[face][2]];
  float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z, vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

Point3 faceCentre(const Mesh& mesh, int face) {
  Point3 sum;
  for (int k : mesh.faces[face]) {
    sum.x += mesh.vertices[k].x / 3, sum.y += mesh.vertices[k].y / 3, sum.z += mesh.vertices[k].z / 3;
  }
  return sum;
}

Mesh box(Point3 l, Point3 h, const std::string& material) {
  Mesh m;
  // Bits 0, 1 and 2 of the index choose the high x, y and z: corner 5 (binary 101) is high x, low
  // y, high z. The quads rely on this numbering, and on l lying below h on each axis.
  for (int i = 0; i < 8; ++i) m.vertices.push_back({i & 1 ? h.x : l.x, i & 2 ? h.y : l.y, i & 4 ? h.z : l.z});
  // Each side as a quad listed counter-clockwise seen from outside.
  const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& q : quads) {
    m.addFace(q[0], q[1], q[2], material);
    m.addFace(q[0], q[2], q[3], material);
  }
  return m;
}

// The profile must run upward along the outside for the faces to point outward. No seam vertices
// are duplicated; the last segment joins back to the first.
Mesh lathe(const std::vector<std::array<float, 2>>& profile, int segments, const std::string& material) {
  Mesh m;
  std::vector<int> first;  // first vertex of each ring
  for (const auto& p : profile) {
    first.push_back(int(m.vertices.size()));
    // The test is for exactly 0; a tiny radius still gets a full ring.
    int count = p[0] == 0 ? 1 : segments;
    for (int s = 0; s < count; ++s) {
      double a = 2 * std::numbers::pi * s / segments;
      m.vertices.push_back({float(p[0] * std::cos(a)), float(p[0] * std::sin(a)), p[1]});
    }
  }
  for (std::size_t r = 0; r + 1 < profile.size(); ++r) {
    bool lowPoint = profile[r][0] == 0, highPoint = profile[r + 1][0] == 0;
    for (int s = 0; s < segments; ++s) {
      int s1 = (s + 1) % segments;
      int a = first[r] + (lowPoint ? 0 : s), b = first[r] + (lowPoint ? 0 : s1);
      int c = first[r + 1] + (highPoint ? 0 : s1), d = first[r + 1] + (highPoint ? 0 : s);
      // Each quad a, b, c, d is split along a-c. Where a ring is a single point, two corners
      // coincide, and the triangle that would have no area is left out.
      if (!lowPoint) m.addFace(a, b, c, material);
      if (!highPoint) m.addFace(a, c, d, material);
    }
  }
  return m;
}

// The two axis points make the caps: 8 segments give 18 vertices and 8 + 16 + 8 faces.
Mesh cylinder(float radius, float z0, float z1, int segments, const std::string& material) {
  return lathe({{0, z0}, {radius, z0}, {radius, z1}, {0, z1}}, segments, material);
}

Mesh extrude(const std::vector<std::array<float, 2>>& outline, float z0, float z1, const std::string& material) {
  Mesh m;
  int n = int(outline.size());
  // Bottom ring first, so corner i has its upper twin at n + i.
  for (float z : {z0, z1})
    for (const auto& p : outline) m.vertices.push_back({p[0], p[1], z});
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    m.addFace(i, j, n + j, material);
    m.addFace(i, n + j, n + i, material);
  }
  // Fan caps: fine for the convex and star-shaped outlines the models use.
  for (int i = 1; i + 1 < n; ++i) {
    // The bottom cap runs in reverse order so that it faces down. Both fans start at corner 0,
    // which must see the whole outline.
    m.addFace(0, i + 1, i, material);
    m.addFace(n, n + i, n + i + 1, material);
  }
  return m;
}

Point3 Transform::apply(Point3 p) const {
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

// A positive angle turns y toward z; about Y it turns z toward x, and about Z x toward y.
Transform rotationAboutX(float angle) {
  Transform t;
  float c = std::cos(angle), s = std::sin(angle);
  t.m[1][1] = c, t.m[1][2] = s, t.m[2][1] = -s, t.m[2][2] = c;
  return t;
}

Transform rotationAboutY(float angle) {
  Transform t;
  float c = std::cos(angle), s = std::sin(angle);
  t.m[0][0] = c, t.m[0][2] = -s, t.m[2][0] = s, t.m[2][2] = c;
  return t;
}

Transform rotationAboutZ(float angle) {
  Transform t;
  float c = std::cos(angle), s = std::sin(angle);
  t.m[0][0] = c, t.m[0][1] = s, t.m[1][0] = -s, t.m[1][1] = c;
  return t;
}

Transform translation(float x, float y, float z) {
  Transform t;
  t.m[3][0] = x, t.m[3][1] = y, t.m[3][2] = z;
  return t;
}

Transform scaling(float x, float y, float z) {
  Transform t;
  t.m[0][0] = x, t.m[1][1] = y, t.m[2][2] = z;
  return t;
}

// Applies a first, then b. Row 3 is a position, so it alone picks up b's translation: moving by 1
// and then scaling by 2 moves by 2, while the reverse order moves by 1.
Transform then(const Transform& a, const Transform& b) {
  Transform out;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c] + (r == 3 ? b.m[3][c] : 0);
  return out;
}

// A mirroring transform, such as one negative scale factor, would turn the faces inward, since
// their index order is kept.
void transform(Mesh& mesh, const Transform& t) {
  for (Point3& p : mesh.vertices) p = t.apply(p);
}

}  // namespace content
