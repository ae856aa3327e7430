/*
 * Gives a test its own window, engine and renderer, runs frames through them and answers questions
 * about the resulting picture. Start builds the three in dependency order, and TearDown takes them
 * down in reverse before checking the captured log. The scene builders add objects to the running
 * engine, which show up in the picture at the next Frames call. Frames ticks the engine and copies
 * the last picture into pixels_, width_ and height_, which At reads and the counting helpers
 * search. Without a Frames call after a scene change, those helpers still see the previous
 * picture.
 */
#include "RenderFixture.h"

#include <cstdlib>
#include <ostream>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"

namespace render_test {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Clamps before scaling, so out-of-range colours end at 0 or 255, and rounds to the nearest step:
// 0.2 gives 51, 0.5 gives 127.5 and so 128.
Rgb ToRgb(const engine::Color& c) {
    auto ch = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return {ch(c.r), ch(c.g), ch(c.b)};
}

// Drops a previous engine before its window, because the renderer inside the engine works in that
// window's GL context. If the window cannot open, ASSERT_TRUE returns with engine_ still null;
// gtest then skips the test body but still runs TearDown, which is why that checks its pointers.
void RenderTest::Start(bool gles) {
    engine_.reset();
    window_.reset();
    engine::Log::SetConsoleMinLevel(engine::LogLevel::Error);
    log_ = std::make_unique<engine::LogCapture>();
    engine::RenderSettings::Reset();
    engine::gl::WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    options.offscreen = true;
    options.gles = gles;
    std::string error;
    window_ = engine::gl::GlWindow::Open(options, error);
    ASSERT_TRUE(window_) << "no offscreen " << (gles ? "GLES 3.0" : "GL 3.3") << " context (SDL offscreen driver, EGL, "
                         << "Mesa llvmpipe): " << error;
    engine::Screen::SetResolution(kWidth, kHeight);
    engine_ = std::make_unique<engine::Engine>();
    // The engine owns the renderer; this pointer is borrowed and must not be used once engine_ is
    // reset.
    renderer_ = &engine_->AddModule<engine::gl::GlRenderer>();
    renderer_->SetTarget(kWidth, kHeight, {0, 0, kWidth, kHeight});
}

// The log is checked only after engine and window are gone, so an error logged while they shut
// down fails the test too. Render settings and screen size are static and outlive the engine, so
// they are put back for the next test.
void RenderTest::TearDown() {
    if (engine_) engine_->Shutdown();
    engine_.reset();
    window_.reset();
    // GL errors, failed effects and the like are logged as errors: none may happen.
    if (log_) {
        EXPECT_TRUE(log_->Errors().empty()) << ::testing::PrintToString(log_->Errors());
    }
    log_.reset();
    engine::RenderSettings::Reset();
    engine::Screen::SetResolution(1080, 1920);
}

void RenderTest::Frames(int n) {
    // A fixed step of 1/60 s keeps animation independent of machine speed: three frames are 0.05 s
    // of engine time.
    for (int i = 0; i < n; ++i) engine_->Tick(1.0 / 60);
    renderer_->ReadPixels(pixels_, width_, height_);
    // DESTINY_RENDER_DUMP=DIR keeps every picture a test looked at, to see what went wrong.
    if (const char* dir = std::getenv("DESTINY_RENDER_DUMP"); dir && *dir) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(dir) + "/" + info->test_suite_name() + "." + info->name() + "-" +
                           std::to_string(dumps_++) + ".png";
        // Parameterised suite and test names contain slashes, which would read as folders. With
        // dir "out", "out/Contexts/KnownSceneTest..." becomes "out/Contexts_KnownSceneTest...";
        // the slash at index dir.size() stays as the separator.
        for (char& c : name)
            if (c == '/' && &c > name.data() + std::string(dir).size()) c = '_';
        std::string error;
        renderer_->SaveScreenshot(name, error);
    }
}

