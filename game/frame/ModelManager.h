#pragma once
// The registry of the game's models: created once, loaded once, handed out by type.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "game/frame/ModelBase.h"

namespace game {

class ModelManager {
public:
    // Creates and registers PlayerModel, GameDataModel and BuildDataModel, in that order.
    static void Register();
    // Registers all models first if that has not happened yet. Logs and returns null for a
    // type that is not registered.
    template <class T> static T* GetModel() {
        return static_cast<T*>(Find(std::type_index(typeid(T)), TypeName<T>()));
    }
    static void SaveModelData();
    static void LoadModelData();
    static bool isRegister();
    // Forgets every model (the app starts over; used by tests).
    static void Reset();

    template <class T> static std::string TypeName() { return Demangle(typeid(T).name()); }
    static std::string Demangle(const char* mangled);

private:
    static void RegisterAll(std::unique_ptr<ModelBase> model);
    static ModelBase* Find(std::type_index type, const std::string& name);
};

}  // namespace game
