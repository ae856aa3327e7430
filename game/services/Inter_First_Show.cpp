/*
 * Keeps the interstitial flag in the player preferences and writes the level threshold as a
 * one-field JSON object.
 */
#include "game/services/Inter_First_Show.h"

#include "engine/prefs/Prefs.h"
#include "game/services/RemoteConfig.h"

namespace game {

Inter_First_Show Inter_First_Show::_this;

// A preference that was never stored reads as 0, hence false.
bool Inter_First_Show::isShowAD() const { return engine::PlayerPrefs::GetInt(kPrefKey, 0) == 1; }

void Inter_First_Show::setIsShowAD(bool value) { engine::PlayerPrefs::SetInt(kPrefKey, value ? 1 : 0); }

std::string Inter_First_Show::ToJson() const { return "{\"InterFirstShow\":" + RemoteConfigNumber(InterFirstShow) + "}"; }

}  // namespace game
