#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/utils/EmbeddedAsset.h"

namespace platform::utils {

// A named group of embedded assets, in place of a class whose class-level members of type
// Class are assets: constants first, then variables, each in the order they were added.
// Bundles are found by their qualified name.
class EmbeddedAssetBundle : public Object {
public:
    struct Member {
        std::string name;
        Ref<EmbeddedAsset> asset;
    };

    explicit EmbeddedAssetBundle(std::string name) : mName(std::move(name)) {}
    PLATFORM_CLASS_NAME("platform.utils::EmbeddedAssetBundle")

    // The qualified name ("assets::Embedded" or "Embedded").
    const std::string& name() const { return mName; }
    void addConstant(std::string memberName, Ref<EmbeddedAsset> asset);
    void addVariable(std::string memberName, Ref<EmbeddedAsset> asset);
    const std::vector<Member>& constants() const { return mConstants; }
    const std::vector<Member>& variables() const { return mVariables; }

    // The registry of bundles by qualified name; a later bundle of a name replaces the earlier.
    static void registerBundle(EmbeddedAssetBundle* bundle);
    static Ref<EmbeddedAssetBundle> lookup(std::string_view name);
    static void resetForTesting();

private:
    std::string mName;
    std::vector<Member> mConstants;
    std::vector<Member> mVariables;
};

}  // namespace platform::utils
