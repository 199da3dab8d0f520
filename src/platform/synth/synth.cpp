/*
 * Renders clips from the game's recipes on first request and hands them out by name.
 * set_clip_recipes() publishes a ClipSet through the atomic `current`, and the lookups read that
 * pointer without a lock. Beside each recipe stands a Slot with its finished clip: `ready` lets
 * readers in without waiting, and `making` is taken only to render or drop samples. Until recipes
 * are set, every name counts as unknown.
 */
#include "platform/synth/synth.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace nq {
namespace {

// One slot per name: a clip renders once, and a thread waiting for one track never waits
// behind another.
struct Slot {
    std::mutex making;  // held while the clip is made or forgotten
    Clip clip;
    std::atomic<bool> ready{false};  // set once clip holds the finished samples
};

struct ClipSet {
    std::span<const ClipRecipe> recipes;
    std::vector<std::string_view> names;
    // An array made at full size, since a Slot's mutex and atomic cannot be moved; slot i belongs
    // to recipe i.
    std::unique_ptr<Slot[]> slots;

    explicit ClipSet(std::span<const ClipRecipe> r) : recipes(r), slots(std::make_unique<Slot[]>(r.size())) {
        for (const ClipRecipe& recipe : r) names.push_back(recipe.name);
    }
    // Writes *index only on a match. With two recipes of one name, the first is found.
    const ClipRecipe* find(std::string_view name, std::size_t* index) const {
        for (std::size_t i = 0; i < recipes.size(); ++i)
            if (recipes[i].name == name) {
                *index = i;
                return &recipes[i];
            }
        return nullptr;
    }
};

// Every set ever handed in stays, so a reference clip() gave out never dangles.
std::mutex sets_mutex;
// Use only with sets_mutex held. The unique_ptrs keep each ClipSet at its address while the vector
// grows.
std::vector<std::unique_ptr<ClipSet>>& all_sets() {
    static std::vector<std::unique_ptr<ClipSet>> sets;
    return sets;
}
std::atomic<ClipSet*> current{nullptr};

}  // namespace

void set_clip_recipes(std::span<const ClipRecipe> recipes) {
    std::lock_guard lock(sets_mutex);
    // Compares address and size, not contents, and only with the current set: handing in A, B,
    // then A again starts a third set with nothing rendered.
    if (ClipSet* now = current.load();
        now && now->recipes.data() == recipes.data() && now->recipes.size() == recipes.size())
        return;
    all_sets().push_back(std::make_unique<ClipSet>(recipes));
    // Published last, with release, so a thread that loads the pointer sees a fully built set.
    current.store(all_sets().back().get(), std::memory_order_release);
}

std::span<const std::string_view> clip_names() {
    const ClipSet* set = current.load(std::memory_order_acquire);
    return set ? std::span<const std::string_view>(set->names) : std::span<const std::string_view>();
}

bool is_clip_name(std::string_view name) {
    const auto names = clip_names();
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool made_ahead(std::string_view name) {
    const ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    const ClipRecipe* recipe = set ? set->find(name, &i) : nullptr;
    return recipe && recipe->ahead;
}

bool streamed(std::string_view name) {
    const ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    const ClipRecipe* recipe = set ? set->find(name, &i) : nullptr;
    return recipe && recipe->stream;
}

std::unique_ptr<ClipStream> open_stream(std::string_view name) {
    const ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    const ClipRecipe* recipe = set ? set->find(name, &i) : nullptr;
    return recipe && recipe->stream ? recipe->stream() : nullptr;
}

Clip render_clip(std::string_view name) {
    const ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    const ClipRecipe* recipe = set ? set->find(name, &i) : nullptr;
    return recipe ? recipe->make() : Clip{};
}

const Clip& clip(std::string_view name) {
    static const Clip none;
    ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    const ClipRecipe* recipe = set ? set->find(name, &i) : nullptr;
    if (!recipe) return none;
    Slot& slot = set->slots[i];
    if (slot.ready.load(std::memory_order_acquire)) return slot.clip;
    std::lock_guard hold(slot.making);
    // Asked again under the lock: a thread that waited here finds the clip made and must not
    // render it twice.
    if (!slot.ready.load(std::memory_order_relaxed)) {
        slot.clip = recipe->make();
        // Must follow the assignment, as readers touch the clip without the lock once this is
        // true. If make() throws, it stays false and the next call tries again.
        slot.ready.store(true, std::memory_order_release);
    }
    return slot.clip;
}

bool forget_clip(std::string_view name) {
    ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    const ClipRecipe* recipe = set ? set->find(name, &i) : nullptr;
    if (!recipe || recipe->ahead) return false;
    Slot& slot = set->slots[i];
    std::lock_guard hold(slot.making);
    if (!slot.ready.load(std::memory_order_relaxed)) return false;
    // Cleared before the samples go, so a new clip() call waits on the lock instead of taking a
    // half-emptied clip.
    slot.ready.store(false, std::memory_order_release);
    // The temporary takes the samples and frees them at once; clear() would keep the capacity.
    Clip().samples.swap(slot.clip.samples);
    slot.clip = Clip{};
    return true;
}

const Clip* ready_clip(std::string_view name) {
    ClipSet* set = current.load(std::memory_order_acquire);
    std::size_t i = 0;
    if (!set || !set->find(name, &i)) return nullptr;
    Slot& slot = set->slots[i];
    return slot.ready.load(std::memory_order_acquire) ? &slot.clip : nullptr;
}

}  // namespace nq
