/*
 * Shows one hotel's collection picture in a modal popup, either to look at or to hand out a new
 * piece. The setup is shared: init() places the picture, the owned pieces and the bottom bar, then
 * branches on the award flag. Viewing adds its texts and the close button at once. An award picks
 * a piece, sends it to the server and starts its flight without waiting, while the close button
 * comes with the reply. Ownership is read from UserData, which the reply refreshes before the
 * collection is tested for completeness.
 */
#include "meta/CollectionDetailLayer.h"

#include "app/PanelKit.h"
#include "app/Popup.h"
#include "app/ReplyCheck.h"
#include "app/RequestSender.h"
#include "app/ServerRequest.h"
#include "data/StaticVars.h"
#include "engine/actions/CallAction.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/JumpTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Director.h"
#include "engine/core/Services.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TextureCache.h"
#include "meta/CollectionAward.h"
#include "profile/UserData.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

// A four by four grid over the picture (290 x 294 points from (88, 143)), top row first.
constexpr std::array<engine::Vec2, CollectionDetailLayer::kPieces> kPiecePositions { engine::Vec2(
                                                                                         124.25f, 400.25f),
    engine::Vec2(196.75f, 400.25f), engine::Vec2(269.25f, 400.25f), engine::Vec2(341.75f, 400.25f),
    engine::Vec2(124.25f, 326.75f), engine::Vec2(196.75f, 326.75f), engine::Vec2(269.25f, 326.75f),
    engine::Vec2(341.75f, 326.75f), engine::Vec2(124.25f, 253.25f), engine::Vec2(196.75f, 253.25f),
    engine::Vec2(269.25f, 253.25f), engine::Vec2(341.75f, 253.25f), engine::Vec2(124.25f, 179.75f),
    engine::Vec2(196.75f, 179.75f), engine::Vec2(269.25f, 179.75f), engine::Vec2(341.75f, 179.75f) };

const engine::Rgba kTitleShadow(20, 48, 98, 255);
constexpr float kStampScale = 0.9f;

// The theme counts from 1 in the file names but the piece from 0: theme 0 with piece 5 gives
// "puzzle_1_5.png".
std::string piecePath(int theme, int piece)
{
    char path[96];
    std::snprintf(path, sizeof path, "images/CollectionDetailImages/puzzle_%d_%d.png", theme + 1, piece);
    return path;
}

// Null when the label cannot be made, so callers test the result before they place it.
engine::RefPtr<engine::Label> shadowed(const std::string& text, const char* font, float size)
{
    auto label = panelkit::label(text, font, size);
    if (label) {
        label->setShadow(kTitleShadow, engine::Vec2(2, -2));
        label->setHAlign(engine::Label::HAlign::Center);
    }
    return label;
}

} // namespace

engine::RefPtr<CollectionDetailLayer> CollectionDetailLayer::create(
    std::function<void()> callback, int theme, bool award)
{
    // The layer is owned by this pointer from the start, so a failed init() releases whatever was
    // built so far.
    engine::RefPtr<CollectionDetailLayer> layer(new CollectionDetailLayer());
    return layer->init(std::move(callback), theme, award) ? layer : nullptr;
}

// Pieces run row by row from the top left: piece 5 is the second of the second row, at (196.75,
// 326.75). An index outside 0 to 15 gives a default Vec2 and never reads past the table.
engine::Vec2 CollectionDetailLayer::getPuzzlePosition(int piece)
{
    if (piece < 0 || piece >= kPieces) {
        return engine::Vec2();
    }
    return kPiecePositions[piece];
}

bool CollectionDetailLayer::init(std::function<void()> callback, int theme, bool award)
{
    // The base comes first because contentNode, used below, belongs to it.
    if (!Common::init()) {
        return false;
    }
    callback_ = std::move(callback);
    theme_ = theme;
    picture_ = engine::Sprite::createFromFile("images/CollectionDetailImages/collection_bg.png");
    // Everything else hangs on the picture, so without it there is no popup. The bottom bar may be
    // missing, which is why later code tests bottom_.
    if (!picture_) {
        return false;
    }
    picture_->setName("picture");
    const engine::Size area = contentNode->getContentSize();
    picture_->setPosition(area.width / 2, area.height / 2);
    contentNode->addChild(picture_);
    Popup::openModal(*this, *picture_);
    // Runs before the award branch, so it shows the collection as it stood before the reply; the
    // awarded piece is a sprite of its own.
    addOwnedPieces();
    bottom_ = engine::Sprite::createFromFile("images/CollectionDetailImages/bottom_bg.png");
    if (bottom_) {
        bottom_->setAnchor(engine::Vec2(0.5f, 0));
        bottom_->setPosition(picture_->getContentSize().width / 2, 20);
        bottom_->setName("bottom");
        picture_->addChild(bottom_);
    }
    if (award) {
        showAward();
    } else {
        showViewing();
    }
    return true;
}

