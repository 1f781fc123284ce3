#include "render/fillers.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>

#include "engine/camera.h"
#include "engine/color_map.h"
#include "engine/material.h"
#include "engine/mesh_elements.h"
#include "render/scan_converter.h"

namespace {

// Light on the palette ramp (29 steps) and on the colour-map rows (31 steps).
constexpr double slideScale = 29.0;
constexpr double rowScale = 31.0;
constexpr int brightestRow = 31;

FillTarget targetOf(const Camera& camera, RowCoverage* coverage) {
    return {camera.buffer, camera.width, camera.height, camera.pitch, coverage};
}

int scaledLight(float light, double scale, int base = 0) { return truncToFixedRange(scale * light + base); }

// Light values outside 0..1 would address rows the table does not have; they get the nearest one.
int rowOf(int level) { return std::clamp(level, 0, brightestRow); }

template <int N, class CornerValue>
std::array<FillCorner<N>, 3> cornersOf(const FillFace& face, CornerValue value) {
    std::array<FillCorner<N>, 3> corner;
    for (int k = 0; k < 3; ++k) corner[k] = {face.position[k], value(k)};
    return corner;
}

// Texel look-up with coordinates wrapping at the largest power of two within each dimension.
struct TextureSampler {
    const uint8_t* texels;
    int32_t maskU;
    int32_t maskV;
    size_t width;

    uint32_t lineCoordinate(uint32_t v) const { return v; }
    uint8_t operator()(uint32_t u, uint32_t v) const {
        const int32_t column = (static_cast<int32_t>(u) >> 8) & maskU;
        const int32_t line = (static_cast<int32_t>(v) >> 8) & maskV;
        return texels[static_cast<size_t>(column) + static_cast<size_t>(line) * width];
    }
};

// The same look-up for a texture whose width is a power of two, 2^k, and has at most 2^24 texels.
// The walk carries v * 2^k instead of v (wrap-around arithmetic keeps the sums exact), so the
// line's offset (line * width) is v's masked bits in place: two masks, an add and one shift.
// Masks below 2^24 keep every bit used clear of the sign the general look-up shifts in.
struct PowerOfTwoSampler {
    const uint8_t* texels;
    uint32_t columnBits;  // maskU << 8
    uint32_t lineBits;    // (maskV << k) << 8
    int widthShift;       // k

    uint32_t lineCoordinate(uint32_t v) const { return v << widthShift; }
    uint8_t operator()(uint32_t u, uint32_t scaledV) const {
        return texels[((u & columnBits) + (scaledV & lineBits)) >> 8];
    }
};

bool fitsPowerOfTwoSampler(const TextureSampler& s) {
    return std::has_single_bit(s.width) && (static_cast<uint64_t>(s.maskV) + 1) * s.width <= (1u << 24);
}

PowerOfTwoSampler powerOfTwoSampler(const TextureSampler& s) {
    const int k = std::countr_zero(s.width);
    return {s.texels, static_cast<uint32_t>(s.maskU) << 8, (static_cast<uint32_t>(s.maskV) << k) << 8, k};
}

// Writes n pixels from `out` on, each the shade of the texel under (u, v), which move on by
// (du, dv) per pixel. Most spans are short, so it is neither unrolled nor out of line: either
// cost more per span in a frame than they saved per pixel.
template <class Sampler>
void writeTexels(uint8_t* out, int n, uint32_t u, uint32_t v, uint32_t du, uint32_t dv, const Sampler& texture,
                 const uint8_t* shade) {
    const Sampler sample = texture;  // its fields stay in registers across the byte stores
    for (int k = 0; k < n; ++k, u += du, v += dv) out[k] = shade[sample(u, v)];
}

// Writes pixels xl..xr of a Gouraud span, each colour(value) of the 8.8 value stepping along it;
// value and step stay in registers (read through the span's arrays, the step was loaded every
// pixel) and the loop is unrolled.
template <class Colour>
void writeShades(uint8_t* row, int xl, int xr, uint32_t value, uint32_t step, Colour colour) {
#pragma GCC unroll 4
    for (int x = xl; x <= xr; ++x, value += step) row[x] = colour(value);
}

// Calls walk(sampler) with the cheaper sampler where the texture allows it.
template <class Walk>
void withSampler(const TextureSampler& texture, Walk&& walk) {
    if (fitsPowerOfTwoSampler(texture)) {
        walk(powerOfTwoSampler(texture));
    } else {
        walk(texture);
    }
}

// A texture with no texels (a damaged picture header) is not drawn at all.
bool makeSampler(const Material& material, TextureSampler& sampler) {
    if (!material.texture || material.textureWidth <= 0 || material.textureHeight <= 0) return false;
    sampler = {material.texture, static_cast<int32_t>(std::bit_floor(unsigned(material.textureWidth)) - 1),
               static_cast<int32_t>(std::bit_floor(unsigned(material.textureHeight)) - 1),
               static_cast<size_t>(material.textureWidth)};
    return true;
}

std::array<int32_t, 2> textureCoordinates(const FillFace& face, int k) { return {face.uv[k].u, face.uv[k].v}; }

}  // namespace

