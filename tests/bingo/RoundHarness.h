#pragma once

#include "../app/ScreenTestSupport.h"
#include "bingo/CardHost.h"
#include "bingo/CardObject.h"
#include "bingo/RisingText.h"
#include "engine/core/Scene.h"
#include "engine/testing/FakeEntropySource.h"
#include "engine/ui/Label.h"
#include "profile/UserData.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace roundtest {

/// The shared screen harness (fake services, asset pack, captured log) made ready for a round: the
/// random source seeded, a fake entropy source, the round's sheet, a fresh player profile, and every
/// gain text shown on a card kept.
class RoundHarness : public screentest::ScreenHarness {
public:
    explicit RoundHarness(std::uint32_t seed = 5, engine::Size frame = { 1136, 640 })
        : ScreenHarness(frame)
    {
        random->seed(seed);
        auto fakeEntropy = std::make_unique<engine::FakeEntropySource>(seed * 7919u + 1);
        entropy = fakeEntropy.get();
        services().setEntropy(std::move(fakeEntropy));
        UserData::resetInstance();
        engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
        RisingText::setObserver([this](const std::string& text, engine::Rgba color) {
            shown.push_back({ text, color });
        });
    }

    ~RoundHarness()
    {
        RisingText::setObserver({});
    }

    RoundHarness(const RoundHarness&) = delete;
    RoundHarness& operator=(const RoundHarness&) = delete;

    /// The profile of the run.
    UserData& profile() const { return *UserData::getInstance(); }

    /// Paths of the effects played so far.
    std::vector<std::string> effects() const { return screentest::effectsPlayed(*audio); }

    /// Whether an effect was played.
    bool played(const std::string& path) const
    {
        const std::vector<std::string> paths = effects();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }

    /// A gain text shown on a card or cell.
    struct Shown {
        std::string text;
        engine::Rgba color;
    };

    engine::FakeEntropySource* entropy = nullptr;
    std::vector<Shown> shown;
};

/// A round stand-in for card tests: it calls what the test says and records what the card asks.
class StubRound : public CardHost {
public:
    int theme() const override { return hotel; }
    bool isNumberCalled(int number) const override { return called.count(number) != 0; }
    void fillPowerGauge() override { ++gaugeSteps; }
    int addBingo(CardObject*) override { return ++bingos; }
    int bookDaub() override
    {
        ++daubs;
        return 2;
    }
    int bookCellItem(ItemType item) override
    {
        items.push_back(item);
        return 7;
    }
    void bookCardChange() override { ++changes; }
    void showShop(int tab) override { shopTabs.push_back(tab); }

    int hotel = 0;
    std::set<int> called;
    int gaugeSteps = 0;
    int bingos = 0;
    int daubs = 0;
    int changes = 0;
    std::vector<ItemType> items;
    std::vector<int> shopTabs;
};

/// A scene holding one card for `round`, running on the harness's driver.
inline engine::RefPtr<CardObject> runCard(RoundHarness& harness, CardHost& round)
{
    auto scene = engine::Scene::create();
    auto card = CardObject::create(engine::Rect(100, 60, 372, 505), &round);
    scene->addChild(card);
    harness.driver.runScene(scene);
    return card;
}

/// The text of a cell's number.
inline std::string numberShown(const CellObject& cell)
{
    return cell.getNumberText()->isVisible() ? cell.getNumberText()->getText() : std::string();
}

} // namespace roundtest
