/*
 * Draws a RenderFrame with OpenGL or OpenGL ES, in passes that follow one another on one context.
 * The items are culled and sorted into instanced groups that share one instance buffer; then come
 * the shadow map, the opaque meshes, the sky, the transparent meshes and the particles. These go
 * into an offscreen target that is copied or smoothed onto the window, and the UI is drawn on top.
 * GPU copies are cached by the address of their source, with a weak pointer that tells when it has
 * died. GL state carries over from pass to pass, so their order matters.
 */
#include "platform/render/renderer.h"

#include "platform/render/changed_area.h"
#include "platform/render/gl_api.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/shader_sources.h"
#include "platform/render/ui_geometry.h"

#include <stb_image_write.h>

#if defined(__linux__)
#include <sched.h>
#endif

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <thread>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace nq {

namespace {

// Far off the fog hides what is left out; the coarser meshes come nearer at the lower levels.
constexpr QualityPreset quality_presets[3] = {
    {0.6f, false, 0.35f, false, {0.6f, 2200.0f, 2.5f}},
    {0.8f, false, 0.7f, false, {0.8f, 2800.0f, 2.0f}},
    {1.0f, true, 1.0f, true, {1.0f, 3400.0f, 1.5f}},
};
constexpr int shadow_map_size = 2048;
// The shader sees the block size as this macro, the C++ code as shaders::edge_block. Both have to
// agree, because ensure_edge_mask() sizes the target by the constant; a new block size means
// changing the constant, this text and the assertion together.
constexpr const char* edge_mask_defines = "#define EDGE_BLOCK 4\n";
static_assert(shaders::edge_block == 4, "edge_mask_defines names the same block");
constexpr int edge_run_gap = 8;  // flat blocks between two runs of edge blocks that join them in one quad
constexpr std::uint64_t cache_sweep_frames = 120;  // how often GPU copies of freed meshes are dropped

// The threads a software GL rasterises with: LP_NUM_THREADS when set (0: the drawing thread
// alone), else the processors this program may run on.
int software_raster_threads() {
    // An unset or empty variable falls through to the processor count. A value of 0, or text that
    // is no number, comes out of atoi() as 0 and is raised to 1.
    if (const char* v = std::getenv("LP_NUM_THREADS"); v && *v) return std::max(std::atoi(v), 1);
#if defined(__linux__)
    // The affinity mask holds just the processors this thread may run on: pinned to 2 of 16, the
    // result is 2.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return CPU_COUNT(&set);
#endif
    // hardware_concurrency() may return 0 when it cannot tell, hence the floor of 1.
    return static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
}

// Per-instance data of the mesh program, in attribute order.
struct Instance {
    // Column by column, as glm stores a matrix; bind_instances() gives each of the four columns an
    // attribute of its own.
    float model[16];
    float normal[9];  // cofactor of the model's 3x3, signed so normals point outwards
    float color[4];
    float uv[4];  // offset, tiling
};
// 16 + 9 + 4 + 4 floats without padding. A new member has to be counted here and also needs an
// attribute in gpu_mesh() and bind_instances().
static_assert(sizeof(Instance) == 33 * sizeof(float));

// One sprite as the particle program reads it: world position with the size as fourth component in
// attribute 1, colour in attribute 2.
struct ParticleInstance {
    float pos_size[4];
    float color[4];
};

// Plain handles without a destructor: whoever erases a cache entry deletes its GL objects first.
// The weak pointer keeps no mesh alive and shows when the address it was cached under has been
// freed.
struct GpuMesh {
    std::weak_ptr<const MeshData> source;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei index_count = 0;
};

struct GpuTexture {
    std::weak_ptr<const Texture> source;
    GLuint id = 0;
};

// Items that can go out in one instanced call.
struct GroupKey {
    bool transparent;
    const MeshData* mesh;
    const Texture* texture;
    bool unlit;
    bool mirrored;  // drawn with the other winding

    // The pointers are compared as integers, since < on unrelated pointers has no specified result
    // and sorting needs one strict order. transparent leads because false < true puts the opaque
    // groups in front, which collect() relies on when it looks for the first transparent one.
    auto tie() const {
        return std::make_tuple(transparent, reinterpret_cast<std::uintptr_t>(mesh),
                               reinterpret_cast<std::uintptr_t>(texture), unlit, mirrored);
    }
    bool operator==(const GroupKey& o) const { return tie() == o.tie(); }
    bool operator<(const GroupKey& o) const { return tie() < o.tie(); }  // opaque groups first
};

// A range of the instance buffer drawn by one call. first points into the frame's item list, so a
// group is good only during the render() call that built it.
struct Group {
    GroupKey key;
    const DrawItem* first;  // holds the shared pointers of the group's mesh and texture
    std::size_t first_instance;
    std::size_t count;
    float nearest;  // from the camera to the nearest of its items' bounds
};

// An item on its way into a group.
struct Sorted {
    GroupKey key;
    const DrawItem* item;
    float distance;  // from the camera to its bounds
};

using Planes = std::array<glm::vec4, 6>;

// A point is in view when x, y and z lie between -w and w in clip space. Each bound is a sum or
// difference of matrix rows: w + x >= 0 gives r3 + r0, the left plane. glm indexes by column
// first, hence m[column][row].
Planes frustum_planes(const glm::mat4& m) {
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Planes p = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // Dividing by the normal's length turns the plane equation into a signed distance in world
    // units, positive inside, which sphere_visible() can compare with a radius. The tiny floor
    // avoids a division by zero for a degenerate matrix.
    for (glm::vec4& plane : p) plane /= std::max(glm::length(glm::vec3(plane)), 1e-12f);
    return p;
}

// Rejects a sphere that lies wholly outside one plane, such as one at distance -3 with radius 2. A
// sphere beyond a corner of the view may pass all six tests; that costs a draw but leaves no gap
// in the picture.
bool sphere_visible(const Planes& planes, glm::vec3 centre, float radius) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

// World bounding sphere of a mesh under a model matrix.
void world_sphere(const MeshData& mesh, const glm::mat4& model, glm::vec3& centre, float& radius) {
    // The sphere goes around the bounding box: a box of 2 x 2 x 1 has a diagonal of 3 and so a
    // radius of 1.5.
    const glm::vec3 c = (mesh.bounds_min + mesh.bounds_max) * 0.5f;
    const float r = glm::length(mesh.bounds_max - mesh.bounds_min) * 0.5f;
    centre = glm::vec3(model * glm::vec4(c, 1.0f));
    // The longest axis column is the largest scale. Using it for every direction keeps the sphere
    // big enough under uneven scaling: scales of 1, 2 and 3 turn a radius of 1.5 into 4.5.
    const float s = std::max(
        {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    radius = r * s;
}

void fill_instance(Instance& out, const DrawItem& item) {
    const glm::mat4& m = item.model;
    std::memcpy(out.model, glm::value_ptr(m), sizeof(out.model));
    const glm::vec3 c0(m[0]), c1(m[1]), c2(m[2]);
    // The cross products form the cofactor matrix, which is the inverse transpose times the
    // determinant, so normals stay perpendicular to their surface under uneven scaling. A scale of
    // (2, 1, 1) gives the diagonal (1, 2, 2), which is (0.5, 1, 1) times 2; the results are not of
    // unit length.
    glm::mat3 n(glm::cross(c1, c2), glm::cross(c2, c0), glm::cross(c0, c1));
    // A mirrored model has a negative determinant, which turns these normals inwards; negating the
    // matrix turns them back.
    if (glm::dot(c0, glm::cross(c1, c2)) < 0.0f) n = -n;
    std::memcpy(out.normal, glm::value_ptr(n), sizeof(out.normal));
    const glm::vec4& col = item.material.color;
    out.color[0] = col.r;
    out.color[1] = col.g;
    out.color[2] = col.b;
    out.color[3] = col.a;
    out.uv[0] = item.material.offset.x;
    out.uv[1] = item.material.offset.y;
    out.uv[2] = item.material.tiling.x;
    out.uv[3] = item.material.tiling.y;
}

// A scale of (-1, 1, 1) has the determinant -1 and counts as mirrored. Two flipped axes give +1:
// that is a rotation, and the winding stays as it was.
bool is_mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

// With a buffer bound, GL reads the pointer argument as a byte offset into that buffer.
const void* offset_ptr(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

// Owns the GL objects and what is kept between frames. A handle of 0 means not created yet, which
// the destructor relies on after an init() that stopped halfway.
struct Renderer::Impl {
    gl::Api gl;
    bool gles = true;
    std::string version;
    int quality = 1;
    float resolution_trim = 1.0f;
    RenderStats stats;
    std::uint64_t frame = 0;
    glm::ivec2 last_drawable{0};
    // Set by the first GL error met in a frame and not cleared again: the log gets one line, while
    // stats.gl_errors goes on counting in each frame.
    bool logged_gl_error = false;

    struct MeshProgram {
        GLuint id = 0;
        GLint view_proj, shadow_matrix, texture, shadow_map, light_dir, light_color, ambient, camera, fog_color, fog,
            lit;
    };
    // By what a group's pixels need: [shadows * 2 + textured].
    std::array<MeshProgram, 4> mesh_progs{};
    struct ShadowProgram {
        GLuint id = 0;
        GLint view_proj;
    } shadow_prog;
    struct EdgeProgram {
        GLuint id = 0;
        GLint scene, texel;
    } edge_prog, edge_quads_prog;  // over the whole screen, over the quads of edge_vbo
    struct EdgeMaskProgram {
        GLuint id = 0;
        GLint scene;
    } edge_mask_prog;
    // On a software rasteriser the edge pass costs every pixel all of its lookups, flat or not:
    // a view as large as the window is copied instead, and the pass drawn only over the blocks
    // that hold an edge (read back from a small target of one texel a block).
    bool edges_by_blocks = false;
    // Goes false when the block target proves incomplete and stays so; draw_smoothed() then runs
    // the edge pass over the whole view.
    bool edge_mask_ok = true;
    GLuint edge_mask_fbo = 0, edge_mask_color = 0;
    glm::ivec2 edge_mask_size{0};
    GLuint edge_vao = 0, edge_vbo = 0;
    std::vector<std::uint8_t> edge_mask;  // RGBA a block, as read back
    std::vector<float> edge_quads;        // two triangles a run of blocks, x y a corner
    struct SkyProgram {
        GLuint id = 0;
        GLint inv_view_proj, zenith, horizon, light_dir, light_color;
    } sky_prog;
    struct ParticleProgram {
        GLuint id = 0;
        GLint view_proj, camera, cam_right, cam_up, kind, fog, fog_color;
    } particle_prog;
    struct UiProgram {
        GLuint id = 0;
        GLint screen, texture;
    } ui_prog;

    GLuint instance_vbo = 0;
    GLuint particle_vao = 0, particle_corner_vbo = 0, particle_vbo = 0;
    // Bound for the full-screen triangles, which are drawn without vertex attributes; a core
    // profile wants some vertex array bound even then.
    GLuint empty_vao = 0;
    GLuint ui_vao = 0, ui_vbo = 0, ui_ibo = 0;
    GLuint white_texture = 0, font_texture = 0;
    GLuint scene_fbo = 0, scene_color = 0, scene_depth = 0;
    glm::ivec2 scene_size{0};
    // Goes false for good once the scene target proves incomplete; render() then draws straight
    // onto the window.
    bool offscreen_ok = true;
    GLuint shadow_fbo = 0, shadow_texture = 0;
    int shadow_size = 0;

    std::unordered_map<const MeshData*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    GlyphAtlas atlas;
    UiGeometry ui;
    ChangedArea changes;  // of the 3D view in the kept target
    bool partial_redraw = false;
    bool pass_timing = false;

    // Scratch kept between frames to avoid reallocating.
    std::vector<Sorted> sorted;
    std::vector<Group> groups, shadow_groups;
    std::vector<Instance> instances;
    std::vector<ParticleInstance> particle_instances;
    struct ParticleRange {
        ParticleStyle style;
        std::size_t first, count;
    };
    std::vector<ParticleRange> particle_ranges;  // one a system, into particle_instances

    ~Impl();
    bool init(std::string& error);
    // Callers pass the triangles of all instances together. render() and draw_smoothed() read the
    // running totals to split them by pass, so a draw not reported here is missing from those
    // figures too.
    void count_draw(std::int64_t triangles) {
        ++stats.draw_calls;
        stats.triangles += triangles;
    }

    const GpuMesh* gpu_mesh(const std::shared_ptr<const MeshData>& mesh);
    GLuint gpu_texture(const std::shared_ptr<const Texture>& texture);
    void sweep_caches();
    void ensure_scene_target(glm::ivec2 size);
    void ensure_shadow_map();
    void bind_instances(std::size_t first_instance);
    void collect(const RenderFrame& frame, const Planes& view_planes, const Planes* shadow_planes);
    void draw_shadow_map(const glm::mat4& light_view_proj);
    void draw_sky(const RenderFrame& frame, const glm::mat4& view_proj, glm::vec3 to_light);
    void draw_groups(const RenderFrame& frame, const glm::mat4& view_proj, const glm::mat4& shadow_matrix, bool shadows,
                     glm::vec3 to_light, bool transparent);
    void draw_particles(const RenderFrame& frame, const glm::mat4& view_proj);
    void copy_scene(glm::ivec2 scene, glm::ivec2 drawable);
    void draw_smoothed(glm::ivec2 scene, glm::ivec2 drawable);
    void draw_edge_pass(glm::ivec2 scene, glm::ivec2 drawable, bool by_blocks);
    bool ensure_edge_mask(glm::ivec2 scene);
    void find_edge_blocks(glm::ivec2 scene);
    void draw_ui(const RenderFrame& frame, glm::ivec2 drawable, glm::ivec2 window);
};

// Deletes through the loaded GL functions, so the context has to be current. After a failed load
// the functions may be missing, but then every handle is still 0 and both caches are empty, so
// none of them is called.
Renderer::Impl::~Impl() {
    for (auto& [key, m] : meshes) {
        gl.DeleteVertexArrays(1, &m.vao);
        gl.DeleteBuffers(1, &m.vbo);
        gl.DeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures) gl.DeleteTextures(1, &t.id);
    for (const MeshProgram& p : mesh_progs)
        if (p.id) gl.DeleteProgram(p.id);
    for (GLuint p : {shadow_prog.id, edge_prog.id, edge_quads_prog.id, edge_mask_prog.id, sky_prog.id, particle_prog.id,
                     ui_prog.id})
        if (p) gl.DeleteProgram(p);
    const GLuint buffers[] = {instance_vbo, particle_corner_vbo, particle_vbo, ui_vbo, ui_ibo, edge_vbo};
    for (GLuint b : buffers)
        if (b) gl.DeleteBuffers(1, &b);
    const GLuint arrays[] = {particle_vao, empty_vao, ui_vao, edge_vao};
    for (GLuint a : arrays)
        if (a) gl.DeleteVertexArrays(1, &a);
    const GLuint texs[] = {white_texture, font_texture, scene_color, shadow_texture, edge_mask_color};
    for (GLuint t : texs)
        if (t) gl.DeleteTextures(1, &t);
    if (scene_depth) gl.DeleteRenderbuffers(1, &scene_depth);
    if (scene_fbo) gl.DeleteFramebuffers(1, &scene_fbo);
    if (shadow_fbo) gl.DeleteFramebuffers(1, &shadow_fbo);
    if (edge_mask_fbo) gl.DeleteFramebuffers(1, &edge_mask_fbo);
}

// Returns false with error filled in at the first failure; what was made up to then is left to the
// destructor. The programs come first because the uniform locations are asked of linked programs.
bool Renderer::Impl::init(std::string& error) {
    // GetString() returns null when no context is current, so the version string doubles as the
    // test for one.
    const auto* ver = reinterpret_cast<const char*>(gl.GetString(GL_VERSION));
    const auto* who = reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
    if (!ver) {
        error = "no current GL context";
        return false;
    }
    // An ES context begins its version string with these nine characters, a desktop one with the
    // version number.
    gles = std::strncmp(ver, "OpenGL ES", 9) == 0;
    const std::string_view renderer_name = who ? who : "";
    bool software = false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"})
        software = software || renderer_name.find(name) != std::string_view::npos;
    // With many threads the pass over the whole view is spread thin, and waiting for the block
    // target to be read back costs more than it saves.
    edges_by_blocks = software && software_raster_threads() <= 4;
    version = std::string(ver) + " / " + (who ? who : "?");

    // One row a program. id points at the member that receives the handle, so programs built
    // before a failing one are already known to the destructor.
    struct Build {
        GLuint* id;
        const char* vs;
        const char* fs;
        const char* name;
        const char* defines = "";
    };
    // The place of a mesh program is shadows * 2 + textured, as draw_groups() computes it: shadows
    // with a texture give 3.
    const Build builds[] = {
        {&mesh_progs[0].id, shaders::mesh_vs, shaders::mesh_fs, "mesh", "#define SHADOWS 0\n#define TEXTURED 0\n"},
        {&mesh_progs[1].id, shaders::mesh_vs, shaders::mesh_fs, "mesh", "#define SHADOWS 0\n#define TEXTURED 1\n"},
        {&mesh_progs[2].id, shaders::mesh_vs, shaders::mesh_fs, "mesh", "#define SHADOWS 1\n#define TEXTURED 0\n"},
        {&mesh_progs[3].id, shaders::mesh_vs, shaders::mesh_fs, "mesh", "#define SHADOWS 1\n#define TEXTURED 1\n"},
        {&shadow_prog.id, shaders::shadow_vs, shaders::shadow_fs, "shadow"},
        {&edge_prog.id, shaders::screen_vs, shaders::edge_fs, "edge"},
        {&edge_quads_prog.id, shaders::edge_vs, shaders::edge_fs, "edge quads"},
        {&edge_mask_prog.id, shaders::screen_vs, shaders::edge_mask_fs, "edge mask", edge_mask_defines},
        {&sky_prog.id, shaders::sky_vs, shaders::sky_fs, "sky"},
        {&particle_prog.id, shaders::particle_vs, shaders::particle_fs, "particle"},
        {&ui_prog.id, shaders::ui_vs, shaders::ui_fs, "ui"},
    };
    for (const Build& b : builds) {
        *b.id = gl::build_program(gl, gles, b.vs, b.fs, b.name, error, b.defines);
        if (!*b.id) return false;
    }
    // A uniform that a variant does not use gets the location -1, and GL ignores values set there.
    // That lets all four mesh programs be filled by the same code.
    auto u = [&](GLuint program, const char* name) { return gl.GetUniformLocation(program, name); };
    for (MeshProgram& p : mesh_progs) {
        p.view_proj = u(p.id, "u_view_proj");
        p.shadow_matrix = u(p.id, "u_shadow_matrix");
        p.texture = u(p.id, "u_texture");
        p.shadow_map = u(p.id, "u_shadow_map");
        p.light_dir = u(p.id, "u_light_dir");
        p.light_color = u(p.id, "u_light_color");
        p.ambient = u(p.id, "u_ambient");
        p.camera = u(p.id, "u_camera");
        p.fog_color = u(p.id, "u_fog_color");
        p.fog = u(p.id, "u_fog");
        p.lit = u(p.id, "u_lit");
    }
    for (EdgeProgram* p : {&edge_prog, &edge_quads_prog}) {
        p->scene = u(p->id, "u_scene");
        p->texel = u(p->id, "u_texel");
    }
    edge_mask_prog.scene = u(edge_mask_prog.id, "u_scene");
    gl.GenVertexArrays(1, &edge_vao);
    gl.BindVertexArray(edge_vao);
    gl.GenBuffers(1, &edge_vbo);
    // VertexAttribPointer() records the array buffer bound at that moment, so this bind has to
    // come first. Later frames only refill the buffer and need no new pointer.
    gl.BindBuffer(GL_ARRAY_BUFFER, edge_vbo);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl.BindVertexArray(0);
    shadow_prog.view_proj = u(shadow_prog.id, "u_view_proj");
    {
        auto& p = sky_prog;
        p.inv_view_proj = u(p.id, "u_inv_view_proj");
        p.zenith = u(p.id, "u_zenith");
        p.horizon = u(p.id, "u_horizon");
        p.light_dir = u(p.id, "u_light_dir");
        p.light_color = u(p.id, "u_light_color");
    }
    {
        auto& p = particle_prog;
        p.view_proj = u(p.id, "u_view_proj");
        p.camera = u(p.id, "u_camera");
        p.cam_right = u(p.id, "u_cam_right");
        p.cam_up = u(p.id, "u_cam_up");
        p.kind = u(p.id, "u_kind");
        p.fog = u(p.id, "u_fog");
        p.fog_color = u(p.id, "u_fog_color");
    }
    ui_prog.screen = u(ui_prog.id, "u_screen");
    ui_prog.texture = u(ui_prog.id, "u_texture");

    gl.GenBuffers(1, &instance_vbo);
    gl.GenVertexArrays(1, &empty_vao);

    // Particles: a corner strip per instance.
    const float corners[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
    gl.GenVertexArrays(1, &particle_vao);
    gl.BindVertexArray(particle_vao);
    gl.GenBuffers(1, &particle_corner_vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_corner_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // No pointers for attributes 1 and 2 yet: draw_particles() sets them for each system, since
    // they depend on where its sprites begin.
    gl.GenBuffers(1, &particle_vbo);
    gl.EnableVertexAttribArray(1);
    gl.EnableVertexAttribArray(2);
    // With a divisor of 1 the attribute moves on once an instance, so the four corners of a strip
    // share one sprite.
    gl.VertexAttribDivisor(1, 1);
    gl.VertexAttribDivisor(2, 1);

    gl.GenVertexArrays(1, &ui_vao);
    gl.BindVertexArray(ui_vao);
    gl.GenBuffers(1, &ui_vbo);
    gl.GenBuffers(1, &ui_ibo);
    gl.BindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    // The index buffer binding is part of the vertex array, so it is made while ui_vao is bound.
    // draw_ui() counts on getting it back with the array when it uploads the indices.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, ui_ibo);
    const GLsizei ui_stride = sizeof(UiVertex);
    // Entry i of the offsets and of the sizes below describes attribute i. A field added to
    // UiVertex needs a place in both lists and a higher loop bound.
    const std::size_t ui_offsets[] = {offsetof(UiVertex, pos),   offsetof(UiVertex, uv),    offsetof(UiVertex, color),
                                      offsetof(UiVertex, shape), offsetof(UiVertex, extra), offsetof(UiVertex, clip)};
    const GLint ui_sizes[] = {2, 2, 4, 4, 4, 4};
    for (GLuint i = 0; i < 6; ++i) {
        gl.EnableVertexAttribArray(i);
        gl.VertexAttribPointer(i, ui_sizes[i], GL_FLOAT, GL_FALSE, ui_stride, offset_ptr(ui_offsets[i]));
    }
    gl.BindVertexArray(0);

    const std::uint8_t white[4] = {255, 255, 255, 255};
    // gpu_texture() returns this one for a missing or invalid texture, and draw_groups() takes the
    // handle as the sign to use the program without a texture.
    gl.GenTextures(1, &white_texture);
    gl.BindTexture(GL_TEXTURE_2D, white_texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter wants mipmaps; with just one level uploaded the texture would
    // be incomplete and sample as black.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The default alignment expects rows padded to multiples of 4 bytes, but the atlas packs its
    // one-byte texels without gaps.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.GenTextures(1, &font_texture);
    gl.BindTexture(GL_TEXTURE_2D, font_texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.size(), atlas.size(), 0, GL_RED, GL_UNSIGNED_BYTE,
                  atlas.texels().data());
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    int first = 0, last = 0;
    // The whole atlas has just been uploaded, so a range marked before now is taken and dropped.
    atlas.take_dirty_rows(first, last);

    // A 1x1 depth texture stands in for the shadow map until the top quality needs one.
    gl.GenTextures(1, &shadow_texture);
    gl.GenFramebuffers(1, &shadow_fbo);
    shadow_size = 1;
    gl.BindTexture(GL_TEXTURE_2D, shadow_texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A lookup now returns the outcome of the depth comparison, 1 where the reference is not
    // behind the stored depth, instead of the depth itself.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    gl.BindTexture(GL_TEXTURE_2D, 0);

    // GL keeps an error flag until it is read, so one check here covers the setup calls above.
    if (const GLenum err = gl.GetError(); err != GL_NO_ERROR) {
        char text[64];
        std::snprintf(text, sizeof(text), "GL error 0x%04x while setting up", err);
        error = text;
        return false;
    }
    return true;
}

// Uploads a mesh on first use and finds it by address afterwards, so content changed behind the
// same pointer does not reach the GPU. The pointer is dereferenced without a test: collect() has
// already left out null and empty meshes.
const GpuMesh* Renderer::Impl::gpu_mesh(const std::shared_ptr<const MeshData>& mesh) {
    auto it = meshes.find(mesh.get());
    if (it != meshes.end() && it->second.source.expired()) {
        // A freed mesh's address was reused by a new one.
        gl.DeleteVertexArrays(1, &it->second.vao);
        gl.DeleteBuffers(1, &it->second.vbo);
        gl.DeleteBuffers(1, &it->second.ibo);
        meshes.erase(it);
        it = meshes.end();
    }
    if (it != meshes.end()) return &it->second;

    GpuMesh m;
    m.source = mesh;
    m.index_count = static_cast<GLsizei>(mesh->indices.size());
    gl.GenVertexArrays(1, &m.vao);
    gl.BindVertexArray(m.vao);
    gl.GenBuffers(1, &m.vbo);
    gl.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(Vertex)),
                  mesh->vertices.data(), GL_STATIC_DRAW);
    gl.GenBuffers(1, &m.ibo);
    // Recorded in the vertex array bound above, so the draws name no index buffer.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                  mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(Vertex);
    gl.EnableVertexAttribArray(shaders::a_pos);
    gl.VertexAttribPointer(shaders::a_pos, 3, GL_FLOAT, GL_FALSE, stride, offset_ptr(offsetof(Vertex, pos)));
    gl.EnableVertexAttribArray(shaders::a_normal);
    gl.VertexAttribPointer(shaders::a_normal, 3, GL_FLOAT, GL_FALSE, stride, offset_ptr(offsetof(Vertex, normal)));
    gl.EnableVertexAttribArray(shaders::a_uv);
    gl.VertexAttribPointer(shaders::a_uv, 2, GL_FLOAT, GL_FALSE, stride, offset_ptr(offsetof(Vertex, uv)));
    gl.EnableVertexAttribArray(shaders::a_color);
    gl.VertexAttribPointer(shaders::a_color, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(offsetof(Vertex, color)));
    // The instance attributes are only switched on here. Their pointers depend on where a group
    // starts in instance_vbo, so bind_instances() sets them before each draw.
    for (GLuint a = shaders::i_model0; a <= shaders::i_uv; ++a) {
        gl.EnableVertexAttribArray(a);
        gl.VertexAttribDivisor(a, 1);
    }
    gl.BindVertexArray(0);
    ++stats.mesh_uploads;
    // Adding further meshes does not move a node of the map, so the pointer holds until this entry
    // is erased.
    return &meshes.emplace(mesh.get(), m).first->second;
}

// Never returns 0: without a valid texture the caller gets white_texture. An upload leaves the new
// texture bound to the active unit, so callers bind what they want to draw with after this call.
GLuint Renderer::Impl::gpu_texture(const std::shared_ptr<const Texture>& texture) {
    if (!texture || !texture->valid()) return white_texture;
    auto it = textures.find(texture.get());
    if (it != textures.end() && it->second.source.expired()) {
        gl.DeleteTextures(1, &it->second.id);
        textures.erase(it);
        it = textures.end();
    }
    if (it != textures.end()) return it->second.id;

    GpuTexture t;
    t.source = texture;
    gl.GenTextures(1, &t.id);
    gl.BindTexture(GL_TEXTURE_2D, t.id);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  texture->rgba.data());
    // Needs level 0 in place, so it follows the upload. The filter below reads between levels, and
    // without the full chain the texture would be incomplete.
    gl.GenerateMipmap(GL_TEXTURE_2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = texture->wrap == Texture::Wrap::repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return textures.emplace(texture.get(), t).first->second.id;
}

// Drops the copies whose source is gone. Without it, a copy whose address is not asked for again
// would stay until the renderer is destroyed. erase() returns the next entry, so the loops step on
// by themselves only past what they keep.
void Renderer::Impl::sweep_caches() {
    for (auto it = meshes.begin(); it != meshes.end();) {
        if (it->second.source.expired()) {
            gl.DeleteVertexArrays(1, &it->second.vao);
            gl.DeleteBuffers(1, &it->second.vbo);
            gl.DeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.source.expired()) {
            gl.DeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

// Allocates only when the size changes. The new storage has no defined content, so the picture
// kept from earlier frames is lost; render() passes the size on to changes.update() along with the
// frame.
void Renderer::Impl::ensure_scene_target(glm::ivec2 size) {
    if (!offscreen_ok || size == scene_size) return;
    if (!scene_fbo) {
        gl.GenFramebuffers(1, &scene_fbo);
        gl.GenTextures(1, &scene_color);
        gl.GenRenderbuffers(1, &scene_depth);
    }
    gl.BindTexture(GL_TEXTURE_2D, scene_color);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);  // the edge pass reads past the border
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.BindRenderbuffer(GL_RENDERBUFFER, scene_depth);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    gl.BindFramebuffer(GL_FRAMEBUFFER, scene_fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scene_color, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth);
    // From here on the function returns at its first line, so the message appears once and later
    // frames go onto the window at full size.
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "render: the 3D view's own target is not available; drawing it onto the window\n");
        offscreen_ok = false;
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    scene_size = size;
}

// Grows the 1x1 texture to its full size in the first frame with shadows and keeps it from then
// on; a run without shadows pays for no map.
void Renderer::Impl::ensure_shadow_map() {
    if (shadow_size == shadow_map_size) return;
    gl.BindTexture(GL_TEXTURE_2D, shadow_texture);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadow_map_size, shadow_map_size, 0, GL_DEPTH_COMPONENT,
                  GL_UNSIGNED_INT, nullptr);
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture, 0);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        std::fprintf(stderr, "render: shadow map target incomplete; shadows may be missing\n");
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    shadow_size = shadow_map_size;
}

// GL ES has no base instance in its core draw calls, so the start of a group goes into the
// attribute pointers. The mesh's vertex array must be bound, as it stores them. An instance takes
// 132 bytes: for a group starting at instance 10 the base is 1320, and the second model column
// begins at 1336.
void Renderer::Impl::bind_instances(std::size_t first_instance) {
    gl.BindBuffer(GL_ARRAY_BUFFER, instance_vbo);
    const GLsizei stride = sizeof(Instance);
    const std::size_t base = first_instance * sizeof(Instance);
    for (GLuint c = 0; c < 4; ++c)
        gl.VertexAttribPointer(shaders::i_model0 + c, 4, GL_FLOAT, GL_FALSE, stride,
                               offset_ptr(base + offsetof(Instance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        gl.VertexAttribPointer(shaders::i_normal0 + c, 3, GL_FLOAT, GL_FALSE, stride,
                               offset_ptr(base + offsetof(Instance, normal) + c * 3 * sizeof(float)));
    gl.VertexAttribPointer(shaders::i_color, 4, GL_FLOAT, GL_FALSE, stride,
                           offset_ptr(base + offsetof(Instance, color)));
    gl.VertexAttribPointer(shaders::i_uv, 4, GL_FLOAT, GL_FALSE, stride, offset_ptr(base + offsetof(Instance, uv)));
}

// Sorts the visible items into instanced groups and fills the instance buffer: first the groups
// of the view, the opaque ones nearest first, then (when shadows are on) the shadow casters
// grouped by mesh.
void Renderer::Impl::collect(const RenderFrame& frame, const Planes& view_planes, const Planes* shadow_planes) {
    groups.clear();
    shadow_groups.clear();
    instances.clear();

    // After the sort equal keys are neighbours, so a new group starts wherever the key changes:
    // keys A, B, A become A with two items and B with one. The sort is stable, which keeps the
    // frame's order within a group.
    auto build_groups = [&](std::vector<Group>& out) {
        std::stable_sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
        for (const Sorted& s : sorted) {
            if (out.empty() || !(out.back().key == s.key))
                out.push_back(Group{s.key, s.item, instances.size(), 0, s.distance});
            // The instance is appended in the same step that counts it, so a group's data lies in
            // one piece from first_instance on. The shadow groups append behind those of the view,
            // in the same buffer.
            instances.emplace_back();
            fill_instance(instances.back(), *s.item);
            ++out.back().count;
            out.back().nearest = std::min(out.back().nearest, s.distance);
        }
    };

    const glm::vec3 camera = frame.camera.position;
    // Visible: the distance to the bounds; hidden: below 0.
    auto seen_at = [camera](const MeshData& mesh, const glm::mat4& model, const Planes& planes) {
        glm::vec3 centre;
        float radius;
        world_sphere(mesh, model, centre, radius);
        // Measured to the nearest point of the sphere and 0 with the camera inside it: a centre 10
        // away with radius 4 gives 6. As no distance is negative, -1 can stand for hidden.
        return sphere_visible(planes, centre, radius) ? std::max(glm::length(centre - camera) - radius, 0.0f) : -1.0f;
    };
    auto has_geometry = [](const MeshData* mesh) { return mesh && !mesh->indices.empty() && !mesh->vertices.empty(); };

    sorted.clear();
    for (const DrawItem& item : frame.items) {
        if (!has_geometry(item.mesh.get())) continue;
        const float distance = seen_at(*item.mesh, item.model, view_planes);
        if (distance < 0.0f) {
            ++stats.items_culled;
            continue;
        }
        ++stats.items_drawn;
        // An alpha within rounding of 1 counts as opaque: 0.9995 is drawn with depth writes and
        // without blending. The shadow loop uses the same limit, so what is blended casts no
        // shadow.
        const bool transparent = item.material.color.a < 0.999f;
        sorted.push_back({GroupKey{transparent, item.mesh.get(), item.material.texture.get(), item.material.unlit,
                                   is_mirrored(item.model)},
                          &item, distance});
    }
    build_groups(groups);
    // Near things first: what they hide fails the depth test before its pixels are shaded (the
    // software rasteriser spends most of a frame shading pixels).
    const auto first_transparent =
        std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.key.transparent; });
    // Groups may change places after the instances are laid out, because each carries its own
    // range into the buffer.
    std::stable_sort(groups.begin(), first_transparent,
                     [](const Group& a, const Group& b) { return a.nearest < b.nearest; });

    if (!shadow_planes) return;
    sorted.clear();
    for (const DrawItem& item : frame.items) {
        // The coarser mesh serves for the bounds and the key alike. draw_shadow_map() has to make
        // the same choice from the group's first item, or it would draw another mesh than the one
        // grouped here.
        const MeshData* caster = item.shadow_mesh ? item.shadow_mesh.get() : item.mesh.get();
        if (!item.casts_shadow || !has_geometry(caster) || item.material.color.a < 0.999f) continue;
        // Tested against the sun's box and not the camera's view: something out of sight can still
        // throw its shadow into the picture.
        if (seen_at(*caster, item.model, *shadow_planes) < 0.0f) continue;
        // Only the mesh matters to a shadow, so the rest of the key is fixed and items that differ
        // in texture or lighting share a call. Mirrored models can join them because the shadow
        // pass culls no faces.
        sorted.push_back({GroupKey{false, caster, nullptr, false, false}, &item, 0.0f});
    }
    build_groups(shadow_groups);
}

// Draws the depth of shadow_groups as the sun sees it. collect() must have run and its instances
// must be in instance_vbo, since each group reads its range from there.
void Renderer::Impl::draw_shadow_map(const glm::mat4& light_view_proj) {
    ensure_shadow_map();
    gl.BindFramebuffer(GL_FRAMEBUFFER, shadow_fbo);
    gl.Viewport(0, 0, shadow_size, shadow_size);
    // Clear() obeys the depth mask, so with writes off the old shadows would stay in the map.
    gl.DepthMask(GL_TRUE);
    gl.Clear(GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_BLEND);
    gl.ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    gl.UseProgram(shadow_prog.id);
    gl.UniformMatrix4fv(shadow_prog.view_proj, 1, GL_FALSE, glm::value_ptr(light_view_proj));
    for (const Group& g : shadow_groups) {
        const GpuMesh* m = gpu_mesh(g.first->shadow_mesh ? g.first->shadow_mesh : g.first->mesh);
        gl.BindVertexArray(m->vao);
        bind_instances(g.first_instance);
        gl.DrawElementsInstanced(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.count));
        count_draw(static_cast<std::int64_t>(m->index_count / 3) * static_cast<std::int64_t>(g.count));
    }
    // The mask is global state: left off, it would also block the colours of the view drawn next.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

// After the opaque meshes: the sky lies at the far plane, so only the pixels nothing covers are shaded.
void Renderer::Impl::draw_sky(const RenderFrame& frame, const glm::mat4& view_proj, glm::vec3 to_light) {
    gl.Enable(GL_DEPTH_TEST);
    // The cleared depth is that of the far plane, so the test has to let equal depths pass;
    // GL_LESS would reject the sky everywhere.
    gl.DepthFunc(GL_LEQUAL);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.UseProgram(sky_prog.id);
    const glm::mat4 inv = glm::inverse(view_proj);
    gl.UniformMatrix4fv(sky_prog.inv_view_proj, 1, GL_FALSE, glm::value_ptr(inv));
    gl.Uniform3f(sky_prog.zenith, frame.sky.zenith.r, frame.sky.zenith.g, frame.sky.zenith.b);
    gl.Uniform3f(sky_prog.horizon, frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b);
    gl.Uniform3f(sky_prog.light_dir, to_light.x, to_light.y, to_light.z);
    gl.Uniform3f(sky_prog.light_color, frame.light.color.r, frame.light.color.g, frame.light.color.b);
    gl.BindVertexArray(empty_vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    count_draw(1);
    gl.DepthMask(GL_TRUE);
}

// The opaque groups, or the transparent ones (blended over what is drawn, writing no depth).
void Renderer::Impl::draw_groups(const RenderFrame& frame, const glm::mat4& view_proj, const glm::mat4& shadow_matrix,
                                 bool shadows, glm::vec3 to_light, bool transparent) {
    // An end not beyond the start means no fog: the factor sent is then 0, which also avoids
    // dividing by zero. A fog from 100 to 300 sends 1 / 200 = 0.005.
    const bool fog = frame.fog.end > frame.fog.start;
    MeshProgram* const programs = &mesh_progs[shadows ? 2 : 0];  // plain, textured
    // Uniform values belong to a program, so both variants get the full set up front. The loop
    // over the groups can then switch between them and set just the lit flag.
    for (int textured = 0; textured < 2; ++textured) {
        const MeshProgram& p = programs[textured];
        gl.UseProgram(p.id);
        gl.UniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
        gl.UniformMatrix4fv(p.shadow_matrix, 1, GL_FALSE, glm::value_ptr(shadow_matrix));
        gl.Uniform1i(p.texture, 0);
        gl.Uniform1i(p.shadow_map, 1);
        gl.Uniform3f(p.light_dir, to_light.x, to_light.y, to_light.z);
        gl.Uniform3f(p.light_color, frame.light.color.r, frame.light.color.g, frame.light.color.b);
        gl.Uniform3f(p.ambient, frame.ambient.r, frame.ambient.g, frame.ambient.b);
        gl.Uniform3f(p.camera, frame.camera.position.x, frame.camera.position.y, frame.camera.position.z);
        gl.Uniform3f(p.fog_color, frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
        gl.Uniform2f(p.fog, frame.fog.start, fog ? 1.0f / (frame.fog.end - frame.fog.start) : 0.0f);
    }
    // The loop above left the second program in use. current follows the bound program, so
    // UseProgram() is called only when a group needs the other one.
    const MeshProgram* current = &programs[1];
    gl.ActiveTexture(GL_TEXTURE1);
    gl.BindTexture(GL_TEXTURE_2D, shadow_texture);
    // Back to unit 0, because gpu_texture() and the loop below bind to whichever unit is active;
    // on unit 1 they would replace the shadow map.
    gl.ActiveTexture(GL_TEXTURE0);

    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    if (transparent) {
        gl.Enable(GL_BLEND);
        // Alpha has factors of its own, so covering an opaque pixel leaves it opaque: with a
        // source alpha of 0.5 the target gets 0.5 + 1 * 0.5 = 1.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl.DepthMask(GL_FALSE);
    } else {
        gl.Disable(GL_BLEND);
        gl.DepthMask(GL_TRUE);
    }
    for (const Group& g : groups) {
        if (g.key.transparent != transparent) continue;
        // A first use uploads the mesh and changes the bound vertex array and array buffer, so
        // both are bound after this call.
        const GpuMesh* m = gpu_mesh(g.first->mesh);
        // The handle decides on the program, not the item's pointer: an invalid texture also comes
        // back as white_texture and is drawn in plain colour.
        const GLuint texture = gpu_texture(g.first->material.texture);
        const MeshProgram* p = &programs[texture == white_texture ? 0 : 1];
        if (p != current) gl.UseProgram(p->id);
        current = p;
        if (texture != white_texture) gl.BindTexture(GL_TEXTURE_2D, texture);
        gl.Uniform1f(p->lit, g.key.unlit ? 0.0f : 1.0f);
        // Mirroring turns counter-clockwise triangles clockwise. Without the switch, back-face
        // culling would remove the faces turned to the camera and show the inside.
        gl.FrontFace(g.key.mirrored ? GL_CW : GL_CCW);
        gl.BindVertexArray(m->vao);
        bind_instances(g.first_instance);
        gl.DrawElementsInstanced(GL_TRIANGLES, m->index_count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.count));
        count_draw(static_cast<std::int64_t>(m->index_count / 3) * static_cast<std::int64_t>(g.count));
    }
    gl.FrontFace(GL_CCW);
    gl.DepthMask(GL_TRUE);
}

// Packs the sprites of all systems into one buffer, uploads it once and draws one range a system,
// since the blending and the kind differ between them.
void Renderer::Impl::draw_particles(const RenderFrame& frame, const glm::mat4& view_proj) {
    particle_instances.clear();
    particle_ranges.clear();
    auto& ranges = particle_ranges;
    for (const ParticleDraw& system : frame.particles) {
        const std::size_t first = particle_instances.size();
        for (const ParticleSprite& pt : system.sprites)
            particle_instances.push_back({{pt.position.x, pt.position.y, pt.position.z, pt.size},
                                          {pt.color.r, pt.color.g, pt.color.b, pt.color.a}});
        // A system without sprites gets no range and so no empty draw call.
        if (particle_instances.size() > first)
            ranges.push_back({system.style, first, particle_instances.size() - first});
    }
    if (ranges.empty()) return;

    const glm::mat4 inv_view = glm::inverse(frame.camera.view);
    // The first two columns of the camera-to-world matrix are the camera's right and up axes in
    // world space, from which a quad facing the viewer can be spanned.
    const glm::vec3 right(inv_view[0]), up(inv_view[1]);
    auto& p = particle_prog;
    gl.UseProgram(p.id);
    gl.UniformMatrix4fv(p.view_proj, 1, GL_FALSE, glm::value_ptr(view_proj));
    gl.Uniform3f(p.camera, frame.camera.position.x, frame.camera.position.y, frame.camera.position.z);
    gl.Uniform3f(p.cam_right, right.x, right.y, right.z);
    gl.Uniform3f(p.cam_up, up.x, up.y, up.z);
    const bool fog = frame.fog.end > frame.fog.start;
    gl.Uniform2f(p.fog, frame.fog.start, fog ? 1.0f / (frame.fog.end - frame.fog.start) : 0.0f);
    gl.Uniform3f(p.fog_color, frame.fog.color.r, frame.fog.color.g, frame.fog.color.b);
    gl.Enable(GL_DEPTH_TEST);
    // Sprites are hidden by the meshes in front of them but write no depth themselves; otherwise
    // the transparent rim of one would cut a hole into those behind it. The depth function is the
    // one draw_groups() left.
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BindVertexArray(particle_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, particle_vbo);
    // Replacing the whole store lets the driver hand out new memory instead of waiting for draws
    // that still read the old.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_instances.size() * sizeof(ParticleInstance)),
                  particle_instances.data(), GL_STREAM_DRAW);
    for (const ParticleRange& r : ranges) {
        const bool additive = r.style == ParticleStyle::sparkle || r.style == ParticleStyle::explosion;
        // With GL_ONE as the target's factor light adds up, and the order of the sprites makes no
        // difference. The other styles cover what is behind them by their alpha.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The enum's number goes to the shader as it is, so the order of the entries in
        // ParticleStyle is part of the interface to the particle program.
        gl.Uniform1i(p.kind, static_cast<GLint>(r.style));
        const std::size_t base = r.first * sizeof(ParticleInstance);
        gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                               offset_ptr(base + offsetof(ParticleInstance, pos_size)));
        gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                               offset_ptr(base + offsetof(ParticleInstance, color)));
        gl.DrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(r.count));
        count_draw(2 * static_cast<std::int64_t>(r.count));
    }
    gl.DepthMask(GL_TRUE);
}

// The scene target onto the window: scaled up (filtered) or copied pixel for pixel.
void Renderer::Impl::copy_scene(glm::ivec2 scene, glm::ivec2 drawable) {
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo);
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A blit obeys the scissor test, so a rectangle still active from a partial redraw would cut
    // the copy; render() has switched it off by now.
    gl.BlitFramebuffer(0, 0, scene.x, scene.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                       scene == drawable ? GL_NEAREST : GL_LINEAR);
    // Sets the read and the draw target together, so what is drawn next lands on the window.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, drawable.x, drawable.y);
}

// The scene target onto the window through the edge pass (which also scales it up, filtered).
void Renderer::Impl::draw_smoothed(glm::ivec2 scene, glm::ivec2 drawable) {
    const int draws_before = stats.draw_calls;
    const std::int64_t triangles_before = stats.triangles;
    // Flat blocks are copied unchanged and the quads lie at scene positions, so the block path
    // needs one scene texel for each window pixel; a scaled view takes the full pass.
    // ensure_edge_mask() stands last so that its target is made only when it will be used.
    const bool by_blocks = edges_by_blocks && scene == drawable && ensure_edge_mask(scene);
    if (by_blocks) {
        // The copy goes first because the quads then overwrite it where there are edges; the other
        // way round it would wipe out the smoothed blocks.
        copy_scene(scene, drawable);
        find_edge_blocks(scene);
    }
    // When the mask shows no edge at all, the copy is already the finished picture.
    if (!by_blocks || !edge_quads.empty()) draw_edge_pass(scene, drawable, by_blocks);
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);  // the UI goes on top
    gl.Viewport(0, 0, drawable.x, drawable.y);
    // Differences of the running totals, so the draw of the block target in find_edge_blocks() is
    // included.
    stats.edge_draw_calls = stats.draw_calls - draws_before;
    stats.edge_triangles = stats.triangles - triangles_before;
}

// Reads scene_color and writes to the window. Both programs are built with the same fragment
// shader, so the smoothing is the same on either path; only the area covered differs.
void Renderer::Impl::draw_edge_pass(glm::ivec2 scene, glm::ivec2 drawable, bool by_blocks) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.Viewport(0, 0, drawable.x, drawable.y);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    const EdgeProgram& p = by_blocks ? edge_quads_prog : edge_prog;
    gl.UseProgram(p.id);
    gl.Uniform1i(p.scene, 0);
    // One scene texel in texture coordinates, the step to a neighbour: 1 / 1280 across a view 1280
    // wide.
    gl.Uniform2f(p.texel, 1.0f / static_cast<float>(scene.x), 1.0f / static_cast<float>(scene.y));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, scene_color);
    if (by_blocks) {
        gl.BindVertexArray(edge_vao);
        gl.BindBuffer(GL_ARRAY_BUFFER, edge_vbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(edge_quads.size() * sizeof(float)), edge_quads.data(),
                      GL_STREAM_DRAW);
        // Two floats a corner: one run of blocks has 12 floats, hence 6 corners and 2 triangles.
        const auto corners = static_cast<GLsizei>(edge_quads.size() / 2);
        gl.DrawArrays(GL_TRIANGLES, 0, corners);
        count_draw(corners / 3);
    } else {
        gl.BindVertexArray(empty_vao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        count_draw(1);
    }
    gl.DepthMask(GL_TRUE);
}

bool Renderer::Impl::ensure_edge_mask(glm::ivec2 scene) {
    // Rounded up, so that a partial block at the border has a texel too: a width of 1022 gives
    // (1022 + 3) / 4 = 256.
    const glm::ivec2 size = (scene + (shaders::edge_block - 1)) / shaders::edge_block;
    if (!edge_mask_ok || size == edge_mask_size) return edge_mask_ok;
    if (!edge_mask_fbo) {
        gl.GenFramebuffers(1, &edge_mask_fbo);
        gl.GenTextures(1, &edge_mask_color);
    }
    gl.BindTexture(GL_TEXTURE_2D, edge_mask_color);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.BindFramebuffer(GL_FRAMEBUFFER, edge_mask_fbo);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, edge_mask_color, 0);
    edge_mask_ok = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    edge_mask_size = size;
    // Room for the most a frame can need (every other block of a row), once: frames allocate nothing.
    edge_mask.resize(static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4u);
    edge_quads.reserve(static_cast<std::size_t>((size.x + 1) / 2) * static_cast<std::size_t>(size.y) * 12u);
    return edge_mask_ok;
}

