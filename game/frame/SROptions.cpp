/*
 * Forwards the coin options to the shared GameDataModel and the level option to its static
 * functions, and passes property changes on to the subscribed listeners.
 */
#include "game/frame/SROptions.h"

#include "game/frame/ModelManager.h"
#include "game/player/GameDataModel.h"

namespace game {
namespace {

// The first use may register and load the models; the result is dereferenced, so GameDataModel
// must be among those registered.
GameDataModel& Game() { return *ModelManager::GetModel<GameDataModel>(); }

}  // namespace

int SROptions::angel_coin() const { return Game().AngelCoin(); }
void SROptions::set_angel_coin(int value) { Game().SetAngelCoin(value); }
int SROptions::devil_coin() const { return Game().DevilCoin(); }
void SROptions::set_devil_coin(int value) { Game().SetDevilCoin(value); }
int SROptions::setLevel() const { return GameDataModel::LevelNnmber(); }
void SROptions::set_setLevel(int value) { GameDataModel::SetLevelNnmber(value); }

void SROptions::OnPropertyChanged(const std::string& propertyName) {
    // A copy: a listener may add or remove listeners.
    auto listeners = PropertyChanged;
    // Calling an empty std::function throws, so empty entries are passed over.
    for (auto& listener : listeners)
        if (listener) listener(*this, propertyName);
}

}  // namespace game
