#pragma once
// An RGBA8 image held on the CPU. Materials draw with it, and game code reads its pixels
// (the cloud layer reads heights from one). Rows run top to bottom.
#include <glm/vec2.hpp>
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
    // Bilinear read at uv (0..1 across the image, u right, v down), following wrap.
    glm::vec4 sample(glm::vec2 uv) const;
    void set_pixel(int x, int y, glm::vec4 color);  // ignored outside the image
};

Texture make_solid_texture(int width, int height, glm::vec4 color);
// cells x cells squares alternating between a and b.
Texture make_checker_texture(int size, int cells, glm::vec4 a, glm::vec4 b);
// Smooth value noise in 0..1 that tiles seamlessly: octaves of a lattice of `period` cells
// (doubling each octave), as grey with opaque alpha. Same seed, same image.
Texture make_noise_texture(int size, int period, int octaves, std::uint32_t seed);

}  // namespace nq
