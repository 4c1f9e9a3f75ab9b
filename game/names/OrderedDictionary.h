#pragma once
// OrderedDictionary: a map that enumerates in the order keys were first added. The Markov chain's
// weights are walked in that order, so the order is part of what a seed produces.
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game::RandomGenerator::Scripts {

template <class K, class V>
class OrderedDictionary {
  public:
    using Entry = std::pair<K, V>;

    OrderedDictionary() = default;
    OrderedDictionary(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) Add(e.first, e.second);
    }

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(const K& key) const { return index_.count(key) != 0; }

    // Adds a new key at the end; an existing key keeps its place and takes the new value.
    V& Add(K key, V value) {
        if (V* old = Find(key)) {
            *old = std::move(value);
            return *old;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
        return entries_.back().second;
    }

    void Reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    const Entry& At(std::size_t i) const { return entries_[i]; }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t> index_;
};

}  // namespace game::RandomGenerator::Scripts
