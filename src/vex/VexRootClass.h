#pragma once

#include <functional>
#include <utility>

#include "engine/display/Sprite.h"
#include "platform/Function.h"

namespace vex {

// The base of the engine's root display object: `start` adds the main class's single
// instance as its child and gives it `onLoadOver` as the callback for the end of its loading.
class VexRootClass : public engine::display::Sprite {
public:
    // What `start` needs of the main class: its single instance (`gi()`, made on the first
    // call) and a way to set that instance's `loadOverFun`.
    struct MainClass {
        std::function<engine::display::Sprite*()> gi;
        std::function<void(engine::display::Sprite*, platform::Function)> setLoadOverFun;

        // For a class T with a class-level `T* gi()` and `setLoadOverFun(platform::Function)`.
        template <class T>
        static MainClass of() {
            return {[]() -> engine::display::Sprite* { return T::gi(); },
                    [](engine::display::Sprite* instance, platform::Function fn) {
                        static_cast<T*>(instance)->setLoadOverFun(std::move(fn));
                    }};
        }
    };

    VexRootClass();
    ~VexRootClass() override;
    PLATFORM_CLASS_NAME("vex::VexRootClass")

    virtual void start(const MainClass& clazz);
    // Does nothing; a subclass goes on here once the main object has finished loading.
    virtual void onLoadOver();

    engine::display::Sprite* root() const { return _root.get(); }

private:
    platform::Ref<engine::display::Sprite> _root;
};

}  // namespace vex
