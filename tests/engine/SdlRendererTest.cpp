#include "engine/backend/SdlRenderer.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/ColorLayer.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/SheetCache.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ScrollView.h"

#include "TestLogCapture.h"
#include "TestPictures.h"
#include "TestScopedEnv.h"
#include "TestTempDirectory.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Pixel coordinates count from the top of the picture; the scene's y grows upwards.
Rgba pixelAtScene(const SdlRenderer& r, float x, float y)
{
    return r.pixelAt(static_cast<int>(x), static_cast<int>(r.outputSize().height - 1 - y));
}

class SdlRendererTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Director::resetInstance();
        Director::getInstance().setFrameSize(Size(200, 100));
        Director::getInstance().setDesignResolution(200, 100, FitPolicy::ShowAll);
        renderer_ = SdlRenderer::createOffscreen(200, 100);
        ASSERT_TRUE(renderer_);
        scene_ = Scene::create();
        ASSERT_TRUE(writeSolid("red.png", 20, 10, 0xFFFF0000));
    }
    void TearDown() override
    {
        TextureCache::shared().clear();
        Director::resetInstance();
    }

    bool writeSolid(const std::string& name, int w, int h, Uint32 argb)
    {
        return enginetest::writeSolidPng(dir_.file(name), w, h, argb);
    }

    void render()
    {
        renderer_->beginFrame(Size(200, 100), Director::getInstance().getDesignToFrameTransform());
        scene_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
    }

    enginetest::TestTempDirectory dir_;
    std::unique_ptr<SdlRenderer> renderer_;
    RefPtr<Scene> scene_;
};

TEST_F(SdlRendererTest, DrawsASpriteWhereItStandsWithItsOpacityAndTint)
{
    auto sprite = Sprite::createFromFile(dir_.file("red.png"));
    ASSERT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setPosition(50, 50);
    sprite->setScale(2.0f); // covers x 30..70, y 40..60
    scene_->addChild(sprite);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 35, 45), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 65, 58), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 75, 50), Rgba(0, 0, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 50, 65), Rgba(0, 0, 0, 255));

    // Half opacity over black halves the red; a green tint of a red picture leaves black.
    sprite->setOpacity(128);
    render();
    Rgba half = pixelAtScene(*renderer_, 50, 50);
    EXPECT_NEAR(half.r, 128, 3);
    sprite->setOpacity(255);
    sprite->setColor(Rgb(0, 255, 0));
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 50, 50), Rgba(0, 0, 0, 255));
}

TEST_F(SdlRendererTest, FlipsMirrorThePicture)
{
    // 20 x 20: red top-left quarter, the rest blue.
    ASSERT_TRUE(enginetest::writePng(dir_.file("corner.png"), 20, 20,
        [](int x, int y) -> Uint32 { return x < 10 && y < 10 ? 0xFFFF0000 : 0xFF0000FF; }));
    struct Case {
        bool flipX;
        bool flipY;
        Vec2 redAt; // scene point inside the red quarter; the sprite covers 90..110 x 40..60
    };
    for (Case c : { Case { false, false, { 95, 55 } }, Case { true, false, { 105, 55 } },
             Case { false, true, { 95, 45 } }, Case { true, true, { 105, 45 } } }) {
        scene_->removeAllChildren();
        auto sprite = Sprite::createFromFile(dir_.file("corner.png"));
        sprite->setPosition(100, 50);
        sprite->setMirroredX(c.flipX);
        sprite->setMirroredY(c.flipY);
        scene_->addChild(sprite);
        render();
        EXPECT_EQ(pixelAtScene(*renderer_, c.redAt.x, c.redAt.y), Rgba(255, 0, 0, 255)) << c.flipX << c.flipY;
        EXPECT_EQ(pixelAtScene(*renderer_, 200 - c.redAt.x, 100 - c.redAt.y), Rgba(0, 0, 255, 255));
    }
}

