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
#include <memory>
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
};

// The records own what they point at. The lists are chains through `next`, newest first;
// whoever unlinks a record from its list destroys it, so no destructor walks a long chain.
struct Mesh3DS {
    std::string name;
    std::unique_ptr<Matrix> matrix;              // identity when the file has none
    std::unique_ptr<VertexList3DS> vertexList;
    std::unique_ptr<FaceList3DS> faceList;
    std::unique_ptr<Mapping3DS> mapping;
    std::vector<MaterialGroup3DS> groups;        // in file order
    std::unique_ptr<Mesh3DS> next;

    explicit Mesh3DS(std::string n) : name(std::move(n)) {}
};

struct Light3DS {
    std::string name;
    float position[3];
    float intensity;                 // 1.0 unless the light has a colour
    std::unique_ptr<Light3DS> next;
};

class Reader3DS {
public:
    PackFile* file = nullptr;
    std::unique_ptr<Mesh3DS> meshes;     // newest first
    std::unique_ptr<Light3DS> lights;    // newest first

    Reader3DS() = default;
    Reader3DS(const Reader3DS&) = delete;
    Reader3DS& operator=(const Reader3DS&) = delete;
    ~Reader3DS();

    // 1 when the file opened (mode "rb"); a file still open is closed first.
    int open(const char* fileName);
    // Fills meshes and lights; 0 without a file, for a file that is not 3DS (it is closed then),
    // and when a walk meets the identifier 0xFFFF, the file ends inside a chunk or a list counts
    // more entries than its chunk holds. Records collected before a failure stay and are still
    // built.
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
