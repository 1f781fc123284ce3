#pragma once
// Reads an .mts file: per mesh (named in double quotes) records of a material name, "count
// hasUV", count face indices and, with hasUV, three "u v" pairs per face; each block and the file
// end with "***END***". The listed faces get the material and coordinates, and each named mesh
// has its normals rebuilt. 0 when the file cannot be opened, else 1.
struct World;

int loadMeshMaterials(World* world, const char* fileName);