// Outside the picture each channel is -1, a value no stored byte can have. Rows are stored top
// first while y counts from the bottom, so in a 180 by 320 picture (0, 0) is row 319, byte 319 *
// 180 * 4 = 229680.
Rgb RenderTest::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {-1, -1, -1};
    size_t i = (static_cast<size_t>(height_ - 1 - y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
}

int RenderTest::CountNot(const Box& b, const Rgb& background, int tolerance) const {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (!Near(At(x, y), background, tolerance)) ++n;
    return n;
}

int RenderTest::CountNear(const Box& b, const Rgb& color, int tolerance) const {
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (Near(At(x, y), color, tolerance)) ++n;
    return n;
}

engine::Vec2 RenderTest::InkCentre(const Box& b, const Rgb& background) const {
    engine::Vec2 sum(0);
    int n = 0;
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x)
            if (!Near(At(x, y), background, 24)) {
                sum += engine::Vec2(static_cast<float>(x), static_cast<float>(y));
                ++n;
            }
    // With no differing pixel the result is (-1, -1), which avoids dividing by zero and lies
    // outside the picture.
    return n ? sum / static_cast<float>(n) : engine::Vec2(-1);
}

int RenderTest::DistinctColours() const {
    std::set<std::uint32_t> seen;
    // Packs a pixel as 0xRRGGBB, so (1, 2, 3) becomes 0x010203; alpha is left out and cannot make
    // two colours distinct.
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4)
        seen.insert(static_cast<std::uint32_t>(pixels_[i]) << 16 | static_cast<std::uint32_t>(pixels_[i + 1]) << 8 |
                    pixels_[i + 2]);
    return static_cast<int>(seen.size());
}

engine::Camera* RenderTest::MakeCamera(engine::Vec3 position, engine::Vec3 euler, engine::Color background) {
    auto* go = engine::GameObject::Create("Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->clearFlags = engine::Camera::ClearFlags::SolidColor;
    cam->backgroundColor = background;
    return cam;
}

std::shared_ptr<engine::Material> RenderTest::Lit(engine::Color color, engine::BlendMode blend) {
    auto m = std::make_shared<engine::Material>("Test");
    m->SetColor(color);
    m->blend = blend;
    return m;
}

engine::MeshRenderer* RenderTest::MakeBox(engine::Vec3 position, engine::Vec3 scale, std::shared_ptr<engine::Material> m) {
    // Built on first use and then shared by the boxes of later tests too, so changing this mesh
    // would change them as well.
    static auto box = std::make_shared<engine::Mesh>(engine::primitives::Box());
    auto* go = engine::GameObject::Create("Box");
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->mesh = box;
    r->SetSharedMaterial(std::move(m));
    return r;
}

engine::Transform* RenderTest::MakeCanvas(int sortingOrder) {
    auto* go = engine::GameObject::Create("Canvas");
    go->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<engine::RectTransform>();
    return &go->transform();
}

engine::RectTransform* RenderTest::UiRect(engine::Transform* parent, float x, float y, float w, float h) {
    auto* rt = engine::CreateUiObject("Rect", parent)->GetComponent<engine::RectTransform>();
    // With both anchors and the pivot at the bottom-left corner, the anchored position is the
    // rect's own corner and the size delta is its full size.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

engine::Image* RenderTest::MakeImage(engine::Transform* parent, Box b, engine::Color color) {
    // Turns corners into position and size: {70, 130, 110, 150} is a 40 by 20 rect at (70, 130).
    auto* rt = UiRect(parent, static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
                      static_cast<float>(b.y1 - b.y0));
    auto* image = rt->gameObject().AddComponent<engine::Image>();
    image->color = color;
    return image;
}

engine::Text* RenderTest::MakeText(engine::Transform* parent, Box b, const std::string& text, int fontSize,
                                   engine::Color color, engine::TextAnchor alignment) {
    auto* rt = UiRect(parent, static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1 - b.x0),
                      static_cast<float>(b.y1 - b.y0));
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

}  // namespace render_test
