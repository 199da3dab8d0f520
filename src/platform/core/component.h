#pragma once
// Components are the pieces attached to scene objects: engine parts (cameras, renderers, sound
// sources, widgets) and the game's behaviours. Bookkeeping is not copied when a template is copied.
#include <memory>
#include <string>

namespace nq {

class SceneObject;
class Engine;

class Component {
public:
    Component() = default;
    Component(const Component& o) : enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& object() const { return *owner_; }
    Engine& engine() const;
    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // Shown in the hierarchy and enabled itself.
    bool active() const;

    virtual bool is_behaviour() const { return false; }

protected:
    // Called when enabled() changes; behaviours turn it into their enable/disable hooks.
    virtual void on_enabled_changed() {}

private:
    friend class SceneObject;
    friend class Engine;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&);
    SceneObject* owner_ = nullptr;
    CloneFn clone_ = nullptr;
    bool enabled_ = true;
};

}  // namespace nq
