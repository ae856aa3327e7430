/*
 * Tells an angel box from others by its object's tag.
 */
#include "game/objects/OfferTriggers.h"

#include "engine/core/GameObject.h"

namespace game {

bool GiftBox::isAngel() const { return gameObject().CompareTag(kAngelTag); }

}  // namespace game
