#include "game/managers/BaseManager.h"

#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "game/managers/FightingTeamManager.h"
#include "game/managers/UserInfo.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/PropertyTable.h"
#include "platform/Trace.h"
#include "toolkit/controls/List.h"
#include "toolkit/data/ListCollection.h"

namespace game::managers {
namespace {

using platform::Json;
using tools::Record;

platform::Ref<BaseManager>& baseManagerInstance() {
    static platform::Ref<BaseManager> single;
    return single;
}

const Json& levelRows() {
    static const Json none = Json::array();
    const Json* rows = Record::member(tools::Config::gi().baseConfig, "addCardLv");
    return rows && rows->is_array() ? *rows : none;
}

}  // namespace

BaseManager& BaseManager::gi() {
    auto& single = baseManagerInstance();
    if (!single) single = platform::Ref<BaseManager>::adopt(new BaseManager());
    return *single;
}

const RunState::Entry BaseManager::runState{RunState::Part::Services,
                                            [] { baseManagerInstance() = nullptr; }};

int32_t BaseManager::playerLevel() const {
    return UserInfo::gi().level;
}

int32_t BaseManager::getShowAddCard(bool total) const {
    const int32_t level = playerLevel();
    int32_t n = 0;
    for (const Json& row : levelRows()) {
        if (Record::intField(row, "lv") <= level) n = Record::intField(row, "num");
    }
    return total ? n : n - FightingTeamManager::gi().cardNum;
}

int32_t BaseManager::getNextCardLevel() const {
    const int32_t level = playerLevel();
    for (const Json& row : levelRows()) {
        if (Record::intField(row, "lv") > level) return Record::intField(row, "lv");
    }
    return 0;
}

int32_t BaseManager::getCurrLvCardNum() const {
    const int32_t level = playerLevel();
    const Json& rows = levelRows();
    for (size_t i = 0; i < rows.size(); ++i) {
        const int32_t lv = Record::intField(rows[i], "lv");
        platform::trace(std::to_string(level) + " =========> " + std::to_string(lv));
        if (lv > level) return i == 0 ? 0 : Record::intField(rows[i - 1], "num");
    }
    return rows.empty() ? 0 : Record::intField(rows.back(), "num");
}

Json BaseManager::getRecruitConfig() const {
    const Json* recruit = Record::member(tools::Config::gi().baseConfig, "recruit");
    return recruit ? *recruit : Json();
}

platform::Ref<engine::display::QuadBatch> BaseManager::getBgImage(
    engine::textures::Texture* texture, int32_t count, int32_t step, int32_t height) const {
    auto slice = engine::textures::Texture::fromTexture(
        texture, platform::geom::Rectangle(1, 0, step, height));
    auto image = platform::make<engine::display::Image>(slice.get());
    image->setSmoothing("none");
    auto batch = platform::make<engine::display::QuadBatch>();
    for (int32_t i = 0; i < count; ++i) {
        image->setX(static_cast<double>(step) * i);
        batch->addImage(*image, 1.0);
    }
    return batch;
}

void BaseManager::disposeList(toolkit::data::ListCollection* data,
                              toolkit::controls::List* list) const {
    if (data) {
        static const char* const keys[] = {"icon", "content", "iconField"};
        for (int32_t i = 0; i < data->length(); ++i) {
            const platform::Value item = data->getItemAt(i);
            platform::Object* object = item.asObject();
            const platform::PropertyTable* table = object ? object->properties() : nullptr;
            if (!table) continue;
            // A property that holds nothing counts as a key the item does not have.
            for (const char* key : keys) {
                const platform::Property* property = table->find(key);
                if (!property) continue;
                const platform::Value shown = property->get(*object);
                if (shown.isNull() || shown.isUndefined()) continue;
                if (auto* display = shown.as<engine::display::DisplayObject>())
                    display->removeFromParent(true);
                break;
            }
        }
        data->removeAll();
    }
    if (list) {
        list->clearChild();
        list->dispose();
    }
}

}  // namespace game::managers
