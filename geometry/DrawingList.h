#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>

namespace orlek {

template <class T>
class DrawingList;

// Base of everything a DrawingList holds: remembers where the object sits
// so that taking it out costs O(1) instead of a search of the whole drawing.
template <class T>
class DrawingListHook {
  public:
    // The list that holds the object, or nullptr.
    const DrawingList<T>* owningList() const { return owner_; }
    // Grows front to back along the list that holds the object: comparing two
    // objects' keys compares their places without walking the list.
    std::uint64_t orderKey() const { return orderKey_; }

  private:
    friend class DrawingList<T>;
    const DrawingList<T>* owner_ = nullptr;
    std::uint64_t orderKey_ = 0;
    typename std::list<std::unique_ptr<T>>::iterator position_{};
};

// One of the drawing's two lists (its lines, its constraints): ordered,
// appended at the end, walked front to back, and owning what it holds.
// An object taken out of the list is destroyed unless the caller takes it
// back with take(); the drawing never refers to a removed object again.
template <class T>
class DrawingList {
    using Storage = std::list<std::unique_ptr<T>>;

  public:
    class const_iterator {
      public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(typename Storage::const_iterator it) : it_(it) {}
        T* operator*() const { return it_->get(); }
        const_iterator& operator++() {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++it_;
            return old;
        }
        const_iterator& operator--() {
            --it_;
            return *this;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) = default;

      private:
        typename Storage::const_iterator it_;
    };

    DrawingList() = default;
    DrawingList(const DrawingList&) = delete;
    DrawingList& operator=(const DrawingList&) = delete;
    ~DrawingList() { clear(); }

    // Appends and takes ownership; returns the object.
    T* append(std::unique_ptr<T>&& item) { return insert(nullptr, std::move(item)); }

    // Inserts before `before` (at the end when it is nullptr or not here) and
    // takes ownership; returns the object. Out of memory it throws, `item`
    // still holding the object.
    T* insert(const T* before, std::unique_ptr<T>&& item) {
        T* raw = item.get();
        auto at = contains(before) ? static_cast<const DrawingListHook<T>&>(*before).position_
                                   : items_.end();
        DrawingListHook<T>& hook = *raw;
        hook.position_ = items_.insert(at, std::move(item));
        hook.owner_ = this;
        assignOrderKey(hook);
        return raw;
    }

    // Takes the object out and hands it back; nullptr when it is not here.
    std::unique_ptr<T> take(T* item) {
        if (item == nullptr) return nullptr;
        DrawingListHook<T>& hook = *item;
        if (hook.owner_ != this) return nullptr;
        std::unique_ptr<T> owned = std::move(*hook.position_);
        items_.erase(hook.position_);
        hook.owner_ = nullptr;
        return owned;
    }

    // Takes the object out and destroys it; nothing when it is not here.
    void remove(T* item) { take(item); }

    bool contains(const T* item) const {
        return item != nullptr && static_cast<const DrawingListHook<T>&>(*item).owner_ == this;
    }

    // Empties the list, destroying what it held.
    void clear() {
        while (!items_.empty()) remove(items_.front().get());
    }

    // The object after (before) one of the list, or nullptr at the end.
    T* next(const T* item) const {
        if (!contains(item)) return nullptr;
        auto it = static_cast<const DrawingListHook<T>&>(*item).position_;
        return ++it == items_.end() ? nullptr : it->get();
    }
    T* previous(const T* item) const {
        if (!contains(item)) return nullptr;
        auto it = static_cast<const DrawingListHook<T>&>(*item).position_;
        return it == items_.begin() ? nullptr : (--it)->get();
    }

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* front() const { return items_.empty() ? nullptr : items_.front().get(); }
    T* back() const { return items_.empty() ? nullptr : items_.back().get(); }

    const_iterator begin() const { return const_iterator(items_.begin()); }
    const_iterator end() const { return const_iterator(items_.end()); }

  private:
    // Room left between neighbouring keys when appending, so that an
    // insertion in the middle nearly always finds a key between them.
    static constexpr std::uint64_t keySpacing = std::uint64_t{1} << 24;

    static DrawingListHook<T>& hookOf(const std::unique_ptr<T>& item) { return *item; }

    void assignOrderKey(DrawingListHook<T>& hook) {
        const auto at = hook.position_;
        const std::uint64_t before = at == items_.begin() ? 0 : hookOf(*std::prev(at)).orderKey_;
        const auto next = std::next(at);
        if (next == items_.end()) {
            if (before <= std::numeric_limits<std::uint64_t>::max() - keySpacing) {
                hook.orderKey_ = before + keySpacing;
                return;
            }
        } else {
            const std::uint64_t after = hookOf(*next).orderKey_;
            if (after - before >= 2) {
                hook.orderKey_ = before + (after - before) / 2;
                return;
            }
        }
        if (!spreadAround(at, before)) renumberAll();
    }

    // No room between the new object's neighbours. Undo puts back whole runs
    // before one object, which halves the same gap each time: numbering the
    // whole list afresh then would cost the list's length every few objects.
    // Instead, find the smallest aligned block of keys around the spot that
    // is sparse enough and spread the objects in it evenly over it. A block of
    // 2^k keys is sparse enough while it holds fewer than (4/3)^k objects:
    // bigger blocks are kept sparser, so a crowded spot spreads its crowd ever
    // wider and the rest of the list keeps its keys.
    bool spreadAround(typename Storage::iterator at, std::uint64_t anchor) {
        auto first = at;  // the block's objects run from first to last
        auto last = at;
        std::uint64_t count = 1;
        double capacity = 1.0;
        for (int bits = 1; bits < 64; ++bits) {
            capacity *= 4.0 / 3.0;
            const std::uint64_t size = std::uint64_t{1} << bits;
            const std::uint64_t low = anchor & ~(size - 1);
            const std::uint64_t high = low + (size - 1);
            while (first != items_.begin()) {
                const std::uint64_t key = hookOf(*std::prev(first)).orderKey_;
                if (key < low) break;
                --first;
                ++count;
            }
            for (auto after = std::next(last); after != items_.end(); ++after) {
                const std::uint64_t key = hookOf(*after).orderKey_;
                if (key > high) break;
                last = after;
                ++count;
            }
            if (static_cast<double>(count) >= capacity) continue;
            // Keys low + step, low + 2 step, ... stay inside the block and
            // above 0, which marks the front of the list.
            const std::uint64_t step = size / (count + 1);
            std::uint64_t key = low;
            for (auto it = first;; ++it) {
                hookOf(*it).orderKey_ = key += step;
                if (it == last) break;
            }
            return true;
        }
        return false;
    }

    // Numbers the whole list afresh, as evenly spaced as it allows.
    void renumberAll() {
        const std::uint64_t room = std::numeric_limits<std::uint64_t>::max() / (items_.size() + 1);
        const std::uint64_t step = room < keySpacing ? room : keySpacing;
        std::uint64_t key = 0;
        for (auto& item : items_) hookOf(item).orderKey_ = key += step;
    }

    Storage items_;
};

}  // namespace orlek
