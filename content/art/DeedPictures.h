#pragma once
// The pictures on the choice doors, painted in code: each shows the deed itself (a smoking
// cigarette, a stolen wallet, a planted sapling), drawn with soft edges on a round badge in the
// colour of its side, Heaven's blue for a good deed and Hell's red for a bad one, so the side
// reads before the words do. The level files name them as "Sprite/<name>".
#include <memory>
#include <span>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace content {

// Pixels a side: large enough to stay crisp on a tall phone when the door is close.
inline constexpr int kDeedPictureSize = 160;

struct DeedPicture {
    const char* name;  // the name a level file gives it, under "Sprite/"
    bool good;         // which side's badge it is painted on
};

// Every deed picture the game has, one entry each.
std::span<const DeedPicture> DeedPictures();

// The picture `name` (a fresh sprite whose generator paints it), or null for a name not in
// DeedPictures().
std::shared_ptr<engine::Sprite> MakeDeedPicture(std::string_view name);

}  // namespace content