void CollectionDetailLayer::addOwnedPieces()
{
    auto pieces = engine::Node::create();
    pieces->setName("pieces");
    picture_->addChild(pieces);
    const std::vector<bool> owned = UserData::getInstance()->getThemeCollection(theme_);
    // The list can be shorter or longer than the grid, so both limits are needed: one keeps the
    // index inside the list, the other inside the 16 positions.
    for (int i = 0; i < static_cast<int>(owned.size()) && i < kPieces; ++i) {
        if (!owned[i]) {
            continue;
        }
        if (auto piece = engine::Sprite::createFromFile(piecePath(theme_, i))) {
            const engine::Vec2 at = getPuzzlePosition(i);
            piece->setPosition(at.x, at.y - 1);
            piece->setName("piece" + std::to_string(i));
            pieces->addChild(piece);
        }
    }
}

// Nothing is awaited in this mode, so the player may close the popup from the start.
void CollectionDetailLayer::showViewing()
{
    addCloseButton();
    const engine::Size size = picture_->getContentSize();
    if (auto title = shadowed(StaticVars::themeTitle(theme_), panelkit::kTitleFont, 45)) {
        title->setOutline(engine::Rgba(0, 0, 0, 255), 2);
        title->setPosition(size.width * 0.5f, size.height * 0.92f);
        title->setName("title");
        picture_->addChild(title);
    }
    if (bottom_) {
        const float half = bottom_->getContentSize().width / 2;
        if (auto head = shadowed("Completion Reward", panelkit::kItalicFont, 30)) {
            head->setPosition(half, 80);
            bottom_->addChild(head);
        }
        if (auto text = shadowed(
                "Complete the collection and \n+2 extra Daily Bingo Chip Bonus", panelkit::kItalicFont, 22)) {
            text->setLineGap(-8);
            text->setPosition(half, 35);
            bottom_->addChild(text);
        }
    }
    // The stamp goes on at its final size at once; the landing animation belongs to a collection
    // completed by an award.
    if (UserData::getInstance()->getCollectionCount(theme_) >= kPieces) {
        if (auto stamp = makeStamp()) {
            picture_->addChild(stamp);
        }
    }
}

// The piece has to be chosen before the request and the flight, since both read piece_. No close
// button is added here: the reply handler does that.
void CollectionDetailLayer::showAward()
{
    const engine::Size size = picture_->getContentSize();
    if (auto title = shadowed("Collection Reward", panelkit::kTitleFont, 45)) {
        title->setOutline(engine::Rgba(0, 0, 0, 255), 2);
        title->setPosition(size.width * 0.5f, size.height * 0.92f);
        title->setName("title");
        picture_->addChild(title);
    }
    runAction(engine::Sequence::create(engine::Delay::create(0.5f),
        engine::CallAction::create([] { playEffectSound("sounds/collection_rewards.mp3"); })));
    piece_ = choosePiece();

    engine::Services& services = engine::Director::getInstance().services();
    // The values fill the pattern in the order user id, theme, piece: user 7, theme 2 and piece 5
    // make 7::2::5. The piece keeps its count from 0.
    const std::string fields
        = ServerRequest::fields("%d::%d::%d", UserData::getInstance()->playerData.userId, theme_, piece_);
    RequestSender(services.httpClient(), *this)
        .send(ServerRequest::create(ServerEndpoint::SetCollectionInfo, fields),
            [this](engine::HttpClient* client, engine::HttpResponse* response) {
                onHttpRequestCompleted_SetCollectionInfo(client, response);
            });

    if (bottom_) {
        if (auto text = shadowed("You've won a piece\nof the collection!", panelkit::kItalicFont, 24)) {
            text->setPosition(bottom_->getContentSize().width / 2, bottom_->getContentSize().height / 2);
            bottom_->addChild(text);
        }
    }
    // The flight does not depend on the reply; only the stamp and the close button do.
    flyPiece();
}

int CollectionDetailLayer::choosePiece() const
{
    engine::RandomSource& random = engine::Director::getInstance().services().random();
    // The engine's random source is wrapped in a function for the chooser. Capturing it by
    // reference is enough, as the function is called only while choosePiece() runs.
    return CollectionAward::choosePiece(
        UserData::getInstance()->getThemeCollection(theme_), [&random] { return random.next(); });
}

