#pragma once

#include <string_view>

#include "platform/Object.h"
#include "platform/utils/EmbeddedAssetBundle.h"
#include "platform/utils/EmbeddedAssetLibrary.h"

namespace platform::utils {

// The definition the application holds under that name: an embedded asset (a "class" whose
// instances are the asset) or a bundle of them; null when there is none. The runtime throws
// ReferenceError for an unknown name; callers here test for null instead.
inline Ref<Object> getDefinitionByName(std::string_view name) {
    if (auto asset = EmbeddedAssetLibrary::lookup(name)) return asset;
    if (auto bundle = EmbeddedAssetBundle::lookup(name)) return bundle;
    return nullptr;
}

}  // namespace platform::utils
