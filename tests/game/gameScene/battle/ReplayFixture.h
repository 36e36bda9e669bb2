#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FighterFixture.h"
#include "engine/core/Engine.h"
#include "game/gameScene/battle/manager/BattleAction.h"
#include "game/gameScene/battle/manager/BattleLayout.h"
#include "game/gameScene/battle/manager/EffectControl.h"
#include "game/managers/AnimationManager.h"
#include "game/tools/AnimationCache.h"
#include "game/tools/Config.h"
#include "platform/display/Stage.h"
#include "toolkit/textures/Scale9Textures.h"
#include "vex/anim/Anim.h"
#include "vex/anim/AnimUpdateManager.h"

namespace game_test {

// The battle field's fixture with what a replay needs besides: the effects' clips, the battle
// atlas's regions of the banner and the finale, the skills table, and fighters on a layer.
// Skills: 301 "Thunder" (rarity B, single target), 302 "Stone" (C, single: played as a
// critical hit), 303 "Storm" (A, group), 304 "Calm" (A, type 3: nothing to show).
class ReplayFixture : public FighterFixture {
protected:
    using Clip = vex::anim::display::AnimMovieClip;
    using Json = platform::Json;

    void SetUp() override {
        FighterFixture::SetUp();
        vex::anim::AnimUpdateManager::resetForTesting();
        vex::anim::Anim::init(nativeStage.get());
        game::ui::WidgetAssets::scale9BgUI = [this](const std::string& name) {
            return platform::make<toolkit::textures::Scale9Textures>(
                texture(name).get(), platform::geom::Rectangle(30, 30, 40, 40));
        };
        // A larger page than the field's: the banner's line is 540 wide.
        auto page = engine::textures::Texture::fromColor(1024, 1024, 0xFF884422u);
        auto made = platform::make<engine::textures::TextureAtlas>(page.get());
        game::gameScene::battle::BattleMainUI::battleTextureAtlas = made;
        auto& atlas = *made;
        atlas.addRegion("image88", platform::geom::Rectangle(600, 0, 72, 96));
        const std::pair<const char*, platform::geom::Rectangle> regions[] = {
            {"bat_startline", {0, 100, 540, 20}}, {"bat_round1", {0, 120, 406, 100}},
            {"bat_round2", {0, 220, 406, 100}},   {"bat_fight", {0, 320, 442, 110}},
            {"b_bloodbg", {0, 430, 240, 46}},     {"b_blooda01", {250, 430, 229, 20}},
            {"b_blooda02", {250, 450, 11, 20}},   {"b_bloodb01", {262, 450, 229, 20}},
            {"b_bloodb02", {490, 450, 11, 20}},   {"b_baomu", {100, 0, 338, 94}}};
        for (const auto& [name, rect] : regions) atlas.addRegion(name, rect);
        for (const char* name : {"battle", "skillhuo"}) clip(name, 6);
        game::tools::Config::gi().skill = Json::parse(R"({
            "301": {"skillId": 301, "name": "Thunder", "rarity": "B", "type": 1},
            "302": {"skillId": 302, "name": "Stone", "rarity": "C", "type": 1},
            "303": {"skillId": 303, "name": "Storm", "rarity": "A", "type": 2},
            "304": {"skillId": 304, "name": "Calm", "rarity": "A", "type": 3}})");
        layer = platform::make<engine::display::Sprite>();
    }
    void TearDown() override {
        vex::anim::AnimUpdateManager::resetForTesting();
        FighterFixture::TearDown();
    }
    // A clip of `frames` empty frames, cached under name.
    Clip* clip(const std::string& name, int frames) {
        auto json = Json::array();
        for (int i = 0; i < frames; ++i) json.push_back(Json::array());
        auto made = platform::make<Clip>(json, Json::array(), Clip::Pools{});
        made->stop();
        game::tools::AnimationCache::gi()->cacheAnimation(name, made.get());
        return made.get();
    }
    // A loaded fighter of a side at line-up index, with hit points and will.
    platform::Ref<Fighter> fighter(bool self, int32_t index, int32_t hp = 100, int32_t will = 0) {
        auto f = platform::make<Fighter>(self);
        records.push_back(record(5001 + index, hp, 1, index));
        records.back()->will = will;
        f->setCardInfo(records.back().get());
        loop().runPosted();
        f->posX = 100 + 60 * index;
        f->posY = self ? 600 : 300;
        f->setX(f->posX);
        f->setY(f->posY);
        layer->addChild(f.get());
        return f;
    }
    std::vector<platform::Ref<Fighter>> side(bool self, int32_t count, int32_t hp = 100) {
        std::vector<platform::Ref<Fighter>> list;
        for (int32_t i = 0; i < count; ++i) list.push_back(fighter(self, i, hp));
        return list;
    }
    static double frameRate() {
        return engine::core::Engine::current()->nativeStage()->frameRate();
    }

    platform::Ref<engine::display::Sprite> layer;
    std::vector<platform::Ref<Record>> records;
};

}  // namespace game_test
