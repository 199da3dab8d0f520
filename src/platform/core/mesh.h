#pragma once
// Triangle meshes built on the CPU: the primitive shapes every model of the game is made of,
// and a way to merge transformed parts into one model (a plane is a dozen boxes and cylinders
// that the renderer then draws as one mesh). No GL here; the renderer uploads what it is given.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace nq {

struct Vertex {
    glm::vec3 pos{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  // unit length
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};  // multiplied with the material colour
};

// Counter-clockwise triangles seen from outside. Bounds enclose every vertex; an empty mesh has
// both bounds at the origin. Once shared with the renderer a mesh is not changed: build a new one.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    glm::vec3 bounds_min{0.0f};
    glm::vec3 bounds_max{0.0f};

    std::size_t triangle_count() const { return indices.size() / 3; }
    void recompute_bounds();
};

// Every shape is centred on the origin; round shapes stand on the Y axis (y up).
MeshData make_box(glm::vec3 half_extents, glm::vec4 color = glm::vec4(1.0f));
// segments below 3 are raised to 3.
MeshData make_cylinder(float radius, float height, int segments = 24, glm::vec4 color = glm::vec4(1.0f));
// Base at -height/2, tip at +height/2.
MeshData make_cone(float radius, float height, int segments = 24, glm::vec4 color = glm::vec4(1.0f));
// rings below 2 are raised to 2.
MeshData make_sphere(float radius, int segments = 24, int rings = 16, glm::vec4 color = glm::vec4(1.0f));
// Lies in the XZ plane around the Y axis: major is the ring's radius, minor the tube's.
MeshData make_torus(float major, float minor, int major_segments = 32, int minor_segments = 12,
                    glm::vec4 color = glm::vec4(1.0f));
// A flat rectangle in the XZ plane facing +Y (ground, sea, runway markings); uv 0..1 across it.
MeshData make_quad(float width, float depth, glm::vec4 color = glm::vec4(1.0f));

using HeightFn = std::function<float(float x, float z)>;
using HeightColorFn = std::function<glm::vec4(float x, float z, float height)>;
// A cols x rows grid of cells over width (x) by depth (z), centred on the origin, with the
// height of each grid point from height_fn and, when given, its colour from color_fn.
// Normals come from the slope of height_fn around each point. cols and rows are at least 1.
MeshData make_heightfield(float width, float depth, int cols, int rows, const HeightFn& height_fn,
                          const HeightColorFn& color_fn = {});

// A coarser copy for far off: without the pieces (triangles joined through shared vertices: a
// box's face, a cylinder's side) whose bounds span less than min_extent on their longest side.
// Windows, lamps, struts and wheels go; walls, roofs, wings and hulls stay.
MeshData without_small_pieces(const MeshData& mesh, float min_extent);

// Adds part to into, moved by transform. Normals follow the inverse transpose, and a mirroring
// transform flips the winding so the faces still point outwards. color replaces the part's
// vertex colours when given. Bounds of into grow to take in the moved part.
void append(MeshData& into, const MeshData& part, const glm::mat4& transform,
            std::optional<glm::vec4> color = std::nullopt);

}  // namespace nq
