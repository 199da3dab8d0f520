// Draws the game's icon at one size into a PNG: a rounded tile of evening sky over the sea, the
// island's runway, and a white plane seen from above climbing away to the upper right. Run at
// build time for every size the desktop asks for (16 to 512 px); each size is drawn from the
// shapes, never scaled from another.
//   make_icon SIZE FILE.png
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Vec {
    float x, y;
};
struct Rgba {
    float r, g, b, a;
};

// Inside a convex or concave polygon (even-odd rule), in icon units: 0..1 across, 0 at the top.
bool inside(const std::vector<Vec>& poly, Vec p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

// The rounded tile: the icon's outline, with a corner radius of a sixth of its side.
bool in_tile(Vec p) {
    const float m = 0.03f, r = 0.17f;
    const float cx = std::clamp(p.x, m + r, 1 - m - r), cy = std::clamp(p.y, m + r, 1 - m - r);
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
}

// The plane, nose up, centred on the origin with a wing span of 1; turned and placed afterwards.
std::vector<Vec> plane_outline() {
    return {{0.0f, -0.50f},  {0.05f, -0.42f}, {0.06f, -0.10f}, {0.50f, 0.08f},  {0.50f, 0.16f},   {0.06f, 0.08f},
            {0.05f, 0.32f},  {0.20f, 0.42f},  {0.20f, 0.48f},  {0.0f, 0.44f},   {-0.20f, 0.48f},  {-0.20f, 0.42f},
            {-0.05f, 0.32f}, {-0.06f, 0.08f}, {-0.50f, 0.16f}, {-0.50f, 0.08f}, {-0.06f, -0.10f}, {-0.05f, -0.42f}};
}

std::vector<Vec> placed(const std::vector<Vec>& shape, float turn, float scale, Vec at) {
    std::vector<Vec> out;
    const float c = std::cos(turn), s = std::sin(turn);
    for (const Vec v : shape) out.push_back({at.x + scale * (v.x * c - v.y * s), at.y + scale * (v.x * s + v.y * c)});
    return out;
}

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The colour of one point of the icon, before smoothing.
Rgba shade(Vec p, const std::vector<Vec>& plane, const std::vector<Vec>& shadow) {
    if (!in_tile(p)) return {0, 0, 0, 0};
    const float horizon = 0.66f;
    Rgba c;
    if (p.y < horizon) {
        c = mix({0.10f, 0.30f, 0.62f, 1}, {0.55f, 0.80f, 0.95f, 1}, p.y / horizon);
    } else {
        c = mix({0.05f, 0.45f, 0.58f, 1}, {0.02f, 0.25f, 0.40f, 1}, (p.y - horizon) / (1 - horizon));
        // the island and its runway, flattened by the view
        const float ix = (p.x - 0.42f) / 0.36f, iy = (p.y - 0.80f) / 0.09f;
        if (ix * ix + iy * iy <= 1) c = {0.36f, 0.62f, 0.30f, 1};
        const float rx = (p.x - 0.42f) / 0.26f, ry = (p.y - 0.80f) / 0.025f;
        if (std::abs(rx) <= 1 && std::abs(ry) <= 1) c = {0.22f, 0.22f, 0.24f, 1};
    }
    if (inside(shadow, p)) c = mix(c, {0, 0, 0, 1}, 0.25f);
    if (inside(plane, p)) c = {0.98f, 0.98f, 0.97f, 1};
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon SIZE FILE.png\n");
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < 8 || size > 1024) {
        std::fprintf(stderr, "make_icon: size %s is not 8 to 1024\n", argv[1]);
        return 2;
    }
    const float turn = 0.70f;  // radians clockwise from nose-up: climbing to the upper right
    const std::vector<Vec> plane = placed(plane_outline(), turn, 0.62f, {0.52f, 0.42f});
    const std::vector<Vec> shadow = placed(plane_outline(), turn, 0.62f, {0.55f, 0.46f});
    const int ss = 4;  // samples a side in each pixel
    std::vector<unsigned char> pixels(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < ss; ++sy)
                for (int sx = 0; sx < ss; ++sx) {
                    const Vec p{(x + (sx + 0.5f) / ss) / size, (y + (sy + 0.5f) / ss) / size};
                    const Rgba c = shade(p, plane, shadow);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            unsigned char* out = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            const float a = sum.a / (ss * ss);
            const auto byte = [](float v) {
                return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // colours un-premultiplied, so a half-covered edge pixel keeps the tile's colour
            out[0] = byte(sum.a > 0 ? sum.r / sum.a : 0);
            out[1] = byte(sum.a > 0 ? sum.g / sum.a : 0);
            out[2] = byte(sum.a > 0 ? sum.b / sum.a : 0);
            out[3] = byte(a);
        }
    if (!stbi_write_png(argv[2], size, size, 4, pixels.data(), size * 4)) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
