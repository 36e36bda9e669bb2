#pragma once

#include <functional>
#include <string>

#include "platform/Object.h"

namespace platform::utils {

// An asset built into the program, in place of a class whose instances are the asset: each
// newInstance() makes a fresh object (a ByteArray, a Bitmap, a Sound, an XML document...).
class EmbeddedAsset : public Object {
public:
    using Factory = std::function<Ref<Object>()>;

    EmbeddedAsset(std::string name, Factory factory)
        : mName(std::move(name)), mFactory(std::move(factory)) {}
    PLATFORM_CLASS_NAME("platform.utils::EmbeddedAsset")

    // The qualified name of the class the asset stands for.
    const std::string& name() const { return mName; }
    Ref<Object> newInstance() const { return mFactory ? mFactory() : nullptr; }

private:
    std::string mName;
    Factory mFactory;
};

}  // namespace platform::utils
