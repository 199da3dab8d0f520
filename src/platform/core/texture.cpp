#include "platform/core/texture.h"

#include <algorithm>
#include <cmath>

namespace nq {

namespace {

int wrap_index(int i, int n, Texture::Wrap wrap) {
    if (wrap == Texture::Wrap::clamp) return std::clamp(i, 0, n - 1);
    const int r = i % n;
    return r < 0 ? r + n : r;
}

std::uint8_t to_byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

std::size_t byte_index(int x, int y, int width) {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4u;
}

}  // namespace

bool Texture::valid() const {
    return width > 0 && height > 0 &&
           rgba.size() == static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
}

glm::vec4 Texture::pixel(int x, int y) const {
    if (!valid()) return glm::vec4(0.0f);
    const std::size_t i = byte_index(wrap_index(x, width, wrap), wrap_index(y, height, wrap), width);
    return glm::vec4(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]) / 255.0f;
}

void Texture::set_pixel(int x, int y, glm::vec4 color) {
    if (!valid() || x < 0 || y < 0 || x >= width || y >= height) return;
    const std::size_t i = byte_index(x, y, width);
    for (int c = 0; c < 4; ++c) rgba[i + static_cast<std::size_t>(c)] = to_byte(color[c]);
}

Texture make_solid_texture(int width, int height, glm::vec4 color) {
    Texture t;
    t.width = std::max(width, 1);
    t.height = std::max(height, 1);
    t.rgba.resize(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4u);
    for (std::size_t i = 0; i < t.rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c) t.rgba[i + static_cast<std::size_t>(c)] = to_byte(color[c]);
    return t;
}

}  // namespace nq