FillFace fillFaceOf(const Face& face) {
    FillFace fill{face.material, {}, {}, {}};
    for (int k = 0; k < 3; ++k) {
        fill.position[k] = {face.v[k]->screenX, face.v[k]->screenY};
        fill.light[k] = face.n[k] ? face.n[k]->light : 0.0f;
        fill.uv[k] = face.uv[k];
    }
    return fill;
}

void fillFlat(const FillFace& face, const Camera& camera, RowCoverage* coverage) {
    const Material& material = *face.material;
    int color;
    if (material.shadingModel == kNoShading) {
        color = material.colorMap ? material.baseColor : material.baseColor + brightestRow;
    } else if (!material.colorMap) {
        color = scaledLight(face.light[0], rowScale, material.baseColor);
    } else {
        color = material.colorMap
                    ->table[rowOf(scaledLight(face.light[0], rowScale))][material.baseColor & 255];
    }
    const uint8_t pixel = static_cast<uint8_t>(color);
    scanConvert<0>(targetOf(camera, coverage), cornersOf<0>(face, [](int) { return std::array<int32_t, 0>{}; }),
                   [pixel](uint8_t* row, int xl, int xr, const Interpolants<0>&, const Interpolants<0>&) {
                       std::memset(row + xl, pixel, static_cast<size_t>(xr - xl + 1));
                   });
}

void fillGouraudSlide(const FillFace& face, const Camera& camera, RowCoverage* coverage) {
    const int base = face.material->baseColor;
    const auto corner = cornersOf<1>(
        face, [&](int k) { return std::array<int32_t, 1>{scaledLight(face.light[k], slideScale, base)}; });
    scanConvert<1>(targetOf(camera, coverage), corner,
                   [](uint8_t* row, int xl, int xr, const Interpolants<1>& start, const Interpolants<1>& gradient) {
                       writeShades(row, xl, xr, start[0], gradient[0],
                                   [](uint32_t value) { return static_cast<uint8_t>(value >> 8); });
                   });
}

void fillGouraudColorMap(const FillFace& face, const Camera& camera, RowCoverage* coverage) {
    const Material& material = *face.material;
    uint8_t ramp[brightestRow + 1];
    for (int r = 0; r <= brightestRow; ++r) ramp[r] = material.colorMap->table[r][material.baseColor & 255];
    const auto corner = cornersOf<1>(
        face, [&](int k) { return std::array<int32_t, 1>{scaledLight(face.light[k], rowScale)}; });
    scanConvert<1>(targetOf(camera, coverage), corner,
                   [&ramp](uint8_t* row, int xl, int xr, const Interpolants<1>& start, const Interpolants<1>& gradient) {
                       writeShades(row, xl, xr, start[0], gradient[0],
                                   [&ramp](uint32_t value) { return ramp[(value >> 8) & 31]; });
                   });
}

namespace {

template <class Sampler>
void walkTextureFlat(const FillTarget& target, const FillFace& face, const Sampler& texture, const uint8_t* shade) {
    scanConvert<2>(
        target, cornersOf<2>(face, [&](int k) { return textureCoordinates(face, k); }),
        [&](uint8_t* row, int xl, int xr, const Interpolants<2>& start, const Interpolants<2>& gradient) {
            writeTexels(row + xl, xr - xl + 1, start[0], texture.lineCoordinate(start[1]), gradient[0],
                        texture.lineCoordinate(gradient[1]), texture, shade);
        });
}

// Texel 0 leaves the pixel alone; the runs of pixels written are reported to `claim`.
template <class Sampler>
void walkTransparentTextureFlat(const FillTarget& target, const FillFace& face, const Sampler& texture,
                                const uint8_t* shade) {
    scanConvert<2, ClaimMode::written>(
        target, cornersOf<2>(face, [&](int k) { return textureCoordinates(face, k); }),
        [&](uint8_t* row, int xl, int xr, const Interpolants<2>& start, const Interpolants<2>& gradient,
            auto&& claim) {
            const Sampler sample = texture;
            const uint8_t* const colours = shade;  // a local: the byte stores could alias the capture
            const uint32_t du = gradient[0], dv = sample.lineCoordinate(gradient[1]);
            uint32_t u = start[0], v = sample.lineCoordinate(start[1]);
            // Run by run, so that neither loop holds the claim's state.
            for (int x = xl;;) {
                for (; x <= xr && sample(u, v) == 0; ++x, u += du, v += dv) {
                }
                if (x > xr) return;
                const int first = x;
                for (uint8_t texel; x <= xr && (texel = sample(u, v)) != 0; ++x, u += du, v += dv) {
                    row[x] = colours[texel];
                }
                claim(first, x - 1);
            }
        });
}

}  // namespace

void fillTextureFlat(const FillFace& face, const Camera& camera, RowCoverage* coverage) {
    const Material& material = *face.material;
    TextureSampler texture;
    if (!makeSampler(material, texture)) return;
    const int row =
        material.shadingModel != kNoShading ? rowOf(scaledLight(face.light[0], rowScale)) : brightestRow;
    const uint8_t* shade = material.colorMap->table[row];
    withSampler(texture, [&](const auto& sampler) {
        if (material.transparent) {
            walkTransparentTextureFlat(targetOf(camera, coverage), face, sampler, shade);
        } else {
            walkTextureFlat(targetOf(camera, coverage), face, sampler, shade);
        }
    });
}

