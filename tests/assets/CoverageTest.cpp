// Every asset path the application frame and the bingo round name must be in the manifest and the pack.

#include "ManifestReader.h"
#include "engine/render/SpriteSheetFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Holds the asset paths that the game asks for by name and checks them against two sources, the
// JSON manifests and the built pack on disk. The path lists are expanded from number patterns
// while the program's constants are set up, before a test runs. A test then flattens the manifests
// into one set of strings and looks each wanted path up in it. Frames inside a sheet have no file
// of their own, so they are checked through the sheet's parsed plist instead. Each test reads the
// manifests anew, so the tests share no changing state and can run in either order.
std::vector<std::string> numbered(const char* format, int from, int to)
{
    std::vector<std::string> names;
    // Both ends are included: 1 to 75 gives 75 names, and a start above the end gives an empty
    // list.
    for (int i = from; i <= to; ++i) {
        char buffer[128];
        // The pattern must hold exactly one int conversion. With "ball_%d.png" the value 3 gives
        // "ball_3.png", while "loading_%02d.png" pads it to "loading_03.png". A result longer than
        // the buffer would be cut, not overrun.
        std::snprintf(buffer, sizeof buffer, format, i);
        names.emplace_back(buffer);
    }
    return names;
}

// Appends the lists in the order given and keeps duplicates, so fixed names and numbered runs can
// stand side by side in one initialiser.
std::vector<std::string> joined(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// Files the game opens by path: pictures, sheets with their textures, particles, fonts and sounds.
const std::vector<std::string> kFiles = joined({
    { "images/Pack/loading.plist", "images/Pack/loading.pvr.ccz", "images/Pack/Popup.plist",
        "images/Pack/Popup.pvr.ccz", "images/Pack/Game.plist", "images/Pack/Game.pvr.ccz",
        "images/CardObjectImages/board.png", "images/CardObjectImages/board_empty.png",
        "images/CardObjectImages/badbingo_red.png", "images/CardObjectImages/didbingo_white.png",
        "images/CardObjectImages/bingo.png", "images/CommonImages/btn_green_r.png",
        "images/CommonImages/btn_lobby.png", "images/CommonImages/btn_shop.png",
        "images/CommonImages/nball_bg.png", "images/CommonImages/black_bg.png",
        "images/CommonImages/frame_black_scale9.png", "images/CommonImages/frame_white_scale9.png",
        "images/particle_star.plist", "images/particle_star.png", "fonts/NotoSansDisplay-Bold.ttf",
        "fonts/NotoSansDisplay-BoldItalic.ttf" },
    numbered("images/BackgroundImages/game_bg%02d.jpg", 1, 5),
    { "sounds/buy_success.mp3", "sounds/click.mp3", "sounds/open_chest.mp3", "sounds/ranked.mp3",
        "sounds/card_select.mp3", "sounds/item_drop.mp3", "sounds/daub.mp3", "sounds/undaub.mp3",
        "sounds/item_get.mp3", "sounds/m_bad_bingo.mp3", "sounds/card_change.mp3", "sounds/m_ready_go.mp3",
        "sounds/m_round_over.mp3", "sounds/last_bingo_countdown.mp3", "sounds/switch_card.mp3",
        "sounds/poweritem.mp3", "sounds/poweritem_use.mp3" },
    numbered("sounds/m_bingo_%d.mp3", 1, 2),
    numbered("sounds/m_%d.mp3", 1, 75),
});

// Sheet pictures, by the sheet that is loaded whenever they are shown.
const std::vector<std::pair<std::string, std::vector<std::string>>> kFrames = {
    { "images/Pack/Popup.plist", { "pop_bg_ss.png", "icon_warning.png", "btn_blue.png" } },
    { "images/Pack/loading.plist", joined({ { "l_bg.png" }, numbered("loading_%02d.png", 1, 12) }) },
    { "images/Pack/Game.plist",
        joined({ { "btn_change.png", "game_mark.png", "ready.png", "go.png", "btn_all_1.png", "btn_all_2.png",
                     "btn_arrow_down.png", "btn_arrow_up.png", "roundover.png", "btn_poweritem_game.png",
                     "poweritem_bg.png", "poweritem_bar_b.png", "poweritem_bar_r.png", "poweritem_nbg.png",
                     "poweritem_highlight.png", "poweritem_ray1.png", "poweritem_ray2.png", "icon_arrow.png",
                     "item_shop.png", "number_status_bg.png", "icon_man.png", "icon_man_1.png",
                     "player_bg2.png", "player_bg2_me.png" },
            numbered("icon_item_b%02d.png", 1, 7), numbered("ball_%d.png", 1, 5),
            numbered("p_item_%02d.png", 1, 6) }) },
};

// Merges every .json file of the manifest folder into one manifest before collecting paths. The
// folder's reading order does not matter, because the result is a sorted set.
std::set<std::string> manifestPaths()
{
    assetgen::Manifest manifest;
    assetgen::Report report;
    for (const auto& entry : fs::directory_iterator(PELLAMOR_ASSET_MANIFEST_DIR)) {
        if (entry.path().extension() == ".json") {
            assetgen::ManifestReader::readFile(entry.path().string(), manifest, report);
        }
    }
    std::set<std::string> paths;
    for (const auto& p : manifest.pictures) {
        paths.insert(p.path);
    }
    for (const auto& s : manifest.sheets) {
        paths.insert(s.plist);
        paths.insert(s.texture);
        for (const auto& f : s.frames) {
            // A frame is keyed by its sheet as well as its name, as in
            // "images/Pack/Popup.plist:btn_blue.png", so a frame listed under the wrong sheet is
            // not found.
            paths.insert(s.plist + ":" + f.path);
        }
    }
    for (const auto& f : manifest.fonts) {
        paths.insert(f.path);
    }
    for (const auto& s : manifest.sounds) {
        paths.insert(s.path);
    }
    for (const auto& p : manifest.particles) {
        paths.insert(p.path);
    }
    return paths;
}

TEST(AssetCoverage, ManifestAndPackHoldEveryFileTheRoundAndTheFrameName)
{
    const std::set<std::string> named = manifestPaths();
    for (const std::string& path : kFiles) {
        // These are expectations, not assertions, so one run lists all the missing files instead
        // of stopping at the first.
        EXPECT_TRUE(named.count(path)) << path << " is not in the manifest";
        EXPECT_TRUE(fs::is_regular_file(fs::path(PELLAMOR_ASSET_DIR) / path))
            << path << " is not in the pack";
    }
}

TEST(AssetCoverage, EverySheetPictureIsAFrameOfItsSheet)
{
    const std::set<std::string> named = manifestPaths();
    for (const auto& [plist, frames] : kFrames) {
        engine::SpriteSheetFile sheet;
        // A sheet that does not load ends the test here, since looking up frames in it would only
        // repeat the same failure.
        ASSERT_TRUE(sheet.load((fs::path(PELLAMOR_ASSET_DIR) / plist).string())) << plist;
        for (const std::string& frame : frames) {
            // The key must be built just as manifestPaths builds it, with the colon between sheet
            // and frame.
            EXPECT_TRUE(named.count(plist + ":" + frame))
                << frame << " is not in " << plist << " of the manifest";
            EXPECT_NE(sheet.find(frame), nullptr) << frame << " is not in the generated " << plist;
        }
    }
}

} // namespace
