#pragma once
// A line or block of UI text (CJK; rich-text colour tags are read by the UI renderer).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Text : public Component {
public:
    COMPONENT_CLONE(Text)
    std::string text;
    Color color = Color::White();
    int fontSize = 48;
};

}  // namespace engine
