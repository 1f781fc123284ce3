#include "engine/camera.h"

#include "engine/world.h"

Camera::Camera(World* w, const char* n, SceneNode* p, uint8_t* buf, int wd, int ht, int ptch, float sx, float sy)
    : SceneNode(w, n, p), buffer(buf), width(wd), height(ht), pitch(ptch), scaleX(sx), scaleY(sy) {
    if (world) world->cameras.insert(this);
    // The effective parent: one of another world was refused by setParent.
    if (parent) parent->childCameras.insert(this);
}

Camera::~Camera() {
    if (parent) parent->childCameras.remove(this);
    if (world) world->cameras.remove(this);
}
