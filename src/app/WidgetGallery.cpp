/*
 * Builds one screen of sample widgets and traces what is done with them, so that taps and choices
 * can be followed from the trace output. The constructor prepares the stage size, art and tables
 * first, because the widgets built after that take their labels and card values from them. The
 * display list holds the background, the widget page and a window layer on top; the item page is
 * slipped in below that layer the first time it is asked for. Switching pages only changes which
 * of the two is visible, so both keep their state.
 */
#include "app/WidgetGallery.h"

#include <string>
#include <vector>

#include "app/ItemGallery.h"
#include "app/placed.h"
#include "engine/events/Event.h"
#include "game/Global.h"
#include "game/items/Backgound.h"
#include "game/items/TextBgItem.h"
#include "game/managers/FontManager.h"
#include "game/managers/SoundManager.h"
#include "game/model/CardInfoVo.h"
#include "game/model/CardVo.h"
#include "game/tools/AppFiles.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/MessageAlert.h"
#include "game/tools/RadioButton.h"
#include "game/ui/MainPage.h"
#include "game/ui/WidgetAssets.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/CloseButton.h"
#include "game/ui/button/GreenBigButton.h"
#include "game/ui/button/GreenButton.h"
#include "game/ui/button/OrangeButton.h"
#include "game/ui/gameUI/CardBaseProperty.h"
#include "game/ui/gameUI/CardCombInfo.h"
#include "game/ui/gameUI/ExSlot.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace app {

namespace {

using game::tools::AppFiles;
using platform::Function;
using platform::make;
using platform::Ref;

// The game's interface atlases, icons, picture loader, fonts and sounds serve the widgets; the
// main page's atlas and the fonts are made here as the start-up would. Each click sound is also
// traced.
void useGameArt() {
    // A failure here is traced and the gallery still opens. The two calls share one try, so when
    // initUI throws, the fonts are not registered either.
    try {
        game::ui::MainPage::initUI();
        game::managers::FontManager::gi()->registbb_Font();
    } catch (const platform::Error& e) {
        platform::trace("widget gallery: no main-page atlas or fonts: " + e.toString());
    }
    // Set outside the try, so click sounds are traced and played even when the atlas or the fonts
    // failed.
    game::ui::WidgetAssets::actionSound = [](int32_t effect) {
        platform::testTrace("sound " + platform::numberToString(effect));
        game::managers::SoundManager::playActionSound(effect);
    };
}

void readTables() {
    auto& config = game::tools::Config::gi();
    // Each table stands alone: one that is missing or cannot be filled in is traced, and the loop
    // goes on with the next. The text is checked first, so *text is read only when there is one.
    for (const char* name : {"lang", "cards", "cards_partner", "equipments", "skill", "items"}) {
        const auto text = AppFiles::readText(std::string("config_file/") + name + ".txt");
        if (!text || !config.fillFromText(name, *text)) {
            platform::trace(std::string("widget gallery: no table ") + name);
        }
    }
}

// Writes the event's type and its data as text, which lets the tab row and the radio column share
// one listener.
void widgetGalleryTraceEvent(engine::events::Event* event) {
    platform::testTrace(event->type() + " " + platform::toString(event->data()));
}

// The lambda keeps its own copy of the name, so the function can outlive the string passed in
// here.
Function tapped(const std::string& name) {
    return Function([name] { platform::testTrace("tapped " + name); });
}

}  // namespace

// The order matters: tables are read before any label or card is made, and children added later
// are drawn over earlier ones, which puts the window layer in front.
WidgetGallery::WidgetGallery() {
    game::Global::stageWidth = 640;
    game::Global::stageHeight = 960;
    useGameArt();
    readTables();
    auto background = make<game::items::Backgound>(game::items::Backgound::MIAN);
    addChild(background.get());
    mPage = make<engine::display::Sprite>();
    addChild(mPage.get());
    addButtons();
    addChoices();
    addPlates();
    addCard();
    placed(mPage.get(),
           make<game::ui::button::BlueButton>(Function([this] { showItems(true); }),
                                              game::tools::Lang::gi().getBtn("bag")),
           335, 860)
        ->setName("items");
    // The windows the widgets open (a card head's card window) show over both pages.
    mWindows = make<engine::display::Sprite>();
    addChild(mWindows.get());
    game::Global::windowLayer = mWindows;
}

// Shows the item page for true and the widget page for false. The item page is built on the first
// call and kept, so later calls only swap visibility.
void WidgetGallery::showItems(bool value) {
    if (!mItems) {
        mItems = make<engine::display::Sprite>();
        mItems->addChild(make<ItemGallery>().get());
        placed(mItems.get(),
               make<game::ui::button::BlueButton>(Function([this] { showItems(false); }),
                                                  game::tools::Lang::gi().getBtn("back")),
               335, 860);
        // Inserting at the window layer's own index moves that layer up by one. With the
        // background at 0, the widget page at 1 and the windows at 2, the item page takes 2 and
        // the windows go to 3, still in front.
        addChildAt(mItems.get(), getChildIndex(mWindows.get()));
    }
    mPage->setVisible(!value);
    mItems->setVisible(value);
    platform::testTrace(value ? "gallery page items" : "gallery page widgets");
}

