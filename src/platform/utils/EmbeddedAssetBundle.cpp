/*
 * Keeps bundles of embedded assets findable by name in one process-wide map, which holds a counted
 * reference to each registered bundle until another takes its name or the map is reset.
 */
#include "platform/utils/EmbeddedAssetBundle.h"

#include <map>

namespace platform::utils {
namespace {

std::map<std::string, Ref<EmbeddedAssetBundle>, std::less<>>& embeddedAssetBundleRegistry() {
    // The map is not deleted, so no bundle is destroyed during static teardown.
    static auto* r = new std::map<std::string, Ref<EmbeddedAssetBundle>, std::less<>>;
    return *r;
}

}  // namespace

void EmbeddedAssetBundle::addConstant(std::string memberName, Ref<EmbeddedAsset> asset) {
    mConstants.push_back({std::move(memberName), std::move(asset)});
}

void EmbeddedAssetBundle::addVariable(std::string memberName, Ref<EmbeddedAsset> asset) {
    mVariables.push_back({std::move(memberName), std::move(asset)});
}

void EmbeddedAssetBundle::registerBundle(EmbeddedAssetBundle* bundle) {
    if (bundle) embeddedAssetBundleRegistry()[bundle->name()] = bundle;
}

Ref<EmbeddedAssetBundle> EmbeddedAssetBundle::lookup(std::string_view name) {
    auto it = embeddedAssetBundleRegistry().find(name);
    return it == embeddedAssetBundleRegistry().end() ? nullptr : it->second;
}

void EmbeddedAssetBundle::resetForTesting() {
    // The old map dies on return, when the registry is already empty, so destructors that look up
    // a bundle find none.
    auto old = std::move(embeddedAssetBundleRegistry());
    embeddedAssetBundleRegistry().clear();
}

}  // namespace platform::utils
