/*
 * Ties a renderer to the list it serves: taking an owner reads the list's selection mode and
 * starts following its scroll start, and a scroll that begins while a finger is down cancels the
 * press through the base class.
 */
#include "toolkit/controls/renderers/DefaultListItemRenderer.h"

#include "engine/events/Event.h"
#include "toolkit/controls/List.h"
#include "toolkit/events/ToolkitEventType.h"

namespace toolkit::controls::renderers {

DefaultListItemRenderer::DefaultListItemRenderer() {
    // Weak: the list holds its renderers.
    mOwnerScrollStartListener =
        platform::Function::weak(this, &DefaultListItemRenderer::owner_scrollStartHandler);
}

DefaultListItemRenderer::~DefaultListItemRenderer() {
    if (List* list = owner()) {
        list->removeEventListener(events::ToolkitEventType::SCROLL_START,
                                  mOwnerScrollStartListener);
    }
}

List* DefaultListItemRenderer::owner() const {
    return dynamic_cast<List*>(mOwner.get());
}

void DefaultListItemRenderer::setOwner(List* value) {
    List* old = owner();
    // Setting the same list again is free, so a reused renderer costs nothing here, but the
    // selection mode is read only when the owner really changes.
    if (value == old) return;
    if (old) {
        old->removeEventListener(events::ToolkitEventType::SCROLL_START, mOwnerScrollStartListener);
    }
    mOwner = value;
    if (value) {
        isSelectableWithoutToggle = value->isSelectable();
        setIsToggle(value->allowMultipleSelection());
        value->addEventListener(events::ToolkitEventType::SCROLL_START, mOwnerScrollStartListener);
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void DefaultListItemRenderer::dispose() {
    setOwner(nullptr);
    BaseDefaultItemRenderer::dispose();
}

void DefaultListItemRenderer::owner_scrollStartHandler(engine::events::Event*) {
    // Touch ids start at 0, so 0 counts as a held finger; renderers without one ignore the scroll.
    if (mTouchPointID >= 0) handleOwnerScroll();
}

}  // namespace toolkit::controls::renderers
