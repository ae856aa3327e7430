#pragma once
// The game's one publish-and-subscribe channel. Publishers send a message id with one boxed
// argument; every listener of that id runs inside the publisher's call, in subscription order.
//
//   MsgManager::Add(MsgManagerType::ChangeSky, this, &PlayerController::ChangeSky);
//   MsgManager::Invoke(MsgManagerType::ChangeSky, true);
//   MsgManager::Remove(MsgManagerType::ChangeSky, this, &PlayerController::ChangeSky);
//
// Listeners are equal when bound to the same object and method, so a listener built anew from
// the same pair unsubscribes the one that was added.
#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

#include "game/frame/MsgManagerType.h"

namespace game {

class MsgListener {
public:
    template <class C>
    static MsgListener Bind(C* object, void (C::*method)(const std::any&)) {
        MsgListener l;
        l.object_ = object;
        l.type_ = std::type_index(typeid(C));
        static_assert(sizeof(method) <= sizeof(l.method_), "member pointer too large");
        std::memcpy(l.method_, &method, sizeof(method));
        l.call_ = [object, method](const std::any& arg) { (object->*method)(arg); };
        return l;
    }
    // A plain function; equal to another binding of the same function.
    static MsgListener Bind(void (*function)(const std::any&));

    void operator()(const std::any& arg) const { call_(arg); }
    bool operator==(const MsgListener& other) const {
        return object_ == other.object_ && type_ == other.type_ &&
               std::memcmp(method_, other.method_, sizeof(method_)) == 0;
    }

private:
    MsgListener() = default;
    const void* object_ = nullptr;
    std::type_index type_ = std::type_index(typeid(void));
    unsigned char method_[2 * sizeof(void*)] = {};
    std::function<void(const std::any&)> call_;
};

class MsgManager {
public:
    static void Add(MsgManagerType key, MsgListener value);
    template <class C> static void Add(MsgManagerType key, C* object, void (C::*method)(const std::any&)) {
        Add(key, MsgListener::Bind(object, method));
    }
    // Calls every listener of `key` with `obj`; silent when there is none. Failures inside a
    // listener are not caught here: they end the publish and reach the publisher's callback.
    static void Invoke(MsgManagerType key, const std::any& obj = {});
    // Removes the last occurrence of `value`; an emptied id leaves the map.
    static void Remove(MsgManagerType key, const MsgListener& value);
    template <class C> static void Remove(MsgManagerType key, C* object, void (C::*method)(const std::any&)) {
        Remove(key, MsgListener::Bind(object, method));
    }
    static void Remove(MsgManagerType key);
    static void Remove();

    static bool Contains(MsgManagerType key);
    static size_t ListenerCount(MsgManagerType key);

private:
    // Copy-on-write lists: a publish walks the list as it was when the publish began, so
    // subscriptions made meanwhile wait for the next publish, and nothing is allocated per publish.
    using List = std::vector<MsgListener>;
    static std::map<MsgManagerType, std::shared_ptr<const List>>& Messages();
};

}  // namespace game
