/*
 * Reads, writes and generates RGBA8 images on the CPU, converting between stored bytes and float
 * channels in 0..1. sample blends four pixel reads, and pixel applies the wrap mode, so filtering
 * across an edge follows the same rule as a direct read. The generators start from
 * make_solid_texture, which sizes the buffer, and then overwrite pixels through set_pixel. Noise
 * is built from hashed lattice values, so equal arguments give the same image.
 */
#include "platform/core/texture.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nq {

namespace {

// With n = 4, index -1 becomes 3 when repeating and 0 when clamping; index 5 becomes 1 or 3. n
// must be positive.
int wrap_index(int i, int n, Texture::Wrap wrap) {
    if (wrap == Texture::Wrap::clamp) return std::clamp(i, 0, n - 1);
    // The remainder of a negative index is zero or negative in C++, hence the shift by n below.
    const int r = i % n;
    return r < 0 ? r + n : r;
}

// Rounds to the nearest step instead of truncating: 0.5 * 255 = 127.5 is stored as 128. Values
// outside 0..1 are clamped first, so the cast cannot wrap.
std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// A repeatable hash of a lattice point into 0..1.
float lattice_value(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps on overflow by definition, which keeps the hash repeatable;
    // negative coordinates convert the same way.
    std::uint32_t h = seed * 0x9E3779B9u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA6Bu;
    h = (h ^ (h >> 13)) * 0xC2B2AE35u;
    h ^= static_cast<std::uint32_t>(y) * 0x27D4EB2Fu;
    h = (h ^ (h >> 16)) * 0x165667B1u;
    h ^= h >> 15;
    // A float holds 24-bit integers exactly, so both ends, 0 and 1, can be reached.
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// Eases t with zero slope at 0 and 1, so noise shows no creases along lattice lines; 0.25 gives
// 0.0625 * 2.5 = 0.15625.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

}  // namespace

bool Texture::valid() const {
    return width > 0 && height > 0 &&
        rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

glm::vec4 Texture::pixel(int x, int y) const {
    if (!valid()) return glm::vec4(0.0f);
    const int px = wrap_index(x, width, wrap), py = wrap_index(y, height, wrap);
    const std::size_t i =
        (static_cast<std::size_t>(py) * static_cast<std::size_t>(width) + static_cast<std::size_t>(px)) * 4u;
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

glm::vec4 Texture::sample(glm::vec2 uv) const {
    if (!valid()) return glm::vec4(0.0f);
    // Pixel centres sit at half-integer positions.
    const float fx = uv.x * static_cast<float>(width) - 0.5f;
    const float fy = uv.y * static_cast<float>(height) - 0.5f;
    // floor, not a cast, keeps the blend weights in 0..1 left of the first centre. With width 4
    // and uv.x = 0, fx is -0.5, x0 is -1 and tx is 0.5: an even blend of pixel 0 with pixel 3 when
    // repeating, or with itself when clamping.
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const glm::vec4 top = glm::mix(pixel(x0, y0), pixel(x0 + 1, y0), tx);
    const glm::vec4 bottom = glm::mix(pixel(x0, y0 + 1), pixel(x0 + 1, y0 + 1), tx);
    return glm::mix(top, bottom, ty);
}

void Texture::set_pixel(int x, int y, glm::vec4 color) {
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
    for (int c = 0; c < 4; ++c) rgba[i + static_cast<std::size_t>(c)] = to_byte(color[c]);
}

Texture make_solid_texture(int width, int height, glm::vec4 color) {
    Texture t;
    // Sizes below 1 are raised to 1, so the result has at least one pixel.
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    t.rgba.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4u);
    for (std::size_t i = 0; i < t.rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c) t.rgba[i + static_cast<std::size_t>(c)] = to_byte(color[c]);
    return t;
}

Texture make_checker_texture(int size, int cells, glm::vec4 a, glm::vec4 b) {
    Texture t = make_solid_texture(size, size, a);
    // At most one cell per pixel. With 8 pixels and 2 cells, x = 3 gives 6 / 8 = 0 and x = 4 gives
    // 8 / 8 = 1, so the colour changes at the middle.
    cells = std::clamp(cells, 1, t.width);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            if (((x * cells / t.width) + (y * cells / t.height)) % 2 == 1) t.set_pixel(x, y, b);
    return t;
}

Texture make_noise_texture(int size, int period, int octaves, std::uint32_t seed) {
    Texture t = make_solid_texture(size, size, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    period = std::clamp(period, 1, t.width);
    octaves = std::clamp(octaves, 1, 12);
    // Each octave's lattice, hashed once: cells x cells values, row by row; octaves finer than the
    // pixels hash each point they use instead.
    std::vector<std::vector<float>> lattices(static_cast<std::size_t>(octaves));
    // With width 8 and period 3 the octaves have 3, 6 and 12 cells: the first two are stored,
    // while the third exceeds the width and its lattice stays empty.
    for (int o = 0, cells = period; o < octaves && cells <= t.width; ++o, cells *= 2) {
        const std::uint32_t s = seed + static_cast<std::uint32_t>(o) * 7919u;
        std::vector<float>& l = lattices[static_cast<std::size_t>(o)];
        l.resize(static_cast<std::size_t>(cells) * static_cast<std::size_t>(cells));
        for (int iy = 0; iy < cells; ++iy)
            for (int ix = 0; ix < cells; ++ix) l[static_cast<std::size_t>(iy * cells + ix)] = lattice_value(ix, iy, s);
    }
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
            int cells = period;
            for (int o = 0; o < octaves; ++o) {
                const float fx = static_cast<float>(x) * static_cast<float>(cells) / static_cast<float>(t.width);
                const float fy = static_cast<float>(y) * static_cast<float>(cells) / static_cast<float>(t.height);
                const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
                const float tx = smooth(fx - static_cast<float>(ix)), ty = smooth(fy - static_cast<float>(iy));
                // Lattice indices wrap at the octave's period, so the image tiles.
                const int x1 = (ix + 1) % cells, y1 = (iy + 1) % cells;
                const std::vector<float>& l = lattices[static_cast<std::size_t>(o)];
                // Must equal the seed used to fill the stored lattices, so that an octave has the
                // same values whether looked up or hashed here.
                const std::uint32_t s = seed + static_cast<std::uint32_t>(o) * 7919u;
                auto at = [&](int i, int j) {
                    return l.empty() ? lattice_value(i, j, s) : l[static_cast<std::size_t>(j * cells + i)];
                };
                const float v =
                    glm::mix(glm::mix(at(ix, iy), at(x1, iy), tx), glm::mix(at(ix, y1), at(x1, y1), tx), ty);
                sum += v * amplitude;
                weight += amplitude;
                amplitude *= 0.5f;
                cells *= 2;
            }
            // Dividing by the summed amplitudes keeps the result in 0..1 for any octave count;
            // three octaves weigh 1 + 0.5 + 0.25 = 1.75.
            const float v = sum / weight;
            t.set_pixel(x, y, glm::vec4(v, v, v, 1.0f));
        }
    }
    return t;
}

}  // namespace nq
