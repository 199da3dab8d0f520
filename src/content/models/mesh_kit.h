#pragma once
// Shape helpers the game's models are built from, on top of the core primitives: transforms for
// placing parts, lofted bodies (fuselages, tanks, figures), tapered wing panels, and painting of
// faces so that liveries and markings have crisp edges.
#include "platform/core/mesh.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace nq {

using SharedMesh = std::shared_ptr<const MeshData>;

SharedMesh share_mesh(MeshData mesh);

// An opaque colour from 0xRRGGBB.
glm::vec4 hex_color(std::uint32_t rgb);

// Translation, then rotation by Euler degrees (the game's convention: yaw * pitch * roll), then scale.
glm::mat4 pose_matrix(glm::vec3 position, glm::vec3 euler_degrees = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f));

// One cross-section of a loft: an ellipse in the XY plane at `z`, centred at (0, y).
struct LoftRing {
    float z;
    float half_width;
    float half_height;
    float y = 0.0f;
};

// A closed body through the rings, in order along +z (rings of zero size close the body at a
// point). Ends with a size get flat caps. Normals are smooth around and along the body.
MeshData make_loft(const std::vector<LoftRing>& rings, int segments);

// A closed convex solid between two polygons with the same number of corners (a wing panel, a
// tapered block): side faces join corner i of one to corner i of the other. Flat normals.
MeshData make_hull(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b);

// One wing panel from its root at x = 0 out to its tip at x = span, leading edge at z = 0 at the
// root; sweep moves the tip's leading edge back (toward -z), dihedral lifts the tip. Airfoil
// section with the given thickness as a share of the chord. `pieces` cuts the panel along its
// span into that many solids, so that bands across the wing can be painted.
MeshData make_wing_panel(float root_chord, float tip_chord, float span, float sweep, float thickness,
                         float dihedral_degrees = 0.0f, int pieces = 1);

// The panel and its mirror image across x = 0, both transformed by `transform`.
void append_wing_pair(MeshData& into, const MeshData& panel, const glm::mat4& transform,
                      std::optional<glm::vec4> color = std::nullopt);

// A square bar from one point to another (struts, legs, rails).
void append_strut(MeshData& into, glm::vec3 from, glm::vec3 to, float half_thickness, glm::vec4 color);

// Gives every triangle its own three vertices and colours them by the triangle's centre and face
// normal, so colour boundaries follow the mesh's edges. Normals are kept.
using FacePaint = std::function<glm::vec4(glm::vec3 centre, glm::vec3 normal)>;
void paint_faces(MeshData& mesh, const FacePaint& paint);

// The same for a loft straight from make_loft: each quad (two triangles in a row) is painted as one,
// so bands across the body follow its rings and segments exactly.
void paint_quads(MeshData& mesh, const FacePaint& paint);

// Multiplies every vertex colour by `tint` (keeps alpha).
void tint(MeshData& mesh, glm::vec4 tint);

}  // namespace nq
