/*
 * Maps message ids to listener lists that are replaced, not edited, when a listener is added or
 * removed. Invoke holds the list it started with, so a listener removed during a publish is still
 * called if its turn has not come. An id stays in the map only while its list has listeners, which
 * lets Contains test the key alone.
 */
#include "game/frame/MsgManager.h"
#include "engine/core/ProcessState.h"

#include <algorithm>

namespace game {

MsgListener MsgListener::Bind(void (*function)(const std::any&)) {
    MsgListener l;
    static_assert(sizeof(function) <= sizeof(l.method_));
    // The pointer's bytes fill the front of a zeroed buffer and the rest stays zero, so operator==
    // can compare the whole array.
    std::memcpy(l.method_, &function, sizeof(function));
    l.call_ = function;
    return l;
}

std::map<MsgManagerType, std::shared_ptr<const MsgManager::List>>& MsgManager::Messages() {
    static std::map<MsgManagerType, std::shared_ptr<const List>> messages;
    return messages;
}

void MsgManager::Add(MsgManagerType key, MsgListener value) {
    auto& messages = Messages();
    auto it = messages.find(key);
    auto list = it == messages.end() ? std::make_shared<List>() : std::make_shared<List>(*it->second);
    // Duplicates are kept: a listener added twice runs twice per publish and takes two removals.
    list->push_back(std::move(value));
    messages[key] = std::move(list);
}

void MsgManager::Invoke(MsgManagerType key, const std::any& obj) {
    auto& messages = Messages();
    auto it = messages.find(key);
    if (it == messages.end()) return;
    std::shared_ptr<const List> list = it->second;  // keeps this publish's list alive
    for (const MsgListener& listener : *list) listener(obj);
}

void MsgManager::Remove(MsgManagerType key, const MsgListener& value) {
    auto& messages = Messages();
    auto it = messages.find(key);
    if (it == messages.end()) return;
    const List& current = *it->second;
    auto last = std::find(current.rbegin(), current.rend(), value);
    if (last == current.rend()) return;
    auto list = std::make_shared<List>(current);
    // Turns the reverse iterator into a forward index: for A, B, A and value A, last is three
    // steps from rend, so index 2 is erased.
    list->erase(list->begin() + (std::distance(last, current.rend()) - 1));
    if (list->empty())
        messages.erase(it);
    else
        it->second = std::move(list);
}

void MsgManager::Remove(MsgManagerType key) { Messages().erase(key); }

void MsgManager::Remove() { Messages().clear(); }
const engine::ForgetAtReset forgetListeners{[] { MsgManager::Remove(); }};

bool MsgManager::Contains(MsgManagerType key) { return Messages().count(key) > 0; }

size_t MsgManager::ListenerCount(MsgManagerType key) {
    auto& messages = Messages();
    auto it = messages.find(key);
    return it == messages.end() ? 0 : it->second->size();
}

}  // namespace game
