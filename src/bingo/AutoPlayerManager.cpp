/*
 * Creates the opponents' node in two steps, init and then the rules object, which has to exist
 * before the header's accessors are used, as they dereference it unchecked.
 */
#include "bingo/AutoPlayerManager.h"

#include "bingo/RoundServices.h"

engine::RefPtr<AutoPlayerManager> AutoPlayerManager::create(
    engine::Node* round, int opponents, std::vector<int> itemWeights, const RoundStreams& streams)
{
    engine::RefPtr<AutoPlayerManager> manager(new AutoPlayerManager());
    if (!manager->init()) {
        return nullptr;
    }
    manager->rules_ = std::make_unique<AutoPlayerRules>(opponents, std::move(itemWeights), streams);
    if (round) {
        round->addChild(manager);
    }
    return manager;
}
