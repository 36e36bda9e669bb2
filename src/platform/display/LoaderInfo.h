#pragma once

#include "platform/events/EventDispatcher.h"

namespace platform::display {

class DisplayObject;
class Loader;

// What a loader reports about its load: "complete" once its content is ready, "ioError" when
// the bytes are no picture it can decode.
class LoaderInfo : public events::EventDispatcher {
public:
    explicit LoaderInfo(Loader* loader) : mLoader(loader) {}
    PLATFORM_CLASS_NAME("platform.display::LoaderInfo")

    Loader* loader() const { return mLoader; }
    DisplayObject* content() const;

private:
    Loader* mLoader;  // the loader owns this object
};

}  // namespace platform::display
