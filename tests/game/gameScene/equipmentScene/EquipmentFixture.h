/*
 * Sets up the equipment scenes for tests and gives them helpers to open a scene and read what it
 * shows. SetUp registers the scenes, adds their texts and fills EquipmentManager; the openers then
 * go through the scene controller and run one frame before they fetch the scene from its slot. The
 * readers walk the one CardList that the scenes share, so they report on whichever scene filled it
 * last.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/gameScene/cardOffice/CardOfficeFixture.h"
#include "game/gameScene/equipmentScene/EquipExchangeScene.h"
#include "game/gameScene/equipmentScene/EquipOfficeScene.h"
#include "game/gameScene/equipmentScene/EquipmentStrengthScene.h"
#include "game/model/EquipmentVo.h"
#include "game/tools/AlertManager.h"

namespace game_test {

// The equipment screens on the card office's world, with the equipment of the player replaced
// by a store of eight pieces: card 120 wears the weapon 301 ("A"), the armour 302 ("B") and the
// adornment 303 ("C"); free are the weapons 12 ("D") and 57 ("C"), the armour 40 ("A") and 42
// ("D") and the adornment 41 ("B"). Template ids are the ids + 600.
class EquipmentFixture : public CardOfficeFixture {
protected:
    using EquipOffice = game::gameScene::equipmentScene::EquipOfficeScene;
    using Strength = game::gameScene::equipmentScene::EquipmentStrengthScene;
    using Exchange = game::gameScene::equipmentScene::EquipExchangeScene;
    using EquipmentManager = game::managers::EquipmentManager;
    using Ids = std::vector<int>;

    // The base set-up comes first, since the steps after it add to its world. The store is filled
    // last, after officePlayer(), so that the player's equipment is the eight pieces that the
    // tests count on.
    void SetUp() override {
        CardOfficeFixture::SetUp();
        EquipOffice::registerScene();
        Strength::registerScene();
        Exchange::registerScene();
        auto& c = game::tools::Config::gi();
        // The update merges: keys named here are replaced and the others stay, so captions that
        // the base set-up supplies remain usable.
        c.langConfig["button"].update(Json::parse(R"({"totalbtn": "All", "weapon": "Weapons",
            "armor": "Armour", "adorn": "Adorns", "selectsellequip": "Selling", "sale": "Sell",
            "keyselect": "One key", "strengthfast": "Quick", "strenequip": "Strengthen",
            "selchangeequip": "Choose", "downrange": "Reverse"})"));
        c.langConfig["sentence"].update(Json::parse(R"({"openabaward": "Browse",
            "selectcdequip": "Mark", "nocdequip": "No C or D", "sellequipsucc": "Sold for {0}",
            "equipupresult": "Result", "strengthview": "Preview", "agin": "Next ",
            "strengthneed": "Cost"})"));
        // Follows both updates, so that an instance created from here on finds the new texts in
        // place.
        game::tools::Lang::resetInstance();
        // These flags are global and outlive a test. Raising this one makes the first list be
        // built from this test's store, not kept from an earlier one.
        game::Global::refreshEquips = true;
        game::Global::refreshCurrCard = false;
        officePlayer({11, 12}, 0, 0);
        store();
    }
    void TearDown() override { CardOfficeFixture::TearDown(); }

    // The numbers follow from id and level: piece 12 at level 1 gets template 612, improve 101,
    // nextImprove 111 and an upgrade price of 300. A belonging of 0 means the piece is free,
    // otherwise it is the id of the wearing card.
    static Json piece(int id, int type, const char* rarity, int belonging, int level = 1) {
        return Json{{"id", id},
                    {"eqTypeId", id + 600},
                    {"type", type},
                    {"rarity", rarity},
                    {"level", level},
                    {"name", "Piece"},
                    {"improve", 100 + level},
                    {"nextImprove", 110 + level},
                    {"upgradePrice", 300 * level},
                    {"salePrice", 50},
                    {"belonging", belonging}};
    }
    // The pieces go in as one object keyed by the id in decimal, "301" for piece 301, with the
    // same id repeated inside the record.
    static void store() {
        Json pieces = Json::object();
        for (const Json& p : {piece(301, 1, "A", 120), piece(302, 2, "B", 120),
                              piece(303, 3, "C", 120), piece(12, 1, "D", 0), piece(57, 1, "C", 0),
                              piece(40, 2, "A", 0), piece(42, 2, "D", 0), piece(41, 3, "B", 0)})
            pieces[std::to_string(p["id"].get<int>())] = p;
        EquipmentManager::gi().initAllEquipment(pieces);
    }
    static bool owned(int id) { return EquipmentManager::gi().getEquipInfo(id) != nullptr; }

    // The cast gives null when the slot holds no scene of this type, so a test can assert on the
    // result before using it.
    EquipOffice* equipOffice() {
        controller()->gotoEquipOfficeScene();
        loop().runFrames(1);
        return dynamic_cast<EquipOffice*>(controller()->scene("equipOffice"));
    }
    // The scene gets a record built from the given JSON, not the one in the store, so the piece
    // need not be among the eight.
    Strength* strength(const Json& record) {
        controller()->gotoEquipStrenScene(
            platform::Value(platform::make<game::model::EquipmentVo>(record)));
        loop().runFrames(1);
        return dynamic_cast<Strength*>(controller()->scene("equipStrength"));
    }
    // The kind is 1 for weapons, 2 for armour and 3 for adornments, as in piece(). It goes both to
    // the window's static field and to the controller, because saving a choice depends on the
    // field.
    Exchange* exchange(int kind) {
        game::ui::windows::equipmentInfo::EquipmentInfoWindow::EQUIP_TYPE = kind;
        controller()->gotoEquipExchangeScene(kind);
        loop().runFrames(1);
        return dynamic_cast<Exchange*>(controller()->scene("equipExchange"));
    }
    // The equipment ids the shared list shows, in order.
    static Ids pieces() {
        Ids result;
        auto* list = CardList::gi();
        // The walk ends at the first index for which rowAt() gives null. A row with some other
        // record counts as -1, which keeps positions in the result equal to list indexes.
        for (int i = 0; auto* row = list->rowAt(i); ++i) {
            auto* p = dynamic_cast<game::model::EquipmentVo*>(row->vo());
            result.push_back(p ? p->id : -1);
        }
        return result;
    }
    // The list index of a piece, or -1.
    static int indexOf(int id) {
        // Searches the order shown now, so an index found earlier is stale once the list is
        // rebuilt or reversed.
        const Ids shown = pieces();
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == id) return static_cast<int>(i);
        return -1;
    }
    // The ids come in list order, whatever the order in which the rows were marked.
    static Ids marked() {
        Ids result;
        auto* list = CardList::gi();
        for (int i = 0; auto* row = list->rowAt(i); ++i)
            if (row->select())
                result.push_back(dynamic_cast<game::model::EquipmentVo*>(row->vo())->id);
        return result;
    }
    // The flying text shown last, or "".
    static std::string flown() {
        auto* tf = game::tools::AlertManager::gi()->langTf();
        auto* strip = game::tools::AlertManager::gi()->langSpr();
        // The text counts only while its strip has a parent; a text left over on a detached strip
        // reads as "".
        return tf && strip && strip->parent() ? tf->text() : "";
    }
};

}  // namespace game_test