TEST_F(SdlRendererTest, AFrameStoredTurnedInItsAtlasIsDrawnUpright)
{
    // A 20 x 10 picture, red on its left half, packed turned clockwise: its left half is the atlas's top.
    ASSERT_TRUE(enginetest::writePng(dir_.file("atlas.png"), 10, 20,
        [](int, int y) -> Uint32 { return y < 10 ? 0xFFFF0000 : 0xFF0000FF; }));
    auto atlas = Texture::createFromFile(dir_.file("atlas.png"));
    ASSERT_TRUE(SheetCache::shared().addSheet(
        "t.plist", atlas, { { "turned.png", 0, 0, 10, 20, true, 0, 0, 20, 10 } }));
    auto sprite = Sprite::createFromFrameName("turned.png");
    SheetCache::shared().clear();
    EXPECT_EQ(sprite->getContentSize(), Size(20, 10));
    sprite->setPosition(100, 50); // covers 90..110 x 45..55
    scene_->addChild(sprite);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 93, 50), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 107, 50), Rgba(0, 0, 255, 255));
}

TEST_F(SdlRendererTest, AScrollViewCutsItsContentToItsRectangle)
{
    auto view = ScrollView::create(Size(40, 40));
    view->setPosition(20, 20); // shows 20..60 x 20..60
    auto big = Sprite::createFromFile(dir_.file("red.png"));
    big->setScale(8); // 160 x 80 around its centre
    big->setPosition(20, 20);
    view->addContent(big);
    scene_->addChild(view);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 30, 30), Rgba(255, 0, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 70, 30), Rgba(0, 0, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 30, 10), Rgba(0, 0, 0, 255));
    view->setClipsContent(false);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 70, 30), Rgba(255, 0, 0, 255));
}

TEST_F(SdlRendererTest, AnEditBoxCutsLongTextAtItsEdge)
{
    auto box = EditBox::create(Size(60, 40), "");
    box->setTextColor(Rgb::WHITE);
    box->setText("WWWWWWWWWWWWWWWW");
    box->setPosition(100, 50); // covers 70..130
    scene_->addChild(box);
    render();
    auto litBetween = [&](int from, int to) {
        for (int x = from; x < to; ++x) {
            for (int y = 35; y < 65; ++y) {
                if (pixelAtScene(*renderer_, static_cast<float>(x), static_cast<float>(y)).r > 128) {
                    return true;
                }
            }
        }
        return false;
    };
    EXPECT_TRUE(litBetween(70, 130));
    EXPECT_FALSE(litBetween(131, 200));
}

TEST_F(SdlRendererTest, RotationTurnsThePicture)
{
    auto sprite = Sprite::createFromFile(dir_.file("red.png"));
    sprite->setPosition(100, 50);
    sprite->setRotation(90); // now 10 wide and 20 tall around (100, 50)
    scene_->addChild(sprite);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 100, 58).r, 255);
    EXPECT_EQ(pixelAtScene(*renderer_, 108, 50).r, 0);
}

TEST_F(SdlRendererTest, ColourLayersBlendAndTheFrameIsSavedAsPng)
{
    scene_->addChild(ColorLayer::create(Rgba(0, 0, 255, 255), 100, 100));
    auto dim = ColorLayer::create(Rgba(0, 0, 0, 127), 200, 100);
    scene_->addChild(dim);
    render();
    EXPECT_NEAR(pixelAtScene(*renderer_, 10, 10).b, 128, 3);
    EXPECT_EQ(pixelAtScene(*renderer_, 150, 10).b, 0);

    std::string out = dir_.file("frame.png");
    ASSERT_TRUE(renderer_->savePng(out));
    auto saved = Texture::createFromFile(out);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->getContentSize(), Size(200, 100));
}

TEST_F(SdlRendererTest, NineSliceKeepsCornersAndStretchesTheCentre)
{
    // 30 x 30 picture: a 10-pixel green border around a white centre.
    ASSERT_TRUE(enginetest::writePng(dir_.file("frame9.png"), 30, 30, [](int x, int y) -> Uint32 {
        bool centre = x >= 10 && x < 20 && y >= 10 && y < 20;
        return centre ? 0xFFFFFFFF : 0xFF00FF00;
    }));
    auto panel = NineSliceSprite::createFromFile(dir_.file("frame9.png"), Rect(10, 10, 10, 10));
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    panel->setContentSize(Size(150, 60));
    panel->setAnchor(Vec2(0, 0));
    panel->setPosition(20, 20); // covers 20..170 x 20..80
    scene_->addChild(panel);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 25, 25), Rgba(0, 255, 0, 255)); // corner
    EXPECT_EQ(pixelAtScene(*renderer_, 95, 50), Rgba(255, 255, 255, 255)); // stretched centre
    EXPECT_EQ(pixelAtScene(*renderer_, 35, 50), Rgba(255, 255, 255, 255)); // just inside the 10-point cap
    EXPECT_EQ(pixelAtScene(*renderer_, 95, 75), Rgba(0, 255, 0, 255)); // top edge keeps its height
    EXPECT_EQ(pixelAtScene(*renderer_, 175, 50), Rgba(0, 0, 0, 255)); // outside

    // Smaller than its two caps: the caps shrink to share the size and the centre vanishes.
    panel->setContentSize(Size(10, 10)); // covers 20..30 x 20..30
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 25, 25), Rgba(0, 255, 0, 255));
    EXPECT_EQ(pixelAtScene(*renderer_, 32, 25), Rgba(0, 0, 0, 255));
}

