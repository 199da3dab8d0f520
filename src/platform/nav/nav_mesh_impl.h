#pragma once
// Private to the nav backend: the Detour objects behind a NavMesh, shared with NavCrowd.
#include "platform/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <memory>

namespace nq {

// The only polygon flag the builder sets; queries include it and nothing else.
inline constexpr unsigned short nav_walk_flag = 1;

struct NavMesh::Impl {
    struct MeshDeleter {
        void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;  // for this mesh's own queries
    dtQueryFilter filter;
    NavBuildSettings settings;
    int tiles = 0;
    int polygons = 0;

    // The polygon and point of the mesh nearest p inside the box of half_extents around it; 0 when
    // none. (Detour alone may answer with a point outside the box.)
    dtPolyRef nearest(glm::vec3 p, glm::vec3 half_extents, glm::vec3& point) const {
        dtPolyRef ref = 0;
        query->findNearestPoly(&p.x, &half_extents.x, &filter, &ref, &point.x);
        const glm::vec3 slack = glm::abs(point - p) - half_extents;
        return glm::max(slack.x, glm::max(slack.y, slack.z)) <= 1e-3f ? ref : 0;
    }
};

}  // namespace nq
