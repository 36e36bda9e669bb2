#pragma once

#include <cstdint>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderInfo.h"

namespace platform::utils {
class ByteArray;
}
namespace platform::system {
class LoaderContext;
}

namespace platform::display {

// Decodes a picture (PNG or JPEG, recognised by its signature) from bytes into a Bitmap, its
// content. The result arrives on a later turn of the main loop: "complete" on the content
// loader info, or "ioError" when the bytes are no picture it can decode. The loader stays
// alive until then.
class Loader : public DisplayObjectContainer {
public:
    Loader();
    PLATFORM_CLASS_NAME("platform.display::Loader")

    LoaderInfo* contentLoaderInfo() const { return mInfo.get(); }
    // The decoded picture (a Bitmap), or null.
    DisplayObject* content() const { return mContent.get(); }

    // The bytes are copied: the caller may change them at once.
    void loadBytes(utils::ByteArray* bytes, system::LoaderContext* context = nullptr);
    // Drops the content and any decode in progress.
    void unload();

private:
    Ref<LoaderInfo> mInfo;
    Ref<DisplayObject> mContent;
    uint32_t mGeneration = 0;
};

}  // namespace platform::display