WidgetGallery::~WidgetGallery() {
    // The global layer is cleared only while it is still this gallery's; a layer that someone else
    // has set since then stays.
    if (game::Global::windowLayer == mWindows) game::Global::windowLayer = nullptr;
}

void WidgetGallery::addButtons() {
    using namespace game::ui::button;
    placed(mPage.get(), make<GreenBigButton>(tapped("green big"), "GreenBig"), 30, 20);
    placed(mPage.get(), make<CloseButton>(tapped("close"), "Close"), 335, 20);
    auto blue = placed(mPage.get(), make<BlueButton>(tapped("blue (grey)"), "Blue"), 30, 115);
    // The disabled button shows the grey look.
    blue->setEnabled(false);
    placed(mPage.get(), make<GreenButton>(tapped("green"), "Green"), 335, 115);
    auto name =
        placed(mPage.get(),
               make<OrangeButton>(Function([this] {
                                      // The callback is bound weakly, so the dialog's function
                                      // does not keep the gallery alive. The 7 is the longest name
                                      // the dialog takes.
                                      game::tools::MessageAlert::gi()->openTextInputDialog(
                                          game::tools::Lang::gi().getBtn("usernnnn"),
                                          Function::weak(this, &WidgetGallery::onConfirmed), 7);
                                  }),
                                  "Name"),
               30, 210);
    name->setName("name");
    // Kept as a member because onConfirmed writes the entered name here; "-" stands until then.
    mConfirmed = placed(
        mPage.get(),
        make<engine::text::TextField>(420, 74, "-", game::Global::BASEFONT, 26, 0xFFFFFF, true),
        200, 210);
    mConfirmed->setHAlign("left");
}

void WidgetGallery::addChoices() {
    auto tabs = make<game::tools::ButtonGroup>(
        nullptr, nullptr,
        std::vector<platform::Value>{platform::Value("Cards"), platform::Value("Skills"),
                                     platform::Value("Items")});
    // The listener goes on before defaultSelectBtn, so an event sent by that first selection is
    // traced as well. The radio column below follows the same order.
    tabs->addEventListener(game::tools::ButtonGroup::CLICK_BTN_GROUP, widgetGalleryTraceEvent);
    placed(mPage.get(), tabs, 30, 305);
    tabs->defaultSelectBtn(0);
    auto radios = make<game::tools::RadioButton>(std::vector<platform::Value>{
        platform::Value("Easy"), platform::Value("Normal"), platform::Value("Hard")});
    radios->addEventListener(game::tools::RadioButton::CLICK_RADIO, widgetGalleryTraceEvent);
    placed(mPage.get(), radios, 30, 390);
    radios->defaultSelectBtn(0);
}

void WidgetGallery::addPlates() {
    using game::items::TextBgItem;
    auto coins = placed(mPage.get(), make<TextBgItem>("12800", TextBgItem::SMALL), 400, 400);
    coins->addIcon(TextBgItem::ICOIN, -30);
    auto exp = placed(mPage.get(), make<TextBgItem>("356", TextBgItem::MIDDLE), 400, 450);
    exp->addIcon(TextBgItem::IEXP, -30);
    placed(mPage.get(), make<TextBgItem>("LONG", TextBgItem::LONG), 320, 500);
    auto slot = placed(mPage.get(),
                       make<game::ui::gameUI::ExSlot>(game::ui::gameUI::ExSlot::EXP_BG,
                                                      game::ui::gameUI::ExSlot::USER_EXP),
                       400, 560);
    // Fills the bar to 30 of 100.
    slot->setData(30, 100);
}

void WidgetGallery::addCard() {
    const auto& cards = game::tools::Config::gi().cards;
    const auto& partners = game::tools::Config::gi().cards_partner;
    // Stays 0 when the cards table is not an object or no card fits; the card widgets are then
    // still built, with id 0.
    int32_t cardId = 0;
    if (cards.is_object()) {
        for (auto it = cards.begin(); it != cards.end(); ++it) {
            // Takes the first card whose key is also in the partner table and stops there, so the
            // same tables give the same card on each run.
            if (!it->is_object() || !partners.contains(it.key())) continue;
            cardId = platform::toInt32(platform::Value::fromJson((*it)["id"]));
            break;
        }
    }
    // The card's static data shows its base values; a card made from it, its combinations.
    auto info = make<game::model::CardInfoVo>(cardId);
    auto card = make<game::model::CardVo>(platform::Json{{"cardId", cardId}});
    card->cardId = cardId;
    auto values = placed(mPage.get(),
                         make<game::ui::gameUI::CardBaseProperty>(
                             game::ui::gameUI::CardBaseProperty::TWOH, 45, 8, true),
                         60, 640);
    values->setBaseData(*info);
    auto combs = placed(mPage.get(), make<game::ui::gameUI::CardCombInfo>(), 330, 640);
    combs->setCombInfo(*card);
}

// Called with the text confirmed in the dialog; the trace gets the same string as the label.
void WidgetGallery::onConfirmed(std::string text) {
    platform::testTrace("confirmed " + text);
    mConfirmed->setText(text);
}

}  // namespace app
