#pragma once

#include <string>

#include "platform/Object.h"

namespace engine::textures {
class Texture;
}

namespace vex::anim {

// Where the animation-asset library takes its pictures from: textures by name and the scale
// of the assets. The engine's asset manager is one; tests use a small table.
class ITextureSource {
public:
    virtual ~ITextureSource() = default;
    // The texture of that name, or null (a source may make it on each call).
    virtual platform::Ref<engine::textures::Texture> getTexture(const std::string& name) const = 0;
    virtual double scaleFactor() const = 0;
};

}  // namespace vex::anim