// Draws the block target and reads it back; edge_quads then covers every block with an edge,
// a run of them along a row as one quad.
void Renderer::Impl::find_edge_blocks(glm::ivec2 scene) {
    const glm::ivec2 size = edge_mask_size;
    gl.BindFramebuffer(GL_FRAMEBUFFER, edge_mask_fbo);
    gl.Viewport(0, 0, size.x, size.y);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_CULL_FACE);
    gl.UseProgram(edge_mask_prog.id);
    gl.Uniform1i(edge_mask_prog.scene, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, scene_color);
    gl.BindVertexArray(empty_vao);
    gl.DrawArrays(GL_TRIANGLES, 0, 3);
    count_draw(1);
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading into plain memory waits until the target is drawn. RGBA in bytes is a format GL ES
    // accepts for this target, so a block takes four bytes although only the first is looked at.
    gl.ReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, edge_mask.data());
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);

    edge_quads.clear();
    const float to_ndc_x = 2.0f / static_cast<float>(scene.x), to_ndc_y = 2.0f / static_cast<float>(scene.y);
    auto ndc_x = [&](int block) {
        // The limit keeps a partial last block inside the view: at a width of 1022, block border
        // 256 would be 1024, is cut to 1022 and lands exactly on 1.
        return static_cast<float>(std::min(block * shaders::edge_block, scene.x)) * to_ndc_x - 1.0f;
    };
    auto ndc_y = [&](int block) {
        return static_cast<float>(std::min(block * shaders::edge_block, scene.y)) * to_ndc_y - 1.0f;
    };
    // Row 0 is the bottom one in the data read back, and device coordinates grow upwards as well,
    // so nothing is flipped.
    for (int y = 0; y < size.y; ++y) {
        const std::uint8_t* row =
            edge_mask.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) * 4u;
        for (int x = 0; x < size.x;) {
            if (row[x * 4] < 128) {
                ++x;
                continue;
            }
            // A short gap between two runs is drawn with them: a quad less costs the software
            // rasteriser more than the pass over a few flat blocks.
            const int first = x;
            int end = x + 1;
            // end stays one past the last edge block while x looks ahead. With edges at 3 and 9,
            // end is 4 and 9 - 4 = 5 is below 8, so one quad covers 3 to 9. Were the second edge
            // at 12, x would stop there, as 12 - 4 = 8, and 12 would begin its own quad.
            for (; x < size.x && x - end < edge_run_gap; ++x)
                if (row[x * 4] >= 128) end = x + 1;
            // Drops the flat blocks looked at behind the run; the outer loop goes over them once
            // more and skips them.
            x = end;
            // Flat blocks inside a joined run count too, since the pass is drawn over them.
            stats.edge_blocks += end - first;
            const float x0 = ndc_x(first), x1 = ndc_x(end), y0 = ndc_y(y), y1 = ndc_y(y + 1);
            // Two triangles that share the diagonal from the top left to the bottom right corner.
            // Face culling is off in the edge pass, so their winding has no effect.
            edge_quads.insert(edge_quads.end(), {x0, y1, x1, y1, x1, y0, x0, y1, x1, y0, x0, y0});
        }
    }
}

