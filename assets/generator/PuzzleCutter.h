#pragma once

#include "Manifest.h"

#include <SDL.h>

namespace assetgen {

/// Cuts a collection picture into its pieces. Each point of the area belongs to the nearest piece
/// centre among the pieces whose rectangle holds it, measured with a gentle wave so the cut lines
/// read as a jigsaw; every piece therefore stays inside its own picture, and together they cover
/// the area without gaps or overlap.
class PuzzleCutter {
public:
    /// The piece owning an area point, or -1 outside every piece or outside the picture.
    static int owner(const PuzzleCut& cut, float x, float y);

    /// Clears what is not piece `index` from its picture (the art under the piece's rectangle) and
    /// bevels its cut edge.
    static void cutPiece(const PuzzleCut& cut, int index, SDL_Surface* piece);

    /// Sinks the pieces' places into the board picture and grooves the cut lines, so an owned piece
    /// drops into a slot of its own shape.
    static void drawBoard(const PuzzleCut& cut, SDL_Surface* board);

    /// The top-left corner of a piece's rectangle in the area.
    static SDL_FPoint pieceOrigin(const PuzzleCut& cut, int index);
};

} // namespace assetgen
