#include "render/projection.h"

#include <cstdint>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "render/fixed_point.h"

namespace {

// In 64 bits: a corner tens of thousands of pixels off the screen (one wormhole frame at 800x600
// has one) makes a 32-bit product wrap, which would keep a face that faces away.
bool facesAway(const Face& face) {
    const int64_t x0 = face.v[0]->screenX, y0 = face.v[0]->screenY;
    const int64_t x1 = face.v[1]->screenX, y1 = face.v[1]->screenY;
    const int64_t x2 = face.v[2]->screenX, y2 = face.v[2]->screenY;
    return (x1 - x0) * (y2 - y1) >= (x2 - x1) * (y1 - y0);  // zero area faces away too
}

bool offScreen(const Face& face, int width, int height) {
    const Vertex& a = *face.v[0];
    const Vertex& b = *face.v[1];
    const Vertex& c = *face.v[2];
    return (a.screenX <= 0 && b.screenX <= 0 && c.screenX <= 0) ||
           (a.screenX >= width && b.screenX >= width && c.screenX >= width) ||
           (a.screenY <= 0 && b.screenY <= 0 && c.screenY <= 0) ||
           (a.screenY >= height && b.screenY >= height && c.screenY >= height);
}

}  // namespace

void projectMesh(Mesh& mesh, const Camera& camera) {
    // Copies, since the stores below could otherwise be these very values.
    const Matrix toView = mesh.toView;
    const float scaleX = camera.scaleX, scaleY = camera.scaleY;
    const int width = camera.width, height = camera.height;
    for (int i = 0; i < mesh.vertexCount; ++i) {
        Vertex& vertex = mesh.vertices[i];
        transformPoint(vertex.view, vertex.local, toView);
        if (!projected(vertex)) continue;
        const float inv = 1.0f / vertex.view.z;
        const float x = scaleX * vertex.view.x * inv;
        const float y = scaleY * vertex.view.y * inv;
        vertex.screenX = (width >> 1) + truncToFixedRange(x);
        vertex.screenY = (height >> 1) + truncToFixedRange(y);
    }
    // One pass over the faces: most of them are dropped, and the record is larger than a cache line.
    mesh.visibleFaces.clear();
    for (int i = 0; i < mesh.faceCount; ++i) {
        Face& face = mesh.faces[i];
        const bool kept = projected(*face.v[0]) && projected(*face.v[1]) && projected(*face.v[2]) &&
                          ((face.material && face.material->twoSided) || !facesAway(face)) &&
                          !offScreen(face, width, height);
        face.visible = kept;
        if (!kept) continue;
        transformPoint(face.viewCentroid, face.centroid, toView);
        mesh.visibleFaces.push_back(i);
    }
}
