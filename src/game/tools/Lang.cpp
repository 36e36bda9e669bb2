#include "game/tools/Lang.h"

#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Error.h"

namespace game::tools {

namespace {

const platform::Json kNull;

const platform::Json& lookUp(const platform::Json& part, std::string_view key) {
    const platform::Json* v = Record::member(part, key);
    return v ? *v : kNull;
}

std::string asText(const platform::Json& part, std::string_view key) {
    const platform::Json* v = Record::member(part, key);
    return v ? platform::toString(*v) : std::string("undefined");
}

void replaceFirst(std::string& s, std::string_view what, std::string_view with) {
    const auto at = s.find(what);
    if (at != std::string::npos) s.replace(at, what.size(), with);
}

}  // namespace

std::unique_ptr<Lang>& Lang::instance() {
    static std::unique_ptr<Lang> single;
    return single;
}

Lang& Lang::gi() {
    auto& single = instance();
    if (!single) single.reset(new Lang(Single{}, Config::gi().langConfig));
    return *single;
}

void Lang::resetInstance() {
    instance().reset();
}

Lang::Lang(const Json& langObject) {
    if (instance()) throw platform::Error("not single！");
    txt = langObject;
    init();
}

Lang::Lang(Single, const Json& langObject) : txt(langObject) {
    init();
}

void Lang::init() {
    btnLang = lookUp(txt, "button");
    UILang = lookUp(txt, "UI");
    settingLang = lookUp(txt, "setting");
    regionLang = lookUp(txt, "region");
    areaLang = lookUp(txt, "area");
    sentence = lookUp(txt, "sentence");
    remote = lookUp(txt, "remote");
    activity = lookUp(txt, "activity");
}

std::string Lang::getBtn(std::string_view key, const Args& args) const {
    return getString(lookUp(btnLang, key), args);
}
std::string Lang::getSentence(std::string_view key, const Args& args) const {
    return getString(lookUp(sentence, key), args);
}
std::string Lang::getActivity(std::string_view key, const Args& args) const {
    return getString(lookUp(activity, key), args);
}
std::string Lang::getUI(std::string_view key) const {
    return asText(UILang, key);
}
std::string Lang::getArea(std::string_view key) const {
    return asText(areaLang, key);
}
std::string Lang::getRegion(std::string_view key) const {
    return asText(regionLang, key);
}
std::string Lang::getRemote(std::string_view key) const {
    return asText(remote, key);
}

std::string Lang::getString(const Json& text, const Args& args) {
    std::string result;
    if (!text.is_string() || text.get_ref<const std::string&>().empty()) return result;
    result = text.get<std::string>();
    replaceFirst(result, "\\n", "\n");
    for (size_t i = 0; i < args.size(); ++i) {
        replaceFirst(result, "{" + std::to_string(i) + "}", platform::toString(args[i]));
    }
    return result;
}

}  // namespace game::tools
