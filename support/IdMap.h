#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orlek {

// A map from serial ids to values, for ids handed out by a counter. Ids from
// 0 up to a bound that follows the number of entries are slots of a vector:
// one look-up, no allocation per entry, where a hash map costs a bucket, a
// node and an allocation. Any other id (negative, or far past the rest, as a
// document from outside may hold) goes to a hash map, so memory stays in
// proportion to the entries whatever the ids.
//
// The results are those of std::unordered_map; pointers and references to
// values stay valid only until the next insertion.
template <class Value>
class IdMap {
  public:
    Value* find(std::int32_t id) {
        if (inSlots(id)) return slots_[slot(id)] ? &*slots_[slot(id)] : nullptr;
        const auto found = others_.find(id);
        return found == others_.end() ? nullptr : &found->second;
    }
    const Value* find(std::int32_t id) const { return const_cast<IdMap*>(this)->find(id); }
    bool contains(std::int32_t id) const { return find(id) != nullptr; }

    // The value of `id`, value-initialised first if there was none.
    Value& operator[](std::int32_t id) {
        if (!inSlots(id)) growFor(id);
        if (inSlots(id)) {
            std::optional<Value>& held = slots_[slot(id)];
            if (!held) {
                held.emplace();
                ++count_;
            }
            return *held;
        }
        const auto [at, added] = others_.try_emplace(id);
        if (added) ++count_;
        return at->second;
    }

    // Whether there was a value to erase.
    bool erase(std::int32_t id) {
        if (inSlots(id)) {
            std::optional<Value>& held = slots_[slot(id)];
            if (!held) return false;
            held.reset();
            --count_;
            return true;
        }
        if (others_.erase(id) == 0) return false;
        --count_;
        return true;
    }

    void clear() {
        slots_ = {};
        others_ = {};
        count_ = 0;
    }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }

  private:
    // Below this many slots the vector is always worth it (a few hundred KB
    // at most); past it, only while at least a quarter of the slots are used.
    static constexpr std::size_t alwaysSlots = std::size_t{1} << 16;

    static std::size_t slot(std::int32_t id) { return static_cast<std::size_t>(id); }
    bool inSlots(std::int32_t id) const { return id >= 0 && slot(id) < slots_.size(); }

    // Grows the slots to take `id` when the bound allows, at least doubling
    // them so that the hash map's entries move over only a few times.
    void growFor(std::int32_t id) {
        if (id < 0) return;
        const std::size_t bound = std::max(alwaysSlots, 4 * (count_ + 1));
        const std::size_t wanted = std::max(slot(id) + 1, 2 * slots_.size());
        if (wanted > bound) return;
        slots_.resize(wanted);
        for (auto it = others_.begin(); it != others_.end();) {
            if (inSlots(it->first)) {
                slots_[slot(it->first)].emplace(std::move(it->second));
                it = others_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::vector<std::optional<Value>> slots_;
    std::unordered_map<std::int32_t, Value> others_;
    std::size_t count_ = 0;
};

}  // namespace orlek
