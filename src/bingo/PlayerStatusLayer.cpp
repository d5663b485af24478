/*
 * Builds and updates a panel of two frames: the upper one counts the bingos left, the lower one
 * shows the number of players and a list of winners. Rows are made ahead by prepareRows and handed
 * out by place in addPlayer, which builds one on the spot when the stock has run out. Whether a
 * row looks like the player's or an opponent's is settled by dress as it is added, so a prepared
 * row can serve either. The setters rely on the labels and the list that initPanel creates.
 */
#include "bingo/PlayerStatusLayer.h"

#include "app/PanelKit.h"

#include "bingo/rules/StatusPanelRules.h"
#include "engine/actions/Delay.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/core/Director.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Layout.h"

#include <algorithm>
#include <string>

namespace {

using engine::Rgba;
using engine::Vec2;

constexpr const char* kBold = "fonts/NotoSansDisplay-Bold.ttf";
constexpr const char* kItalic = "fonts/NotoSansDisplay-BoldItalic.ttf";
constexpr Rgba kRowText { 50, 50, 50, 255 };
constexpr float kRowHeight = 52;
constexpr float kRowGap = 5;
constexpr int kRowsInView = 3;
constexpr Rgba kBlack { 0, 0, 0, 255 };
// One blink takes 0.1 + 0.2 + 0.1 + 0.2 = 0.6 s, so 10000 of them last 6000 s. In practice the
// blink runs until setBingosLeftCount stops it.
constexpr int kBlinkTimes = 10000;
const engine::Rect kFrameSlice(40, 40, 20, 20);

} // namespace

engine::RefPtr<PlayerStatusLayer> PlayerStatusLayer::create(const engine::Size& size)
{
    engine::RefPtr<PlayerStatusLayer> panel(new PlayerStatusLayer());
    return panel->initPanel(size) ? panel : nullptr;
}

bool PlayerStatusLayer::initPanel(const engine::Size& size)
{
    if (!init()) {
        return false;
    }
    setColor(engine::Rgb(0, 0, 0));
    setOpacity(0);
    setContentSize(size);
    setAnchor(Vec2(0.5f, 0.5f));
    addUpperFrame(size.width, size.height);
    addLowerFrame(size.width, size.height);
    // The other methods use these three without a check, so a panel lacking one is not handed out.
    // The "No bingos yet" label may be missing and is tested where it is used.
    return bingosLeft_ && playerCount_ && winners_;
}

void PlayerStatusLayer::addUpperFrame(float w, float h)
{
    using namespace engine;
    auto frame = NineSliceSprite::createFromFile("images/CommonImages/frame_black_scale9.png", kFrameSlice);
    frame->setContentSize(Size(w, 66));
    frame->setAnchor(Vec2(0.5f, 0.5f));
    frame->setPosition(Vec2(w / 2, h - 33));
    addChild(frame);
    bingosLeft_ = panelkit::label(
        "0", kBold, 45, Rgba { 255, 255, 255, 255 }, Vec2(0.5f, 0.5f), Vec2(w / 2 - 33, 33));
    frame->addChild(bingosLeft_);
    // Room for the pulse and the blink together: one changes the scale and the other the colour,
    // so both can run on this label at once.
    bingosLeft_->reserveActions(2);
    // Both actions are built once and kept for reuse, so a change of the count during the round
    // creates no new action. Each cycle ends at the label's normal look, scale 1 or white.
    pulse_ = Sequence::create(ScaleTo::create(0.2f, 1.5f), ScaleTo::create(0.2f, 1));
    blink_ = Repeat::create(Sequence::create(TintTo::create(0.1f, Rgb(255, 71, 16)), Delay::create(0.2f),
                                TintTo::create(0.1f, Rgb(255, 255, 255)), Delay::create(0.2f)),
        kBlinkTimes);
    auto words = panelkit::label(
        "Bingos\nLeft", kItalic, 24, Rgba { 255, 255, 255, 255 }, Vec2(0, 0.5f), Vec2(w / 2 + 7, 33));
    words->setLineGap(-10);
    words->setHAlign(Label::HAlign::Center);
    frame->addChild(words);
}

