#include "bingo/AutoPlayerManager.h"

#include "bingo/RoundServices.h"
#include "engine/CallAction.h"
#include "engine/Delay.h"
#include "engine/Sequence.h"

#include <chrono>

engine::RefPtr<AutoPlayerManager> AutoPlayerManager::create(
    engine::Node* round, std::function<void()> onBingo, int opponents, std::vector<int> itemWeights)
{
    engine::RefPtr<AutoPlayerManager> manager(new AutoPlayerManager());
    if (!manager->init()) {
        return nullptr;
    }
    manager->onBingo_ = std::move(onBingo);
    manager->rules_ = std::make_unique<AutoPlayerRules>(
        opponents, std::move(itemWeights), RoundServices::random(), RoundServices::entropy());
    if (round) {
        round->addChild(manager);
    }
    return manager;
}

void AutoPlayerManager::updateAuto(float /*dt*/)
{
    using namespace engine;
    for (const AutoPlayerRules::BingoReport& report : rules_->updateAuto(RoundServices::wallSeconds())) {
        const float wait = std::chrono::duration<float>(report.delay).count();
        ++pending_;
        runAction(Sequence::create(Delay::create(wait), CallAction::create([this] {
            --pending_;
            if (onBingo_) {
                onBingo_();
            }
        })));
    }
}

void AutoPlayerManager::startTick()
{
    schedule([this](float dt) { updateAuto(dt); }, kTickKey, 0.5f);
}

void AutoPlayerManager::stopTick()
{
    unschedule(kTickKey);
}
