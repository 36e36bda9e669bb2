#pragma once

#include <string>
#include <string_view>

#include "platform/Object.h"
#include "platform/utils/EmbeddedAsset.h"

namespace platform::utils {

// The assets built into the application, found by name as the runtime finds a class by its
// name. An asset is either registered (tests, generated code) or a file of the embedded-assets
// folder: the asset `<base>_<kind>` is the file `<base>.<kind>`, except `_mp3`, which is
// `<base>.wav`. Each newInstance() reads the file afresh and makes, by kind:
//   `_ctf`, `_xml`, `_fnt` (and any other kind): a ByteArray of the file's bytes;
//   `_png`, `_jpg`: a Bitmap of the decoded picture (null when it does not decode);
//   `_mp3`: a Sound loaded from the file (null when it cannot be read).
// Only names of letters, digits and "_" are looked up in the folder.
class EmbeddedAssetLibrary {
public:
    EmbeddedAssetLibrary() = delete;

    // The asset of that name, or null.
    static Ref<EmbeddedAsset> lookup(std::string_view name);
    static void registerAsset(Ref<EmbeddedAsset> asset);
    // The folder of embedded-asset files; by default "assets/embedded" of the application folder
    // (platform::filesystem::File::applicationDirectoryPath()), taken at each lookup.
    static void setFolder(std::string path);
    static std::string folder();
    static void resetForTesting();
};

}  // namespace platform::utils
