/*
 * Holds one instance per registered model type in a process-wide list and finds it by a linear
 * scan over type keys. The first Find builds the list through Register, which loads each model as
 * it is added; saving and loading later walk it in registration order and do nothing while it is
 * empty. The registry owns the models, so Reset ends the life of every pointer handed out before
 * it.
 */
#include "game/frame/ModelManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "game/build/BuildDataModel.h"
#include "game/player/GameDataModel.h"
#include "game/player/PlayerModel.h"
#include "engine/core/ProcessState.h"

namespace game {
namespace {

struct Registry {
    std::vector<std::pair<std::type_index, std::unique_ptr<ModelBase>>> models;  // registration order
    bool isRegister = false;
};

Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

std::string ModelManager::Demangle(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : mangled;
    // __cxa_demangle allocates its result with malloc, so free releases it; free also accepts the
    // null of a failed call.
    std::free(text);
    return out;
}

void ModelManager::Register() {
    RegisterAll(std::make_unique<PlayerModel>());
    RegisterAll(std::make_unique<GameDataModel>());
    RegisterAll(std::make_unique<BuildDataModel>());
    State().isRegister = true;
}

void ModelManager::RegisterAll(std::unique_ptr<ModelBase> model) {
    auto& models = State().models;
    const ModelBase& object = *model;
    // typeid through a reference gives the object's dynamic type, the same key GetModel<T> builds
    // from typeid(T).
    std::type_index type(typeid(object));
    for (auto& [t, m] : models)
        if (t == type) {
            engine::Log::Error(Demangle(type.name()) + "数据模型重复注册！");
            return;
        }
    // Taken before the move empties model; the object keeps this address even when the vector
    // grows.
    ModelBase* raw = model.get();
    models.emplace_back(type, std::move(model));
    // A model whose files cannot be read keeps what it has and the registration goes on: a
    // registry left half-built would be built again by the next GetModel, twice over.
    try {
        raw->Load();
    } catch (const std::exception& e) {
        engine::Log::Error(Demangle(type.name()) + " could not load its data: " + e.what());
    }
}

ModelBase* ModelManager::Find(std::type_index type, const std::string& name) {
    if (!State().isRegister) Register();
    for (auto& [t, m] : State().models)
        if (t == type) return m.get();
    engine::Log::Error(name + "数据模型未注册！");
    return nullptr;
}

void ModelManager::SaveModelData() {
    for (auto& [t, m] : State().models) m->SaveModelData();
}

void ModelManager::LoadModelData() {
    for (auto& [t, m] : State().models) m->LoadModelData();
}

bool ModelManager::isRegister() { return State().isRegister; }

void ModelManager::Reset() {
    State().models.clear();
    State().isRegister = false;
}
const engine::ForgetAtReset forgetModels{&ModelManager::Reset};

}  // namespace game
