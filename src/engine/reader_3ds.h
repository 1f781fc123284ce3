#pragma once
// Reads the subset of the 3DS chunk format the scenes use (named triangle meshes with vertices,
// faces, material groups, their mesh matrix and planar mapping; omni lights with position and
// colour) and builds Mesh and Light nodes from it. Everything else is skipped.
//
//   Reader3DS reader;
//   reader.open("shuttle.3ds"); reader.read(); reader.build(&world, parent); reader.close(); reader.clear();
//
// loadModel does exactly that, which is all a scene needs.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/matrix.h"

struct PackFile;
struct World;
struct SceneNode;

struct VertexList3DS {
    int count;
    std::vector<float> coords;       // count x (x, y, z)
};

struct FaceList3DS {
    int count;
    std::vector<uint16_t> indices;   // count x 3 vertex indices
};

struct Mapping3DS {
    Matrix matrix;                   // the mapping icon, rows 0..3
    float planWidth;                 // plan icon size x 200
    float planHeight;
};

struct MaterialGroup3DS {
    std::string materialName;
    int faceCount;
    std::vector<uint16_t> faceIndices;
    MaterialGroup3DS* next;
};

struct Mesh3DS {
    std::string name;
    Matrix* matrix = nullptr;        // identity when the file has none
    VertexList3DS* vertexList = nullptr;
    FaceList3DS* faceList = nullptr;
    Mapping3DS* mapping = nullptr;
    MaterialGroup3DS* groups = nullptr;  // newest first
    Mesh3DS* next = nullptr;

    explicit Mesh3DS(std::string n) : name(std::move(n)) {}
    Mesh3DS(const Mesh3DS&) = delete;
    Mesh3DS& operator=(const Mesh3DS&) = delete;
    ~Mesh3DS();
};

struct Light3DS {
    std::string name;
    float position[3];
    float intensity;                 // 1.0 unless the light has a colour
    Light3DS* next;
};

class Reader3DS {
public:
    PackFile* file = nullptr;
    Mesh3DS* meshes = nullptr;       // newest first
    Light3DS* lights = nullptr;      // newest first

    Reader3DS() = default;
    Reader3DS(const Reader3DS&) = delete;
    Reader3DS& operator=(const Reader3DS&) = delete;
    ~Reader3DS();

    // 1 when the file opened (mode "rb"); a file still open is closed first.
    int open(const char* fileName);
    // Fills meshes and lights; 0 without a file, for a file that is not 3DS (it is closed then),
    // and when a walk meets the identifier 0xFFFF or the file ends inside a chunk. Records
    // collected before a failure stay and are still built.
    int read();
    // Meshes become Mesh nodes (their records are deleted), lights become point lights (their
    // records stay until clear), all under parent.
    void build(World* world, SceneNode* parent);
    void close();
    // Deletes the records; prints a debug line for every mesh record still unbuilt.
    void clear();
};

// Opens, reads and builds one file under parent, then closes and clears the reader. A missing
// or damaged file adds what could be read, or nothing.
void loadModel(World& world, const char* fileName, SceneNode* parent);
