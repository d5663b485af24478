/*
 * Builds the parts of a popup with tabs and wires their taps to callbacks that the derived popup
 * passes in. buildTabbedPanel has to succeed first, because the close button and the tab buttons
 * are placed on panel_ without a check. A button that cannot be created is left out and the rest
 * is still built.
 */
#include "app/TabbedPopup.h"

#include "app/PanelKit.h"
#include "app/Popup.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/ui/Button.h"

#include <utility>

namespace {
constexpr const char* kClickSound = "sounds/click.mp3";
}

bool TabbedPopup::buildTabbedPanel(float width, float height, float below)
{
    panelkit::TabbedPanel made = panelkit::tabbedPanel(width, height);
    panel_ = made.panel;
    tabContent_ = made.content;
    if (!panel_) {
        return false;
    }
    const engine::Size area = contentNode->getContentSize();
    // Subtracting `below` lowers the panel: in an area 1000 high, a `below` of 40 gives y = 460.
    panelkit::place(*contentNode, panel_, area.width / 2, area.height / 2 - below, "panel", 1);
    return true;
}

void TabbedPopup::buildCloseButton(float x, float y, std::function<void(engine::Button&)> onTap)
{
    auto button = engine::Button::create("images/CommonImages/btn_close.png");
    if (!button) {
        return;
    }
    button->setPressZoom(-0.1f);
    button->setClickCallback([onTap = std::move(onTap)](engine::Button& tapped) { onTap(tapped); });
    panelkit::place(*panel_, button, x, y, "closeButton", 2);
}

void TabbedPopup::buildTabButtons(const TabStyle& style, const std::vector<std::string>& titles,
    const std::vector<float>& xs, std::function<void(int tab)> onTab)
{
    // Sized by the titles alone, so tab n stays at index n - 1; a title without an x, or a button
    // that failed, leaves a null there.
    tabButtons_.assign(titles.size(), nullptr);
    for (std::size_t i = 0; i < titles.size() && i < xs.size(); ++i) {
        auto button = engine::Button::create(style.picture, style.selected, style.selected);
        if (!button) {
            continue;
        }
        button->setAnchor(engine::Vec2(0.5f, 0));
        button->setTitleFont(style.font, style.fontSize);
        button->setTitle(titles[i]);
        const int tab = static_cast<int>(i) + 1;
        button->setClickCallback([onTab, tab](engine::Button&) {
            playEffectSound(kClickSound);
            onTab(tab);
        });
        panelkit::place(*panel_, button, xs[i], style.y, "tab" + std::to_string(tab), 2);
        tabButtons_[i] = button;
    }
}

void TabbedPopup::closeThen(engine::Button& button, std::function<void()> then)
{
    playEffectSound(kClickSound);
    Popup::removeThen(*this, button, std::move(then));
}
