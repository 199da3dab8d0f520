#pragma once
// Scenery pieces: trees, cloud puffs and the checkpoint rings. Meshes are built once and shared,
// so a forest or a cloud field goes out in a few instanced draws.
#include "content/models/mesh_kit.h"
#include "platform/core/components.h"

#include <glm/vec2.hpp>

#include <string>
#include <vector>

namespace nq {

class Engine;
class SceneObject;

enum class TreeKind {
    pine,
    broadleaf,
    palm
};
inline constexpr int tree_kinds = 3;

// How much of a tree a mesh shows: the whole model, fewer faces, or a bare silhouette far off.
enum class TreeDetail {
    full,
    simple,
    silhouette
};
inline constexpr int tree_details = 3;
inline constexpr float tree_simple_from = 160.0f;  // m from the camera, at full detail
inline constexpr float tree_silhouette_from = 480.0f;

// Standing on y = 0; roughly 8 to 11 m tall. trunk_radius() is what a collider needs.
SharedMesh tree_mesh(TreeKind kind, TreeDetail detail = TreeDetail::full);
// The coarser meshes of a tree, for its MeshRenderer.
std::vector<MeshLod> tree_lods(TreeKind kind);
float tree_trunk_radius(TreeKind kind);

// A grove: several trees of one kind in one mesh, so a forest costs few objects. The layout gives
// each trunk's place (x, z), radius and height, for colliders.
inline constexpr int grove_variants = 3;
struct GroveTree {
    glm::vec2 at;
    float trunk_radius;
    float height;
};
const std::vector<GroveTree>& grove_layout(TreeKind kind, int variant);
SharedMesh grove_mesh(TreeKind kind, int variant, TreeDetail detail = TreeDetail::full);
std::vector<MeshLod> grove_lods(TreeKind kind, int variant);

// Cloud puff templates: n (wrapped to 0..cloud_models-1) picks the shape. A puff spans x and z
// from -0.5 to 0.5 and y from 0 to 1, so the cloud field's scale sets its size in metres.
inline constexpr int cloud_models = 3;
enum class CloudDetail {
    full,
    coarse
};
SharedMesh cloud_mesh(int n, CloudDetail detail = CloudDetail::full);
SceneObject& make_cloud_model(Engine& engine, int n, SceneObject* parent = nullptr, std::string name = "cloud");

// The weather choice: rain or snow falling in a box around the object (put it under the camera
// that should stand in it), shown when the scene shows it.
SceneObject& make_weather(Engine& engine, bool snow, SceneObject* parent = nullptr, std::string name = "weather");

// A glowing ring standing upright, its opening facing the object's +z (fly along z through it).
// Tagged "checkpoint"; its halo is the child "glow". The mesh is shared by rings of one radius.
SceneObject& make_checkpoint_ring(Engine& engine, float radius, SceneObject* parent = nullptr,
                                  std::string name = "checkpoint");

}  // namespace nq
