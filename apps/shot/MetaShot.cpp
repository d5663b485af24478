/*
 * Drives the settings popup, its dialogs and the tutorial over a sample profile, alternating calls
 * to their own methods with frames of the Director. The mode's prefix picks one of two paths. Both
 * load the sample reply into the shared UserData before building their scene, then hand that scene
 * to the Director. When the run succeeds, the Director still shows the finished screen, ready for
 * the caller to capture.
 */
#include "MetaShot.h"

#include "app/Common.h"
#include "app/SceneFactory.h"
#include "app/ScreenRegistry.h"
#include "bingo/TutorialScene.h"
#include "engine/core/Scene.h"
#include "engine/core/Services.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/EditBox.h"
#include "lobby/DeleteDataDialog.h"
#include "lobby/RestoreDialog.h"
#include "lobby/SettingsLayer.h"
#include "profile/UserData.h"
#include "protocol/ResponsePacket.h"

#include <algorithm>
#include <string>

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The pieces join into one JSON text: the first leaves user_packet open, the middle one ends in a
// comma, and the last closes both objects.
std::string samplePlayer(bool linked)
{
    return std::string(
               R"({"result_packet":{"status":0},"user_packet":{"user_id":"1","user_code":"104729533",)")
        + (linked ? R"("facebook_id":"10203040","apple_user":"a.user","auth_type":"FB",)"
                  : R"("auth_type":"G",)")
        + R"("level":"12","exp":"40","min_exp":"0","max_exp":"100","coins":"12500","chips":"85"}})";
}

// Runs whole frames, so at least `seconds` pass: 0.5 takes about 30 steps.
void steps(engine::Director& director, double seconds)
{
    for (double t = 0; t < seconds; t += kFrame) {
        director.step(kFrame);
    }
}

engine::Node* find(engine::Director& director, const std::string& path)
{
    engine::Scene* scene = director.getRunningScene();
    return scene ? scene->findDescendant(path) : nullptr;
}

bool runSettings(const std::string& mode, engine::Director& director)
{
    if (auto packet = ResponsePacket::create(samplePlayer(mode == "settings-facebook"))) {
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }
    auto scene = makeScene<Common>();
    if (!scene) {
        return false;
    }
    // The cast is unchecked and relies on the Common being the scene's first child.
    auto* screen = static_cast<Common*>(scene->getChildren().front().get());
    screen->setOpacity(255);
    screen->setColor(engine::Rgb(40, 90, 150));
    engine::KeyValueStore& store = director.services().keyValueStore();
    store.setBool("isMusicOn", true);
    store.setBool("isSoundOn", false);
    store.setBool("isNotificationOn", true);
    auto* settings = dynamic_cast<SettingsLayer*>(ScreenRegistry::popups().settings(*screen, nullptr));
    if (!settings) {
        return false;
    }
    director.runFirstScene(scene);
    steps(director, 0.5);
    if (mode == "restore" || mode == "restore-invalid") {
        settings->showRestore();
        // A missing node and a node of another type both end as null here, so one check covers
        // both.
        auto* dialog = dynamic_cast<RestoreDialog*>(find(director, "restore"));
        if (!dialog) {
            return false;
        }
        // The sample's user_code is 104729533. "restore" types it one digit short and no level;
        // "restore-invalid" types nine digits with a different last one, and level 13 instead of
        // 12.
        dialog->supportIdBox()->insertText(mode == "restore" ? "10472953" : "104729534");
        dialog->levelBox()->insertText(mode == "restore" ? "" : "13");
        if (mode == "restore-invalid") {
            dialog->showInvalid();
        }
    } else if (mode == "delete" || mode == "delete-failed") {
        settings->showDeleteConfirm();
        auto* dialog = dynamic_cast<DeleteDataDialog*>(find(director, "deleteData"));
        if (!dialog) {
            return false;
        }
        dialog->wordBox()->insertText("Delete");
        if (mode == "delete-failed") {
            dialog->showFailure("no such account on this device");
        }
    }
    steps(director, 0.4);
    return true;
}

// Plays the script as a player would, up to the popup of `step`.
bool runTutorial(int step, engine::Director& director)
{
    if (auto packet = ResponsePacket::create(samplePlayer(false))) {
        UserData::getInstance()->refreshWithResponsePacket(*packet);
    }
    auto scene = TutorialScene::scene();
    if (!scene) {
        return false;
    }
    auto* tutorial = static_cast<TutorialScene*>(scene->getChildren().front().get());
    director.runFirstScene(scene);
    steps(director, 0.9);
    if (step >= 1) {
        if (engine::Node* board = find(director, "patternsBoard")) {
            board->removeFromParent();
        }
        tutorial->nextStep();
        const int cells[] = { 2, 8, 15 };
        // One daub per step from 2 on, three at most: step 1 daubs nothing, step 3 daubs cells 2
        // and 8, step 4 and later daub all three.
        for (int k = 0; k < std::min(step, 4) - 1; ++k) {
            steps(director, 0.5);
            tutorial->card()->onCellDaubed(*tutorial->card()->cell(cells[k]));
        }
        steps(director, 1.0);
    }
    // Step 5 offers the card change, 6 the BINGO, 8 the end.
    if (step >= 5) {
        tutorial->menuActionItem(tutorial->powerButton());
        steps(director, 0.5);
    }
    if (step >= 6) {
        tutorial->card()->changeCard();
        steps(director, 0.8);
    }
    if (step >= 8) {
        tutorial->card()->checkBingo(tutorial->card()->bingoButton());
        steps(director, 2.6);
    }
    // The script's own counter runs one ahead of `step`: for step 4 it must stand at 5, or the
    // shot counts as failed.
    return tutorial->step() == step + 1;
}

} // namespace

bool MetaShot::run(const std::string& mode, engine::Director& director)
{
    // Only the last character is read as the step, so "tutorial8" gives 8 and a step has a single
    // digit.
    if (mode.rfind("tutorial", 0) == 0) {
        return runTutorial(mode.back() - '0', director);
    }
    return runSettings(mode, director);
}
