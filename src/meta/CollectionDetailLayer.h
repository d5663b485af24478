#pragma once

#include "app/Common.h"
#include "engine/core/Vec2.h"
#include "engine/render/Sprite.h"

#include <functional>

namespace engine {
class HttpClient;
class HttpResponse;
} // namespace engine

/// One hotel's collection of 16 puzzle pieces. In viewing mode (lobby, card selection) it shows the
/// pieces owned, the completion reward and, when complete, the stamp. In award mode (the round rewards)
/// it picks a piece the player does not own, reports it to the server ("/user_new/setCollectionInfo"),
/// flies the piece into its place, stamps a completed collection 2 s after the reply, and offers the
/// close button only once the reply is handled. Closing removes the popup and calls the callback.
class CollectionDetailLayer : public Common {
public:
    /// Number of pieces of a collection.
    static constexpr int kPieces = 16;

    /// Builds the popup for a hotel; null when the base screen cannot be set up.
    static engine::RefPtr<CollectionDetailLayer> create(
        std::function<void()> callback, int theme, bool award);

    /// Centre of a piece on the collection picture.
    static engine::Vec2 getPuzzlePosition(int piece);

    /// The reply of the award request.
    void onHttpRequestCompleted_SetCollectionInfo(engine::HttpClient* client, engine::HttpResponse* response);

    /// The piece chosen in award mode (-1 in viewing mode).
    int awardedPiece() const { return piece_; }

private:
    CollectionDetailLayer() = default;
    bool init(std::function<void()> callback, int theme, bool award);
    void addOwnedPieces();
    void showViewing();
    void showAward();
    int choosePiece() const;
    void flyPiece();
    void addCloseButton();
    engine::RefPtr<engine::Sprite> makeStamp();
    void landStamp();

    std::function<void()> callback_;
    int theme_ = 0;
    int piece_ = -1;
    engine::RefPtr<engine::Sprite> picture_;
    engine::RefPtr<engine::Node> bottom_;
};
