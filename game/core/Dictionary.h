#pragma once
// Dictionary<K, V>: a map that keeps its entries in the order they were added. The saved records
// key their catalogue state by id, and the stored text lists the entries in that order (a ball
// record in catalogue order, a world record in stored order with new worlds at the end), so a
// sorted map would not do. Catalogues hold a few dozen entries: lookups walk the list.
#include <algorithm>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class Dictionary {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    bool ContainsKey(const K& key) const { return Find(key) != nullptr; }
    // The entry's value, or null when the key is absent.
    V* Find(const K& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const value_type& e) { return e.first == key; });
        return it == entries_.end() ? nullptr : &it->second;
    }
    const V* Find(const K& key) const { return const_cast<Dictionary*>(this)->Find(key); }
    // Adds an entry at the end; false (and no change) when the key is present.
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries_.emplace_back(key, std::move(value));
        return true;
    }
    // Replaces the value of a present key in its place, else adds the entry at the end.
    void insert_or_assign(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
        } else {
            entries_.emplace_back(key, std::move(value));
        }
    }

    bool operator==(const Dictionary&) const = default;

  private:
    std::vector<value_type> entries_;
};

}  // namespace game
