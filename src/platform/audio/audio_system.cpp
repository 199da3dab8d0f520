/*
 * Turns the state of the scene's sound sources into backend calls once per late frame. tracks_
 * remembers, per source, the stop and play counts already acted on and the voice it started, so a
 * request is carried out once. Destroying an object ends its sounds and drops their entries.
 */
#include "platform/audio/audio_system.h"

#include "platform/core/scene_object.h"

namespace nq {

void AudioSystem::on_late_frame(Engine& engine) {
    backend_.update();
    backend_.set_master_volume(engine.master_volume());
    const float effects = engine.effects_volume();
    for (SoundSource* s : engine.all_of<SoundSource>()) {
        auto [it, fresh] = tracks_.try_emplace(s);
        Track& t = it->second;
        if (fresh) t.object = ObjectHandle(&s->object());
        const bool shown = s->object().shown() && s->enabled();
        if (shown && !t.was_shown && s->play_when_shown) s->play();
        t.was_shown = shown;
        // Stops go before plays, so a source stopped and replayed within one frame ends up
        // sounding.
        if (s->stops() != t.stops_seen) {
            t.stops_seen = s->stops();
            if (s->music) backend_.stop_music();
            t.voice.stop();
            t.voice = {};
        }
        if (s->plays() != t.plays_seen) {
            // Marked seen even while hidden: a play asked for then is dropped, not kept for later.
            t.plays_seen = s->plays();
            if (shown && s->playing()) {
                if (s->music) {
                    backend_.play_music(s->clip, s->volume);
                } else {
                    t.voice.stop();
                    t.voice = backend_.play(s->clip, s->volume * effects, s->loop, s->pitch);
                    if (s->pan != 0.0f) t.voice.set_pan(s->pan);
                }
            }
        }
        // Hiding ends an effect, looping or not, but music plays on.
        if (!shown && s->playing() && !s->music) {
            t.voice.stop();
            t.voice = {};
            s->finished();
            continue;
        }
        if (s->music) {
            backend_.set_music_volume(s->volume);
        } else if (t.voice.valid()) {
            // Reapplied each frame, so a change in the effects level reaches sounds already
            // playing: volume 0.5 at level 0.4 gives 0.2. Pan is set at the start only.
            t.voice.set_volume(s->volume * effects);
            t.voice.set_pitch(s->pitch);
            if (!s->loop && !t.voice.is_playing()) {
                t.voice = {};
                s->finished();
            }
        }
    }
}

void AudioSystem::on_object_destroyed(SceneObject& obj) {
    for (auto it = tracks_.begin(); it != tracks_.end();) {
        if (it->second.object.get() == nullptr || &it->first->object() == &obj) {
            if (!it->first->music || &it->first->object() != &obj)
                it->second.voice.stop();
            else
                backend_.stop_music();
            it = tracks_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioSystem::set_background(bool background) {
    if (background == background_) return;
    background_ = background;
    if (background)
        backend_.pause_all();
    else
        backend_.resume_all();
}

}  // namespace nq
