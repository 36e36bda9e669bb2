#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/display/Sprite.h"
#include "engine/text/TextField.h"
#include "game/items/OtherItem.h"
#include "game/items/TextBgItem.h"
#include "platform/Object.h"
#include "platform/Value.h"
#include "toolkit/controls/List.h"

namespace game::ui::windows {

// One row of the award popups' lists: the reward's icon in its rarity frame, its name and its
// count on a long plate. Each popup lays out its texts; the row reads the reward records, shows
// them and reports its picture placed, loaded or not, to its owner.
class AwardRow : public engine::display::Sprite {
public:
    void dispose() override;

    items::OtherItem* icon() const { return _propItem.get(); }
    engine::text::TextField* nameTf() const { return _nameTf.get(); }
    engine::text::TextField* numTf() const { return _numTf.get(); }

    // The opening that filled the row, and whether its picture was reported for it.
    int32_t opening = 0;
    bool reported = false;

protected:
    explicit AwardRow(std::function<void(AwardRow&)> loadOver) : _loadOver(std::move(loadOver)) {}

    // Makes the icon and adds it: a picture that cannot be loaded counts as placed too, so that
    // the lists never wait for it.
    void addIcon();
    // Adds the name, and the count after its word on a long plate below it: the count's texts
    // are 35 high, or as high as the plate when `plateHigh`.
    void addTexts(bool plateHigh);
    // Shows the picture of key, the rarity ("D" when there is none), the name and the count.
    void show(const std::string& key, std::string rarity, const std::string& name,
              const std::string& num);
    // Shows a reward record (the icon made first). A card, item, skill or equipment record gives
    // its picture and kind, name, rarity and count (a card's name and rarity come from its
    // template, its count is 1); any other record (a record object or a JSON object) shows the
    // picture named by its own "id" with its "name", "rarity" and "num" (1 when it has none),
    // of the picture kind `otherKind`, or of the icon's kind as it was when that is empty.
    void showRecord(const platform::Value& record, std::optional<int32_t> otherKind);

    platform::Ref<engine::text::TextField> _nameTf;
    platform::Ref<engine::text::TextField> _numInfo;
    platform::Ref<engine::text::TextField> _numTf;
    platform::Ref<items::TextBgItem> _numItem;
    platform::Ref<items::OtherItem> _propItem;

private:
    void iconPlaced();

    std::function<void(AwardRow&)> _loadOver;
};

// An award popup's heading in `parent`: one centred line across the window, at y 80.
platform::Ref<engine::text::TextField> awardHeading(engine::display::Sprite& parent, double width);

// A list of award rows in `parent` at `y`, as wide as the window (a list as wide as the stage,
// inside the window, runs off its right): the rows 10 apart, 100 in from the left, each shown
// as its record's "content". Each list has a layout of its own: a virtual list writes its
// counts of rows left out into its layout, and two lists of different lengths sharing one
// would invalidate each other without end.
platform::Ref<toolkit::controls::List> awardList(engine::display::Sprite& parent, double width,
                                                 double height, double y);

// A row's owner hears of the rows of its own kind.
template <class Row>
std::function<void(AwardRow&)> awardRowReport(std::function<void(Row&)> loadOver) {
    if (!loadOver) return nullptr;
    return [loadOver = std::move(loadOver)](AwardRow& row) { loadOver(static_cast<Row&>(row)); };
}

}  // namespace game::ui::windows
