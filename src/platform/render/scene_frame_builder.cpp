/*
 * Fills a RenderFrame from the engine's scene and the UI, one frame per call of build. The
 * environment and the camera are settled first, because the detail choice needs the camera's
 * position and field of view. Each root object's subtree is then walked into draw items, the fog
 * is fitted to the draw distance, live particles become sprites, and the widgets are turned into
 * shapes and text, with an optional overlay last. Sprite lists travel between the frame and a pool
 * of spares so that their memory is reused, which ties the builder's bookkeeping to the frame it
 * is given.
 */
#include "platform/render/scene_frame_builder.h"

#include "platform/core/components.h"
#include "platform/core/mesh.h"
#include "platform/render/font.h"
#include "platform/render/renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <functional>
#include <cmath>

namespace nq {

namespace {

ParticleStyle style_of(ParticleKind k) {
    switch (k) {
    case ParticleKind::rain: return ParticleStyle::rain;
    case ParticleKind::snow: return ParticleStyle::snow;
    case ParticleKind::sparkle: return ParticleStyle::sparkle;
    case ParticleKind::explosion: return ParticleStyle::explosion;
    case ParticleKind::smoke: return ParticleStyle::smoke;
    }
    // Reached only by a value outside the cases above. With no default label, a compiler that
    // warns about unhandled enumerators can point at a newly added kind.
    return ParticleStyle::snow;
}

// What the subtree walk needs to pick each mesh's detail.
struct DetailView {
    glm::vec3 camera{0.0f};
    // Screen pixels covered by one radian at the middle of the view, so a small object's size on
    // screen is about its angle times this.
    float pixels_per_radian = 1.0f;
    DetailLevel detail;
    // Counted over the whole walk: one DetailView is passed by reference through every subtree of
    // the frame.
    int left_out = 0;
};

// World matrices of a whole subtree, parents first, so each object costs one multiply.
void collect(const SceneObject& o, const glm::mat4& parent, DetailView& view, std::vector<DrawItem>& items) {
    // Returning here skips the children as well, so hiding or destroying a parent removes its
    // whole subtree from the frame.
    if (!o.shown_self() || o.destroyed()) return;
    // Scale applies first, then rotation, then translation, then the parent's matrix. Changing the
    // order would make an object's offset turn or stretch with its own rotation and scale.
    const glm::mat4 world = parent * glm::translate(glm::mat4(1.0f), o.local_position()) *
        glm::mat4_cast(o.local_rotation()) * glm::scale(glm::mat4(1.0f), o.local_scale());
    if (auto* mr = o.get<MeshRenderer>(); mr && mr->enabled() && mr->mesh) {
        int chosen = 0;
        // A mesh that is neither scenery nor has coarser versions skips the choice: it keeps
        // detail 0 and is not left out for distance or size.
        if (mr->scenery || !mr->lods.empty()) {
            const MeshData& mesh = *mr->mesh;
            const glm::vec3 centre = glm::vec3(world * glm::vec4((mesh.bounds_min + mesh.bounds_max) * 0.5f, 1.0f));
            // The lengths of the matrix's first three columns are the scales along the object's
            // axes. Taking the largest keeps the bounding sphere big enough when the scale is
            // uneven.
            const float scale = std::max(
                {glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])), glm::length(glm::vec3(world[2]))});
            // Half the diagonal of the bounds, scaled. A 2 x 2 x 1 box has a diagonal of 3, so a
            // radius of 1.5, or 3 when its largest axis scale is 2.
            const float radius = glm::length(mesh.bounds_max - mesh.bounds_min) * 0.5f * scale;
            chosen = choose_detail(*mr, view_bounds(view.camera, view.pixels_per_radian, centre, radius), view.detail);
        }
        // A negative choice means the object is not drawn at all. Its children are still visited
        // below, each with a choice of its own.
        if (chosen < 0) {
            ++view.left_out;
        } else {
            // Detail 0 is the full mesh and detail k is lods[k - 1], so detail 2 reads lods[1].
            auto mesh_at = [mr](int k) { return k == 0 ? mr->mesh : mr->lods[static_cast<std::size_t>(k - 1)].mesh; };
            DrawItem item;
            item.mesh = mesh_at(chosen);
            if (mr->casts_shadow) {
                // shadow_mesh is set only when the shadow uses another detail than the visible
                // mesh; otherwise the item keeps its default.
                if (const int cast = shadow_detail(*mr, chosen); cast != chosen) item.shadow_mesh = mesh_at(cast);
            }
            item.model = world;
            // Only the first material is used, and the list must hold at least one: front() on an
            // empty vector is undefined.
            const Material& m = mr->materials.front();
            item.material.color = m.color;
            item.material.texture = m.texture;
            item.material.offset = m.texture_offset;
            item.material.tiling = m.texture_tiling;
            item.material.unlit = m.unlit;
            item.casts_shadow = mr->casts_shadow;
            items.push_back(std::move(item));
        }
    }
    for (const SceneObject* c : o.children()) collect(*c, world, view, items);
}

