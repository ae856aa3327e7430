#pragma once
// A configuration record that names the record types a tool may offer.
#include <map>
#include <string>
#include <typeindex>
#include <utility>

#include "game/frame/ConfigDataBase.h"

namespace game {

class ConfigTypeData : public ConfigDataBase {
public:
    using TypeMap = std::map<std::string, std::type_index>;
    const TypeMap& ConfigTypes() const { return _configTypes; }
    void SetConfigTypes(TypeMap types) { _configTypes = std::move(types); }

protected:
    TypeMap _configTypes;
};

}  // namespace game
