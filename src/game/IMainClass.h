#pragma once

namespace game {

// The application's main object as the rest of the game holds it (`Global::mainClass`). The
// scene controller calls `dispose` once, when the home scene is first shown; the application's
// main class (MainClass) does nothing.
class IMainClass {
public:
    virtual ~IMainClass() = default;
    virtual void dispose() = 0;
};

}  // namespace game
