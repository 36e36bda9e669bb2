#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace game::gameScene::battle {

// The battle's deferred callbacks (timers, tweens, picture loads, layer and banner ends) are
// made through `guard`: each carries the generation it was made in and does nothing once
// `next()` has moved it on. A skip or a new replay moves it on, so nothing of a battle that was
// left can reach the next one. The count is held weakly: a callback never keeps its owner.
class BattleGeneration {
public:
    uint32_t current() const { return *_count; }
    void next() { *_count += 1; }

    std::function<void()> guard(std::function<void()> fn) const {
        std::weak_ptr<uint32_t> count = _count;
        const uint32_t made = *_count;
        return [count, made, fn = std::move(fn)] {
            auto now = count.lock();
            if (now && *now == made) fn();
        };
    }

private:
    std::shared_ptr<uint32_t> _count = std::make_shared<uint32_t>(0);
};

}  // namespace game::gameScene::battle
