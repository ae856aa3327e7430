// The debug overlay, last of all and over everything: ImGui's triangle lists drawn with our own
// program, each command clipped to its rectangle. The overlay's pixels are the game viewport's.
#include <imgui.h>

#include "engine/debugui/DebugUi.h"
#include "engine/gl/RendererImpl.h"

namespace engine::gl {

// Builds its GL objects on first use, replaces the font texture if the overlay's id for it is not
// ours, then uploads and draws each command list in turn. With no overlay, no lists or an empty
// display it returns before touching GL; the size check also guards the divisions by W and H.
void GlRenderer::Impl::RenderDebugUi() {
    DebugUi* overlay = DebugUi::current();
    ImDrawData* data = overlay ? overlay->drawData() : nullptr;
    if (!data || data->CmdListsCount == 0 || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;

    if (!debugVao) {
        glGenVertexArrays(1, &debugVao);
        glGenBuffers(1, &debugVbo);
        glGenBuffers(1, &debugIbo);
        // The vertex array records the index buffer binding and, for each attribute, the array
        // buffer bound when its pointer is set. So it is bound first, and the buffers before the
        // attributes.
        glBindVertexArray(debugVao);
        glBindBuffer(GL_ARRAY_BUFFER, debugVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, debugIbo);
        auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
        glEnableVertexAttribArray(kPosition);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
        glEnableVertexAttribArray(kUv);
        glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
        glEnableVertexAttribArray(kColor);
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    }
    // The font this frame's commands were built with, when it has just been made again (a new
    // renderer, a restored context): the old name means the new texture.
    GLuint replacedFont = 0;
    if (!debugFont || overlay->fontTexture() != debugFont) {
        // Saved before SetFontTexture replaces it: commands already built this frame may still
        // carry the old id, and the draw loop maps it to debugFont.
        replacedFont = static_cast<GLuint>(overlay->fontTexture());
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        overlay->FontPixels(pixels, w, h);
        if (debugFont) glDeleteTextures(1, &debugFont);
        debugFont = CreateTexture(w, h, pixels, true, false);
        overlay->SetFontTexture(debugFont);
    }

    BindScreen();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glUseProgram(debugUi.id);
    // Overlay pixels (origin top-left, y down) to clip space.
    const float W = data->DisplaySize.x, H = data->DisplaySize.y;
    // Column-major, so the last four numbers are the translation. At W 800, x 0, 400 and 800 map
    // to -1, 0 and 1; y is negated so that 0 is the top edge.
    const float projection[16] = {2 / W, 0, 0, 0, 0, -2 / H, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    glUniformMatrix4fv(debugUi.projection, 1, GL_FALSE, projection);
    glUniform1i(debugUi.mainTex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(debugVao);
    const float sx = static_cast<float>(game.width) / W, sy = static_cast<float>(game.height) / H;
    const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        glBindBuffer(GL_ARRAY_BUFFER, debugVbo);
        // New storage for each list leaves the attribute pointers valid, since the vertex array
        // refers to the buffer object and not to its contents.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
                     list->VtxBuffer.Data, GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, debugIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
                     list->IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) continue;  // the overlay asks for none
            float x0 = (cmd.ClipRect.x - data->DisplayPos.x) * sx, y0 = (cmd.ClipRect.y - data->DisplayPos.y) * sy;
            float x1 = (cmd.ClipRect.z - data->DisplayPos.x) * sx, y1 = (cmd.ClipRect.w - data->DisplayPos.y) * sy;
            if (x1 <= x0 || y1 <= y0) continue;
            // Scissor boxes are measured from the bottom, so the lower edge is the height minus
            // y1: in a 600 px viewport, y0 100 and y1 250 give a start of 350 and a height of 150.
            glScissor(game.x + static_cast<GLint>(x0), game.y + static_cast<GLint>(static_cast<float>(game.height) - y1),
                      static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
            auto texture = static_cast<GLuint>(reinterpret_cast<std::uintptr_t>(cmd.GetTexID()));
            if (!texture || texture == replacedFont) texture = debugFont;
            glBindTexture(GL_TEXTURE_2D, texture);
            // IdxOffset counts indices while GL wants bytes: an offset of 300 two-byte indices is
            // byte 600.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), indexType,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(cmd.IdxOffset) * sizeof(ImDrawIdx)));
            CountDraw(static_cast<GLsizei>(cmd.ElemCount), true);
        }
    }
    BindScreen();
    // The depth mask also governs glClear, so leaving it off would make a later depth clear do
    // nothing.
    glDepthMask(GL_TRUE);
}

}  // namespace engine::gl
