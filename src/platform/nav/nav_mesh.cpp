/*
 * Turns ground triangles and obstacle prisms into a tiled Detour mesh and answers nearest-point
 * and path queries on it. The build checks its input, fixes the bounds and grid, and sorts
 * triangles and obstacles into per-tile jobs. Worker threads then run each job through Recast into
 * a packed block of data. Only after they are joined does the calling thread add the blocks to the
 * mesh, so the mesh itself needs no lock. The path query is set up last, over the finished mesh,
 * and both stay together in the Impl that the returned NavMesh owns.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/nav/nav_mesh_impl.h"

#include <glm/common.hpp>

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <system_error>
#include <thread>

namespace nq {

namespace {

constexpr int verts_per_poly = 6;           // Detour's limit per polygon
constexpr float max_simplification = 1.3f;  // cells a contour may stray from the raster outline
// With max_path_points this sizes the stack arrays in find_path. A route through more polygons is
// cut at its far end and reported as partial.
constexpr int max_path_polys = 1024;
constexpr int max_path_points = 512;
// The most nodes one path search may visit. When they run out, Detour returns the route to the
// visited polygon nearest the goal, which find_path reports as partial.
constexpr int query_nodes = 4096;

// Keeps Recast's last error so a failed build can say why.
class BuildContext final : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string last_error;

protected:
    // Each new error overwrites the one before, so the text left is the latest. build_tile makes
    // its own context, so workers never write to a shared string.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) last_error.assign(msg, static_cast<std::size_t>(std::max(len, 0)));
    }
};

// Owns one Recast object and frees it with the matching function on every early return. Copying is
// deleted because two owners would free the same object twice. Free also runs on a null pointer
// after a failed allocation, which Recast's free functions accept.
template <class T, void (*Free)(T*)>
struct RecastPtr {
    T* p = nullptr;
    explicit RecastPtr(T* ptr) : p(ptr) {}
    ~RecastPtr() { Free(p); }
    RecastPtr(const RecastPtr&) = delete;
    RecastPtr& operator=(const RecastPtr&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Always returns false, so a check can report and leave in one statement. A null error means the
// caller does not want the text.
bool fail(std::string* error, std::string why) {
    if (error) *error = "navigation mesh: " + std::move(why);
    return false;
}

// Must pass before anything else in build: the later steps index verts through tris, read
// footprint[0] and divide by the cell sizes without checking again.
bool check_input(const NavGeometry& g, const NavBuildSettings& s, std::string* error) {
    // Written as the negation of what must hold, because every comparison with NaN is false: a NaN
    // setting fails here, where a test such as cell_size <= 0 would let it through.
    if (!(s.cell_size > 0.0f && s.cell_height > 0.0f && s.agent_height > 0.0f && s.agent_radius >= 0.0f &&
          s.agent_max_climb >= 0.0f && s.agent_max_slope >= 0.0f && s.agent_max_slope < 90.0f &&
          s.max_edge_length >= 0.0f && s.min_region_area >= 0.0f)) {
        return fail(error, "settings out of range (sizes must be positive, slope in [0, 90))");
    }
    if (s.tile_size < 16 || s.tile_size > 1024) return fail(error, "tile_size must be 16 to 1024 cells");
    if (g.tris.empty()) return fail(error, "no ground triangles");
    if (g.tris.size() % 3 != 0) return fail(error, "triangle index count is not a multiple of 3");
    for (const std::uint32_t i : g.tris) {
        if (i >= g.verts.size()) return fail(error, "triangle index " + std::to_string(i) + " out of range");
    }
    if (!std::all_of(g.verts.begin(), g.verts.end(), finite)) return fail(error, "vertex is not finite");
    for (const NavObstacle& o : g.obstacles) {
        const bool ok = o.footprint.size() >= 3 && std::isfinite(o.bottom) && std::isfinite(o.top) &&
            std::all_of(o.footprint.begin(), o.footprint.end(),
                        [](glm::vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); });
        if (!ok) return fail(error, "obstacle needs a finite footprint of at least 3 points");
    }
    // One test covers both corners: an infinity or NaN in either survives the addition, and
    // opposite infinities add up to NaN.
    if (s.area && !finite(s.area->min + s.area->max)) return fail(error, "build area is not finite");
    return true;
}

// Everything one tile's build reads.
struct TileJob {
    int tx = 0, tz = 0;
    std::vector<int> tris;  // ground triangle indices (triples) touching the tile and its border
    // One entry per triangle in tris, in the same order. Both lists must grow together, since
    // Recast reads them side by side.
    std::vector<unsigned char> areas;
    std::vector<const NavObstacle*> obstacles;
};

// A job that yields no polygons leaves data null, which build takes as nothing to add rather than
// as an error.
struct TileData {
    unsigned char* data = nullptr;  // owned by Detour's allocator until added to the mesh
    int size = 0;
    int polygons = 0;
};

// The point is inside when it lies on the same side of every edge, so either winding works and a
// point on an edge counts as inside. For the square (0,0), (2,0), (2,2), (0,2), the point (3,1)
// gives +2 on the first edge and -2 on the second, so it is outside.
bool inside_convex(const std::vector<glm::vec2>& poly, glm::vec2 p) {
    bool pos = false, neg = false;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const glm::vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        pos = pos || cross > 0.0f;
        neg = neg || cross < 0.0f;
        if (pos && neg) return false;
    }
    return true;
}

// Fills every cell whose centre lies in the footprint with one solid, unwalkable span. Runs after the
// ground is rasterised: a merged span then keeps the obstacle's (unwalkable) top.
void rasterize_obstacle(BuildContext& ctx, rcHeightfield& hf, const NavObstacle& o, int merge_threshold) {
    // Heights become cells above the field's floor, the bottom rounded down and the top up. With
    // ch 0.2, a prism from 0.5 to 1.3 above the floor gives 2.5 and 6.5, hence the span 2 to 7.
    // Clamping comes before the cast so that a far-off height cannot overflow the integer.
    const float lo = (o.bottom - hf.bmin[1]) / hf.ch, hi = (o.top - hf.bmin[1]) / hf.ch;
    const int smin = static_cast<int>(std::floor(std::clamp(lo, 0.0f, float(RC_SPAN_MAX_HEIGHT))));
    const int smax = static_cast<int>(std::ceil(std::clamp(hi, 0.0f, float(RC_SPAN_MAX_HEIGHT))));
    // Both ends clamp to the same value when the prism lies wholly below the field or above its
    // range; there is then no span to add.
    if (smax <= smin) return;
    glm::vec2 fmin = o.footprint[0], fmax = o.footprint[0];
    for (const glm::vec2 p : o.footprint) {
        fmin = glm::min(fmin, p);
        fmax = glm::max(fmax, p);
    }
    // Clamping to -1 and cells, one step outside the field on each side, keeps the cast in range
    // and still lets a footprint that misses the field give an empty loop: wholly to the left, x1
    // is -1 while x0 is 0.
    auto cell = [&](float world, int axis, int cells) {
        const float c = std::floor((world - hf.bmin[axis]) / hf.cs);
        return static_cast<int>(std::clamp(c, -1.0f, float(cells)));
    };
    const int x0 = std::max(cell(fmin.x, 0, hf.width), 0), x1 = std::min(cell(fmax.x, 0, hf.width), hf.width - 1);
    const int z0 = std::max(cell(fmin.y, 2, hf.height), 0), z1 = std::min(cell(fmax.y, 2, hf.height), hf.height - 1);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            const glm::vec2 centre{hf.bmin[0] + (x + 0.5f) * hf.cs, hf.bmin[2] + (z + 0.5f) * hf.cs};
            if (inside_convex(o.footprint, centre)) {
                rcAddSpan(&ctx, hf, x, z, static_cast<unsigned short>(smin), static_cast<unsigned short>(smax),
                          RC_NULL_AREA, merge_threshold);
            }
        }
    }
}

// The standard Recast pipeline for one tile: voxelise, filter, erode by the agent radius, split into
// regions, trace contours, polygonise, add height detail, pack for Detour. Empty tiles give no data.
bool build_tile(const TileJob& job, const rcConfig& base, const std::vector<glm::vec3>& verts,
                const NavBuildSettings& s, TileData& out, std::string& error) {
    BuildContext ctx;
    // Only x and z of the bounds are replaced below. The shared floor in bmin[1] stays, so all
    // tiles round heights against the same level and their edges can meet.
    rcConfig cfg = base;
    // The last tiles of a row or column stop at the edge of the build bounds, plus the border.
    const float tile_world = cfg.tileSize * cfg.cs;
    const float x0 = base.bmin[0] + job.tx * tile_world, z0 = base.bmin[2] + job.tz * tile_world;
    // With 10 units left to the edge, cells of 0.5 and a tileSize of 64, this gives 20 cells; a
    // border of 5 on both sides then makes the field 30 wide.
    const int cells_x = std::min(cfg.tileSize, static_cast<int>(std::ceil((base.bmax[0] - x0) / cfg.cs)));
    const int cells_z = std::min(cfg.tileSize, static_cast<int>(std::ceil((base.bmax[2] - z0) / cfg.cs)));
    cfg.width = cells_x + 2 * cfg.borderSize;
    cfg.height = cells_z + 2 * cfg.borderSize;
    cfg.bmin[0] = x0 - cfg.borderSize * cfg.cs;
    cfg.bmin[2] = z0 - cfg.borderSize * cfg.cs;
    cfg.bmax[0] = cfg.bmin[0] + cfg.width * cfg.cs;
    cfg.bmax[2] = cfg.bmin[2] + cfg.height * cfg.cs;

    auto report = [&](const char* step) {
        error = std::string(step) + (ctx.last_error.empty() ? "" : ": " + ctx.last_error);
        return false;
    };

    RecastPtr<rcHeightfield, rcFreeHeightField> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return report("out of memory for the height field");
    }
    // Recast reads the vertices as a flat run of floats, three to a point. The whole vertex array
    // is passed, because a job's indices still refer to the full input.
    const float* vptr = &verts[0].x;
    const int nverts = static_cast<int>(verts.size());
    const int ntris = static_cast<int>(job.tris.size() / 3);
    if (!rcRasterizeTriangles(&ctx, vptr, nverts, job.tris.data(), job.areas.data(), ntris, *hf, cfg.walkableClimb)) {
        return report("rasterising the ground failed");
    }
    for (const NavObstacle* o : job.obstacles) rasterize_obstacle(ctx, *hf, *o, cfg.walkableClimb);

    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    // Recast counts the outside of the height field as a drop, so its outermost cells become
    // unwalkable. The tile's border takes that loss instead of the tile's own cells.
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    RecastPtr<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
        return report("building the compact height field failed");
    }
    // Shrinking the surface by the agent's radius is what lets path queries treat the agent as a
    // point: its centre may go wherever the mesh remains.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return report("eroding by the agent radius failed");
    // Layer partitioning: about as fast as monotone without its long slivers; watershed's rounder
    // polygons cost 60 % more time on a large apron.
    if (!rcBuildLayerRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea)) {
        return report("building regions failed");
    }

    RecastPtr<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        return report("tracing contours failed");
    }
    // A tile with nothing to walk on is a success. out.data stays null, and build passes over it.
    if (cset->nconts == 0) return true;
    RecastPtr<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) return report("building polygons failed");
    if (pmesh->npolys == 0) return true;
    RecastPtr<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return report("building height detail failed");
    }
    // Recast leaves the flags at zero, and a filter that includes only nav_walk_flag would then
    // reject every polygon. This has to happen before the tile is packed.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? nav_walk_flag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // Detour takes these three in world units, unlike the fields of the same names in cfg, which
    // count cells.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_max_climb;
    params.tileX = job.tx;
    // Detour's tile y is the grid row, which runs along world z.
    params.tileY = job.tz;
    // The polygon mesh's bounds already leave out the border that cfg's bounds include. Using
    // cfg's here would make neighbouring tiles overlap.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        return report("packing the tile failed (too many vertices in one tile?)");
    }
    out.polygons = pmesh->npolys;
    return true;
}

// Runs work on the calling thread and up to threads - 1 helpers (0: as many as the machine has,
// at most 8), all joined before returning. Helpers that cannot start leave more to the others.
void run_workers(int threads, std::size_t jobs, const std::function<void()>& work) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread.
    const int automatic = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
    // There are never more threads than jobs, and the calling thread is one of them: 4 threads for
    // 2 jobs start a single helper.
    const int wanted = static_cast<int>(std::min<std::size_t>(threads > 0 ? threads : automatic, jobs));
    std::vector<std::thread> helpers;
    for (int i = 1; i < wanted; ++i) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& t : helpers) t.join();
}

// The smallest number of bits that can number count things: 1 gives 0, 5 gives 3, 16384 gives 14.
int bits_for(int count) {
    int bits = 0;
    while ((1 << bits) < count) ++bits;
    return bits;
}

}  // namespace

NavMesh::NavMesh(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::build(const std::vector<glm::vec3>& verts, const std::vector<std::uint32_t>& tris,
                                        const NavBuildSettings& settings, std::string* error) {
    NavGeometry geometry;
    geometry.verts = verts;
    geometry.tris = tris;
    return build(geometry, settings, error);
}

std::unique_ptr<NavMesh> NavMesh::build(const NavGeometry& g, const NavBuildSettings& s, std::string* error) {
    if (!check_input(g, s, error)) return nullptr;

    // Bounds of the ground, cut down to the build area.
    glm::vec3 bmin(std::numeric_limits<float>::max()), bmax(std::numeric_limits<float>::lowest());
    // Only vertices used by a triangle count, so stray vertices and obstacles cannot enlarge the
    // grid.
    for (const std::uint32_t i : g.tris) {
        bmin = glm::min(bmin, g.verts[i]);
        bmax = glm::max(bmax, g.verts[i]);
    }
    if (s.area) {
        bmin = glm::max(bmin, s.area->min);
        bmax = glm::min(bmax, s.area->max);
        // Equal y is allowed, since flat ground has no height of its own, but x and z need a real
        // extent.
        if (bmin.x >= bmax.x || bmin.z >= bmax.z || bmin.y > bmax.y) {
            fail(error, "no ground inside the build area");
            return nullptr;
        }
    }
    if (bmin.x >= bmax.x || bmin.z >= bmax.z) {
        fail(error, "the ground has no extent in x and z");
        return nullptr;
    }
    // Voxel tops are the walkable heights: put the lowest ground just under one, so a flat apron's
    // mesh lies on the apron rather than up to a cell height above it.
    bmin.y -= 0.99f * s.cell_height;
    bmax.y += s.agent_height;  // headroom above the highest ground

    rcConfig cfg{};
    cfg.cs = s.cell_size;
    cfg.ch = s.cell_height;
    cfg.walkableSlopeAngle = s.agent_max_slope;
    // Each rounding errs on the strict side: clearance and radius up, climb down. With cells of
    // 0.3, a radius of 0.5 becomes 2 cells.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / s.cell_height));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / s.cell_height));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / s.cell_size));
    cfg.maxEdgeLen = static_cast<int>(s.max_edge_length / s.cell_size);
    cfg.maxSimplificationError = max_simplification;
    cfg.minRegionArea = static_cast<int>(s.min_region_area / (s.cell_size * s.cell_size));
    cfg.maxVertsPerPoly = verts_per_poly;
    cfg.tileSize = s.tile_size;
    // The border must exceed the erosion radius, so that a tile erodes its edge cells with the
    // same surroundings its neighbour sees.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.detailSampleDist = s.cell_size * 6.0f;
    cfg.detailSampleMaxError = s.cell_height;
    rcVcopy(cfg.bmin, &bmin.x);
    rcVcopy(cfg.bmax, &bmax.x);

    const float tile_world = s.tile_size * s.cell_size;
    const double tiles_x_d = std::ceil((bmax.x - bmin.x) / tile_world);
    const double tiles_z_d = std::ceil((bmax.z - bmin.z) / tile_world);
    const int max_tile_bits = 14;  // leaves 8 bits of polygons per tile with 32-bit references
    // The product is compared as a double, before the casts, because a huge area over small tiles
    // could overflow an int.
    if (tiles_x_d * tiles_z_d > double(1 << max_tile_bits)) {
        fail(error, "area too large for the tile size (over 16384 tiles)");
        return nullptr;
    }
    const int tiles_x = static_cast<int>(tiles_x_d), tiles_z = static_cast<int>(tiles_z_d);
    const int tile_bits = bits_for(tiles_x * tiles_z);
    // Detour needs at least 10 of a reference's 32 bits for its salt, leaving 22 for tile and
    // polygon. 20 tiles take 5 bits and leave polygons the cap of 16; 10000 tiles take 14 and
    // leave 8, or 256 polygons a tile.
    const int poly_bits = std::min(22 - tile_bits, 16);

    // Sort the input into tiles, each with its border, so a tile rasterises only what touches it.
    std::vector<TileJob> jobs(static_cast<std::size_t>(tiles_x * tiles_z));
    const float border = cfg.borderSize * s.cell_size;
    // Gives the tiles that an extent touches once widened by the border. With tiles of 32, a
    // border of 1.5 and origin 0, the extent 30 to 31 reaches from 28.5 to 32.5 and so lands in
    // tiles 0 and 1. On false, first and last are left unset.
    auto tile_range = [&](float lo, float hi, float origin, int tiles, int& first, int& last) {
        const float a = std::floor((lo - border - origin) / tile_world),
                    b = std::floor((hi + border - origin) / tile_world);
        if (b < 0.0f || a >= float(tiles)) return false;
        first = static_cast<int>(std::max(a, 0.0f));
        last = static_cast<int>(std::min(b, float(tiles - 1)));
        return true;
    };
    // Triangles that are too steep or face down keep 0. They are still rasterised, as solid ground
    // that cannot be walked on.
    std::vector<unsigned char> areas(g.tris.size() / 3, 0);
    {
        BuildContext ctx;
        static_assert(sizeof(int) == sizeof(std::uint32_t));
        std::vector<int> all(g.tris.begin(), g.tris.end());
        rcMarkWalkableTriangles(&ctx, s.agent_max_slope, &g.verts[0].x, static_cast<int>(g.verts.size()), all.data(),
                                static_cast<int>(areas.size()), areas.data());
    }
    for (std::size_t t = 0; t < areas.size(); ++t) {
        const glm::vec3 a = g.verts[g.tris[3 * t]], b = g.verts[g.tris[3 * t + 1]], c = g.verts[g.tris[3 * t + 2]];
        const glm::vec3 lo = glm::min(a, glm::min(b, c)), hi = glm::max(a, glm::max(b, c));
        if (hi.y < bmin.y || lo.y > bmax.y) continue;
        int x0, x1, z0, z1;
        if (!tile_range(lo.x, hi.x, bmin.x, tiles_x, x0, x1) || !tile_range(lo.z, hi.z, bmin.z, tiles_z, z0, z1))
            continue;
        for (int z = z0; z <= z1; ++z) {
            for (int x = x0; x <= x1; ++x) {
                TileJob& job = jobs[static_cast<std::size_t>(z * tiles_x + x)];
                job.tris.insert(job.tris.end(), {int(g.tris[3 * t]), int(g.tris[3 * t + 1]), int(g.tris[3 * t + 2])});
                job.areas.push_back(areas[t]);
            }
        }
    }
    for (const NavObstacle& o : g.obstacles) {
        glm::vec2 lo = o.footprint[0], hi = o.footprint[0];
        for (const glm::vec2 p : o.footprint) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        int x0, x1, z0, z1;
        if (!tile_range(lo.x, hi.x, bmin.x, tiles_x, x0, x1) || !tile_range(lo.y, hi.y, bmin.z, tiles_z, z0, z1))
            continue;
        for (int z = z0; z <= z1; ++z) {
            // The jobs hold pointers into the caller's geometry, which must stay unchanged until
            // the workers are joined.
            for (int x = x0; x <= x1; ++x) jobs[static_cast<std::size_t>(z * tiles_x + x)].obstacles.push_back(&o);
        }
    }

    auto impl = std::make_unique<Impl>();
    impl->settings = s;
    impl->mesh.reset(dtAllocNavMesh());
    dtNavMeshParams params{};
    rcVcopy(params.orig, &bmin.x);
    params.tileWidth = tile_world;
    params.tileHeight = tile_world;
    params.maxTiles = 1 << tile_bits;
    params.maxPolys = 1 << poly_bits;
    if (!impl->mesh || dtStatusFailed(impl->mesh->init(&params))) {
        fail(error, "could not set up the tile grid");
        return nullptr;
    }

    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Undoes the index z * tiles_x + x: with 5 tiles to a row, job 7 is column 2 of row 1.
        jobs[i].tx = static_cast<int>(i) % tiles_x;
        jobs[i].tz = static_cast<int>(i) / tiles_x;
    }
    // Tiles are independent until they join the mesh: build them on a few threads, add them here.
    std::vector<TileData> built(jobs.size());
    std::vector<std::string> why(jobs.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    // Each thread claims the next index from the shared counter and writes only that job's slots
    // in built and why, so these need no lock. After a failure no new tile is started, though
    // those under way finish.
    auto work = [&] {
        for (std::size_t i; !failed && (i = next++) < jobs.size();) {
            if (!jobs[i].tris.empty() && !build_tile(jobs[i], cfg, g.verts, s, built[i], why[i])) failed = true;
        }
    };
    run_workers(s.threads, jobs.size(), work);

    std::string problem;
    // The loop runs to the end even after a problem, because every block that was built must be
    // either handed to the mesh or freed.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        TileData& tile = built[i];
        if (problem.empty() && !why[i].empty()) {
            problem = "tile " + std::to_string(jobs[i].tx) + "," + std::to_string(jobs[i].tz) + ": " + why[i];
        }
        if (!tile.data) continue;
        if (problem.empty() && tile.polygons > params.maxPolys) {
            problem = "a tile has more polygons than the grid allows; use a smaller tile_size";
        }
        // With DT_TILE_FREE_DATA the mesh owns the block once addTile succeeds. If it fails, or is
        // skipped because of an earlier problem, the block is still ours and is freed below.
        if (problem.empty() &&
            dtStatusSucceed(impl->mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
            ++impl->tiles;
            impl->polygons += tile.polygons;
        } else {
            if (problem.empty()) problem = "could not add a tile";
            dtFree(tile.data);
        }
    }
    if (!problem.empty()) {
        fail(error, problem);
        return nullptr;
    }
    if (impl->polygons == 0) {
        fail(error, "no walkable surface (too steep, too low or covered by obstacles)");
        return nullptr;
    }

    impl->query.reset(dtAllocNavMeshQuery());
    if (!impl->query || dtStatusFailed(impl->query->init(impl->mesh.get(), query_nodes))) {
        fail(error, "could not set up path queries");
        return nullptr;
    }
    impl->filter.setIncludeFlags(nav_walk_flag);
    impl->filter.setExcludeFlags(0);
    return std::unique_ptr<NavMesh>(new NavMesh(std::move(impl)));
}

const NavBuildSettings& NavMesh::settings() const { return impl_->settings; }
int NavMesh::tile_count() const { return impl_->tiles; }
int NavMesh::polygon_count() const { return impl_->polygons; }

std::optional<glm::vec3> NavMesh::nearest_point(glm::vec3 p, glm::vec3 half_extents) const {
    glm::vec3 nearest(0.0f);
    if (!impl_->nearest(p, half_extents, nearest)) return std::nullopt;
    return nearest;
}

// Snaps both ends to the mesh, finds the chain of polygons between them, then pulls a straight
// line through that chain to get the corners. Searches reuse the query's single node pool, so two
// threads must not search the same NavMesh at once.
NavPath NavMesh::find_path(glm::vec3 from, glm::vec3 to, glm::vec3 half_extents) const {
    NavPath path;
    const dtNavMeshQuery& q = *impl_->query;
    glm::vec3 start_pos(0.0f), end_pos(0.0f);
    const dtPolyRef start = impl_->nearest(from, half_extents, start_pos);
    if (!start) {
        path.status = PathStatus::no_start;
        return path;
    }
    const dtPolyRef end = impl_->nearest(to, half_extents, end_pos);
    if (!end) {
        path.status = PathStatus::no_end;
        return path;
    }

    dtPolyRef polys[max_path_polys];
    int npolys = 0;
    q.findPath(start, end, &start_pos.x, &end_pos.x, &impl_->filter, polys, &npolys, max_path_polys);
    if (npolys == 0) {
        path.points.push_back(start_pos);
        path.status = PathStatus::partial;
        return path;
    }
    // Detour still returns a route when the goal cannot be reached, ending at the polygon it found
    // nearest to it. Comparing the last polygon with end tells the two cases apart.
    path.status = polys[npolys - 1] == end ? PathStatus::complete : PathStatus::partial;
    if (path.status == PathStatus::partial) {
        // Stop at the point of the last reached polygon closest to the destination.
        glm::vec3 reached = end_pos;
        // The straight path must end inside the chain of polygons, so the goal is moved before the
        // corners are computed.
        q.closestPointOnPoly(polys[npolys - 1], &end_pos.x, &reached.x, nullptr);
        end_pos = reached;
    }
    float corners[max_path_points * 3];
    int ncorners = 0;
    q.findStraightPath(&start_pos.x, &end_pos.x, polys, npolys, corners, nullptr, nullptr, &ncorners, max_path_points);
    path.points.reserve(static_cast<std::size_t>(ncorners));
    for (int i = 0; i < ncorners; ++i) path.points.push_back({corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]});
    return path;
}

}  // namespace nq