// Whether text is drawn as it is: it fits `width` pixels, breaks its own lines, or has no width to fit.
bool drawn_as_is(const std::string& text, float px, FontWeight weight, float width) {
    // The cheap tests come first, so the text is measured only when there is a width to fit and no
    // line break of its own.
    return width <= 0.0f || text.find('\n') != std::string::npos || measure_text(text, px, weight) <= width;
}

// Breaks text at spaces so that no line is wider than `width` pixels (a single long word stays whole).
std::string wrap_text(const std::string& text, float px, FontWeight weight, float width) {
    if (drawn_as_is(text, px, weight, width)) return text;
    std::string out, line, word;
    // Moves the finished word onto the current line, or closes that line and starts the next with
    // it. The first word of a line is taken without measuring, which is how a word wider than the
    // limit stays whole. An empty word is ignored, so runs of spaces shrink to one and leading or
    // trailing spaces vanish from wrapped text.
    auto flush_word = [&] {
        if (word.empty()) return;
        const std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && measure_text(candidate, px, weight) > width) {
            out += line + "\n";
            line = word;
        } else {
            line = candidate;
        }
        word.clear();
    };
    for (char c : text) {
        if (c == ' ')
            flush_word();
        else
            word += c;
    }
    // The last word has no space after it to trigger the flush, and the line being filled is not
    // yet in out, so both are added here.
    flush_word();
    return out + line;
}

// Turns corner points into position and size while scaling. With s = 2, min (10, 20) and max (110,
// 60) become x 20, y 40, w 200, h 80.
UiRect to_px(const Widget::Rect& r, float s) {
    return {r.min.x * s, r.min.y * s, (r.max.x - r.min.x) * s, (r.max.y - r.min.y) * s};
}

// Componentwise, alpha included, so a half-transparent tint also halves the image's opacity.
glm::vec4 mul(glm::vec4 a, glm::vec4 b) { return a * b; }

