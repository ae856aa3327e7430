#pragma once
// A list of parameterless actions that objects join and leave: the notice the ads manager
// sends once it knows whether video icons are shown. Joining or leaving while the list runs
// is safe; the run covers the actions that were there when it began.
#include <functional>
#include <utility>
#include <vector>

namespace game {

class ActionList {
public:
    using Id = int;

    Id Add(std::function<void()> action) {
        if (!action) return 0;
        entries_.push_back({++lastId_, std::move(action)});
        return lastId_;
    }
    void Remove(Id id) {
        std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
    }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

    // Runs every action; one that left the list while an earlier one ran is skipped.
    void Invoke() {
        std::vector<Entry> snapshot = entries_;
        for (Entry& e : snapshot)
            if (Contains(e.id)) e.action();
    }

private:
    struct Entry {
        Id id;
        std::function<void()> action;
    };
    bool Contains(Id id) const {
        for (const Entry& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

}  // namespace game
