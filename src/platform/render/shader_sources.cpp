/*
 * GLSL program bodies, kept as string constants. Mesh, sky and particle programs each turn
 * world-space input into one colour, the shadow pair leaves only depth, the edge programs read the
 * finished scene back as a texture, and the UI pair works directly in pixels. A vertex body and
 * its fragment body are tied together by the names and types of their v_ variables, so both sides
 * change together. SHADOWS, TEXTURED and EDGE_BLOCK are not set here: they have to be defined
 * ahead of the bodies that use them, or those do not compile.
 */
#include "platform/render/shader_sources.h"

namespace nq::shaders {

// The locations repeat the numbers of MeshAttribute, so a change to one needs the other. The model
// matrix arrives per instance as four columns and the normal matrix as three; the result of the
// latter need not be unit length, because mesh_fs normalises v_normal after interpolation. Texture
// coordinates are tiled first and shifted second: u = 0.5 with tiling 2 and offset 0.25 gives
// 1.25.
const char* const mesh_vs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
layout(location = 8) in vec3 i_normal0;
layout(location = 9) in vec3 i_normal1;
layout(location = 10) in vec3 i_normal2;
layout(location = 11) in vec4 i_color;
layout(location = 12) in vec4 i_uv;
uniform mat4 u_view_proj;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
// Each output costs every triangle's set-up on the software rasteriser's one drawing thread: the
// shadow map coordinate is worked out per pixel instead, from v_world, on its many threads.
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_pos, 1.0);
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_uv = a_uv * i_uv.zw + i_uv.xy;
    v_color = a_color * i_color;
    gl_Position = u_view_proj * world;
}
)";

const char* const mesh_fs = R"(
precision highp float;
precision highp int;
precision highp sampler2DShadow;
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform mat4 u_shadow_matrix;   // world to shadow map coordinates (0..1)
uniform sampler2D u_texture;
uniform sampler2DShadow u_shadow_map;
uniform vec3 u_light_dir;       // towards the light, unit length
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog_color;
uniform vec2 u_fog;             // start, 1 / (end - start); 0 turns fog off
uniform float u_lit;            // 0 for unlit materials
layout(location = 0) out vec4 o_color;

// A software rasteriser runs both sides of every branch for each block of pixels: the shadow
// lookup and the texture are built into the programs that use them (SHADOWS, TEXTURED), not
// switched off by a uniform.
float sun_visibility(float ndl) {
#if !SHADOWS
    return 1.0;
#else
    vec3 p = (u_shadow_matrix * vec4(v_world, 1.0)).xyz;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
    // One filtered lookup compares the four nearest texels: a soft edge a texel wide, at a
    // quarter of the cost of four lookups on a software rasteriser.
    float lit = texture(u_shadow_map, vec3(p.xy, p.z - bias));
    // Fade out towards the edge of the shadowed area instead of cutting off.
    vec2 edge = min(p.xy, 1.0 - p.xy);
    float fade = clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0);
    return mix(1.0, lit, fade);
#endif
}

void main() {
#if TEXTURED
    vec4 base = v_color * texture(u_texture, v_uv);
#else
    vec4 base = v_color;  // a plain colour: the texture would be one white texel
#endif
    vec3 n = normalize(v_normal);
    float ndl = dot(n, u_light_dir);
    float diffuse = max(ndl, 0.0);
    // Shade in shadow keeps a little sun: the look is soft, not black.
    float sun = diffuse > 0.0 ? mix(0.3, 1.0, sun_visibility(ndl)) : 0.0;
    vec3 view = normalize(u_camera - v_world);
    float spec = pow(max(dot(n, normalize(u_light_dir + view)), 0.0), 40.0) * 0.18 * sun;
    float sky_side = 0.5 + 0.5 * n.y;   // surfaces facing the sky get more of it
    vec3 light = u_ambient * (0.62 + 0.38 * sky_side) + u_light_color * (diffuse * sun);
    vec3 rgb = mix(base.rgb, base.rgb * light + u_light_color * spec, u_lit);
    float fog = clamp((length(v_world - u_camera) - u_fog.x) * u_fog.y, 0.0, 1.0);
    o_color = vec4(mix(rgb, u_fog_color, fog), base.a);
}
)";