// Draws one icon from simple shapes, with later shapes covering earlier ones. Most icons are
// measured in s, half the shorter side, and so keep their proportions in a wide or tall rect; the
// plain triangles stretch with the rect instead. Only the pointer uses the angle.
void draw_icon(UiDrawList& d, Shape shape, UiRect r, glm::vec4 c, float angle) {
    const glm::vec2 ctr{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float s = std::min(r.w, r.h) * 0.5f;
    switch (shape) {
    case Shape::rect: d.box(r, c); break;
    // Nothing is drawn for this shape here: build_ui handles it itself, since it needs a corner
    // radius that this function is not given.
    case Shape::rounded: break;
    case Shape::circle: d.circle(ctr, s, c); break;
    case Shape::ring: d.ring(ctr, s, s * 0.78f, c); break;
    case Shape::triangle_up: d.triangle({ctr.x, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}, c); break;
    case Shape::triangle_down: d.triangle({r.x, r.y}, {r.x + r.w, r.y}, {ctr.x, r.y + r.h}, c); break;
    case Shape::triangle_left: d.triangle({r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, ctr.y}, c); break;
    case Shape::triangle_right: d.triangle({r.x, r.y}, {r.x + r.w, ctr.y}, {r.x, r.y + r.h}, c); break;
    case Shape::arrow_left:
        d.triangle({ctr.x - s * 0.7f, ctr.y}, {ctr.x + s * 0.4f, ctr.y - s * 0.7f},
                   {ctr.x + s * 0.4f, ctr.y + s * 0.7f}, c);
        break;
    case Shape::arrow_right:
        d.triangle({ctr.x + s * 0.7f, ctr.y}, {ctr.x - s * 0.4f, ctr.y - s * 0.7f},
                   {ctr.x - s * 0.4f, ctr.y + s * 0.7f}, c);
        break;
    case Shape::pointer: {
        const float cs = std::cos(angle), sn = std::sin(angle);
        // Rotates a point given in units of s about the centre. As y grows downwards, a positive
        // angle turns clockwise: at a quarter turn the tip (0, -1) lands at (1, 0), pointing
        // right.
        auto at = [&](float x, float y) { return ctr + s * glm::vec2(x * cs - y * sn, x * sn + y * cs); };
        // The notch lies above the two rear corners, which makes the arrowhead concave. One
        // triangle cannot show that, so two halves meet along the line from tip to notch.
        const glm::vec2 tip = at(0.0f, -1.0f), notch = at(0.0f, 0.35f);
        d.triangle(tip, at(0.85f, 0.75f), notch, c);
        d.triangle(tip, notch, at(-0.85f, 0.75f), c);
        break;
    }
    case Shape::camera: {
        // A darker, bluish version of the icon's colour, so the lens stands out from the body
        // while following its tint and alpha.
        const glm::vec4 lens{c.r * 0.25f, c.g * 0.35f, c.b * 0.55f, c.a};
        d.box({ctr.x - s * 0.9f, ctr.y - s * 0.5f, s * 1.8f, s * 1.2f}, c, s * 0.2f);
        d.box({ctr.x - s * 0.35f, ctr.y - s * 0.78f, s * 0.7f, s * 0.4f}, c, s * 0.1f);
        d.circle({ctr.x, ctr.y + s * 0.1f}, s * 0.44f, lens);
        d.circle({ctr.x, ctr.y + s * 0.1f}, s * 0.24f, c);
        break;
    }
    case Shape::hand:  // a pointing hint: a downward arrow with a stem
        d.box({ctr.x - s * 0.18f, r.y, s * 0.36f, r.h * 0.5f}, c, s * 0.1f);
        d.triangle({ctr.x - s * 0.6f, ctr.y}, {ctr.x + s * 0.6f, ctr.y}, {ctr.x, r.y + r.h}, c);
        break;
    case Shape::coin:
        // The coin keeps its own golds and takes only the alpha from the colour passed in.
        d.circle(ctr, s, {0.86f, 0.62f, 0.1f, c.a});
        d.circle(ctr, s * 0.8f, {1.0f, 0.8f, 0.2f, c.a});
        d.ring(ctr, s * 0.55f, s * 0.42f, {0.86f, 0.62f, 0.1f, c.a});
        break;
    case Shape::star: {
        for (int i = 0; i < 5; ++i) {
            // Angles are in radians: the first point is at -90 degrees, straight up, and the
            // others follow every 72 degrees. The inner corners lie 36 degrees to either side of a
            // point, so neighbouring points share them.
            const float a0 = -1.5708f + i * 1.2566f;
            const glm::vec2 tip = ctr + s * glm::vec2(std::cos(a0), std::sin(a0));
            const glm::vec2 l = ctr + s * 0.4f * glm::vec2(std::cos(a0 - 0.6283f), std::sin(a0 - 0.6283f));
            const glm::vec2 rr = ctr + s * 0.4f * glm::vec2(std::cos(a0 + 0.6283f), std::sin(a0 + 0.6283f));
            // One triangle is the outer point and the other fills the wedge from its base to the
            // centre, so ten triangles make the whole star.
            d.triangle(tip, rr, l, c);
            d.triangle(ctr, l, rr, c);
        }
        break;
    }
    case Shape::lock:
        // The body is drawn after the ring and covers its lower part, leaving the upper arc as the
        // shackle.
        d.ring({ctr.x, ctr.y - s * 0.2f}, s * 0.45f, s * 0.3f, c);
        d.box({ctr.x - s * 0.6f, ctr.y - s * 0.1f, s * 1.2f, s * 0.95f}, c, s * 0.15f);
        break;
    case Shape::gear:
        for (int i = 0; i < 8; ++i) {
            const float a = i * 0.7854f;
            // Eight teeth stand 45 degrees apart. Centred at 0.8 s with a radius of 0.2 s, they
            // reach exactly s from the centre, and the ring drawn afterwards overlaps their inner
            // sides.
            const glm::vec2 p = ctr + s * 0.8f * glm::vec2(std::cos(a), std::sin(a));
            d.circle(p, s * 0.2f, c);
        }
        d.ring(ctr, s * 0.75f, s * 0.3f, c);
        break;
    case Shape::pause:
        d.box({ctr.x - s * 0.55f, ctr.y - s * 0.6f, s * 0.38f, s * 1.2f}, c, s * 0.08f);
        d.box({ctr.x + s * 0.17f, ctr.y - s * 0.6f, s * 0.38f, s * 1.2f}, c, s * 0.08f);
        break;
    case Shape::play:
        d.triangle({ctr.x - s * 0.45f, ctr.y - s * 0.6f}, {ctr.x + s * 0.65f, ctr.y},
                   {ctr.x - s * 0.45f, ctr.y + s * 0.6f}, c);
        break;
    case Shape::speaker:
    case Shape::speaker_off:
        d.box({ctr.x - s * 0.7f, ctr.y - s * 0.25f, s * 0.4f, s * 0.5f}, c);
        // These two triangles together form the four-sided cone. The variants differ only in what
        // follows: a ring for sound, or a red bar that ignores the icon's own colour apart from
        // alpha.
        d.triangle({ctr.x - s * 0.4f, ctr.y - s * 0.25f}, {ctr.x + s * 0.1f, ctr.y - s * 0.7f},
                   {ctr.x + s * 0.1f, ctr.y + s * 0.7f}, c);
        d.triangle({ctr.x - s * 0.4f, ctr.y + s * 0.25f}, {ctr.x - s * 0.4f, ctr.y - s * 0.25f},
                   {ctr.x + s * 0.1f, ctr.y + s * 0.7f}, c);
        if (shape == Shape::speaker)
            d.ring({ctr.x + s * 0.15f, ctr.y}, s * 0.55f, s * 0.42f, c);
        else
            d.box({ctr.x + s * 0.25f, ctr.y - s * 0.06f, s * 0.5f, s * 0.12f}, {0.9f, 0.2f, 0.2f, c.a});
        break;
    }
}

}  // namespace

