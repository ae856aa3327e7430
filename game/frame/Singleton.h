#pragma once
// A lazily created single instance of a plain class. A failure in T's constructor reaches the
// caller and leaves no instance, so the next call tries again.
#include <memory>
#include <mutex>

#include "engine/core/ProcessState.h"

namespace game {

template <class T>
class Singleton {
public:
    static T& Instance() {
        std::lock_guard lock(lockObj);
        if (!_instance) {
            _instance = std::make_unique<T>();
            static const engine::ForgetAtReset forget{&ResetInstance};  // once made, forgotten at a reset
        }
        return *_instance;
    }
    static bool HasInstance() {
        std::lock_guard lock(lockObj);
        return _instance != nullptr;
    }
    // The app ends (or a test starts over): forget the instance.
    static void ResetInstance() {
        std::unique_ptr<T> old;
        {
            std::lock_guard lock(lockObj);
            old = std::move(_instance);
        }
    }

protected:
    Singleton() = default;

private:
    static inline std::mutex lockObj;
    static inline std::unique_ptr<T> _instance;
};

}  // namespace game
