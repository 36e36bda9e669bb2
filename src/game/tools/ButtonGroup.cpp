/*
 * Builds a row of tab buttons from a list of labels and keeps one of them chosen. The constructor
 * settles the two faces and then init makes the tabs, at once or later through initData. A tap
 * arrives in onClick with the tab's index, which selectBtn turns into the new look and an event.
 * Layout calls work on the tabs that exist when they run, so they belong after the labels are
 * given.
 */
#include "game/tools/ButtonGroup.h"

#include "game/ui/WidgetAssets.h"
#include "platform/Convert.h"

namespace game::tools {

namespace {

std::string label(const platform::Value& name) {
    return name.isNullish() ? std::string() : platform::toString(name);
}

}  // namespace

ButtonGroup::ButtonGroup(engine::textures::Texture* upTextr, engine::textures::Texture* downTextr,
                         const std::vector<platform::Value>& names) {
    // One texture alone is ignored: the atlas pair replaces both.
    if (upTextr && downTextr) {
        mUpTextr = platform::Ref<engine::textures::Texture>(upTextr);
        mDownTextr = platform::Ref<engine::textures::Texture>(downTextr);
    } else {
        mUpTextr = ui::WidgetAssets::getButtonUI("u_buttenD02");
        mDownTextr = ui::WidgetAssets::getButtonUI("u_buttenD01");
    }
    init(names);
}

void ButtonGroup::initData(const std::vector<platform::Value>& arr) {
    init(arr);
}

void ButtonGroup::init(const std::vector<platform::Value>& nameAry) {
    // An empty list returns before the flag is set, so a later initData can still fill the row.
    if (mIsInit || nameAry.empty()) return;
    mIsInit = true;
    for (size_t i = 0; i < nameAry.size(); ++i) {
        auto tab = getBtn(static_cast<int32_t>(i), label(nameAry[i]));
        // Copied once per tab: a grey texture set on the row after this point does not reach the
        // tabs.
        tab->grayedBtn = grayedBtn;
        tab->setX(mBtnWid * static_cast<double>(i));
        addChild(tab.get());
        tab->setFontColor(0xFFFFFF);
        mBtns.push_back(tab);
    }
}

void ButtonGroup::refreshData(const std::vector<platform::Value>& arr) {
    for (size_t i = 0; i < arr.size() && i < mBtns.size(); ++i) mBtns[i]->setText(label(arr[i]));
}

void ButtonGroup::setEnabled(int32_t idx) {
    for (size_t i = 0; i < mBtns.size(); ++i) mBtns[i]->setEnabled(static_cast<int32_t>(i) <= idx);
}

void ButtonGroup::setHSpace(int32_t value) {
    mHSpace = value;
    for (size_t i = 0; i < mBtns.size(); ++i) {
        // With a gap of 5 and tabs 166 wide, tab 2 goes to 2 * (166 + 5) = 342.
        mBtns[i]->setX(static_cast<double>(i) * (mBtnWid + mHSpace));
    }
}

platform::Ref<BaseButton> ButtonGroup::getBtn(int32_t idx, const std::string& btnName) {
    mBtn = platform::make<BaseButton>(mUpTextr.get(),
                                      platform::Function::weak(this, &ButtonGroup::onClick),
                                      btnName, mDownTextr.get());
    mBtn->data = idx;
    // The chosen tab's face has an underline near its foot: captions stay above it.
    mBtn->setCaptionFoot(11);
    return mBtn;
}

void ButtonGroup::setScale(double, double) {
    for (size_t i = 0; i < mBtns.size(); ++i) {
        mBtns[i]->setBackSize(120, 55);
        mBtns[i]->setX(static_cast<double>(i) * (mHSpace + 120));
    }
}

void ButtonGroup::setSize(double swid, double shig) {
    for (size_t i = 0; i < mBtns.size(); ++i) {
        mBtns[i]->setBackSize(platform::toInt32(swid), platform::toInt32(shig));
        mBtns[i]->setX(static_cast<double>(i) * (mHSpace + swid));
    }
}

void ButtonGroup::defaultSelectBtn(int32_t idx) {
    mIndex = idx;
    selectBtn(idx);
}

void ButtonGroup::setVisible(int32_t idx, bool b) {
    for (size_t i = 0; i < mBtns.size(); ++i) {
        mBtns[i]->setVisible(b || static_cast<int32_t>(i) == idx);
    }
}

void ButtonGroup::onClick(platform::Value data) {
    const int32_t i = platform::toInt32(data);
    // mIndex starts at 0, so tapping tab 0 before any other choice does nothing; defaultSelectBtn
    // skips this test.
    if (i == mIndex) return;
    mIndex = i;
    selectBtn(i);
}

void ButtonGroup::selectBtn(int32_t idx) {
    for (const auto& tab : mBtns) {
        // A disabled tab is passed over, since setSelected would put its normal face over the grey
        // one.
        if (tab->enabled()) tab->setSelected(false);
    }
    if (idx >= 0 && static_cast<size_t>(idx) < mBtns.size()) mBtns[idx]->setSelected(true);
    // Sent even when idx lies outside the row and no tab was selected.
    dispatchEventWith(CLICK_BTN_GROUP, false, idx);
}

}  // namespace game::tools