TEST_F(SdlRendererTest, AMissingPictureIsLoggedOnceAndDrawnAsAPlaceholder)
{
    enginetest::TestLogCapture log;
    auto a = Sprite::createFromFile("images/nowhere.png");
    auto b = Sprite::createFromFile("images/nowhere.png");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_EQ(a->getContentSize(), Size(64, 64));
    EXPECT_EQ(log.count("images/nowhere.png"), 1) << log.joined();
    a->setPosition(100, 50);
    scene_->addChild(a);
    render();
    EXPECT_EQ(pixelAtScene(*renderer_, 100, 60), Rgba(255, 0, 255, 255));
}

TEST_F(SdlRendererTest, DrawsIntoAWindowToo)
{
    enginetest::TestScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        auto onWindow = SdlRenderer::createForWindow(window);
        ASSERT_TRUE(onWindow);
        EXPECT_EQ(onWindow->outputSize(), Size(200, 100));
        auto sprite = Sprite::createFromFile(dir_.file("red.png"));
        sprite->setPosition(50, 50);
        scene_->addChild(sprite);
        onWindow->beginFrame(Size(200, 100), Director::getInstance().getDesignToFrameTransform());
        scene_->visit(*onWindow, AffineTransform::identity());
        // Read before presenting: a presented back buffer holds no defined picture.
        EXPECT_EQ(pixelAtScene(*onWindow, 50, 50), Rgba(255, 0, 0, 255));
        EXPECT_EQ(pixelAtScene(*onWindow, 150, 50), Rgba(0, 0, 0, 255));
        onWindow->endFrame();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace

TEST_F(SdlRendererTest, APictureWithAnOpaqueBodyBlendsOnlyItsSoftRows)
{
    // 20 x 20 over a red layer: rows 0-3 clear, row 4 half-transparent white, rows 5-16 opaque blue with
    // one clear pixel in row 10, rows 17-19 clear. Only fully opaque rows may hide the red.
    ASSERT_TRUE(enginetest::writePng(dir_.file("card.png"), 20, 20, [](int x, int y) -> Uint32 {
        if (y < 4 || y > 16 || (y == 10 && x == 3)) {
            return 0x00000000;
        }
        return y == 4 ? 0x80FFFFFF : 0xFF0000FF;
    }));
    scene_->addChild(ColorLayer::create(Rgba(255, 0, 0, 255)));
    auto card = Sprite::createFromFile(dir_.file("card.png"));
    card->setAnchor(Vec2());
    card->setPosition(40, 40); // picture row r lands on scene y = 59 - r
    scene_->addChild(card);
    render();
    struct Case {
        int x, row;
        Rgba expected;
    };
    const Case cases[] = {
        { 45, 1, Rgba(255, 0, 0, 255) }, // clear top
        { 45, 18, Rgba(255, 0, 0, 255) }, // clear bottom
        { 45, 7, Rgba(0, 0, 255, 255) }, // opaque body
        { 45, 15, Rgba(0, 0, 255, 255) },
        { 43, 10, Rgba(255, 0, 0, 255) }, // the one clear pixel inside the body
        { 45, 10, Rgba(0, 0, 255, 255) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            pixelAtScene(*renderer_, static_cast<float>(c.x), static_cast<float>(59 - c.row)), c.expected)
            << "x " << c.x << " row " << c.row;
    }
    Rgba soft = pixelAtScene(*renderer_, 45, 59 - 4);
    EXPECT_NEAR(soft.r, 255, 3);
    EXPECT_NEAR(soft.g, 128, 3);

    // Faded, the body blends too.
    card->setOpacity(128);
    render();
    Rgba faded = pixelAtScene(*renderer_, 45, 59 - 7);
    EXPECT_NEAR(faded.r, 127, 3);
    EXPECT_NEAR(faded.b, 128, 3);
}

namespace {

// A width x height ARGB picture whose pixel colour is `colourAt(x, y)`.
template <typename F> RefPtr<Texture> makePicture(int width, int height, F colourAt)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = colourAt(x, y);
        }
    }
    return Texture::adoptSurface(s);
}