void Renderer::Impl::draw_ui(const RenderFrame& frame, glm::ivec2 drawable, glm::ivec2 window) {
    if (frame.ui.commands().empty()) return;
    // Drawable pixels per window unit: 2560 over 1280 gives 2 on a dense display. A window width
    // of 0 falls back to 1 instead of dividing by it.
    const float scale = window.x > 0 ? static_cast<float>(drawable.x) / static_cast<float>(window.x) : 1.0f;
    if (!ui.build(frame.ui, scale, ui_fonts(), atlas)) {
        // The atlas filled up: start it afresh with only this frame's glyphs.
        atlas.clear();
        ui.build(frame.ui, scale, ui_fonts(), atlas);
    }
    if (ui.indices().empty()) return;

    gl.BindTexture(GL_TEXTURE_2D, font_texture);
    // Follows build(), which may have added glyphs, and precedes the draws that sample them. Just
    // the changed rows are sent, in full width: for rows 40 to 59 that is 20 rows, starting at
    // texel 40 * size().
    if (int first = 0, last = 0; atlas.take_dirty_rows(first, last)) {
        gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, first, atlas.size(), last - first, GL_RED, GL_UNSIGNED_BYTE,
                         atlas.texels().data() + static_cast<std::ptrdiff_t>(first) * atlas.size());
    }

    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_FALSE);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(ui_prog.id);
    gl.Uniform2f(ui_prog.screen, static_cast<float>(drawable.x), static_cast<float>(drawable.y));
    gl.Uniform1i(ui_prog.texture, 0);
    gl.BindVertexArray(ui_vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices().size() * sizeof(UiVertex)),
                  ui.vertices().data(), GL_STREAM_DRAW);
    // Goes into ui_ibo without a bind of its own, because ui_vao carries that binding since
    // init().
    gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices().size() * sizeof(std::uint32_t)),
                  ui.indices().data(), GL_STREAM_DRAW);
    for (const UiBatch& b : ui.batches()) {
        if (b.index_count == 0) continue;
        gl.ActiveTexture(GL_TEXTURE0);
        // The depth test is off, so a later batch covers an earlier one and their order has to be
        // kept. A batch without an image gets the glyph atlas.
        gl.BindTexture(GL_TEXTURE_2D, b.image ? gpu_texture(b.image) : font_texture);
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.index_count), GL_UNSIGNED_INT,
                        offset_ptr(b.first_index * sizeof(std::uint32_t)));
        count_draw(b.index_count / 3);
    }
    gl.DepthMask(GL_TRUE);
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Renderer::~Renderer() = default;