// Reads position and model columns at the same locations as mesh_vs, so buffers laid out for the
// mesh program fit here, and the other attributes are ignored. Its u_view_proj must agree with the
// u_shadow_matrix that mesh_fs uses, apart from the step from -1..1 to 0..1; otherwise shadows
// land beside their casters.
const char* const shadow_vs = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec4 i_model3;
uniform mat4 u_view_proj;
void main() {
    gl_Position = u_view_proj * (mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_pos, 1.0));
}
)";

// Empty because the rasteriser writes depth by itself and no colour is wanted. Nothing is sampled
// or discarded, so a triangle casts a solid shadow even where its texture or colour is
// transparent.
const char* const shadow_fs = R"(
precision highp float;
precision highp int;
void main() {}
)";

// Needs no vertex buffer, only a draw of three vertices: gl_VertexID 0, 1 and 2 give (-1, -1), (3,
// -1) and (-1, 3). The parts beyond 1 are clipped, which leaves v_ndc running over -1..1 on the
// screen. Depth comes out as exactly the far value, so a depth test against a buffer cleared to 1
// must accept equal values, or be off.
const char* const screen_vs = R"(
out vec2 v_ndc;
void main() {
    // One triangle that covers the screen, at the far plane (behind everything drawn before it).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Uses the same three-vertex triangle as screen_vs. Unprojected points are homogeneous, so each is
// divided by its own w before the subtraction. The camera's position cancels out in that
// difference, which leaves a world direction whose length means nothing. u_inv_view_proj has to be
// the inverse of the matrix the scene is drawn with, or the sky slides against it.
const char* const sky_vs = R"(
uniform mat4 u_inv_view_proj;
out vec3 v_dir;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The view ray through each corner of the screen triangle. A projection's near and far planes
    // map onto the screen without perspective, so the ray between them is interpolated exactly
    // and each pixel only normalises it.
    vec4 near = u_inv_view_proj * vec4(p, -1.0, 1.0);
    vec4 far = u_inv_view_proj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w - near.xyz / near.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient follows the height of the view direction: level or below shows the plain horizon
// colour, and at dir.y = 0.5 about 68% of the way to the zenith is reached. The clamp also matters
// to pow, which is undefined for a negative base. The sun is a tight disc (power 900) inside a
// wide glow (power 10), adding 0.9 of the light colour at its centre. u_light_dir must be unit
// length, since the high power would blow up any value above 1.
const char* const sky_fs = R"(
precision highp float;
precision highp int;
in vec3 v_dir;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_light_dir;
uniform vec3 u_light_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec3 dir = normalize(v_dir);
    vec3 c = mix(u_horizon, u_zenith, pow(clamp(dir.y, 0.0, 1.0), 0.55));
    float sun = max(dot(dir, u_light_dir), 0.0);
    c += u_light_color * (pow(sun, 900.0) * 0.8 + pow(sun, 10.0) * 0.10);
    o_color = vec4(c, 1.0);
}
)";

// Smooths the stair-steps along edges of the finished 3D view: where the brightness around a
// pixel changes sharply, it is blended along the edge, not across it (the edge's direction comes
// from the four diagonal neighbours). Flat areas keep their pixel as it is. One pass of nine
// lookups, far cheaper on a software rasteriser than drawing every sample four times.
const char* const edge_fs = R"(
precision highp float;
precision highp int;
in vec2 v_ndc;
uniform sampler2D u_scene;
uniform vec2 u_texel;           // one texel of the scene, in texture coordinates
layout(location = 0) out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = v_ndc * 0.5 + 0.5;
    vec3 centre = texture(u_scene, uv).rgb;
    // Half a texel off on both axes: each lookup is the mean of four texels.
    float nw = luma(texture(u_scene, uv + vec2(-0.5,  0.5) * u_texel).rgb);
    float ne = luma(texture(u_scene, uv + vec2( 0.5,  0.5) * u_texel).rgb);
    float sw = luma(texture(u_scene, uv + vec2(-0.5, -0.5) * u_texel).rgb);
    float se = luma(texture(u_scene, uv + vec2( 0.5, -0.5) * u_texel).rgb);
    float lc = luma(centre);
    float lo = min(lc, min(min(nw, ne), min(sw, se)));
    float hi = max(lc, max(max(nw, ne), max(sw, se)));
    // No edge to speak of: the pixel as it was (most of the view; blocks of such pixels skip the
    // four lookups below).
    if (hi - lo < max(0.04, hi * 0.125)) {
        o_color = vec4(centre, 1.0);
        return;
    }
    vec2 dir = vec2((sw + se) - (nw + ne), (nw + sw) - (ne + se));
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), -4.0, 4.0) * u_texel;
    vec3 near = 0.5 * (texture(u_scene, uv - dir * (1.0 / 6.0)).rgb + texture(u_scene, uv + dir * (1.0 / 6.0)).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(u_scene, uv - dir * 0.5).rgb + texture(u_scene, uv + dir * 0.5).rgb);
    float lw = luma(wide);
    // The wide blend reached past the edge (a thin line, a corner): the near one is kept.
    o_color = vec4(lw < lo || lw > hi ? near : wide, 1.0);
}
)";

