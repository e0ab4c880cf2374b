#pragma once
// A dictionary of dictionaries: the first key gives an inner dictionary from the second key to V.
#include <map>

template <class K1, class K2, class V> class MultiKeyDictionary : public std::map<K1, std::map<K2, V>> {
public:
    // The indexer (operator[]) adds an empty inner dictionary under a missing first key.
    bool ContainsKey(const K1& key1, const K2& key2) const {
        auto outer = this->find(key1);
        return outer != this->end() && outer->second.count(key2) > 0;
    }
};
