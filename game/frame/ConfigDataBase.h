#pragma once
// A small base for configuration records, offered to tools.
#include <map>
#include <string>
#include <typeindex>

namespace game {

class ConfigDataBase {
public:
    virtual ~ConfigDataBase() = default;
    int ID() const { return _id; }
    void SetID(int id) { _id = id; }

protected:
    int _id = 0;
};

class ConfigTypeData : public ConfigDataBase {
public:
    using TypeMap = std::map<std::string, std::type_index>;
    const TypeMap& ConfigTypes() const { return _configTypes; }
    void SetConfigTypes(TypeMap types) { _configTypes = std::move(types); }

protected:
    TypeMap _configTypes;
};

}  // namespace game