// Call it with the same RenderFrame each time: the sprite lists lent to that frame are taken back
// from it on the next call, and room_ counts them as still available.
void SceneFrameBuilder::build(Engine& engine, const UiSystem& ui, const UiOverlay* overlay, int quality,
                              RenderFrame& out) {
    // Items and UI start empty, but the particle lists are left alone here because their memory is
    // recovered further down.
    out.items.clear();
    out.ui.clear();

    Environment env = environment;
    // The first SceneEnvironment in the scene replaces the builder's own environment as a whole;
    // the two are not blended.
    if (const auto& envs = engine.all_of<SceneEnvironment>(); !envs.empty()) env = envs.front()->value;
    out.light = env.light;
    out.ambient = env.ambient;
    out.fog = env.fog;
    out.sky = env.sky;

    if (camera_override) {
        out.camera = *camera_override;
    } else if (const Camera* best = view_camera(engine)) {
        const SceneObject& o = best->object();
        const glm::vec3 p = o.position();
        out.camera.position = p;
        out.camera.view = glm::lookAt(p, p + o.forward(), o.up());
        out.camera.fov_y_degrees = best->fov_degrees;
        out.camera.near_plane = best->near_plane;
        out.camera.far_plane = best->far_plane;
    } else {
        // With no camera to use, the view looks at the origin from above and behind. Only position
        // and view are set; the field of view and the planes stay as the frame holds them.
        out.camera.position = {0, 30, -60};
        out.camera.view = glm::lookAt(out.camera.position, glm::vec3(0, 0, 0), glm::vec3(0, 1, 0));
    }

    DetailView view;
    view.camera = out.camera.position;
    view.detail = detail_for(quality);
    // The clamp keeps the half angle strictly between 0 and 90 degrees, so the tangent below stays
    // positive and finite.
    const float fov = glm::radians(std::clamp(out.camera.fov_y_degrees, 1.0f, 179.0f));
    // Half the screen height over the tangent of half the field of view. A height of 1080 at 60
    // degrees gives 540 / 0.577, about 935 pixels per radian. The height is raised to at least 1
    // so that the result is never zero.
    view.pixels_per_radian = std::max(ui.screen().y, 1.0f) * 0.5f / std::tan(fov * 0.5f);
    engine.each_object([&](const SceneObject& o) {
        // The walk starts only at roots, because collect reaches the children itself; starting at
        // each object would add nested meshes more than once and without their parents'
        // transforms.
        if (!o.parent()) collect(o, glm::mat4(1.0f), view, out.items);
    });
    left_out_ = view.left_out;
    // What is left out lies in full fog: the fog ends by the draw distance, keeping its shape.
    if (out.fog.end > view.detail.draw_distance && out.fog.end > out.fog.start) {
        // Start and end shrink by the same factor. Fog from 200 to 800 with a draw distance of 400
        // has k = 0.5 and becomes 100 to 400.
        const float k = view.detail.draw_distance / out.fog.end;
        out.fog.start *= k;
        out.fog.end = view.detail.draw_distance;
    }

    const float density = quality <= 0 ? 0.4f : (quality == 1 ? 0.7f : 1.0f);
    // The particle lists of the last frame are filled again, so their sprites keep their room;
    // a system that stops drawing leaves its list with the spares, for the next one that starts.
    const auto& effects = engine.all_of<ParticleEffect>();
    // This must run before any list is handed out, since it compares this frame's needs with the
    // room the lists have and enlarges them if needed.
    keep_particle_room(effects, out);
    while (!out.particles.empty()) {
        spare_draws_.push_back(std::move(out.particles.back()));
        // clear() keeps the capacity, which is the reason for holding on to the list.
        spare_draws_.back().sprites.clear();
        out.particles.pop_back();
    }
    for (auto* fx : effects) {
        if (!fx->object().shown() || fx->particles().empty()) continue;
        const auto& ps = fx->particles();
        // The step is 1 / density cut to a whole number: 0.4 gives 2.5 and so 2, which takes every
        // second particle, while 0.7 gives about 1.43 and so 1, which takes them all.
        const std::size_t step =
            density >= 1.0f ? 1 : std::max<std::size_t>(1, static_cast<std::size_t>(1.0f / density));
        // The count is rounded up to match the loop below: 5 particles at step 2 use indices 0, 2
        // and 4, so 3 sprites.
        out.particles.push_back(take_particle_list((ps.size() + step - 1) / step));
        ParticleDraw& pd = out.particles.back();
        pd.style = style_of(fx->kind);
        for (std::size_t i = 0; i < ps.size(); i += step) {
            const Particle& p = ps[i];
            glm::vec4 c = p.color;
            // The factor 1.4 holds the colour at full strength before it fades. With an alpha of
            // 1, the clamp below keeps it opaque until about 29% of its life; at half its life it
            // is 0.7, and at the end 0. A life of zero or less skips the fade and the division.
            if (p.life > 0.0f) c.a *= std::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) * 1.4f;
            pd.sprites.push_back({p.position, p.size, glm::clamp(c, 0.0f, 1.0f)});
        }
    }

    build_ui(ui, out.ui);
    if (overlay) overlay->draw(ui, out.ui);
}

