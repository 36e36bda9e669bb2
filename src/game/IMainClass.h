#pragma once

namespace game {

// How the rest of the game holds the application's main class (Global::mainClass).
class IMainClass {
public:
    virtual ~IMainClass() = default;
    virtual void dispose() = 0;
};

}  // namespace game
