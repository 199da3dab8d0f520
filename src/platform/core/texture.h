#pragma once
// An RGBA8 image held on the CPU. Materials draw with it, and game code reads its pixels
// (the cloud layer reads where clouds stand from one). Rows run top to bottom.
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace nq {

struct Texture {
    enum class Wrap : std::uint8_t {
        repeat,  // coordinates outside the image wrap around (tiling)
        clamp,   // coordinates outside the image read the nearest edge pixel
    };

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    Wrap wrap = Wrap::repeat;

    // True when the size is positive and rgba holds exactly width * height pixels.
    bool valid() const;
    // Channels in 0..1. An index outside the image follows wrap; an invalid texture reads as
    // transparent black.
    glm::vec4 pixel(int x, int y) const;
    void set_pixel(int x, int y, glm::vec4 color);  // ignored outside the image
};

Texture make_solid_texture(int width, int height, glm::vec4 color);

}  // namespace nq
