#pragma once
// The enabled components of one kind, in the order they were enabled, kept by their OnEnable
// and OnDisable. The renderer and the camera brain walk these instead of every object.
// The engine delivers OnDisable to everything at destruction and at shutdown, so a list is
// empty again once its engine is gone.
#include <algorithm>
#include <vector>

namespace engine::detail {

template <class T> std::vector<T*>& ActiveList() {
    static std::vector<T*> list;
    return list;
}
template <class T> void AddActive(T* item) {
    auto& list = ActiveList<T>();
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T> void RemoveActive(T* item) { std::erase(ActiveList<T>(), item); }

}  // namespace engine::detail
