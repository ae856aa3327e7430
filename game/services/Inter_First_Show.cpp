#include "game/services/Inter_First_Show.h"

#include <charconv>

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

// A number as the remote configuration writes it: 30, not 30.0.
std::string Number(float value) {
    char buffer[32];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;  // shortest text that reads back
    return std::string(buffer, end);
}

}  // namespace

Inter_First_Show Inter_First_Show::_this;

bool Inter_First_Show::isShowAD() const { return engine::PlayerPrefs::GetInt(kPrefKey, 0) == 1; }

void Inter_First_Show::setIsShowAD(bool value) { engine::PlayerPrefs::SetInt(kPrefKey, value ? 1 : 0); }

std::string Inter_First_Show::ToJson() const { return "{\"InterFirstShow\":" + Number(InterFirstShow) + "}"; }

}  // namespace game
