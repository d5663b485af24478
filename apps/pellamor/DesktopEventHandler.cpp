#include "DesktopEventHandler.h"

#include "compose/GameApp.h"
#include "engine/core/Director.h"
#include "engine/ui/EditBox.h"

namespace {

using Kind = DesktopInputEvent::Kind;

} // namespace

bool DesktopEventHandler::apply(const DesktopInputEvent& event)
{
    switch (event.kind) {
    case Kind::TouchBegan:
    case Kind::TouchMoved:
    case Kind::TouchEnded:
        applyTouch(event);
        return true;
    case Kind::Text:
    case Kind::Backspace:
    case Kind::Return:
        applyEditing(event);
        return true;
    case Kind::Background:
        if (!background_) {
            background_ = true;
            app_.enterBackground();
        }
        return true;
    case Kind::Foreground:
        if (background_) {
            background_ = false;
            app_.enterForeground();
        }
        return true;
    case Kind::Quit:
        return false;
    case Kind::Resized:
    case Kind::Exposed:
        // A still screen is not drawn again by itself: a new size or an uncovered window asks for it.
        engine::Director::getInstance().requestRedraw();
        return true;
    case Kind::None:
        return true;
    }
    return true;
}

void DesktopEventHandler::applyTouch(const DesktopInputEvent& event)
{
    // A minimised window gets no clicks, but a stray one must not reach a stopped game either.
    if (background_) {
        return;
    }
    engine::Director& director = engine::Director::getInstance();
    if (event.kind == Kind::TouchBegan) {
        director.touchBegan(event.point);
    } else if (event.kind == Kind::TouchMoved) {
        director.touchMoved(event.point);
    } else {
        director.touchEnded(event.point);
    }
}

void DesktopEventHandler::applyEditing(const DesktopInputEvent& event)
{
    engine::EditBox* box = engine::EditBox::focused();
    if (!box) {
        return;
    }
    if (event.kind == Kind::Text) {
        box->insertText(event.text);
    } else if (event.kind == Kind::Backspace) {
        box->deleteBackward();
    } else {
        box->pressReturn();
    }
}