// The trim is held to 0.5..1 and shortens the detail and draw distances alike: at 0.8, a draw
// distance of 300 becomes 240.
DetailLevel SceneFrameBuilder::detail_for(int quality) const {
    DetailLevel d = Renderer::preset(quality).detail;
    const float trim = std::clamp(detail_trim, 0.5f, 1.0f);
    d.lod_scale *= trim;
    d.draw_distance *= trim;
    return d;
}

void SceneFrameBuilder::keep_particle_room(const std::vector<ParticleEffect*>& effects, RenderFrame& out) {
    // A list for every shown effect of the scene, with room for that effect's most particles: a
    // burst that starts in play (a checkpoint's stars) allocates nothing, and a scene of many
    // small effects beside one snowfall keeps one large list, not one each. The effects of the
    // vehicles a level leaves hidden get theirs when they are first shown; lists are kept when
    // an effect is hidden again.
    wanted_.clear();
    wanted_.reserve(effects.size());
    for (const ParticleEffect* fx : effects)
        if (fx->object().shown()) wanted_.push_back(static_cast<std::size_t>(std::max(fx->max_particles, 0)));
    // Largest first, so that the comparison below sets the biggest need against the biggest room,
    // the second against the second, and so on.
    std::sort(wanted_.begin(), wanted_.end(), std::greater<>());
    // Nothing is rebuilt while every need fits. With rooms 1000, 50, 50, needs of 900 and 40
    // return here, but 800 and 60 do not, since 60 exceeds 50. The size test comes first because
    // std::equal would otherwise read past the end of room_.
    if (wanted_.size() <= room_.size() &&
        std::equal(wanted_.begin(), wanted_.end(), room_.begin(),
                   [](std::size_t want, std::size_t have) { return want <= have; }))
        return;
    // Lists still held by the frame are brought back so that the sort and the count below cover
    // all of them.
    while (!out.particles.empty()) {
        spare_draws_.push_back(std::move(out.particles.back()));
        out.particles.pop_back();
    }
    while (spare_draws_.size() < wanted_.size()) spare_draws_.emplace_back();
    // Sorting by capacity pairs the roomiest list with the largest need, so few lists have to
    // grow.
    std::sort(spare_draws_.begin(), spare_draws_.end(),
              [](const ParticleDraw& a, const ParticleDraw& b) { return a.sprites.capacity() > b.sprites.capacity(); });
    room_.assign(spare_draws_.size(), 0);
    for (std::size_t i = 0; i < spare_draws_.size(); ++i) {
        // reserve never shrinks, so a list that is already large enough is untouched, and lists
        // beyond this frame's needs keep what they have.
        if (i < wanted_.size()) spare_draws_[i].sprites.reserve(wanted_[i]);
        room_[i] = spare_draws_[i].sprites.capacity();
    }
    // There is a list for each shown effect, so adding them to the frame later does not reallocate
    // this vector.
    out.particles.reserve(spare_draws_.size());
}

