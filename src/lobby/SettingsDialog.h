#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Rgba.h"
#include "engine/core/Vec2.h"
#include "engine/render/ColorLayer.h"
#include "engine/ui/EditBox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// The shape of the settings popup's dialogs (restore, deletion): a dim layer over the whole window
/// with a 660 x 436 panel and its title, the confirming button, "CANCEL" and a close button; edit
/// boxes whose editing ends when the dialog closes; and the message popup a dialog shows over itself
/// when the server refuses (the dialog stays open for another try).
class SettingsDialog : public engine::ColorLayer {
public:
    static constexpr float kPanelWidth = 660;
    static constexpr float kPanelHeight = 436;

    /// Runs when the dialog closes by its own buttons (the popup under it shows itself again).
    void setOnClose(std::function<void()> onClose) { onClose_ = std::move(onClose); }

protected:
    /// How a dialog's message popup looks: its panel picture with the 9-slice centre, size, text
    /// size and colour, and its one button.
    struct MessageStyle {
        const char* picture;
        engine::Rect centre;
        float width;
        float height;
        float textSize;
        engine::Rgba textColor;
        engine::Vec2 textAt; // the text's centre in the panel
        bool blueButton; // the blue "Close" button; else the dialog's own button
        const char* buttonTitle;
    };

    SettingsDialog() = default;

    /// Names the dialog, dims the window behind it to `dim` and adds the panel with its title; the
    /// panel, or null when it cannot be built.
    engine::Node* buildFrame(
        const std::string& name, const engine::Size& areaSize, std::uint8_t dim, const std::string& title);
    /// The confirming button, "CANCEL" and the close button; `onConfirm` runs on the confirming tap,
    /// after the click; the other two close the dialog.
    void addButtons(engine::Node& panel, const std::string& confirmTitle, std::function<void()> onConfirm);
    /// An edit box of the dialog, whose editing ends when it closes.
    engine::RefPtr<engine::EditBox> addBox(engine::RefPtr<engine::EditBox> box);
    /// Ends every box's editing and removes the dialog.
    void close();
    /// The message popup over the dialog, named `name`; its button removes it.
    void showMessage(const std::string& name, const std::string& text, const MessageStyle& style);

private:
    std::vector<engine::RefPtr<engine::EditBox>> boxes_;
    std::function<void()> onClose_;
};
