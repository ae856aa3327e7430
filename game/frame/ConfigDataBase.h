#pragma once
// A small base for configuration records, offered to tools.

namespace game {

class ConfigDataBase {
public:
    virtual ~ConfigDataBase() = default;
    int ID() const { return _id; }
    void SetID(int id) { _id = id; }

protected:
    int _id = 0;
};

}  // namespace game