// The pixels of the last frame that differ from `expected` (same size).
int wrongPixels(const SdlRenderer& renderer, SDL_Surface* expected)
{
    int wrong = 0;
    for (int y = 0; y < expected->h; ++y) {
        for (int x = 0; x < expected->w; ++x) {
            Rgba want;
            Uint32 p = static_cast<const Uint32*>(expected->pixels)[y * expected->pitch / 4 + x];
            SDL_GetRGBA(p, expected->format, &want.r, &want.g, &want.b, &want.a);
            wrong += renderer.pixelAt(x, y) != want ? 1 : 0;
        }
    }
    return wrong;
}

// A busy opaque 200 x 100 background.
RefPtr<Texture> makeBackground()
{
    return makePicture(200, 100, [](int x, int y) -> Uint32 {
        return 0xFF000000u | static_cast<Uint32>((x * 37 + y * 11) & 0xFF) << 16
            | static_cast<Uint32>((x * 5 + y * 71) & 0xFF) << 8 | static_cast<Uint32>((x ^ y) & 0xFF);
    });
}

} // namespace

TEST_F(SdlRendererTest, PicturesMatchSdlsOwnBlitsPlainFadedStretchedAndTinted)
{
    // Over a busy opaque background, a picture with opaque, clear and every see-through alpha, drawn
    // as it is, faded, stretched (twice, so the second frame uses the stretched part kept from the
    // first) and tinted, must come out exactly as SDL's own blit of the same pixels draws it.
    RefPtr<Texture> background = makeBackground();
    RefPtr<Texture> picture = makePicture(24, 16, [](int x, int y) -> Uint32 {
        const Uint32 alpha = x < 4 ? 255 : x < 8 ? 0 : static_cast<Uint32>((x * 16 + y) & 0xFF);
        return alpha << 24 | static_cast<Uint32>(x * 10) << 16 | static_cast<Uint32>(y * 15) << 8 | 0x5A;
    });
    struct Case {
        int opacity;
        float scale;
        Rgb tint = Rgb::WHITE;
    };
    const Case cases[] = { { 255, 1.0f }, { 192, 1.0f }, { 255, 2.5f }, { 160, 2.5f }, { 255, 0.75f },
        { 255, 1.0f, Rgb(255, 71, 16) }, { 160, 1.0f, Rgb(0, 128, 255) }, { 255, 2.5f, Rgb(255, 163, 136) } };
    for (const Case& c : cases) {
        scene_ = Scene::create();
        auto back = Sprite::createFromTexture(background);
        back->setAnchor(Vec2());
        scene_->addChild(back);
        auto sprite = Sprite::createFromTexture(picture);
        sprite->setAnchor(Vec2());
        sprite->setPosition(30, 20);
        sprite->setScale(c.scale);
        sprite->setOpacity(static_cast<std::uint8_t>(c.opacity));
        sprite->setColor(c.tint);
        scene_->addChild(sprite);

        SDL_Surface* expected = SDL_ConvertSurfaceFormat(background->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
        const int w = static_cast<int>(24 * c.scale);
        const int h = static_cast<int>(16 * c.scale);
        SDL_Rect to { 30, 100 - 20 - h, w, h };
        SDL_SetSurfaceBlendMode(picture->surface(), SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(picture->surface(), static_cast<Uint8>(c.opacity));
        SDL_SetSurfaceColorMod(picture->surface(), c.tint.r, c.tint.g, c.tint.b);
        SDL_BlitScaled(picture->surface(), nullptr, expected, &to);
        SDL_SetSurfaceAlphaMod(picture->surface(), 255);
        SDL_SetSurfaceColorMod(picture->surface(), 255, 255, 255);
        for (int frame = 0; frame < 2; ++frame) {
            render();
            const int wrong = wrongPixels(*renderer_, expected);
            EXPECT_EQ(wrong, 0) << "opacity " << c.opacity << " scale " << c.scale << " tint "
                                << int(c.tint.g) << " frame " << frame;
        }
        SDL_FreeSurface(expected);
    }
}

// A node prepared ahead draws nothing into the frame on screen, and what it will need is ready: here
// the stretched size of a picture, kept before any frame has shown it.
TEST_F(SdlRendererTest, PreparingANodeDrawsNothingAndKeepsWhatItWillNeed)
{
    RefPtr<Texture> background = makeBackground();
    auto back = Sprite::createFromTexture(background);
    back->setAnchor(Vec2());
    scene_->addChild(back);
    render();
    std::vector<Rgba> before;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            before.push_back(renderer_->pixelAt(x, y));
        }
    }
    RefPtr<Texture> picture = makePicture(24, 16, [](int, int) -> Uint32 { return 0xFF0000FFu; });
    auto later = Sprite::createFromTexture(picture);
    later->setAnchor(Vec2());
    later->setPosition(30, 20);
    later->setScale(2.5f);
    renderer_->beginPreparing(Director::getInstance().getDesignToFrameTransform());
    later->visit(*renderer_, AffineTransform::identity());
    renderer_->endPreparing();
    std::vector<Rgba> after;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            after.push_back(renderer_->pixelAt(x, y));
        }
    }
    EXPECT_EQ(after, before);
    EXPECT_NE(picture->parts().scaledPart(0, 0, 24, 16, 60, 40, 1), nullptr) << "asked once, found kept";
}