void PlayerStatusLayer::addLowerFrame(float w, float h)
{
    using namespace engine;
    auto frame = NineSliceSprite::createFromFile("images/CommonImages/frame_white_scale9.png", kFrameSlice);
    frame->setContentSize(Size(w, 237));
    frame->setAnchor(Vec2(0.5f, 0.5f));
    // Measured from the top: the upper frame's 66, a gap of 16, then half of this frame's own
    // height of 237.
    frame->setPosition(Vec2(w / 2, h - 66 - 16 - 118.5f));
    addChild(frame);
    auto man = Sprite::createFromFrameName("icon_man.png");
    man->setAnchor(Vec2(0.5f, 0.5f));
    man->setPosition(Vec2(w / 2 - 60, 207)); // inside the frame, level with the count
    frame->addChild(man);
    playerCount_ = panelkit::label("0", kBold, 30, kBlack, Vec2(1, 0.5f), Vec2(w / 2 + 14, 207));
    frame->addChild(playerCount_);
    frame->addChild(panelkit::label("players", kItalic, 18, kBlack, Vec2(0, 0.5f), Vec2(w / 2 + 20, 203)));
    // Three whole rows in view: the newest rows show at the bottom, and no row is cut at the top.
    winners_ = ListView::create(Size(w - 18, kRowsInView * kRowHeight + (kRowsInView - 1) * kRowGap));
    // Has to be the same gap as in the list's height, 3 * 52 + 2 * 5 = 166, or three rows would no
    // longer fit exactly.
    winners_->setItemSpacing(kRowGap);
    winners_->setAnchor(Vec2(0.5f, 0.5f));
    winners_->setPosition(Vec2(w / 2, 88));
    frame->addChild(winners_);
    // Until the first bingo the list would be an empty white box: it says what will come there.
    noWinners_ = panelkit::label(
        "No bingos yet", kItalic, 18, Rgba { 120, 120, 140, 255 }, Vec2(0.5f, 0.5f), Vec2(w / 2, 88));
    if (noWinners_) {
        noWinners_->setName("noWinners");
        frame->addChild(noWinners_);
    }
}

void PlayerStatusLayer::setBingosLeftCount(int left, bool half)
{
    const StatusPanelRules::BingosLeftCue cue = StatusPanelRules::bingosLeftCue(left, half);
    bingosLeft_->setText(cue.text);
    if (cue.pulse) {
        bingosLeft_->rerunAction(pulse_);
    }
    if (cue.startBlink) {
        bingosLeft_->rerunAction(blink_);
    }
    // Comes last so that it wins over a pulse or blink started in the same call. An action stopped
    // halfway leaves the label enlarged or reddish, so scale and colour are put back by hand.
    if (cue.stopAndWhiten) {
        bingosLeft_->stopAllActions();
        bingosLeft_->setScale(1);
        bingosLeft_->setColor(engine::Rgb(255, 255, 255));
    }
}

void PlayerStatusLayer::setPlayerCount(int count)
{
    playerCount_->setText(std::to_string(count));
}

// A round's rows are all built when it starts, one per bingo it can have, and so are the widths of the
// counts the panel will show: a bingo in the middle of the round builds and measures nothing.
void PlayerStatusLayer::prepareRows(int count)
{
    // A negative count is raised to 0 first, because the cast would turn it into an enormous size.
    spareRows_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    // Goes on after the rows already made: with 10 in stock, a count of 12 adds places 11 and 12,
    // and a count of 8 adds none.
    for (int place = static_cast<int>(spareRows_.size()) + 1; place <= count; ++place) {
        spareRows_.push_back(makeRow(place));
        bingosLeft_->widthOf(std::to_string(place));
    }
    winners_->reserveItems(spareRows_.size());
    // The first rows show every word a row can hold ("1st" to "4th", "Bingo!", the player's "ME!"):
    // they are made ready for the screen now, so the round's first bingos draw nothing new.
    engine::Director& director = engine::Director::getInstance();
    for (std::size_t i = 0; i < std::min<std::size_t>(spareRows_.size(), 4); ++i) {
        // Who will take a place is not known yet, so both looks are prepared. This leaves the row
        // dressed as an opponent's, so it has to happen before addPlayer puts the row in the list.
        for (bool mine : { true, false }) {
            dress(spareRows_[i], mine);
            director.prepareDrawing(*spareRows_[i].layout);
        }
    }
}

