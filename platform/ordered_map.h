// The ordered dictionary: iteration follows insertion order, replacing a value keeps its place, and
// lookup is an average O(1) hash probe. Entries live in one vector in insertion order; a hash index of
// positions (open addressing, linear probing) finds them. Erasing leaves a hole that iteration skips,
// so erase is O(1) and never moves other entries; holes are squeezed out when the index is rebuilt on
// a later insertion. version() changes on every insertion of a new key, erase and clear (replacing a
// value is not a change of the table), so a walker can tell that the table changed under it.
// Iterators are positions: they survive appends but not a rebuild, which only an insertion can cause.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class Hash = std::hash<K>, class Equal = std::equal_to<K>>
class ordered_map {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;

private:
    using slot = std::optional<value_type>;

    template <bool Const>
    class basic_iterator {
        using slots_ptr = std::conditional_t<Const, const std::vector<slot>*, std::vector<slot>*>;

    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ordered_map::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;

        basic_iterator() = default;
        // An iterator converts to a const_iterator.
        template <bool Other>
            requires(Const && !Other)
        basic_iterator(const basic_iterator<Other>& other) : slots_(other.slots_), at_(other.at_) {}

        reference operator*() const { return *(*slots_)[at_]; }
        pointer operator->() const { return &*(*slots_)[at_]; }
        basic_iterator& operator++() {
            ++at_;
            skip_holes();
            return *this;
        }
        basic_iterator operator++(int) {
            auto before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const basic_iterator& a, const basic_iterator& b) { return a.at_ == b.at_; }

    private:
        friend class ordered_map;
        template <bool>
        friend class basic_iterator;
        basic_iterator(slots_ptr slots, std::size_t at) : slots_(slots), at_(at) { skip_holes(); }
        void skip_holes() {
            while (at_ < slots_->size() && !(*slots_)[at_]) ++at_;
        }
        slots_ptr slots_ = nullptr;
        std::size_t at_ = 0;
    };

public:
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    ordered_map() = default;
    ordered_map(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }
    ordered_map(const ordered_map&) = default;
    ordered_map(ordered_map&& other) noexcept
        : slots_(std::move(other.slots_)),
          index_(std::move(other.index_)),
          live_(std::exchange(other.live_, 0)),
          version_(other.version_) {
        other.slots_.clear();
        other.index_.clear();
        ++other.version_;
    }
    // One assignment for copy and move (entries cannot be assigned in place: their keys are const).
    // It counts as a change of the table for any walker.
    ordered_map& operator=(ordered_map other) noexcept {
        slots_.swap(other.slots_);
        index_.swap(other.index_);
        std::swap(live_, other.live_);
        ++version_;
        return *this;
    }
    ~ordered_map() = default;

    std::size_t size() const { return live_; }
    bool empty() const { return live_ == 0; }
    std::uint64_t version() const { return version_; }

    iterator begin() { return iterator(&slots_, 0); }
    iterator end() { return iterator(&slots_, slots_.size()); }
    const_iterator begin() const { return const_iterator(&slots_, 0); }
    const_iterator end() const { return const_iterator(&slots_, slots_.size()); }

    iterator find(const K& key) {
        const std::size_t at = position_of(key);
        return at == npos ? end() : iterator(&slots_, at);
    }
    const_iterator find(const K& key) const {
        const std::size_t at = position_of(key);
        return at == npos ? end() : const_iterator(&slots_, at);
    }
    bool contains(const K& key) const { return position_of(key) != npos; }

    // Inserts key → V(args...) at the end when the key is absent; otherwise leaves the entry as it is.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const K& key, Args&&... args) {
        if (const std::size_t at = position_of(key); at != npos) return {iterator(&slots_, at), false};
        if ((slots_.size() + 1) * 4 > index_.size() * 3) rebuild();
        slots_.emplace_back(std::in_place, std::piecewise_construct, std::forward_as_tuple(key),
                            std::forward_as_tuple(std::forward<Args>(args)...));
        index_[free_probe(key)] = slots_.size() - 1;
        ++live_;
        ++version_;
        return {iterator(&slots_, slots_.size() - 1), true};
    }

    // A new key goes to the end; an existing key gets the new value in its old place.
    template <class M>
    std::pair<iterator, bool> insert_or_assign(const K& key, M&& value) {
        auto result = try_emplace(key, std::forward<M>(value));
        if (!result.second) result.first->second = std::forward<M>(value);
        return result;
    }

    V& operator[](const K& key) { return try_emplace(key).first->second; }

    std::size_t erase(const K& key) {
        const std::size_t at = position_of(key);
        if (at == npos) return 0;
        erase_at(at);
        return 1;
    }
    // Returns the entry after the erased one.
    iterator erase(const_iterator it) {
        erase_at(it.at_);
        return iterator(&slots_, it.at_ + 1);
    }

    void clear() {
        slots_.clear();
        index_.clear();
        live_ = 0;
        ++version_;
    }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // Fibonacci hashing spreads keys whose std::hash is the identity (integers) over the whole index.
    std::size_t home(const K& key) const {
        const std::uint64_t mixed = static_cast<std::uint64_t>(hash_(key)) * 0x9E3779B97F4A7C15ull;
        return static_cast<std::size_t>(mixed >> 32) & (index_.size() - 1);
    }

    // Index entries that point at holes stay in the probe chains, so later keys are still found.
    std::size_t position_of(const K& key) const {
        if (index_.empty()) return npos;
        for (std::size_t i = home(key);; i = (i + 1) & (index_.size() - 1)) {
            const std::size_t at = index_[i];
            if (at == npos) return npos;
            if (slots_[at] && equal_(slots_[at]->first, key)) return at;
        }
    }

    std::size_t free_probe(const K& key) const {
        std::size_t i = home(key);
        while (index_[i] != npos) i = (i + 1) & (index_.size() - 1);
        return i;
    }

    void erase_at(std::size_t at) {
        slots_[at].reset();
        --live_;
        ++version_;
    }

    // Squeezes out the holes and sizes the index to at most half full after the coming insertion.
    void rebuild() {
        std::vector<slot> kept;
        kept.reserve(live_ + 1);
        for (auto& s : slots_) {
            if (s) kept.emplace_back(std::move(s));
        }
        slots_ = std::move(kept);
        std::size_t capacity = 16;
        while (capacity < (live_ + 1) * 2) capacity *= 2;
        index_.assign(capacity, npos);
        for (std::size_t at = 0; at < slots_.size(); ++at) index_[free_probe(slots_[at]->first)] = at;
    }

    std::vector<slot> slots_;
    std::vector<std::size_t> index_;  // positions into slots_, npos for an empty index entry
    std::size_t live_ = 0;
    std::uint64_t version_ = 0;
    [[no_unique_address]] Hash hash_;
    [[no_unique_address]] Equal equal_;
};

}  // namespace engine
