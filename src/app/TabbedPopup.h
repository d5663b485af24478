#pragma once

#include "app/Common.h"
#include "engine/core/RefPtr.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Button;
class NineSliceSprite;
} // namespace engine

/// The shape the shop and the social popup share: a tabbed panel in the content area (below the
/// busy indicator, so a request on the way blocks every tap), a close button on the panel, a row of
/// tab buttons along its top, and a close that removes the popup and then calls back once.
class TabbedPopup : public Common {
public:
    /// How the tab buttons look: their pictures, title font and the height of their row.
    struct TabStyle {
        const char* picture;
        const char* selected; // pressed and on show
        const char* font;
        float fontSize;
        float y; // of the row, in the panel
    };

protected:
    TabbedPopup() = default;

    /// The panel of this size with its tab content node, centred in the content area and `below`
    /// points lower; false when it cannot be built.
    bool buildTabbedPanel(float width, float height, float below);
    /// The close button at (x, y) of the panel; a tap runs `onTap`.
    void buildCloseButton(float x, float y, std::function<void(engine::Button&)> onTap);
    /// One tab button per title at its x, named "tab1" ...; a tap plays the click and runs
    /// `onTab(n)` with the tab's number n from 1.
    void buildTabButtons(const TabStyle& style, const std::vector<std::string>& titles,
        const std::vector<float>& xs, std::function<void(int tab)> onTab);
    /// Removes the popup through the tapped close button, then runs `then` once it is gone.
    void closeThen(engine::Button& button, std::function<void()> then);

    engine::RefPtr<engine::NineSliceSprite> panel_;
    engine::RefPtr<engine::Node> tabContent_;
    std::vector<engine::RefPtr<engine::Button>> tabButtons_;
};
