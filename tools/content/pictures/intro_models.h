#pragma once
// The intro's two models, in world space as the 3DS files store them (z up): the orbiter
// centred on the origin, nose along +x and banked toward +y, and the ring station centred on
// the origin with its axis along +x. Face materials name the entries of "intro.mcf".
#include <vector>

#include "writer3ds.h"

namespace content {

std::vector<MeshObject> shuttleModel();
std::vector<MeshObject> stationModel();

}  // namespace content
