#pragma once
// A line or block of UI text (UTF-8, CJK). With supportRichText the colour, bold, italic and
// size tags of RichText.h apply; GetRuns gives the pieces to draw.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
public:
    COMPONENT_CLONE(Text)
    Text() { SetUiRole(UiRole::Text); }
    std::string text;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool supportRichText = true;
    float lineSpacing = 1;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // A dark rim `outlineWidth` rect units wide around every glyph (0: none), drawn under the
    // glyphs, so text over the 3D scene reads on any sky or road. Its alpha fades with the text.
    float outlineWidth = 0;
    Color outlineColor{0.1f, 0.06f, 0.14f, 0.9f};

    // The runs to draw, in `baseColor` (usually finalColor()), with fontStyle folded in.
    void GetRuns(Color baseColor, std::vector<TextRun>& out) const;
};

}  // namespace engine