// The functions are loaded before init(), which already calls them. On failure the message goes to
// stderr, and to error when one is given; impl is destroyed on the way out with whatever init()
// had made.
std::unique_ptr<Renderer> Renderer::create(ProcLoader loader, std::string* error) {
    auto impl = std::make_unique<Impl>();
    std::string message, missing;
    if (!gl::load(impl->gl, loader, missing)) {
        message = "GL function " + missing + " is not available";
    } else if (impl->init(message)) {
        return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
    }
    std::fprintf(stderr, "render: %s\n", message.c_str());
    if (error) *error = message;
    return nullptr;
}

// Levels out of range go to the nearest one, so 7 gives the top preset; without the clamp it would
// read past the table.
QualityPreset Renderer::preset(int level) { return quality_presets[std::clamp(level, 0, 2)]; }
void Renderer::set_quality(int level) { impl_->quality = std::clamp(level, 0, 2); }
int Renderer::quality() const { return impl_->quality; }
void Renderer::set_partial_redraw(bool on) { impl_->partial_redraw = on; }
void Renderer::set_pass_timing(bool on) { impl_->pass_timing = on; }
// Replaces the choice init() made from the renderer's name and the number of threads.
void Renderer::set_edges_by_blocks(bool on) { impl_->edges_by_blocks = on; }

