/*
 * Serves the interface texts by part and key, with one shared table built on demand. The getters
 * go through `fill`, which puts arguments into the text, or `stored`, which turns the value into
 * text as it is; both then strip leftover placeholders. Missing or unsuitable entries give the
 * empty text and a trace, and the record of what was traced or filled short lives in the table, so
 * a reset forgets it.
 */
#include "game/tools/Lang.h"

#include <vector>

#include "game/RunState.h"
#include "game/tools/Config.h"
#include "game/tools/Record.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace game::tools {

namespace {

// Lets `lookUp` return a reference even when the member is missing.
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
    // The tagged constructor skips the "not single" check that the public one makes.
    if (!single) single.reset(new Lang(Single{}, Config::gi().langConfig));
    return *single;
}

// References from `gi()` and pointers from `built()` dangle after this, so they must not be kept
// across a reset.
void Lang::resetInstance() {
    instance().reset();
}

const Lang* Lang::built() {
    return instance().get();
}

Lang::Lang(const Json& langObject) {
    // This checks only for the shared table: any number of separate tables can be built before the
    // first `gi()`.
    if (instance()) throw platform::Error("not single！");
    txt = langObject;
    init();
}

Lang::Lang(Single, const Json& langObject) : txt(langObject) {
    init();
}

void Lang::init() {
    // The parts are copies, so a later edit of `txt` does not reach them. A missing part becomes
    // null.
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
    // The part belongs to the id, so the same key missing from two parts is traced twice.
    std::string id = std::string(partName) + " " + std::string(key);
    if (_reported.count(id)) return;
    platform::trace("[Lang] " + id + ": " + what);
    _reported.insert(std::move(id));
}

void Lang::droppedIn(const char* partName, std::string_view key, const std::string& text) const {
    reportOnce(partName, key, "placeholders left unfilled");
    // Once the map is full, new texts are still traced but no longer kept. If two keys give the
    // same text, the first one stays as its source.
    if (!text.empty() && _filledShort.size() < kFilledShortKept)
        _filledShort.emplace(text, std::string(partName) + " " + std::string(key));
}

std::string Lang::fill(const char* partName, const Json& part, std::string_view key,
                       const Args& args) const {
    const Json* v = Record::member(part, key);
    if (!v || v->is_null()) {
        reportOnce(partName, key, "no such text");
        return {};
    }
    if (!v->is_string()) {
        reportOnce(partName, key, "not a text");
        return {};
    }
    // Arguments go in before the leftovers are dropped: "{0} of {1}" with the single argument 3
    // becomes "3 of {1}", then "3 of ". A placeholder inside an argument's own text is dropped as
    // well.
    std::string text = getString(*v, args);
    if (dropPlaceholders(text)) droppedIn(partName, key, text);
    return text;
}

std::string Lang::stored(const char* partName, const Json& part, std::string_view key) const {
    const Json* v = Record::member(part, key);
    if (!v || v->is_null()) {
        reportOnce(partName, key, "no such text");
        return {};
    }
    // A list or a record is no text to show; a number or a flag shows as its text.
    if (v->is_array() || v->is_object()) {
        reportOnce(partName, key, "not a text");
        return {};
    }
    // Unlike `fill`, this leaves a backslash-n pair as it stands.
    std::string text = platform::toString(*v);
    // Nothing fills the places of a stored text.
    if (dropPlaceholders(text)) droppedIn(partName, key, text);
    return text;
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
    if (text.find('{') == std::string::npos) return false;
    // One pass that copies. Dropping a place can complete one around it ("{1{0}2}"), so the
    // places still open in the copy (a "{" followed by digits only) are kept on a stack.
    std::string kept;
    kept.reserve(text.size());
    std::vector<size_t> open;
    bool dropped = false;
    for (const char c : text) {
        // The size test asks for at least one digit, so "{}" stays. In "{1{0}2}" the first "}"
        // cuts the copy back to "{1"; the 2 makes it "{12", and the last "}" cuts it to nothing.
        if (c == '}' && !open.empty() && open.back() + 1 < kept.size()) {
            kept.resize(open.back());
            open.pop_back();
            dropped = true;
            continue;
        }
        // Any character but a digit or "{" closes off all open places, so "{a1}" is kept as
        // ordinary text.
        if (c == '{')
            open.push_back(kept.size());
        else if (c < '0' || c > '9')
            open.clear();
        kept += c;
    }
    if (dropped) text = std::move(kept);
    return dropped;
}

std::string Lang::getString(const Json& text, const Args& args) {
    std::string result;
    if (!text.is_string() || text.get_ref<const std::string&>().empty()) return result;
    result = text.get<std::string>();
    replaceFirst(result, "\\n", "\n");
    // Arguments go in one after another, each into the result of the last: with "{1}" and "b", the
    // text "{0}" becomes "{1}" and then "b". A second "{0}" in the text is not filled.
    for (size_t i = 0; i < args.size(); ++i) {
        std::string placeholder("{");
        placeholder.append(std::to_string(i)).append("}");
        replaceFirst(result, placeholder, platform::toString(args[i]));
    }
    return result;
}

namespace {
const RunState::Entry langRunState{RunState::Part::Services, &Lang::resetInstance};
}  // namespace

}  // namespace game::tools