// Counts in sprites, not bytes, from the capacities noted when the lists were last enlarged,
// including lists now lent to the frame.
std::size_t SceneFrameBuilder::particle_room() const {
    std::size_t sprites = 0;
    for (std::size_t room : room_) sprites += room;
    return sprites;
}

// The spare list with the least room for `sprites`, else the roomiest. Taking the tightest fit
// for each system in turn always finds room while the systems drawing are among the effects the
// lists were made for.
ParticleDraw SceneFrameBuilder::take_particle_list(std::size_t sprites) {
    // With no spare left, a new list without room is returned, and it allocates as sprites are
    // added.
    if (spare_draws_.empty()) return {};
    std::size_t pick = 0;
    bool fits = false;
    for (std::size_t i = 0; i < spare_draws_.size(); ++i) {
        const std::size_t room = spare_draws_[i].sprites.capacity();
        const std::size_t best = spare_draws_[pick].sprites.capacity();
        // Once some list fits, only a tighter fit replaces it; until then, a roomier one does. For
        // 55 sprites and rooms 1000, 60 and 50, the pick moves from 1000 to 60 and stays there.
        if (room >= sprites ? (!fits || room < best) : (!fits && room > best)) {
            pick = i;
            fits = fits || room >= sprites;
        }
    }
    ParticleDraw d = std::move(spare_draws_[pick]);
    // The last list fills the gap, which avoids shifting the rest. This changes their order, which
    // is harmless because the search looks at every spare.
    spare_draws_[pick] = std::move(spare_draws_.back());
    spare_draws_.pop_back();
    return d;
}

