#pragma once
// A small map that keeps its entries in insertion order. Data files name their sets by key and
// some choices depend on the order the designer wrote them in (a random pick by position, the
// order of build parts), so the file order has to survive reading and writing.
//
// Lookups go through a hash index, so that reading a damaged or hostile file with tens of
// thousands of keys stays linear.
#include <stdexcept>
#include <unordered_map>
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
    void clear() {
        entries_.clear();
        index_.clear();
    }

    iterator find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    const_iterator find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(it->second);
    }
    bool contains(const K& key) const { return find(key) != end(); }

    // A missing key is appended with a default value.
    V& operator[](const K& key) {
        auto it = find(key);
        if (it != end()) return it->second;
        Append(key, V{});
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
            Append(std::move(key), std::move(value));
    }
    bool erase(const K& key) {
        auto it = find(key);
        if (it == end()) return false;
        entries_.erase(it);
        index_.clear();
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        return true;
    }
    // The n-th entry in order (n < size()).
    const value_type& nth(size_t n) const { return entries_.at(n); }

    bool operator==(const OrderedMap& other) const { return entries_ == other.entries_; }

private:
    void Append(K key, V value) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }

    std::vector<value_type> entries_;
    std::unordered_map<K, size_t> index_;  // key -> position in entries_
};

}  // namespace game
