#pragma once
// DictionaryExtentions: the one counting operation of the Markov builder.
#include "game/names/OrderedDictionary.h"

namespace game::RandomGenerator::Scripts {

class DictionaryExtentions {
  public:
    // Replaces the value under key by update(old value), or adds (key, value) when key is new.
    template <class K, class V, class Update>
    static void AddOrUpdate(OrderedDictionary<K, V>& dict, const K& key, const V& value, Update update) {
        if (V* old = dict.Find(key))
            *old = update(*old);
        else
            dict.Add(key, value);
    }
};

}  // namespace game::RandomGenerator::Scripts
