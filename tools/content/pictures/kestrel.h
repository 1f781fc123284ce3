#pragma once
// The group's bird: a kestrel seen from below in flight, wings spread, as a signed distance
// field in its own frame (x right, y toward the head; wingspan 2). Shared by the logo and the
// closing picture.

namespace content {

struct KestrelSample {
  float distance;  // negative inside the silhouette
  float feather;   // 0..1 engraving: 1 in the grooves between feathers, less on shafts and barbs
  int part;        // 0 body and head, 1 wings, 2 tail
};

KestrelSample kestrel(float x, float y);

}  // namespace content