// Draws widgets in the order the UI system gives, so later ones cover earlier ones. Within a
// widget the order is image, slider, scroll bar, joystick, then text, which keeps a label readable
// on its button. Sizes are scaled by s to pixels.
void SceneFrameBuilder::build_ui(const UiSystem& ui, UiDrawList& d) const {
    const float s = ui.scale();
    for (const Widget* w : ui.draw_order()) {
        const SceneObject& o = w->object();
        if (!o.shown()) continue;
        const UiRect r = to_px(w->rect, s);
        const Button* button = o.get<Button>();
        glm::vec4 tint{1.0f};
        if (button)
            tint = !button->interactable ? button->disabled_color
                                         : (button->held() ? button->pressed_color : button->normal_color);
        if (const Image* img = o.get<Image>(); img && img->enabled()) {
            const glm::vec4 c = mul(img->color, tint);
            UiRect fr = r;
            // Only the filled part gets narrower, from the right. The outline below uses the full
            // rect, so a progress bar keeps its frame.
            if (img->fill < 1.0f) fr.w = r.w * std::clamp(img->fill, 0.0f, 1.0f);
            if (img->shape == Shape::rounded || img->shape == Shape::rect) {
                // The corner is limited to half the shorter side, beyond which it could not be
                // round: a corner of 20 at s = 2 on a 100 x 60 pixel box gives 30, not 40.
                const float radius =
                    img->shape == Shape::rounded ? std::min(img->corner * s, std::min(r.w, r.h) * 0.5f) : 0.0f;
                // A fully transparent image skips its shadow and fill but can still show an
                // outline.
                if (c.a > 0.0f) {
                    if (button || img->corner >= 16.0f)
                        d.shadow({fr.x, fr.y + 3 * s, fr.w, fr.h}, {0, 0, 0, 0.28f * c.a}, radius, 6 * s);
                    // The box is a little lighter at the top than at the bottom: a channel of 0.5
                    // runs from 0.59 down to 0.44. The top is capped at 1 and alpha is left as it
                    // is.
                    const glm::vec4 top = glm::vec4(glm::min(glm::vec3(c) * 1.12f + 0.03f, glm::vec3(1.0f)), c.a);
                    const glm::vec4 bottom = glm::vec4(glm::vec3(c) * 0.88f, c.a);
                    d.gradient_box(fr, top, bottom, radius);
                }
                if (img->outline.a > 0.0f) d.outline(r, img->outline, 2.0f * s, radius);
            } else {
                draw_icon(d, img->shape, fr, c, img->angle);
            }
        }
        if (const Slider* sl = o.get<Slider>()) {
            // An empty range counts as 0, which avoids dividing by zero. A value of 2.5 in 0..10
            // gives 0.25, so a track 200 pixels wide is filled for 50.
            const float t = sl->max != sl->min ? (sl->value() - sl->min) / (sl->max - sl->min) : 0.0f;
            const float cy = r.y + r.h * 0.5f;
            const float th = std::max(6.0f * s, r.h * 0.25f);
            d.box({r.x, cy - th * 0.5f, r.w, th}, {0.1f, 0.14f, 0.2f, 0.8f}, th * 0.5f);
            d.box({r.x, cy - th * 0.5f, r.w * t, th}, {0.25f, 0.75f, 1.0f, 1.0f}, th * 0.5f);
            d.circle({r.x + r.w * t, cy}, r.h * 0.5f, {1, 1, 1, 1});
        }
        if (const ScrollBar* sb = o.get<ScrollBar>()) {
            d.box(r, {0.08f, 0.1f, 0.16f, 0.7f}, std::min(r.w, r.h) * 0.5f);
            const float v = sb->value();
            if (sb->vertical) {
                const float hh = r.h * sb->handle_size;
                // A value of 1 puts the handle at the top and 0 at the bottom. For a height of 200
                // and a handle size of 0.25, the handle is 50 tall and travels 150. The green part
                // below it grows with the value.
                const float y = r.y + (r.h - hh) * (1.0f - v);
                d.box({r.x, y + hh, r.w, r.y + r.h - y - hh}, {0.2f, 0.8f, 0.35f, 0.55f}, r.w * 0.5f);
                d.gradient_box({r.x - 4 * s, y, r.w + 8 * s, hh}, {1.0f, 0.85f, 0.3f, 1}, {0.95f, 0.6f, 0.1f, 1},
                               8 * s);
            } else {
                const float hw = r.w * sb->handle_size;
                // Here the value grows to the right, and the travel again excludes the handle's
                // own width so that it ends flush with the track.
                const float x = r.x + (r.w - hw) * v;
                d.gradient_box({x, r.y - 4 * s, hw, r.h + 8 * s}, {1.0f, 0.85f, 0.3f, 1}, {0.95f, 0.6f, 0.1f, 1},
                               8 * s);
            }
        }
        if (const Joystick* js = o.get<Joystick>(); js && js->drawn) {
            const glm::vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
            const float rad = std::min(r.w, r.h) * 0.5f;
            d.circle(c, rad, {0.05f, 0.08f, 0.14f, 0.45f});
            d.ring(c, rad, rad - 4 * s, {1, 1, 1, 0.5f});
            const glm::vec2 a = js->knob();
            // The knob's y is flipped because screen y grows downwards. Its centre moves at most
            // 0.6 of the radius for an offset of length 1, and its own radius is 0.4, so at full
            // tilt it just touches the rim.
            d.circle(c + glm::vec2(a.x, -a.y) * rad * 0.6f, rad * 0.4f,
                     js->held() ? glm::vec4(1, 0.85f, 0.3f, 0.95f) : glm::vec4(1, 1, 1, 0.8f));
        }
        if (const TextLabel* t = o.get<TextLabel>(); t && t->enabled() && !t->text.empty()) {
            const UiAlign ax = t->align == TextAlign::left
                ? UiAlign::start
                : (t->align == TextAlign::right ? UiAlign::end : UiAlign::middle);
            const FontWeight wt = t->bold ? FontWeight::bold : FontWeight::regular;
            glm::vec4 c = t->color;
            // The button's tint does not reach its label, so a disabled button fades the text
            // here; the shadow follows, as its alpha comes from c.
            if (button && !button->interactable) c.a *= 0.6f;
            // Wrapped into a new string only when it must be: the label's own text otherwise.
            std::string wrapped;
            // The view may point into wrapped, so that string is declared outside the condition
            // and must live until both text calls are done.
            std::string_view text = t->text;
            if (!drawn_as_is(t->text, t->size * s, wt, r.w)) text = wrapped = wrap_text(t->text, t->size * s, wt, r.w);
            if (t->shadow)
                d.text({r.x + 1.5f * s, r.y + 2.0f * s, r.w, r.h}, text, t->size * s, {0, 0, 0, 0.45f * c.a}, ax,
                       UiAlign::middle, wt);
            d.text(r, text, t->size * s, c, ax, UiAlign::middle, wt);
        }
    }
    // The keyboard and gamepad focus: a bright ring just outside the control, over everything on it.
    if (const auto f = ui.focus_rect()) {
        const float pad = 6.0f * s;
        const UiRect r = to_px(*f, s);
        const UiRect ring{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
        const float radius = std::min(18.0f * s, std::min(ring.w, ring.h) * 0.5f);
        // The wider dark outline goes first and the narrower yellow one over it, so a dark edge
        // remains visible and the ring stands out on light backgrounds too.
        d.outline(ring, {0.05f, 0.05f, 0.1f, 0.9f}, 7.0f * s, radius);
        d.outline(ring, {1.0f, 0.86f, 0.2f, 1.0f}, 4.0f * s, radius);
    }
}

}  // namespace nq