PlayerStatusLayer::Row PlayerStatusLayer::makeRow(int place)
{
    using namespace engine;
    Row row;
    row.layout = Layout::create(Size(157, kRowHeight));
    const Vec2 centre(157.0f / 2, kRowHeight / 2);
    // Both backgrounds lie at the same spot behind the row's other parts, and dress shows one of
    // them. Changing the look therefore creates no sprite.
    row.background = Sprite::createFromFrameName("player_bg2.png");
    row.mineBackground = Sprite::createFromFrameName("player_bg2_me.png");
    row.background->setPosition(centre);
    row.layout->addChild(row.background, -1);
    row.mineBackground->setPosition(centre);
    row.layout->addChild(row.mineBackground, -1);
    row.man = Sprite::createFromFrameName("icon_man_1.png");
    row.man->setAnchor(Vec2(0.5f, 0.5f));
    row.layout->addChild(row.man);
    // The player's own row: a smaller figure with "ME!" under it.
    row.me = panelkit::label("ME!", kItalic, 14, kRowText, Vec2(0.5f, 0.5f), Vec2(26, 12));
    row.layout->addChild(row.me);
    // The number is anchored at its right edge and the suffix at its left edge, both at x = 86, so
    // they meet there whether the place has one digit or two.
    auto number = panelkit::label(std::to_string(place), kBold, 20, kRowText, Vec2(1, 0.5f), Vec2(86, 27));
    number->setName("place");
    row.layout->addChild(number);
    auto suffix = panelkit::label(
        StatusPanelRules::placeSuffix(place), kItalic, 12, kRowText, Vec2(0, 1), Vec2(86, 38));
    suffix->setName("suffix");
    row.layout->addChild(suffix);
    row.layout->addChild(panelkit::label("Bingo!", kItalic, 16, kRowText, Vec2(0, 0.5f), Vec2(102, 26)));
    return row;
}

// Sets each differing property for both cases, rather than just for the player's, so a row can be
// dressed again in either look without traces of the former one.
void PlayerStatusLayer::dress(Row& row, bool mine)
{
    row.background->setVisible(!mine);
    row.mineBackground->setVisible(mine);
    row.me->setVisible(mine);
    row.man->setScale(mine ? 0.7f : 1.0f);
    row.man->setPosition(engine::Vec2(26, mine ? 36 : 26));
    row.layout->setName(mine ? "me" : "opponent");
}

int PlayerStatusLayer::addPlayer(int rowKind)
{
    // The place follows from the list's length: with 4 rows listed the new one is place 5, taken
    // from spareRows_[4]. Rows must therefore be added in the order the bingos were won, and
    // removing one would shift the places that follow.
    const std::size_t place = winners_->getItemCount() + 1;
    // Copying a Row copies its pointers, so the dressing below acts on the prepared row's own
    // sprites and labels.
    Row row = place <= spareRows_.size() ? spareRows_[place - 1] : makeRow(static_cast<int>(place));
    dress(row, rowKind == StatusPanelRules::kPlayerRow);
    if (noWinners_) {
        noWinners_->setVisible(false);
    }
    winners_->appendItem(row.layout);
    // The list shows three rows at a time, so from the fourth on it has to be moved for the newest
    // to be seen.
    winners_->showBottom();
    return static_cast<int>(winners_->getItemCount());
}
