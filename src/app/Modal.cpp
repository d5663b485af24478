/*
 * Forwards to engine::ModalLayer, so callers need only a forward-declared Node.
 */
#include "app/Modal.h"

#include "engine/ModalLayer.h"

void modalLayer(engine::Node* node)
{
    engine::ModalLayer::makeModal(node);
}
