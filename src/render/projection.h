#pragma once
// Projection of a mesh onto the camera's pixel grid and the per-face culling.
#include "engine/mesh_elements.h"

struct Camera;
struct Mesh;

// No clipping: a face with a corner this close or behind is dropped whole.
constexpr float kNearLimit = 10.0f;

// Whether the vertex had a screen position this frame: its view and screen position are set
// together, and a vertex at or behind the near limit keeps the screen position it had before.
inline bool projected(const Vertex& vertex) { return vertex.view.z > kNearLimit; }

// Every vertex into camera space (toView), and those beyond the near limit get screen positions;
// a face survives when none of its corners is at or behind the near limit, its corners run
// counter-clockwise on screen (or its material is two-sided) and it is not wholly off one side
// of the buffer. Surviving faces get their centroid in camera space: what the depth sort and
// point lights read (a flat normal shades its own face's centroid).
void projectMesh(Mesh& mesh, const Camera& camera);
