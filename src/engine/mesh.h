#pragma once
// A triangle mesh node; it owns its arrays. Whoever fills `faces` after construction adds
// the final faceCount to the world's faceTotal; the destructor subtracts it again.
#include <vector>

#include "engine/mesh_elements.h"
#include "engine/scene_node.h"

struct Mesh : SceneNode {
    float radius;             // largest vertex distance from the mesh origin
    int inView;               // this frame's test of the mesh's own sphere
    int vertexCount;
    std::unique_ptr<Vertex[]> vertices;
    std::unique_ptr<VertexUses[]> vertexUses;  // one per vertex, by buildVertexUses
    int faceCount;
    std::unique_ptr<Face[]> faces;
    int normalCount;
    std::unique_ptr<Normal[]> normals;
    // This frame's visible faces by index, ascending: what lighting and gathering go over
    // instead of every face. Set with the faces' visible flags by projection.
    std::vector<int> visibleFaces;
    // The ambient alone that every normal's light was last set from (baked + ambient, capped),
    // and for which normals; a frame without lights that finds both unchanged has nothing to
    // light. Forgotten wherever the normals or their baked light are rebuilt.
    const Normal* ambientLitNormals = nullptr;
    float ambientLit = 0.0f;

    Mesh(World* world, const char* name, SceneNode* parent);
    ~Mesh();

    // Keeps the parents' childMeshes right as well; the only way scenes move a mesh.
    void setParent(SceneNode* p);

    // Load-time preparation, called in this order after vertices and faces are filled.
    void buildVertexUses();
    void computeCentroids();
    void computeRadius();
    void buildNormals(float creaseAngle);

    void setRadius(float r);
    void bakeLighting();      // baseLight = light for every normal
    void forgetAmbientLight() { ambientLitNormals = nullptr; }
};
