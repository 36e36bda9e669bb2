/*
 * Turns picture bytes into a Bitmap child on a later main-loop turn and reports the outcome
 * through the loader info. A generation counter ties each posted task to its request, so a newer
 * load or an unload makes older tasks end silently.
 */
#include "platform/display/Loader.h"

#include <vector>

#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureDecoder.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/utils/ByteArray.h"

namespace platform::display {

DisplayObject* LoaderInfo::content() const {
    return mLoader ? mLoader->content() : nullptr;
}

Loader::Loader() : mInfo(make<LoaderInfo>(this)) {}

void Loader::loadBytes(utils::ByteArray* bytes, system::LoaderContext*) {
    // Checked before unload(), so a null argument leaves the current content in place.
    if (!bytes) throw TypeError("Error #2007: Parameter bytes must be non-null.", 2007);
    unload();
    uint32_t generation = ++mGeneration;
    Ref<Loader> self(this);
    MainLoop::current().post([self, generation, data = bytes->vector()] {
        // Two loads in a row on a new loader use generations 2 and 4; the first task sees 4 and
        // stops.
        if (self->mGeneration != generation) return;
        Ref<LoaderInfo> info = self->mInfo;
        Ref<BitmapData> picture;
        try {
            picture = PictureDecoder::decode(data);
        } catch (const Error& e) {
            auto event = make<events::IOErrorEvent>(events::IOErrorEvent::IO_ERROR, false, false,
                                                    e.message(), e.errorID());
            info->dispatchEvent(event.get());
            return;
        }
        auto bitmap = make<Bitmap>(picture.get());
        // Set before the event, so listeners find the content ready.
        self->mContent = bitmap;
        self->addChild(bitmap.get());
        info->dispatchEventType(events::Event::COMPLETE);
    });
}

void Loader::unload() {
    ++mGeneration;
    if (mContent) {
        // The picture may have been moved to another parent, where it stays.
        if (mContent->parent() == this) removeChild(mContent.get());
        mContent = nullptr;
    }
}

}  // namespace platform::display
