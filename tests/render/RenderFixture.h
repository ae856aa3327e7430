#pragma once
// Each render test gets its own offscreen GL context (SDL's offscreen driver on Mesa, no display
// needed), an engine with the renderer installed, and helpers to build small scenes and read
// the picture back. A machine where the context cannot be made fails these tests, loudly.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace render_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);
// Every channel within `tolerance`.
bool Near(const Rgb& a, const Rgb& b, int tolerance = 3);
Rgb ToRgb(const engine::Color& c);

// Pixel boxes in screen pixels, origin bottom-left (as UI rects are given): [x0, x1) × [y0, y1).
struct Box {
    int x0, y0, x1, y1;
};

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 180, kHeight = 320;

    void SetUp() override { Start(false); }
    void TearDown() override;
    // A fresh context (GLES 3.0 when asked), engine and renderer.
    void Start(bool gles);

    // Engine frames (each renders); then the picture is read back.
    void Frames(int n = 1);
    Rgb At(int x, int y) const;  // origin bottom-left
    // Pixels in `box` further than `tolerance` from `background`.
    int CountNot(const Box& box, const Rgb& background, int tolerance = 24) const;
    // Pixels in `box` within `tolerance` of `color`.
    int CountNear(const Box& box, const Rgb& color, int tolerance = 40) const;
    // The mean position of the pixels in `box` that differ from `background`.
    engine::Vec2 InkCentre(const Box& box, const Rgb& background) const;
    int DistinctColours() const;

    // Scene builders.
    engine::Camera* MakeCamera(engine::Vec3 position, engine::Vec3 euler, engine::Color background);
    std::shared_ptr<engine::Material> Lit(engine::Color color, engine::BlendMode blend = engine::BlendMode::Opaque);
    engine::MeshRenderer* MakeBox(engine::Vec3 position, engine::Vec3 scale, std::shared_ptr<engine::Material> m);
    // A root canvas without a scaler: one unit is one pixel.
    engine::Transform* MakeCanvas(int sortingOrder = 0);
    // A UI rect at screen pixels (x, y) of size (w, h), from its bottom-left corner.
    engine::RectTransform* UiRect(engine::Transform* parent, float x, float y, float w, float h);
    engine::Image* MakeImage(engine::Transform* parent, Box box, engine::Color color);
    engine::Text* MakeText(engine::Transform* parent, Box box, const std::string& text, int fontSize, engine::Color color,
                           engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

    engine::Engine& eng() { return *engine_; }
    engine::gl::GlRenderer& renderer() { return *renderer_; }

    std::unique_ptr<engine::LogCapture> log_;
    std::unique_ptr<engine::gl::GlWindow> window_;
    std::unique_ptr<engine::Engine> engine_;
    engine::gl::GlRenderer* renderer_ = nullptr;
    std::vector<std::uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    int dumps_ = 0;
};

}  // namespace render_test
