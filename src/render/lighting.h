#pragma once
// Light values of the normals that visible faces shade with.
struct Light;
struct Mesh;
struct Normal;

// light = baked + ambient + every light's Lambert term, capped at 1 (no lower bound). Without
// force only the normals of visible flat and gouraud faces get the lights' terms (needsLight is
// marked only in a world with lights), and only meshes in view are lit at all. Without lights a
// pass that would repeat the mesh's last one (same normals, same ambient) is skipped.
void lightMesh(Mesh& mesh, bool force);

// One light's Lambert term for one normal: directional lights shine along their own +Z axis,
// point lights from their origin; other types give nothing.
float lightContribution(const Light& light, const Normal& normal);
