#pragma once
// A field that a copy of its component starts without: run-time state (what is pressed, which
// list is open) must not travel into an Instantiate copy.
namespace engine {

template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) {
        value = T{};
        return *this;
    }
};

}  // namespace engine
