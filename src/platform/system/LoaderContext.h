#pragma once

#include <string>

#include "platform/Object.h"

namespace platform::system {

// How a loader treats what it loads. Pictures are always decoded before "complete", so the
// decoding policy only records the caller's wish.
class LoaderContext : public Object {
public:
    explicit LoaderContext(bool checkPolicyFile = false) : mCheckPolicyFile(checkPolicyFile) {}
    PLATFORM_CLASS_NAME("platform.system::LoaderContext")

    bool checkPolicyFile() const { return mCheckPolicyFile; }
    void setCheckPolicyFile(bool v) { mCheckPolicyFile = v; }
    // "onDemand" or "onLoad".
    const std::string& imageDecodingPolicy() const { return mImageDecodingPolicy; }
    void setImageDecodingPolicy(std::string v) { mImageDecodingPolicy = std::move(v); }

private:
    bool mCheckPolicyFile;
    std::string mImageDecodingPolicy = "onDemand";
};

}  // namespace platform::system
