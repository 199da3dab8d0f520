#pragma once
// Private to the renderer: GLSL bodies shared by OpenGL ES 3.0 and desktop GL 3.3 core. Each
// starts after the #version line, which the program builder puts in front for the context.
namespace nq::shaders {

// Vertex attribute locations of the mesh program (per vertex, then per instance).
enum MeshAttribute : unsigned {
    a_pos = 0,
    a_normal = 1,
    a_uv = 2,
    a_color = 3,
    i_model0 = 4,   // four columns, 4..7
    i_normal0 = 8,  // three columns of the normal matrix, 8..10
    i_color = 11,
    i_uv = 12,  // texture offset (xy) and tiling (zw)
};

// Built once for each of SHADOWS and TEXTURED defined 0 or 1 (the sun's shadow map, a texture).
extern const char* const mesh_vs;
extern const char* const mesh_fs;
extern const char* const shadow_vs;
extern const char* const shadow_fs;
extern const char* const screen_vs;  // one triangle over the screen, at the far plane
extern const char* const sky_vs;
extern const char* const sky_fs;
extern const char* const edge_fs;  // with screen_vs: the finished 3D view onto the window, edges smoothed
extern const char* const edge_vs;  // with edge_fs: the edge pass over some quads of the screen alone
// With screen_vs over a target of one texel a block: the blocks the edge pass must draw.
extern const char* const edge_mask_fs;
constexpr int edge_block = 4;  // pixels a side of a block of edge_mask_fs (its EDGE_BLOCK)
extern const char* const particle_vs;
extern const char* const particle_fs;
extern const char* const ui_vs;
extern const char* const ui_fs;

}  // namespace nq::shaders