void CollectionDetailLayer::flyPiece()
{
    // Flight and bubbles share this start near the picture's lower right corner and the same
    // target.
    const engine::Vec2 start(picture_->getContentSize().width - 89, 75);
    const engine::Vec2 target = getPuzzlePosition(piece_);
    if (auto piece = engine::Sprite::createFromFile(piecePath(theme_, piece_))) {
        piece->setPosition(start);
        piece->setOpacity(0);
        piece->setScale(1.5f);
        piece->setName("newPiece");
        // The piece fades in for 1 s, then hops to its place in another second while shrinking
        // from 1.5 to its normal size, so it lands after 2 s. landStamp() waits just as long;
        // change the two together.
        piece->runAction(engine::Sequence::create(engine::FadeIn::create(1.0f),
            engine::Spawn::create(
                engine::JumpTo::create(1.0f, target, 100, 1), engine::ScaleTo::create(1.0f, 1.0f))));
        picture_->addChild(piece);
    }
    engine::TextureCache::shared().load("images/particle_bubble.png");
    engine::RandomSource& random = engine::Director::getInstance().services().random();
    if (auto bubbles = engine::ParticleEmitter::createFromFile("images/particle_bubble.plist", random)) {
        bubbles->setPosition(start);
        // The wait of 1 s matches the piece's fade-in, so the bubbles set off and arrive with it,
        // though in a straight line and not in a hop.
        bubbles->runAction(
            engine::Sequence::create(engine::Delay::create(1.0f), engine::MoveTo::create(1.0f, target)));
        picture_->addChild(bubbles);
    }
}

void CollectionDetailLayer::onHttpRequestCompleted_SetCollectionInfo(
    engine::HttpClient*, engine::HttpResponse* response)
{
    // The check logs "Error <code> in request" or "Error in response"; a refused award changes nothing.
    ReplyCheck::Result result = ReplyCheck::check(response, false, false);
    if (result && !result.packet->collectionList.empty()) {
        // The refresh must come before the count below, or the piece just awarded would be missing
        // from it and the last piece would bring no stamp.
        UserData::getInstance()->refreshWithResponsePacket(*result.packet);
        if (UserData::getInstance()->getCollectionCount(theme_) >= kPieces) {
            landStamp();
        }
    }
    // Reached on success and on failure alike: without these two calls a refused or broken reply
    // would leave the player in a popup with no way to close it.
    stopIndicator();
    addCloseButton();
}

// The stamp comes back without a parent, at its resting scale. Viewing adds it as it is, while
// landStamp() first changes its look for the entrance.
engine::RefPtr<engine::Sprite> CollectionDetailLayer::makeStamp()
{
    auto stamp = engine::Sprite::createFromFile("images/CollectionDetailImages/stamp.png");
    if (stamp) {
        // Right of the picture, over its lower corner: inside the dialog's frame, clear of the words
        // in the bottom bar.
        stamp->setScale(kStampScale);
        stamp->setPosition(455, 215);
        stamp->setName("stamp");
    }
    return stamp;
}

void CollectionDetailLayer::landStamp()
{
    auto stamp = makeStamp();
    if (!stamp) {
        return;
    }
    // Hidden for the 2 s of the delay, then shown and dropped from scale 2.5 to 0.9 within 0.5 s
    // while it fades in. Show has to come before the fade, which would otherwise run on an
    // invisible sprite.
    stamp->setVisible(false);
    stamp->setScale(2.5f);
    stamp->setOpacity(0);
    stamp->runAction(engine::Sequence::create(engine::Delay::create(2.0f), engine::Show::create(),
        engine::CallAction::create([] { playEffectSound("sounds/item_drop.mp3"); }),
        engine::Spawn::create(engine::ScaleTo::create(0.5f, kStampScale), engine::FadeIn::create(0.5f))));
    picture_->addChild(stamp);
}

void CollectionDetailLayer::addCloseButton()
{
    // The name set below is what this test looks for, so a repeated call adds no second button.
    if (picture_->childNamed("close")) {
        return;
    }
    auto button = engine::Button::create("images/CommonImages/btn_close.png");
    if (!button) {
        return;
    }
    button->setPressZoom(-0.1f);
    button->setPosition(511, 506);
    button->setName("close");
    button->setClickCallback([this](engine::Button& tapped) {
        playEffectSound(panelkit::kClickSound);
        tapped.setTouchable(false);
        // Removal can release the layer and with it callback_. The extra reference and the local
        // copy keep both usable, and the callback runs when the popup has already left its parent.
        engine::RefPtr<CollectionDetailLayer> keepAlive(this);
        std::function<void()> callback = callback_;
        removeFromParent();
        if (callback) {
            callback();
        }
    });
    picture_->addChild(button);
}
