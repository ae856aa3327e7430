#pragma once
// A small map that keeps its entries in insertion order. Data files name their sets by key and
// some choices depend on the order the designer wrote them in (a random pick by position, the
// order of build parts), so the file order has to survive reading and writing.
//
// Lookups are linear: these maps hold a handful to a few dozen entries.
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace game {

template <class K, class V>
class OrderedMap {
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

    iterator find(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    const_iterator find(const K& key) const {
        return std::find_if(entries_.begin(), entries_.end(), [&](const value_type& e) { return e.first == key; });
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // A missing key is appended with a default value.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        entries_.emplace_back(key, V{});
        return entries_.back().second;
    }
    V& at(const K& key) {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap: no such key");
        return it->second;
    }
    const V& at(const K& key) const {
        auto it = find(key);
        if (it == end()) throw std::out_of_range("OrderedMap: no such key");
        return it->second;
    }
    // A new key goes last; an existing key keeps its place and takes the new value.
    void insert_or_assign(K key, V value) {
        auto it = find(key);
        if (it != end())
            it->second = std::move(value);
        else
            entries_.emplace_back(std::move(key), std::move(value));
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        return true;
    }
    // The n-th entry in order (n < size()).
    const value_type& nth(size_t n) const { return entries_.at(n); }

    bool operator==(const OrderedMap&) const = default;

private:
    std::vector<value_type> entries_;
};

}  // namespace game
