/*
 * Builds a column of radio buttons with a label beside each, where every selection leaves at most
 * one marked. A tap on a ring goes through the radio's touch manager to its click handler, which
 * hands its index to the group; the group moves the mark and then dispatches CLICK_RADIO with that
 * index. A radio does not mark itself on a tap, so the group alone decides what is selected.
 */
#include "game/tools/RadioButton.h"

#include "engine/display/Image.h"
#include "game/Global.h"
#include "game/managers/TouchManager.h"
#include "game/managers/TouchObject.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/WordColours.h"
#include "platform/Convert.h"

namespace game::tools {

namespace {

using platform::Function;
using platform::Ref;

// One radio: the ring, and above it a layer with the mark. Only a tap on the ring counts.
class RadioBtn : public engine::display::Sprite {
public:
    RadioBtn(int32_t index, Function clickFun) : mIndex(index), mClickFun(std::move(clickFun)) {
        auto ring = platform::make<engine::display::Image>(
            ui::WidgetAssets::getButtonUI("u_buttenselectb").get());
        addChild(ring.get());
        mSel = platform::make<engine::display::Sprite>();
        auto mark = platform::make<engine::display::Image>(
            ui::WidgetAssets::getButtonUI("u_buttenselecta").get());
        mark->setX(3);
        mark->setY(3);
        mSel->addChild(mark.get());
        // The mark lies on the ring's middle: a tap there is the ring's.
        mSel->setTouchable(false);
        addChild(mSel.get());
        auto touch = platform::make<managers::TouchObject>(ring.get());
        touch->click = Function::weak(this, &RadioBtn::onClick);
        mTouchManager = platform::make<managers::TouchManager>();
        mTouchManager->add(touch.get());
    }
    PLATFORM_CLASS_NAME("game.tools::RadioBtn")

    void dispose() override {
        // Touch handling ends and the callback is cleared before the base class disposes the
        // sprite; onClick tests the callback, so a call after this does nothing.
        mTouchManager->dispose();
        mClickFun = nullptr;
        Sprite::dispose();
    }

    bool selected() const { return mSelected; }
    void setSelected(bool value) {
        mSelected = value;
        mSel->setVisible(value);
    }

private:
    void onClick() {
        if (mClickFun) mClickFun(mIndex);
    }

    Ref<engine::display::Sprite> mSel;
    bool mSelected = false;
    int32_t mIndex;
    Function mClickFun;
    Ref<managers::TouchManager> mTouchManager;
};

}  // namespace

RadioButton::RadioButton(const std::vector<platform::Value>& names) {
    init(names);
}

RadioButton::~RadioButton() = default;

void RadioButton::initData(const std::vector<platform::Value>& arr) {
    init(arr);
}

void RadioButton::refreshData(const std::vector<platform::Value>&) {}

// Moves the mark as a tap does but dispatches no CLICK_RADIO, so listeners hear only of taps.
void RadioButton::defaultSelectBtn(int32_t idx) {
    selectBtn(idx);
}

// Builds the rows once. The constructor already comes through here, so a later initData returns at
// the guard and keeps the existing rows.
void RadioButton::init(const std::vector<platform::Value>& nameAry) {
    if (mIsInit) return;
    mIsInit = true;
    for (size_t i = 0; i < nameAry.size(); ++i) {
        const double row = static_cast<double>(i);
        auto radio = platform::make<RadioBtn>(static_cast<int32_t>(i),
                                              Function::weak(this, &RadioButton::clickCallBack));
        addChild(radio.get());
        // Rings and labels step by different gaps, 12 and 10: with a radio 30 high, row 2 has its
        // ring at 84 and its label at 80.
        radio->setY(row * (radio->height() + 12));
        // A null name still gets a row with an empty label, so each radio's index stays equal to
        // its position in the list.
        const std::string text = nameAry[i].isNullish() ? "" : platform::toString(nameAry[i]);
        auto label = getTextF(text, platform::toInt32(radio->height()));
        addChild(label.get());
        label->setX(50);
        label->setY(row * (radio->height() + 10));
        mBtns.push_back(radio);
    }
}

// A listener may release the group while handling the event, hence the reference held to the end.
// The mark moves first, so listeners already find the new selection in place.
void RadioButton::clickCallBack(int32_t index) {
    Ref<RadioButton> self(this);
    selectBtn(index);
    dispatchEventWith(CLICK_RADIO, false, index);
}

// Clears every mark before setting one. An index outside the list, such as -1 or 3 with three
// radios, therefore leaves nothing selected.
void RadioButton::selectBtn(int32_t idx) {
    for (const auto& radio : mBtns) static_cast<RadioBtn*>(radio.get())->setSelected(false);
    if (idx >= 0 && static_cast<size_t>(idx) < mBtns.size()) {
        // The cast holds because init is what fills mBtns here, and it adds only RadioBtn objects.
        static_cast<RadioBtn*>(mBtns[idx].get())->setSelected(true);
    }
}

// The label box is as high as its radio, cut to a whole number, and 300 wide whatever the length
// of the text.
Ref<engine::text::TextField> RadioButton::getTextF(const std::string& str, int32_t btnH) {
    // The options stand on the training's dark frame: their words in its light cream.
    auto text = platform::make<engine::text::TextField>(300, btnH, str, Global::BASEFONT, 25,
                                                        ui::WordColours::DARK_WORDS, true);
    text->setHAlign("left");
    return text;
}

}  // namespace game::tools
