#include "app/WidgetGallery.h"

#include <map>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/events/Event.h"
#include "engine/textures/Texture.h"
#include "engine/textures/TextureAtlas.h"
#include "game/Global.h"
#include "game/items/Backgound.h"
#include "game/items/TextBgItem.h"
#include "game/tools/AppFiles.h"
#include "game/tools/ButtonGroup.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "game/tools/MessageAlert.h"
#include "game/tools/RadioButton.h"
#include "game/ui/MainPage.h"
#include "game/ui/PictureLoader.h"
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
#include "platform/Trace.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PictureDecoder.h"

namespace app {

namespace {

using engine::textures::Texture;
using engine::textures::TextureAtlas;
using game::tools::AppFiles;
using platform::Function;
using platform::make;
using platform::Ref;

Ref<Texture> picture(const std::string& relativePath) {
    const auto bytes = AppFiles::readText(relativePath);
    if (!bytes) return nullptr;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
    auto bitmap = platform::display::PictureDecoder::decode({data, bytes->size()});
    return bitmap ? Texture::fromBitmapData(bitmap.get(), false) : nullptr;
}

Ref<TextureAtlas> atlas(const std::string& name) {
    auto texture = picture("assets/embedded/" + name + ".png");
    const auto xml = AppFiles::readText("assets/embedded/" + name + ".xml");
    if (!texture || !xml) {
        platform::trace("widget gallery: no atlas " + name + " in " +
                        AppFiles::applicationDirectory());
        return nullptr;
    }
    pugi::xml_document doc;
    doc.load_string(xml->c_str());
    return make<TextureAtlas>(texture.get(), doc);
}

// Pictures by name from the application's background folder, at once.
class FolderPictureLoader : public game::ui::PictureLoader {
public:
    void load(const std::string& name, bool cache, int kind) override {
        auto texture = picture("assets/ui/background/" + name + ".png");
        if (!texture) {
            PictureLoader::load(name, cache, kind);
            return;
        }
        dispatchEventWith(LOADEDTEXTURE, false, platform::Value(texture.get()));
    }
};

// The generated atlases stand in for the game's atlas manager until it is wired in.
void useGeneratedArt() {
    using game::ui::WidgetAssets;
    static std::map<std::string, Ref<TextureAtlas>> atlases;
    for (const char* name : {"buttonUI", "iconUI", "bgUI", "scale9BgUI", "mainScene"}) {
        atlases[name] = atlas(name);
    }
    const auto from = [](const char* name) {
        return [name](const std::string& texture) -> Ref<Texture> {
            auto found = atlases[name];
            return found ? found->getTexture(texture) : nullptr;
        };
    };
    WidgetAssets::buttonUI = from("buttonUI");
    WidgetAssets::iconUI = from("iconUI");
    WidgetAssets::bgUI = from("bgUI");
    WidgetAssets::scale9BgUI =
        [](const std::string& name) -> Ref<toolkit::textures::Scale9Textures> {
        auto found = atlases["scale9BgUI"];
        auto texture = found ? found->getTexture(name) : nullptr;
        if (!texture) return nullptr;
        return make<toolkit::textures::Scale9Textures>(
            texture.get(),
            platform::geom::Rectangle(20, 20, texture->width() - 40, texture->height() - 40));
    };
    WidgetAssets::pictureLoader = [] { return make<FolderPictureLoader>(); };
    WidgetAssets::actionSound = [](int32_t effect) {
        platform::trace("sound " + platform::numberToString(effect));
    };
    game::ui::MainPage::UItextureAtlas = atlases["mainScene"];
}

void readTables() {
    auto& config = game::tools::Config::gi();
    for (const char* name : {"lang", "cards", "cards_partner"}) {
        const auto text = AppFiles::readText(std::string("config_file/") + name + ".txt");
        if (!text || !config.fillFromText(name, *text)) {
            platform::trace(std::string("widget gallery: no table ") + name);
        }
    }
}

void traceEvent(engine::events::Event* event) {
    platform::trace(event->type() + " " + platform::toString(event->data()));
}

template <class T>
Ref<T> placed(engine::display::Sprite* parent, Ref<T> child, double x, double y) {
    child->setX(x);
    child->setY(y);
    parent->addChild(child.get());
    return child;
}

Function tapped(const std::string& name) {
    return Function([name] { platform::trace("tapped " + name); });
}

}  // namespace

WidgetGallery::WidgetGallery() {
    game::Global::stageWidth = 640;
    game::Global::stageHeight = 960;
    useGeneratedArt();
    readTables();
    auto background = make<game::items::Backgound>(game::items::Backgound::MIAN);
    addChild(background.get());
    addButtons();
    addChoices();
    addPlates();
    addCard();
}

WidgetGallery::~WidgetGallery() = default;

void WidgetGallery::addButtons() {
    using namespace game::ui::button;
    placed(this, make<GreenBigButton>(tapped("green big"), "GreenBig"), 30, 20);
    placed(this, make<CloseButton>(tapped("close"), "Close"), 335, 20);
    auto blue = placed(this, make<BlueButton>(tapped("blue (grey)"), "Blue"), 30, 115);
    blue->setEnabled(false);
    placed(this, make<GreenButton>(tapped("green"), "Green"), 335, 115);
    auto name =
        placed(this,
               make<OrangeButton>(Function([this] {
                                      game::tools::MessageAlert::gi()->openTextInputDialog(
                                          game::tools::Lang::gi().getBtn("usernnnn"),
                                          Function::weak(this, &WidgetGallery::onConfirmed), 7);
                                  }),
                                  "Name"),
               30, 210);
    name->setName("name");
    mConfirmed = placed(
        this,
        make<engine::text::TextField>(420, 74, "-", game::Global::BASEFONT, 26, 0xFFFFFF, true),
        200, 210);
    mConfirmed->setHAlign("left");
}

void WidgetGallery::addChoices() {
    auto tabs = make<game::tools::ButtonGroup>(
        nullptr, nullptr,
        std::vector<platform::Value>{platform::Value("Cards"), platform::Value("Skills"),
                                     platform::Value("Items")});
    tabs->addEventListener(game::tools::ButtonGroup::CLICK_BTN_GROUP, traceEvent);
    placed(this, tabs, 30, 305);
    tabs->defaultSelectBtn(0);
    auto radios = make<game::tools::RadioButton>(std::vector<platform::Value>{
        platform::Value("Easy"), platform::Value("Normal"), platform::Value("Hard")});
    radios->addEventListener(game::tools::RadioButton::CLICK_RADIO, traceEvent);
    placed(this, radios, 30, 390);
    radios->defaultSelectBtn(0);
}

void WidgetGallery::addPlates() {
    using game::items::TextBgItem;
    auto coins = placed(this, make<TextBgItem>("12800", TextBgItem::SMALL), 400, 400);
    coins->addIcon(TextBgItem::ICOIN, -30);
    auto exp = placed(this, make<TextBgItem>("356", TextBgItem::MIDDLE), 400, 450);
    exp->addIcon(TextBgItem::IEXP, -30);
    placed(this, make<TextBgItem>("LONG", TextBgItem::LONG), 320, 500);
    auto slot = placed(this,
                       make<game::ui::gameUI::ExSlot>(game::ui::gameUI::ExSlot::EXP_BG,
                                                      game::ui::gameUI::ExSlot::USER_EXP),
                       400, 560);
    slot->setData(30, 100);
}

void WidgetGallery::addCard() {
    const auto& cards = game::tools::Config::gi().cards;
    const auto& partners = game::tools::Config::gi().cards_partner;
    game::ui::CardFigures card;
    if (cards.is_object()) {
        for (auto it = cards.begin(); it != cards.end(); ++it) {
            if (!it->is_object() || !partners.contains(it.key())) continue;
            card.cardId = platform::toInt32(platform::Value::fromJson((*it)["id"]));
            card.baseHp = platform::toInt32(platform::Value::fromJson((*it)["baseHp"]));
            card.baseAtk = platform::toInt32(platform::Value::fromJson((*it)["baseAtk"]));
            card.baseDef = platform::toInt32(platform::Value::fromJson((*it)["baseDef"]));
            card.baseWis = platform::toInt32(platform::Value::fromJson((*it)["baseWis"]));
            break;
        }
    }
    // Until the card manager is wired in, only combinations that need nothing count.
    game::ui::WidgetAssets::cardsPartner = [](const platform::Json& record,
                                              const game::ui::CardFigures&) {
        const auto data = record.find("data");
        return data != record.end() && data->is_array() && data->empty();
    };
    auto values = placed(this,
                         make<game::ui::gameUI::CardBaseProperty>(
                             game::ui::gameUI::CardBaseProperty::TWOH, 45, 8, true),
                         60, 640);
    values->setBaseData(card);
    auto combs = placed(this, make<game::ui::gameUI::CardCombInfo>(), 330, 640);
    combs->setCombInfo(card);
}

void WidgetGallery::onConfirmed(std::string text) {
    platform::trace("confirmed " + text);
    mConfirmed->setText(text);
}

}  // namespace app
