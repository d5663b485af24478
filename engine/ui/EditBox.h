#pragma once

#include "engine/core/Node.h"
#include "engine/core/Rgb.h"
#include "engine/render/PictureSource.h"
#include "engine/ui/Label.h"

#include <functional>
#include <string>

namespace engine {

/// A one-line text field on a 9-slice background. A tap focuses it; while focused it takes the text the
/// window types (the desktop loop routes SDL_TEXTINPUT and the Backspace and Return keys to the focused
/// box; tests call insertText and deleteBackward). It shows its placeholder, in its own font and colour,
/// while empty. Numeric boxes accept digits only; a maximum length counts characters, not bytes.
class EditBox : public Node {
public:
    /// What the box accepts.
    enum class Kind { SingleLine, Numeric };
    /// The label of the keyboard's return key.
    enum class ReturnKey { Default, Done, Send, Search, Go };

    /// A box of `size` on a 9-slice background picture (empty name: no background).
    static RefPtr<EditBox> create(const Size& size, const std::string& background,
        PictureSource source = PictureSource::File, const Rect& centreSlice = Rect());
    ~EditBox() override;

    void setKind(Kind mode) { mode_ = mode; }
    Kind getKind() const { return mode_; }
    void setReturnKey(ReturnKey key) { returnKey_ = key; }
    ReturnKey getReturnKey() const { return returnKey_; }
    /// Longest text in characters (0: no limit); a longer text is cut.
    void setCharacterLimit(int length);
    int getCharacterLimit() const { return characterLimit_; }

    /// The text's font and size.
    void setTextFont(const std::string& fontPath, float size);
    void setTextColor(const Rgb& color);
    /// The text shown while the box is empty.
    void setHint(const std::string& text);
    void setHintFont(const std::string& fontPath, float size);
    void setHintColor(const Rgb& color);

    /// Replaces the text (filtered and cut like typed text).
    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    /// Types text at the end; characters the box refuses, or beyond the limit, are dropped.
    void insertText(const std::string& utf8);
    /// Removes the last character.
    void deleteBackward();
    /// The return key: calls the return callback and ends editing.
    void pressReturn();

    /// Focuses the box (starts the window's text input when there is a window).
    void beginEditing();
    /// Unfocuses it.
    void endEditing();
    bool isEditing() const { return focused() == this; }
    /// The box that takes typed text now, or null.
    static EditBox* focused();

    /// Called after every change of the text.
    void setTextChangedCallback(std::function<void(EditBox&)> callback) { onChanged_ = std::move(callback); }
    /// Called when the return key is pressed.
    void setReturnCallback(std::function<void(EditBox&)> callback) { onReturn_ = std::move(callback); }

    /// The label showing the text or the placeholder.
    Label* getTextLabel() const { return textLabel_.get(); }
    Label* getHintLabel() const { return hintLabel_.get(); }

    void onExit() override;
    /// Draws the box with its text cut at the box's edges.
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void setContentSize(const Size& size) override;

protected:
    EditBox() = default;

private:
    bool accepts(char32_t c) const;
    void refreshLabels();
    RefPtr<Label> makeLabel(const std::string& fontPath, float size) const;

    Kind mode_ = Kind::SingleLine;
    ReturnKey returnKey_ = ReturnKey::Default;
    int characterLimit_ = 0;
    std::string text_;
    RefPtr<Node> background_;
    RefPtr<Label> textLabel_;
    RefPtr<Label> hintLabel_;
    std::function<void(EditBox&)> onChanged_;
    std::function<void(EditBox&)> onReturn_;
};

} // namespace engine
