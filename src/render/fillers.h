#pragma once
// The five triangle fillers. Each writes the face's covered pixels into the camera's buffer,
// overwriting what is there (painter's order, no depth test). Light values are taken from the
// face's normals and expected within 0..1.
//
// Given a RowCoverage (faces drawn near to far), a filler writes only the pixels no earlier face
// claimed and claims those it writes; the result is that of drawing far to near without one.
#include "engine/mesh_elements.h"
#include "render/scan_converter.h"

class RowCoverage;
struct Camera;

// What a filler reads of a face, copied into one small record while the face's data is at hand:
// the renderer fills from these, band after band, without going back to vertices and normals.
struct FillFace {
    const Material* material;
    ScreenPoint position[3];
    float light[3];  // the corners' normals' light (0 for a corner without one); flat shading reads the first
    UV uv[3];
};

FillFace fillFaceOf(const Face& face);

// Solid colour: the ramp's brightest entry or the base colour unshaded, else one light level.
void fillFlat(const FillFace& face, const Camera& camera, RowCoverage* coverage);
// Gouraud along the palette ramp that starts at the base colour (29 steps for light 0..1).
void fillGouraudSlide(const FillFace& face, const Camera& camera, RowCoverage* coverage);
// Gouraud through the colour map's column of the base colour.
void fillGouraudColorMap(const FillFace& face, const Camera& camera, RowCoverage* coverage);
// Texture through one colour-map row per face; texel 0 is skipped (and claims nothing) when
// transparent.
void fillTextureFlat(const FillFace& face, const Camera& camera, RowCoverage* coverage);
// Texture through an interpolated colour-map row; texel 0 is drawn like any other.
void fillTextureGouraud(const FillFace& face, const Camera& camera, RowCoverage* coverage);

inline void fillFlat(const Face& face, const Camera& camera) { fillFlat(fillFaceOf(face), camera, nullptr); }
inline void fillGouraudSlide(const Face& face, const Camera& camera) { fillGouraudSlide(fillFaceOf(face), camera, nullptr); }
inline void fillGouraudColorMap(const Face& face, const Camera& camera) { fillGouraudColorMap(fillFaceOf(face), camera, nullptr); }
inline void fillTextureFlat(const Face& face, const Camera& camera) { fillTextureFlat(fillFaceOf(face), camera, nullptr); }
inline void fillTextureGouraud(const Face& face, const Camera& camera) { fillTextureGouraud(fillFaceOf(face), camera, nullptr); }
