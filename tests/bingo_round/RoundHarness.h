/*
 * Gives card and round tests a game environment without a real network, audio device or clock, and
 * a scripted owner for a single card. RoundHarness builds the services, hands them to the Director
 * and keeps plain pointers to the fakes, through which a test scripts input and reads back what
 * happened. It also sets process-wide state (asset locator, sheet and texture caches, player
 * profile, log sink, gain-text observer) and undoes that in its destructor, so two harnesses must
 * not overlap and a harness should outlive the objects made under it. StubRound stands in for the
 * round behind a card, and runCard joins the two on a running scene.
 */
#pragma once

#include "bingo/CardHost.h"
#include "bingo/CardObject.h"
#include "bingo/RisingText.h"
#include "engine/AssetLocator.h"
#include "engine/Director.h"
#include "engine/FakeClock.h"
#include "engine/FakeEntropySource.h"
#include "engine/FakeRandomSource.h"
#include "engine/HeadlessDriver.h"
#include "engine/HttpClient.h"
#include "engine/KeyValueStore.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ScriptedHttpTransport.h"
#include "engine/Services.h"
#include "engine/SheetCache.h"
#include "engine/SilentAudioEngine.h"
#include "engine/TextureCache.h"
#include "protocol/UserData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <vector>

namespace roundtest {

/// A headless Director with fake services (silent audio, scripted HTTP, a fake clock, seeded random
/// and entropy sources, a key-value store in a temporary folder), the asset pack with the round's
/// sheet, and a fresh player profile. Every gain text shown on a card is kept.
class RoundHarness {
public:
    // Builds the services completely before handing them over. Each fake's raw pointer is taken
    // before the move, since the unique_ptr is empty afterwards; the pointer stays usable because
    // the move passes on ownership and leaves the object where it is.
    explicit RoundHarness(std::uint32_t seed = 5, engine::Size frame = { 1136, 640 })
        : driver(frame)
    {
        // mkdtemp replaces the six X characters in place, so it needs the string's own writable
        // buffer. `directory` is set only if the folder was created.
        std::string pattern = (std::filesystem::temp_directory_path() / "pellamor-round-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            directory = pattern;
        }
        auto services = std::make_unique<engine::Services>();
        services->fileSystem().setWritablePath(directory);
        services->fileSystem().addSearchPath(PELLAMOR_ASSET_DIR);
        auto silent = std::make_unique<engine::SilentAudioEngine>();
        audio = silent.get();
        services->setAudio(std::move(silent));
        auto scripted = std::make_unique<engine::ScriptedHttpTransport>();
        transport = scripted.get();
        services->setHttpClient(std::make_unique<engine::HttpClient>(std::move(scripted)));
        auto fakeClock = std::make_unique<engine::FakeClock>(1'800'000'000);
        clock = fakeClock.get();
        services->setClock(std::move(fakeClock));
        auto fakeRandom = std::make_unique<engine::FakeRandomSource>(seed);
        random = fakeRandom.get();
        services->setRandom(std::move(fakeRandom));
        // Derives a second seed so that the entropy and random fakes start from different values:
        // seed 5 gives 5 × 7919 + 1 = 39596. The `u` suffix makes the product unsigned, so a large
        // seed wraps in a defined way.
        auto fakeEntropy = std::make_unique<engine::FakeEntropySource>(seed * 7919u + 1);
        entropy = fakeEntropy.get();
        services->setEntropy(std::move(fakeEntropy));
        services->setKeyValueStore(std::make_unique<engine::KeyValueStore>(directory + "/keyvalues.json"));
        // The address remains valid after setServices below, because only the owning pointer
        // moves. The search path and this file system are in place before the sheets are loaded by
        // relative path.
        engine::AssetLocator::setFileSystem(&services->fileSystem());
        UserData::resetInstance();
        driver.director().setServices(std::move(services));
        engine::SheetCache::shared().loadSheet("images/Pack/Game.plist");
        engine::SheetCache::shared().loadSheet("images/Pack/Popup.plist");
        engine::Log::setQuiet(true);
        // The sink takes a context pointer beside the function, so the lambda captures nothing and
        // gets the harness back from `self`.
        engine::Log::setSink([](const std::string& line,
                                 void* self) { static_cast<RoundHarness*>(self)->logged.push_back(line); },
            this);
        RisingText::setObserver([this](const std::string& text, engine::Rgba color) {
            shown.push_back({ text, color });
        });
    }

    // Removes the observer and the log sink first, since both hold `this` and write to vectors
    // that are destroyed after this body. The locator lets go of the file system here too, while
    // `driver`, and with it the Director's services, still exists.
    ~RoundHarness()
    {
        RisingText::setObserver({});
        engine::Log::setSink(nullptr, nullptr);
        engine::Log::setQuiet(false);
        engine::SheetCache::shared().clear();
        engine::TextureCache::shared().clear();
        UserData::resetInstance();
        engine::AssetLocator::setFileSystem(nullptr);
        engine::AssetLocator::resetReports();
        std::error_code ignored;
        // The overload with an error code reports a failed removal through `ignored` instead of
        // throwing out of the destructor.
        std::filesystem::remove_all(directory, ignored);
    }

    // The sink and the observer keep the address of this object, so a copy would leave them
    // pointing at the wrong harness.
    RoundHarness(const RoundHarness&) = delete;
    RoundHarness& operator=(const RoundHarness&) = delete;

    /// The profile of the run.
    UserData& profile() const { return *UserData::getInstance(); }

    /// Paths of the effects played so far.
    std::vector<std::string> effects() const
    {
        // Filters the audio fake's call log, so the paths come in playing order and an effect
        // played twice is listed twice.
        std::vector<std::string> paths;
        for (const auto& call : audio->calls()) {
            if (call.name == "playEffect") {
                paths.push_back(call.path);
            }
        }
        return paths;
    }

    /// Whether an effect was played.
    bool played(const std::string& path) const
    {
        for (const std::string& p : effects()) {
            if (p == path) {
                return true;
            }
        }
        return false;
    }

    /// A gain text shown on a card or cell.
    struct Shown {
        std::string text;
        engine::Rgba color;
    };

    // Declared first and therefore destroyed last, after the recorded lists. The pointers below
    // own nothing and are valid as long as the services are.
    engine::HeadlessDriver driver;
    std::string directory;
    engine::SilentAudioEngine* audio = nullptr;
    engine::ScriptedHttpTransport* transport = nullptr;
    engine::FakeClock* clock = nullptr;
    engine::FakeRandomSource* random = nullptr;
    engine::FakeEntropySource* entropy = nullptr;
    std::vector<std::string> logged;
    std::vector<Shown> shown;
};

/// A round stand-in for card tests: it calls what the test says and records what the card asks.
class StubRound : public CardHost {
public:
    int theme() const override { return hotel; }
    bool isNumberCalled(int number) const override { return called.count(number) != 0; }
    void fillPowerGauge() override { ++gaugeSteps; }
    // Returns the running total, so the first bingo gets 1 and the second 2, whichever card asks.
    int addBingo(CardObject*) override { return ++bingos; }
    int bookDaub() override
    {
        ++daubs;
        // A constant, like the 7 for an item below, so a test knows beforehand which amount the
        // card receives.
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
    // Filled by the test; a number that was not put in counts as not called.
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
    return cell.getNumberText()->isVisible() ? cell.getNumberText()->getString() : std::string();
}

} // namespace roundtest