namespace {

// One span of fillTextureGouraud. While the light stays on the rows, a row's offset
// ((i >> 8) * 256) is i with its fraction masked off; `clamped` pins the row per pixel, needed
// only by spans whose light leaves the rows somewhere.
template <bool clamped, class Sampler>
void textureGouraudSpan(uint8_t* row, int xl, int xr, const Interpolants<3>& start, const Interpolants<3>& gradient,
                        const Sampler& texture, const uint8_t (&table)[brightestRow + 1][256]) {
    const Sampler sample = texture;  // locals stay in registers
    const uint8_t* shades = table[0];
    const uint32_t di = gradient[0], du = gradient[1], dv = sample.lineCoordinate(gradient[2]);
    uint32_t i = start[0], u = start[1], v = sample.lineCoordinate(start[2]);
    for (int x = xl; x <= xr; ++x, i += di, u += du, v += dv) {
        const uint32_t offset = clamped ? static_cast<uint32_t>(rowOf(static_cast<int32_t>(i) >> 8)) * 256 : i & ~255u;
        row[x] = shades[offset + sample(u, v)];
    }
}

// The same span for light that stays on the rows and changes by less than kSlowLight per pixel,
// at least kRunSpan pixels long (shorter ones do not repay a division per run): written in runs
// that share one colour-map row, each run as long as the light takes to leave its row.
constexpr int32_t kSlowLight = 64;
constexpr int kRunSpan = 16;

template <class Sampler>
void textureGouraudRuns(uint8_t* row, int xl, int xr, const Interpolants<3>& start, const Interpolants<3>& gradient,
                        const Sampler& texture, const uint8_t (&table)[brightestRow + 1][256]) {
    const Sampler sample = texture;
    const int32_t di = static_cast<int32_t>(gradient[0]);
    const uint32_t du = gradient[1], dv = sample.lineCoordinate(gradient[2]);
    int32_t i = static_cast<int32_t>(start[0]);  // 0..8191 all along: no wrap-around to follow
    uint32_t u = start[1], v = sample.lineCoordinate(start[2]);
    for (int x = xl; x <= xr;) {
        const int32_t rowStart = i & ~255;
        const int32_t fit = di > 0 ? (rowStart + 256 - i + di - 1) / di : di < 0 ? (i - rowStart) / -di + 1 : xr - x + 1;
        const int n = std::min(fit, xr - x + 1);
        writeTexels(row + x, n, u, v, du, dv, sample, table[0] + rowStart);
        x += n;
        i += di * n;
        u += du * static_cast<uint32_t>(n);
        v += dv * static_cast<uint32_t>(n);
    }
}

// The colour-map rows (unclamped) of the light at a span's first and last pixel. The values are
// linear from one to the other, so these two decide whether the span stays on the rows, and
// whether on one.
struct LightRows {
    int64_t first;
    int64_t last;
    bool onRows() const { return first >= 0 && first <= brightestRow && last >= 0 && last <= brightestRow; }
};

LightRows lightRowsOf(int xl, int xr, uint32_t start, uint32_t gradient) {
    const int64_t first = static_cast<int32_t>(start);
    const int64_t last = first + int64_t{static_cast<int32_t>(gradient)} * (xr - xl);
    return {first >> 8, last >> 8};
}

}  // namespace

void fillTextureGouraud(const FillFace& face, const Camera& camera, RowCoverage* coverage) {
    const Material& material = *face.material;
    TextureSampler texture;
    if (!makeSampler(material, texture)) return;
    const auto& table = material.colorMap->table;
    const auto corner = cornersOf<3>(face, [&](int k) {
        return std::array<int32_t, 3>{scaledLight(face.light[k], rowScale), face.uv[k].u, face.uv[k].v};
    });
    withSampler(texture, [&](const auto& sampler) {
        scanConvert<3>(
            targetOf(camera, coverage), corner,
            [&](uint8_t* row, int xl, int xr, const Interpolants<3>& start, const Interpolants<3>& gradient) {
                const LightRows light = lightRowsOf(xl, xr, start[0], gradient[0]);
                if (!light.onRows()) {
                    textureGouraudSpan<true>(row, xl, xr, start, gradient, sampler, table);
                } else if (light.first == light.last) {
                    writeTexels(row + xl, xr - xl + 1, start[1], sampler.lineCoordinate(start[2]), gradient[1],
                                sampler.lineCoordinate(gradient[2]), sampler, table[light.first]);
                } else if (xr - xl + 1 >= kRunSpan && std::abs(static_cast<int32_t>(gradient[0])) < kSlowLight) {
                    textureGouraudRuns(row, xl, xr, start, gradient, sampler, table);
                } else {
                    textureGouraudSpan<false>(row, xl, xr, start, gradient, sampler, table);
                }
            });
    });
}