TEST_F(SdlRendererTest, AFrameIsClearedUnlessAnOpaquePictureCoversItAll)
{
    // The clear colour shows through wherever the frame's pictures leave it: a covering picture lets the
    // frame skip its clear only when every pixel is opaque and it is drawn at full opacity.
    renderer_->setClearColor(Rgba(0, 255, 0, 255));
    RefPtr<Texture> red = makePicture(200, 100, [](int, int) -> Uint32 { return 0xFFFF0000u; });
    RefPtr<Texture> holed = makePicture(
        200, 100, [](int x, int y) -> Uint32 { return x == 5 && y == 5 ? 0x00000000u : 0xFFFF0000u; });
    struct Case {
        RefPtr<Texture> picture;
        int opacity;
        Rgba expected; // at pixel 5, 5
    };
    const Case cases[] = {
        { red, 255, Rgba(255, 0, 0, 255) },
        { holed, 255, Rgba(0, 255, 0, 255) },
        { red, 0, Rgba(0, 255, 0, 255) },
    };
    for (const Case& c : cases) {
        // The frame before is all blue, so a clear skipped wrongly would leave blue.
        scene_ = Scene::create();
        scene_->addChild(ColorLayer::create(Rgba(0, 0, 255, 255)));
        render();
        scene_ = Scene::create();
        auto cover = Sprite::createFromTexture(c.picture);
        cover->setAnchor(Vec2());
        cover->setOpacity(static_cast<std::uint8_t>(c.opacity));
        scene_->addChild(cover);
        render();
        EXPECT_EQ(renderer_->pixelAt(5, 5), c.expected) << "opacity " << c.opacity;
    }
}

TEST_F(SdlRendererTest, SeeThroughFillsMatchSdlsOwnRenderer)
{
    // A dimming layer over part of a busy background, as SDL's software renderer fills it.
    RefPtr<Texture> background = makeBackground();
    auto back = Sprite::createFromTexture(background);
    back->setAnchor(Vec2());
    scene_->addChild(back);
    auto dim = ColorLayer::create(Rgba(10, 200, 90, 150), 120, 60);
    dim->setPosition(50, 30); // pixel rows 10..69
    scene_->addChild(dim);
    render();

    SDL_Surface* expected = SDL_ConvertSurfaceFormat(background->surface(), SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(expected);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, 10, 200, 90, 150);
    const SDL_Rect area { 50, 10, 120, 60 };
    SDL_RenderFillRect(sdl, &area);
    SDL_RenderFlush(sdl);
    EXPECT_EQ(wrongPixels(*renderer_, expected), 0);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(expected);
}