// The edge pass over parts of the screen: quads in normalised device coordinates.
const char* const edge_vs = R"(
layout(location = 0) in vec2 a_ndc;
out vec2 v_ndc;
void main() {
    v_ndc = a_ndc;
    gl_Position = vec4(a_ndc, 1.0, 1.0);
}
)";

// Which blocks of the finished 3D view (EDGE_BLOCK pixels a side) hold an edge the edge pass
// would smooth, one texel a block (red 1: draw the pass there). A block is left out only when the
// brightness over it and the texels around it spans less than the least step the pass smooths
// anywhere in it: every pixel of it would keep its colour.
const char* const edge_mask_fs = R"(
precision highp float;
precision highp int;
uniform sampler2D u_scene;
layout(location = 0) out vec4 o_color;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    ivec2 top = textureSize(u_scene, 0) - 1;
    ivec2 origin = ivec2(gl_FragCoord.xy) * EDGE_BLOCK - 1;
    float lo = 2.0, hi = -1.0;
    for (int j = 0; j < EDGE_BLOCK + 2; ++j)
        for (int i = 0; i < EDGE_BLOCK + 2; ++i) {
            float l = luma(texelFetch(u_scene, clamp(origin + ivec2(i, j), ivec2(0), top), 0).rgb);
            lo = min(lo, l);
            hi = max(hi, l);
        }
    o_color = vec4(hi - lo < max(0.04, lo * 0.125) ? 0.0 : 1.0, 0.0, 0.0, 1.0);
}
)";

// Expands one corner quad per particle around its centre. A rain streak of size 0.4 is 0.4 tall
// and 0.02 wide; other kinds are squares of side size facing the camera, provided u_cam_right and
// u_cam_up are unit length. With the camera straight above or below a streak the cross product
// vanishes and cannot be normalised, hence the fall back to u_cam_right. Fog is measured at the
// centre, so a whole particle shares one value.
const char* const particle_vs = R"(
layout(location = 0) in vec2 a_corner;      // -1..1
layout(location = 1) in vec4 i_pos_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_proj;
uniform vec3 u_camera;
uniform vec3 u_cam_right;
uniform vec3 u_cam_up;
uniform int u_kind;                          // 0 rain, 1 snow, 2 sparkle, 3 explosion, 4 smoke
uniform vec2 u_fog;
out vec2 v_corner;
out vec4 v_color;
out float v_fog;
void main() {
    vec3 c = i_pos_size.xyz;
    float size = i_pos_size.w;
    vec3 world;
    if (u_kind == 0) {
        // A streak along world up, turned about it to face the camera.
        vec3 side = cross(vec3(0.0, 1.0, 0.0), u_camera - c);
        side = dot(side, side) > 1e-6 ? normalize(side) : u_cam_right;
        world = c + side * (a_corner.x * size * 0.025) + vec3(0.0, a_corner.y * size * 0.5, 0.0);
    } else {
        world = c + (u_cam_right * a_corner.x + u_cam_up * a_corner.y) * (size * 0.5);
    }
    v_corner = a_corner;
    v_color = i_color;
    v_fog = clamp((length(c - u_camera) - u_fog.x) * u_fog.y, 0.0, 1.0);
    gl_Position = u_view_proj * vec4(world, 1.0);
}
)";

