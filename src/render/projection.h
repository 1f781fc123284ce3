#pragma once
// Projection of a mesh onto the camera's pixel grid and the per-face culling.
struct Camera;
struct Mesh;

// Every vertex into camera space (toView), and those beyond the near limit get screen positions;
// a face survives when none of its corners is at or behind the near limit, its corners run
// counter-clockwise on screen (or its material is two-sided) and it is not wholly off one side
// of the buffer. Surviving faces get their centroid in camera space: what the depth sort and
// point lights read (a flat normal shades its own face's centroid).
void projectMesh(Mesh& mesh, const Camera& camera);