// Rounds to whole pixels and gives at least 1 x 1: 1921 x 1081 at 0.6 becomes 1153 x 649. From a
// scale of 1 on the drawable comes back unchanged, so copy_scene() and draw_smoothed() can tell
// the one-to-one case by comparing sizes.
glm::ivec2 Renderer::view_size(glm::ivec2 drawable, float scale) {
    if (scale >= 1.0f) return drawable;
    return glm::max(glm::ivec2(glm::round(glm::vec2(drawable) * scale)), glm::ivec2(1));
}

// Multiplied with the preset's scale in render(). With an upper limit of 1 it can make the view
// smaller than the preset asks for, but not larger.
void Renderer::set_resolution_trim(float trim) { impl_->resolution_trim = std::clamp(trim, 0.5f, 1.0f); }
const RenderStats& Renderer::stats() const { return impl_->stats; }
std::string Renderer::gl_version() const { return impl_->version; }
bool Renderer::is_gles() const { return impl_->gles; }

void Renderer::render(const RenderFrame& frame, glm::ivec2 drawable, glm::ivec2 window) {
    Impl& r = *impl_;
    r.stats = RenderStats{};
    // A minimised window can have a drawable of 0 x 0, and the aspect below would divide by it.
    // Leaving before last_drawable is set keeps the size of the last frame drawn; the stats are
    // already reset.
    if (drawable.x <= 0 || drawable.y <= 0) return;
    r.last_drawable = drawable;
    // Before any drawing, so no cache entry is dropped between its lookup and its use. Each sweep
    // walks both caches, which is why it does not run every frame.
    if (++r.frame % cache_sweep_frames == 0) r.sweep_caches();
    const QualityPreset q = preset(r.quality);
    auto& gl = r.gl;

    const float aspect = static_cast<float>(drawable.x) / static_cast<float>(drawable.y);
    const CameraView& cam = frame.camera;
    // The limits keep the matrix usable: at 180 degrees the tangent has no finite value, a near
    // plane of 0 would give every point the same depth, and equal planes would divide by zero. A
    // projection set by the frame is used as it is, without the aspect.
    const glm::mat4 projection = cam.projection
        ? *cam.projection
        : glm::perspective(glm::radians(std::clamp(cam.fov_y_degrees, 1.0f, 179.0f)), aspect,
                           std::max(cam.near_plane, 1e-4f), std::max(cam.far_plane, cam.near_plane + 1e-3f));
    const glm::mat4 view_proj = projection * cam.view;
    glm::vec3 to_light = -frame.light.direction;
    // A direction of length 0 cannot be normalised; the light then comes from straight above.
    to_light = glm::length(to_light) > 1e-6f ? glm::normalize(to_light) : glm::vec3(0.0f, 1.0f, 0.0f);

    // The sun's view: an ortho box around the area in front of the camera, moved in whole
    // shadow-map texels so edges do not crawl as the camera moves.
    const bool shadows = q.shadows && frame.light.shadow_range > 0.0f;
    glm::mat4 light_view_proj(1.0f), shadow_matrix(1.0f);
    Planes shadow_planes{};
    if (shadows) {
        const float range = frame.light.shadow_range;
        // A camera looks along its negative z axis, the third column of the camera-to-world
        // matrix. The box is centred half a range ahead: with a range of 100 that is 50 in front,
        // and it still reaches at least 50 behind the camera.
        const glm::vec3 forward = -glm::vec3(glm::inverse(cam.view)[2]);
        const glm::vec3 centre = cam.position + forward * (range * 0.5f);
        // lookAt() cannot build its axes when up is parallel to the view direction, so a nearly
        // vertical sun takes z instead.
        const glm::vec3 up = std::abs(to_light.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
        const glm::mat4 light_view = glm::lookAt(centre + to_light * (range * 3.0f), centre, up);
        // The eye stands three ranges from the centre and the depth spans six, so casters up to
        // three ranges towards the sun still get into the map.
        glm::mat4 light_proj = glm::ortho(-range, range, -range, range, 0.0f, range * 6.0f);
        // Where the world origin falls shows how far the map is off the texel grid. An x of
        // 0.30005 times 1024 is texel 307.2512; it rounds to 307, so snap.x is -0.2512 / 1024,
        // about -0.000245. Being orthographic, the projection shifts every point by the same
        // amount.
        glm::vec4 origin = light_proj * light_view * glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        const float half_map = static_cast<float>(shadow_map_size) * 0.5f;
        const glm::vec2 texel(origin.x * half_map, origin.y * half_map);
        const glm::vec2 snap = (glm::round(texel) - texel) / half_map;
        light_proj[3][0] += snap.x;
        light_proj[3][1] += snap.y;
        light_view_proj = light_proj * light_view;
        // Takes clip coordinates from -1..1 to 0..1, the range of texture coordinates and stored
        // depth, so a world position gives its place in the map and its depth with one matrix.
        const glm::mat4 bias =
            glm::translate(glm::mat4(1.0f), glm::vec3(0.5f)) * glm::scale(glm::mat4(1.0f), glm::vec3(0.5f));
        shadow_matrix = bias * light_view_proj;
        shadow_planes = frustum_planes(light_view_proj);
    }

    r.collect(frame, frustum_planes(view_proj), shadows ? &shadow_planes : nullptr);
    // One upload serves the shadow pass and the mesh passes, so it has to come after collect() and
    // before the first draw.
    gl.BindBuffer(GL_ARRAY_BUFFER, r.instance_vbo);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(r.instances.size() * sizeof(Instance)), r.instances.data(),
                  GL_STREAM_DRAW);

    using clock = std::chrono::steady_clock;
    auto seconds = [](clock::time_point a, clock::time_point b) {
        return std::chrono::duration<double>(b - a).count();
    };
    // GL calls mostly queue work, so without Finish() the clock shows the time taken to issue a
    // pass rather than to draw it. Finish() stalls until all is done, so it runs only with pass
    // timing on.
    auto pass_done = [&] {
        if (r.pass_timing) gl.Finish();
        return clock::now();
    };
    const auto t_shadow = pass_done();
    if (shadows) r.draw_shadow_map(light_view_proj);
    const auto t_scene = pass_done();
    r.stats.shadow_seconds = seconds(t_shadow, t_scene);
    // Nothing but the shadow pass has drawn so far, so the running total is its share.
    r.stats.shadow_triangles = r.stats.triangles;

    // The 3D view is drawn in the scene target (the window's buffer has no depth), then copied
    // onto the window: scaled up when drawn smaller, through the edge pass when smoothed.
    const float scale = q.resolution_scale * r.resolution_trim;
    glm::ivec2 size = view_size(drawable, scale);
    bool smooth = q.smooth_edges;
    r.ensure_scene_target(size);
    // On the window itself there is no texture for the edge pass to read and nothing to scale up,
    // so the view is drawn unsmoothed at full size.
    if (!r.offscreen_ok) {
        smooth = false;
        size = drawable;
    }
    const bool offscreen = r.offscreen_ok;
    // The target keeps its picture between frames: only where the view changed is it drawn again
    // (a screen standing still, the turntable turning). The sun's shadows may move anywhere.
    std::optional<PixelRect> redraw;
    if (r.partial_redraw && offscreen && !shadows) {
        std::uint32_t scale_bits;
        // Copying the bytes is the defined way to get at a float's bits; a pointer cast would
        // break the aliasing rules.
        std::memcpy(&scale_bits, &scale, sizeof(scale_bits));
        // Settings that change the picture while the frame stays the same, in one number: the
        // quality in the lowest bits, the scale in bits 8 to 39, smoothing in bit 48. The fields
        // do not overlap, so two different setups give two different numbers.
        const std::uint64_t setup = static_cast<std::uint64_t>(r.quality) ^
            (static_cast<std::uint64_t>(scale_bits) << 8) ^ (smooth ? 1ull << 48 : 0ull);
        redraw = r.changes.update(frame, view_proj, size, setup);
        if (redraw)
            r.stats.view_redrawn = static_cast<float>(redraw->width) * static_cast<float>(redraw->height) /
                (static_cast<float>(size.x) * static_cast<float>(size.y));
    } else {
        // A frame drawn this way does not go through update(), so what was remembered no longer
        // describes the picture in the target.
        r.changes.forget();
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, offscreen ? r.scene_fbo : 0);
    gl.Viewport(0, 0, size.x, size.y);
    // Without a value the whole view is drawn. An empty rectangle means that nothing changed, and
    // the target keeps its picture. Any other rectangle limits the passes through the scissor
    // test.
    if (!redraw || !redraw->empty()) {
        if (redraw) {
            // Clear() obeys the scissor test too, so outside the rectangle the colours and depths
            // of earlier frames stay.
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(redraw->x, redraw->y, redraw->width, redraw->height);
        }
        // find_edge_blocks() and draw_ui() switch depth writes off, and the former leaves them so;
        // the clear below would then keep the old depths.
        gl.DepthMask(GL_TRUE);
        gl.ClearColor(frame.sky.horizon.r, frame.sky.horizon.g, frame.sky.horizon.b, 1.0f);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The opaque meshes leave the depth that saves the sky from being shaded behind them. The
        // transparent ones and the particles blend with what is already there, so they need the
        // sky first.
        r.draw_groups(frame, view_proj, shadow_matrix, shadows, to_light, false);
        r.draw_sky(frame, view_proj, to_light);
        r.draw_groups(frame, view_proj, shadow_matrix, shadows, to_light, true);
        r.draw_particles(frame, view_proj);
        if (redraw) gl.Disable(GL_SCISSOR_TEST);  // the passes below cover the whole target
    }
    const auto t_resolve = pass_done();
    r.stats.scene_seconds = seconds(t_scene, t_resolve);

    // Runs even when nothing was redrawn: the content of the window's back buffer is not
    // guaranteed after a swap, and the UI is drawn over it anew.
    if (smooth)
        r.draw_smoothed(size, drawable);
    else if (offscreen)
        r.copy_scene(size, drawable);
    const auto t_ui = pass_done();
    r.stats.resolve_seconds = seconds(t_resolve, t_ui);
    r.draw_ui(frame, drawable, window);
    r.stats.ui_seconds = seconds(t_ui, pass_done());
    gl.BindVertexArray(0);
    // Several error flags can be set at once, so they are read until none is left. The limit of 16
    // ends the loop when GetError() goes on reporting, as it can after a lost context.
    for (GLenum err = gl.GetError(); err != GL_NO_ERROR && r.stats.gl_errors < 16; err = gl.GetError()) {
        if (!r.logged_gl_error) std::fprintf(stderr, "render: GL error 0x%04x during a frame\n", err);
        r.logged_gl_error = true;
        ++r.stats.gl_errors;
    }
}