// The shape comes from the distance to the quad's centre, with no texture. At the corners r
// reaches about 1.41, so the explosion clamps 1 - r at zero before pow. The discard looks at the
// shape alone, before v_color.a, and drops what is close to one step of an 8-bit channel. Sparkles
// and explosions fade to black in fog instead of to the fog colour: they are meant to be added to
// the picture, where fog colour would brighten it.
const char* const particle_fs = R"(
precision highp float;
precision highp int;
in vec2 v_corner;
in vec4 v_color;
in float v_fog;
uniform int u_kind;
uniform vec3 u_fog_color;
layout(location = 0) out vec4 o_color;
void main() {
    vec2 p = v_corner;
    float r = length(p);
    float a;
    if (u_kind == 0) {
        a = (1.0 - abs(p.x)) * (1.0 - p.y * p.y);
    } else if (u_kind == 1) {
        a = 1.0 - smoothstep(0.35, 1.0, r);
    } else if (u_kind == 2) {
        float rays = max((1.0 - smoothstep(0.0, 0.18, abs(p.x))) * (1.0 - abs(p.y)),
                         (1.0 - smoothstep(0.0, 0.18, abs(p.y))) * (1.0 - abs(p.x)));
        a = max(rays, 1.0 - smoothstep(0.0, 0.4, r));
    } else if (u_kind == 3) {
        a = pow(max(1.0 - r, 0.0), 1.6);
    } else {
        a = (1.0 - smoothstep(0.15, 1.0, r)) * 0.85;
    }
    if (a <= 0.004) discard;
    bool additive = u_kind == 2 || u_kind == 3;
    vec3 rgb = additive ? v_color.rgb * (1.0 - v_fog) : mix(v_color.rgb, u_fog_color, v_fog);
    o_color = vec4(rgb, v_color.a * a);
}
)";

// Converts pixels with y down to clip space with y up: on an 800 by 600 screen, (0, 0) becomes
// (-1, 1) and (200, 150) becomes (-0.5, 0.5). w stays 1, so everything is interpolated linearly in
// pixels, which the distances in ui_fs rely on.
const char* const ui_vs = R"(
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec4 a_shape;
layout(location = 4) in vec4 a_extra;
layout(location = 5) in vec4 a_clip;
uniform vec2 u_screen;        // drawable pixels
out vec2 v_pos;
out vec2 v_uv;
out vec4 v_color;
out vec4 v_shape;
out vec4 v_extra;
out vec4 v_clip;
void main() {
    v_pos = a_pos;
    v_uv = a_uv;
    v_color = a_color;
    v_shape = a_shape;
    v_extra = a_extra;
    v_clip = a_clip;
    gl_Position = vec4(a_pos.x / u_screen.x * 2.0 - 1.0, 1.0 - a_pos.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The mode numbers must match UiMode, which arrives as a float; adding 0.5 before the cast absorbs
// interpolation error. Boxes and rings take v_uv as a pixel offset from their centre and turn a
// signed distance, negative inside, into coverage. An outline lies wholly inside the box edge:
// with stroke 2, d = -1 maps to -1 (drawn) and d = -3 to 1 (empty). A triangle uses the smallest
// of its three edge distances. Any mode past 3 reads glyph coverage from red.
const char* const ui_fs = R"(
precision highp float;
precision highp int;
in vec2 v_pos;
in vec2 v_uv;
in vec4 v_color;
in vec4 v_shape;
in vec4 v_extra;
in vec4 v_clip;
// The batch's image, or the glyph atlas (coverage in red): one lookup a pixel, since a software
// rasteriser would make every pixel pay for a second sampler.
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;

float box_distance(vec2 p, vec2 half_size, float radius) {
    vec2 q = abs(p) - half_size + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

void main() {
    if (v_pos.x < v_clip.x || v_pos.y < v_clip.y || v_pos.x > v_clip.z || v_pos.y > v_clip.w) discard;
    int mode = int(v_extra.x + 0.5);
    vec4 c = v_color;
    float a = 1.0;
    if (mode == 0) {
        float d = box_distance(v_uv, v_shape.xy, v_shape.z);
        if (v_shape.w > 0.0) d = abs(d + v_shape.w * 0.5) - v_shape.w * 0.5;
        float f = v_extra.y * 0.5;
        a = 1.0 - smoothstep(-f, f, d);
    } else if (mode == 1) {
        float r = length(v_uv);
        float d = r - v_shape.x;
        if (v_shape.y > 0.0) d = max(d, v_shape.y - r);
        a = clamp(0.5 - d, 0.0, 1.0);
    } else if (mode == 2) {
        a = clamp(min(min(v_shape.x, v_shape.y), v_shape.z) + 0.5, 0.0, 1.0);
    } else if (mode == 3) {
        c *= texture(u_texture, v_uv);
    } else {
        a = texture(u_texture, v_uv).r;
    }
    a *= c.a;
    if (a <= 0.0) discard;
    o_color = vec4(c.rgb, a);
}
)";

}  // namespace nq::shaders
