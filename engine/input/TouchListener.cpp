/*
 * Creates listeners on the heap, handed out already held by a RefPtr.
 */
#include "engine/input/TouchListener.h"

namespace engine {

RefPtr<TouchListener> TouchListener::create()
{
    return RefPtr<TouchListener>(new TouchListener());
}

} // namespace engine
