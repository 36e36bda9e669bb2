#include "game/tools/Lang.h"

#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace game::tools {

namespace {

const platform::Json kNull;

const platform::Json& lookUp(const platform::Json& part, std::string_view key) {
    const platform::Json* v = Record::member(part, key);
    return v ? *v : kNull;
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

void Lang::reportOnce(const char* partName, std::string_view key, const char* what) const {
    std::string id = std::string(partName) + " " + std::string(key);
    if (_reported.count(id)) return;
    platform::trace("[Lang] " + id + ": " + what);
    _reported.insert(std::move(id));
}

std::string Lang::fill(const char* partName, const Json& part, std::string_view key,
                       const Args& args) const {
    const Json* v = Record::member(part, key);
    if (!v || v->is_null()) {
        reportOnce(partName, key, "no such text");
        return {};
    }
    std::string text = getString(*v, args);
    if (dropPlaceholders(text)) reportOnce(partName, key, "placeholders left unfilled");
    return text;
}

std::string Lang::stored(const char* partName, const Json& part, std::string_view key) const {
    const Json* v = Record::member(part, key);
    if (!v || v->is_null()) {
        reportOnce(partName, key, "no such text");
        return {};
    }
    return platform::toString(*v);
}

std::string Lang::getBtn(std::string_view key, const Args& args) const {
    return fill("button", btnLang, key, args);
}
std::string Lang::getSentence(std::string_view key, const Args& args) const {
    return fill("sentence", sentence, key, args);
}
std::string Lang::getActivity(std::string_view key, const Args& args) const {
    return fill("activity", activity, key, args);
}
std::string Lang::getUI(std::string_view key) const {
    return stored("UI", UILang, key);
}
std::string Lang::getArea(std::string_view key) const {
    return stored("area", areaLang, key);
}
std::string Lang::getRegion(std::string_view key) const {
    return stored("region", regionLang, key);
}
std::string Lang::getRemote(std::string_view key) const {
    return stored("remote", remote, key);
}

bool Lang::dropPlaceholders(std::string& text) {
    bool dropped = false;
    size_t at = text.find('{');
    while (at != std::string::npos) {
        size_t end = at + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        if (end > at + 1 && end < text.size() && text[end] == '}') {
            text.erase(at, end + 1 - at);
            dropped = true;
            at = text.find('{', at);
        } else {
            at = text.find('{', at + 1);
        }
    }
    return dropped;
}

std::string Lang::getString(const Json& text, const Args& args) {
    std::string result;
    if (!text.is_string() || text.get_ref<const std::string&>().empty()) return result;
    result = text.get<std::string>();
    replaceFirst(result, "\\n", "\n");
    for (size_t i = 0; i < args.size(); ++i) {
        std::string placeholder("{");
        placeholder.append(std::to_string(i)).append("}");
        replaceFirst(result, placeholder, platform::toString(args[i]));
    }
    return result;
}

}  // namespace game::tools
