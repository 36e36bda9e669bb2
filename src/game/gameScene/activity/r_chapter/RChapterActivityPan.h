#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/gameScene/activity/Activity.h"
#include "platform/Function.h"
#include "platform/Value.h"

namespace engine::display {
class Image;
}
namespace engine::events {
class Event;
}
namespace engine::text {
class TextField;
}
namespace game::items {
class EquipmentItemIcon;
class OtherItem;
class TextBgItem;
}  // namespace game::items
namespace game::model {
class SkillVo;
}
namespace game::ui::button {
class GreenBigButton;
}

namespace game::gameScene::activity::r_chapter {

// A skill chapter's page of the activity hub: the skill in the middle, its fragments on three,
// four or six slots around it with the number held of each, and the merge button. A missing
// fragment opens the snatching list; a merge shows the new skill and, when it ended the
// chapter, asks the hub to drop the page.
class RChapterActivityPan : public Activity {
public:
    static constexpr size_t SLOTS = 6;
    // Slot positions (x, y) and the slot sets of six, four and three fragments.
    static const std::array<std::array<double, 2>, SLOTS> POSITIONS;
    static const std::vector<int32_t> ALS, FOS, THS;

    // A snatch did not bring the fragment: the hub shows the failure dialogue when it is shown
    // again.
    static inline bool showDialog = false;

    explicit RChapterActivityPan(platform::Function mergeCallBack);
    ~RChapterActivityPan() override;
    PLATFORM_CLASS_NAME("game.gameScene.activity.r_chapter::RChapterActivityPan")

    // Makes the hub build this page for chapter pages (the wiring calls it).
    static void install();
    static void uninstall();

    void sendURL() override;
    void setChapeterIdx(int32_t idx) override;
    void hubSwitchIn(bool current) override;
    void showFailDialog();
    void onResult() {}
    void refreshItemNum(bool isGet, bool isWin);
    void closeBack();
    void clickItem(int32_t imgId, int32_t index);
    void clickCallBack();
    void onPieceClick();
    void onMergeResult(const platform::Value& result);
    void onFailResult(const platform::Value& result);
    void onWindowClose();
    void onPonderSkill();
    // The merged skill's window: "ponderskill" closes it and opens the skill's strengthening,
    // "cancel" closes it. Neither needs the page, which a chapter's last merge removes.
    static void ponderSkill(const platform::Ref<model::SkillVo>& skill);
    static void closeSkillWindow();
    void listURL();
    void onListResult(const platform::Value& result);
    // The numeral word of num (from 1), or empty when there is none.
    std::string getZhNum(int32_t num);

    // The slot set of a skill's rarity and the picture letter of its kind.
    static const std::vector<int32_t>& slotsOf(const std::string& rarity);
    static char letterOf(int32_t skillType);

    int32_t chapIdx() const { return _chapIdx; }
    int32_t skillId() const { return _skillId; }
    items::OtherItem* slot(size_t i) const { return _itemArr[i].get(); }
    items::EquipmentItemIcon* skillItem() const { return _skillItem.get(); }
    items::TextBgItem* nameItem() const { return _nameItem.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }
    ui::button::GreenBigButton* pieceBtn() const { return _pieceBtn.get(); }
    int32_t draws() const { return _draws; }

private:
    // Slot taps: the page listens itself, keeping no touch (the hub's pages live as long as
    // the program, and a kept touch would keep the whole display tree).
    void onSlotTouch(engine::events::Event* event);

    int32_t _chapIdx = 0;
    int32_t _skillId = 0;
    bool _isInit = true;
    bool _isWin = false;
    int32_t _imgId = 0;
    int32_t _index = 0;
    int32_t _draws = 0;
    bool _merging = false;
    platform::Ref<engine::display::Image> _bgImg;
    platform::Ref<ui::button::GreenBigButton> _pieceBtn;
    platform::Function _mergeCallBack;
    platform::Ref<items::EquipmentItemIcon> _skillItem;
    platform::Ref<items::TextBgItem> _nameItem;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<model::SkillVo> _newVO;
    platform::Ref<model::SkillVo> _skillVO;
    std::array<platform::Ref<items::OtherItem>, SLOTS> _itemArr;
    std::vector<std::string> _zharr;
    int32_t _pressedSlot = -1;
    double _pressX = 0;
    double _pressY = 0;
};

}  // namespace game::gameScene::activity::r_chapter
