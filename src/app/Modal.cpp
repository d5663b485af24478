/*
 * Passes the node to the engine's ModalLayer, sparing callers that header.
 */
#include "app/Modal.h"

#include "engine/ui/ModalLayer.h"

void modalLayer(engine::Node* node)
{
    engine::ModalLayer::makeModal(node);
}
