#pragma once

#include "engine/core/RefPtr.h"
#include "engine/core/Rgba.h"
#include "engine/render/Texture.h"

#include <compare>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>

struct _TTF_Font;

namespace engine {

/// The pictures of rendered texts, shared by every label that shows the same text in the same style at
/// the same scale. A label showing a text that was shown before (a count, a called number, the "Bingo!"
/// of every row) takes the kept picture instead of rendering it again, and what the renderer made of
/// that picture (its own texture, its spans, its scaled parts) stays with it. So once a round's texts
/// have been drawn, drawing them again allocates nothing. Pictures no label holds are dropped when the
/// kept pixels pass a budget.
class TextPictureCache {
public:
    /// Everything besides the text that decides a label's pixels.
    struct Style {
        _TTF_Font* font = nullptr; // at the drawn size
        float fontSize = 0;
        float scale = 0;
        int outline = 0; // pixels
        std::uint32_t textColor = 0;
        std::uint32_t outlineColor = 0;
        float width = 0; // the label's content size in points
        float height = 0;
        float boxWidth = 0;
        float lineGap = 0;
        int hAlign = 0;
        int vAlign = 0;
        bool shadow = false;

        friend auto operator<=>(const Style&, const Style&) = default;
    };

    /// A label's letters and, when it has a shadow, their shape in white.
    struct Pictures {
        RefPtr<Texture> letters;
        RefPtr<Texture> shadow;
    };

    /// The cache the labels use.
    static TextPictureCache& shared();

    /// The pictures kept for a text in a style, or null.
    const Pictures* find(const Style& style, std::string_view text) const;
    /// Keeps the pictures of a text in a style (replacing any kept before).
    void keep(const Style& style, std::string_view text, Pictures pictures);
    /// Drops every picture (labels keep those they hold).
    void clear();
    std::size_t size() const { return pictures_.size(); }

    /// Pixels kept before pictures no label holds are dropped.
    static constexpr std::size_t kPixelBudget = 1u << 20; // 4 MB of ARGB

private:
    struct Less {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const
        {
            if (const auto order = a.first <=> b.first; order != 0) {
                return order < 0;
            }
            return std::string_view(a.second) < std::string_view(b.second);
        }
    };

    void dropUnheld();

    std::map<std::pair<Style, std::string>, Pictures, Less> pictures_;
    std::size_t pixels_ = 0;
};

} // namespace engine