// Reads the window's back buffer, so it belongs after render() and before the swap, when its
// content is still defined. Before the first frame it returns an image without pixels.
Texture Renderer::capture() const {
    const Impl& r = *impl_;
    Texture image;
    if (r.last_drawable.x <= 0 || r.last_drawable.y <= 0) return image;
    image.width = r.last_drawable.x;
    image.height = r.last_drawable.y;
    image.wrap = Texture::Wrap::clamp;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4u);
    r.gl.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    r.gl.ReadBuffer(GL_BACK);
    r.gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    r.gl.ReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom-up; the image is top-down and opaque.
    image.rgba.resize(rows.size());
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4u;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * stride,
                    rows.data() + static_cast<std::size_t>(image.height - 1 - y) * stride, stride);
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Returns false with a line on stderr when there is no frame, the folder cannot be made or the
// file cannot be written.
bool Renderer::save_png(const std::string& path) const {
    const Texture image = capture();
    if (!image.valid()) {
        std::fprintf(stderr, "render: no frame to save to %s\n", path.c_str());
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare file name has no parent folder, so there is nothing to create.
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // create_directories() returns false for a folder that already exists as well, so the
        // error code is what tells a failure.
        if (ec) {
            std::fprintf(stderr, "render: cannot create %s: %s\n", folder.string().c_str(), ec.message().c_str());
            return false;
        }
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        std::fprintf(stderr, "render: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace nq
