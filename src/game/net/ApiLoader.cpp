/*
 * Sends one POST request to the game server per object and settles it from the answer. load()
 * turns a route into the address, encodes the parameters and enters the object in a shared list,
 * whose reference keeps it alive while it waits. The loader's completion event leads through
 * onReplyText() and handleReply() to the callbacks, its I/O error event through loadError(). Both
 * paths end in loadOver(), which clears the loader and the callbacks; a null _loader therefore
 * marks a request that is settled, and later events for it do nothing.
 */
#include "game/net/ApiLoader.h"

#include <algorithm>
#include <utility>

#include "game/Global.h"
#include "game/managers/UserInfo.h"
#include "game/tools/FingerTouches.h"
#include "game/tools/IAlertManager.h"
#include "game/tools/Lang.h"
#include "game/tools/Record.h"
#include "game/tools/Reply.h"
#include "game/ui/SystemPan.h"
#include "game/ui/baseUI/IMainHeader.h"
#include "platform/Convert.h"
#include "platform/Error.h"
#include "platform/Trace.h"
#include "platform/events/Event.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/net/URLLoaderDataFormat.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLRequestMethod.h"
#include "platform/parseJson.h"

namespace game::net {
namespace {

using platform::Json;
using platform::Value;
using tools::Record;

std::string& serverAddress() {
    static std::string address = "http://127.0.0.1:8000";
    return address;
}

// Each entry is a counted reference, so erasing one can destroy its request; methods that go on
// working after that hold a reference of their own.
std::vector<platform::Ref<ApiLoader>>& inFlight() {
    static std::vector<platform::Ref<ApiLoader>> requests;
    return requests;
}

bool startsWith(std::string_view text, std::string_view prefix) {
    // substr() cuts the count to the text's length, so a text shorter than the prefix compares
    // unequal instead of failing.
    return text.substr(0, prefix.size()) == prefix;
}

// A member of a reply as the runtime's String() gives it ("undefined" when missing).
std::string memberText(const Json& object, std::string_view key) {
    const Json* value = Record::member(object, key);
    return value ? platform::toString(*value) : "undefined";
}

Value memberValue(const Json& object, std::string_view key) {
    const Json* value = Record::member(object, key);
    return value ? Value::fromJson(*value) : Value();
}

// Replies nest a few levels; a deeper one is refused before it is built, since copying and
// freeing a tree recurses once a level.
constexpr int MAX_REPLY_DEPTH = 64;

}  // namespace

void ApiLoader::setServerUrl(std::string_view url) {
    // The comparison is case-sensitive, and the throw comes before anything is stored, so a
    // refused address leaves the previous one in use.
    if (!startsWith(url, "http://") && !startsWith(url, "https://"))
        throw platform::ArgumentError(
            "The game server's address must start with http:// or "
            "https://: " +
            std::string(url));
    // ENDPOINT_PATH begins with a slash, so trailing ones are dropped here to keep the joined
    // address from holding two in a row.
    std::string address(url);
    while (!address.empty() && address.back() == '/') address.pop_back();
    serverAddress() = std::move(address);
}

const std::string& ApiLoader::serverUrl() {
    return serverAddress();
}

ApiLoader::ApiLoader(bool hasLoading)
    : baseUrl(serverAddress() + ENDPOINT_PATH), hasLoading(hasLoading) {}

ApiLoader::~ApiLoader() = default;

std::optional<Json> ApiLoader::parseReply(std::string_view text) {
    return platform::parseJson(text, MAX_REPLY_DEPTH);
}

std::string ApiLoader::encodeComponent(std::string_view text) {
    static constexpr const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The bytes are read unsigned because the shift below must give an index from 0 to 15; a
    // negative char would index before the digit table.
    for (unsigned char c : text) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos;
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // A byte becomes its two hex digits: 0xC3 gives 12 and 3, hence "%C3". A space becomes
            // "%20", not "+".
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Each pair brings its own leading "&", so step 2 and serverId 1 give "&step=2&serverId=1". Order
// and repeated keys are kept, and an empty list gives an empty body.
std::string ApiLoader::formBody(const std::vector<ApiParams::Pair>& pairs) {
    std::string body;
    for (const auto& [key, value] : pairs) {
        body += '&';
        body += encodeComponent(key);
        body += '=';
        body += encodeComponent(platform::toString(value));
    }
    return body;
}

std::string ApiLoader::traceBody(const std::vector<ApiParams::Pair>& pairs) {
    std::string body;
    for (const auto& [key, value] : pairs) {
        // Keys are matched exactly; the value of a key spelled in another way is traced in full.
        const bool hidden = key == "tokenkey" || key == "openId";
        body += '&';
        body += encodeComponent(key);
        body += '=';
        body += hidden ? std::string(HIDDEN_VALUE) : encodeComponent(platform::toString(value));
    }
    return body;
}

std::string ApiLoader::getRealURL(const std::string& address) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t slash = address.find('/', start);
        // For the last part slash is npos, and the huge count that results is cut to the rest of
        // the text.
        parts.push_back(address.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    auto part = [&parts](size_t i) {
        return i < parts.size() ? encodeComponent(parts[i]) : std::string("undefined");
    };
    // The leading slash makes part 0 empty, so "/user/login" splits into "", "user" and "login"
    // and gives "c=user&m=login". Further parts are ignored.
    return "c=" + part(1) + "&m=" + part(2);
}

std::string ApiLoader::getGuideURL() {
    // Steps 2 and 5 share one route; the other steps listed each have their own.
    switch (Global::noviceStep) {
        case 2:
            return GUIDE1;
        case 3:
            return GUIDE2;
        case 4:
            return GUIDE3;
        case 5:
            return GUIDE1;
        case 6:
            return GUIDE4;
        case 7:
            return GUIDE5;
        default:
            return "";
    }
}

void ApiLoader::load(const std::string& address, const ApiParams& params,
                     const platform::Function& onComplete, const platform::Function& onFailed,
                     bool immUpdata) {
    _immUpdata = immUpdata;
    // Asked now because the answer arrives later, outside the tap that sent the request;
    // loadOver() uses the stored result.
    _answersTap = tools::FingerTouches::dispatching();
    if (hasLoading) {
        ui::SystemPan::gi().showLoading();
        _showedSpinner = true;
    }
    _onComplete = onComplete;
    _onError = onFailed;

    // The caller's list is left as it is: a list reused for a second request sends its own
    // pairs once.
    std::vector<ApiParams::Pair> pairs(params.pairs());
    std::string route = address;
    // During the tutorial the caller's route is replaced by that of the current step, while the
    // caller's parameters are still sent.
    if (Global::isNoviceURL) {
        route = getGuideURL();
        pairs.emplace_back("step", Global::noviceStep);
    }
    pairs.emplace_back("serverId", serverId);
    pairs.emplace_back("openId", openId ? Value(*openId) : Value(nullptr));

    _url = baseUrl + getRealURL(route);
    platform::trace(_url + traceBody(pairs));

    auto request = platform::make<platform::net::URLRequest>(_url);
    request->setMethod(platform::net::URLRequestMethod::POST);
    request->setData(formBody(pairs));
    _loader = platform::make<platform::net::URLLoader>();
    _loader->setDataFormat(platform::net::URLLoaderDataFormat::TEXT);
    // The listeners refer to this object weakly: it owns the loader, so strong references back
    // would form a cycle that keeps both alive.
    _loader->addEventListener(platform::events::Event::COMPLETE,
                              platform::Function::weak(this, &ApiLoader::onLoaderComplete));
    _loader->addEventListener(platform::events::IOErrorEvent::IO_ERROR,
                              platform::Function::weak(this, &ApiLoader::loadError));
    // Entered before the loader starts, so the request is already held and counted if an event
    // arrives during the call.
    inFlight().emplace_back(this);
    try {
        _loader->load(request.get());
    } catch (...) {
        // A start that throws is undone here and reported to the caller by the exception alone,
        // without the failure callback. Once loadOver() has run the object may have lost its last
        // reference, so nothing after it touches a member.
        takeDownSpinner();
        loadOver();
        throw;
    }
}

void ApiLoader::onLoaderComplete(platform::events::Event*) {
    if (!_loader) return;
    const Value data = _loader->data();
    onReplyText(data.isString() ? data.asString() : std::string());
}

void ApiLoader::onReplyText(const std::string& text) {
    // loadOver() removes the list's reference, possibly the last one; this one keeps the object
    // alive until the method returns.
    platform::Ref<ApiLoader> keep(this);
    if (!_loader) return;
    // The loading panel is shared, so it goes before the callbacks run; otherwise a callback that
    // starts another request would have its new spinner removed.
    takeDownSpinner();
    // A request without callbacks reads nothing of its reply; one with only a failure callback
    // reads it for its errors.
    if (!_onComplete && !_onError) {
        loadOver();
        return;
    }
    const std::optional<Json> reply = parseReply(text);
    if (!reply) {
        error(_url + "    :  the reply is not JSON");
        transportFailure("Error #2032: Stream Error. URL: " + _url + " (the reply is not JSON)");
        return;
    }
    // The callbacks run while the request is still in the list, so pendingCount() called from one
    // of them still counts it.
    handleReply(*reply);
    loadOver();
}

void ApiLoader::handleReply(const Json& reply) {
    if (isConfigApi) {
        // The callback is called through a copy, since a reset during the call clears the member.
        const platform::Function complete = _onComplete;
        if (complete) complete(Value::fromJson(reply));
        return;
    }
    const Json* errnoValue = Record::member(reply, "errno");
    const Json errnoJson = errnoValue ? *errnoValue : Json();
    // Success needs an errno that is present and loosely equal to 0. A missing one passes all the
    // comparisons, is traced as "undefined" and ends in the failure callback.
    if (errnoValue && Record::looseEquals(errnoJson, Json(0))) {
        // Without a completion callback nothing of a success is applied.
        if (!_onComplete) return;
        // This stays in scope until the return, so it spans both the applying of the common part
        // and the completion callback.
        const tools::Reply::OneReading reading;
        const Json* data = Record::member(reply, "data");
        // Applied before the callback, which therefore sees the new player values. The server time
        // is read from the top of the reply, not from "data", and does not depend on the header
        // flag.
        if (ui::baseUI::IMainHeader::loadHeader && data) applyCommonPart(*data);
        if (const Json* time = Record::member(reply, "servertime"))
            Global::serverTime = platform::toNumber(*time);
        const platform::Function complete = _onComplete;
        complete(memberValue(reply, "data"));
        return;
    }
    const std::string errorText = memberText(reply, "error");
    if (errnoValue && Record::looseEquals(errnoJson, Json(-1))) {
        platform::trace(_url + ORDINARY_ERROR_MARK + errorText);
        tools::IAlertManager::gi().alertFlySentence(errorText);
        if (!_onError) {
            if (hasInfo) error(errorText);
            return;
        }
        const Json* errorData = Record::member(reply, "error_data");
        // With "error_data" of {"data": 5} the callback receives 5; without an own "data" member
        // there it receives the "error" value.
        if (errorData && errorData->is_object() && Record::hasOwn(*errorData, "data"))
            fail(Value::fromJson((*errorData)["data"]));
        else
            fail(memberValue(reply, "error"));
        return;
    }
    if (errnoValue && Record::looseEquals(errnoJson, Json(-2))) {
        platform::trace(_url + SERIOUS_ERROR_MARK + errorText);
        if (hasInfo)
            tools::IAlertManager::gi().alertFlySentence(tools::Lang::gi().getSentence("dataerror"));
    } else {
        platform::trace(_url + "    :  errno " + memberText(reply, "errno") + ": " + errorText);
    }
    fail(memberValue(reply, "error"));
}

void ApiLoader::applyCommonPart(const Json& data) {
    using tools::Reply;
    auto& user = managers::UserInfo::gi();
    if (const Json* block = Reply::objectMember(data, "user_info")) {
        // A setter is called only when its member could be read, so a partial block changes just
        // what it carries. Mind the names: "coin" feeds the gold and "money" the silver.
        if (const auto v = Reply::intMember(*block, "coin")) user.setGold(*v, _immUpdata);
        if (const auto v = Reply::intMember(*block, "money")) user.setSilver(*v);
        // The level before the experience: the header's bar measures it against the level's
        // need.
        if (const auto v = Reply::intMember(*block, "level")) user.setLevel(*v, _immUpdata);
        const auto exp = Reply::intMember(*block, "exp");
        if (exp) user.setExp(*exp, _immUpdata);
        if (const auto v = Reply::intMember(*block, "energy")) user.setEnergy(*v, _immUpdata);
        if (const auto v = Reply::intMember(*block, "power")) user.setPower(*v, _immUpdata);
        if (const auto v = Reply::intMember(*block, "vipLevel")) user.setVipLevel(*v, _immUpdata);
        // The mere presence of "levelup", whatever its value, skips the check. It comes after the
        // setters, so the header compares against the values just applied.
        if (!Record::hasOwn(*block, "levelup")) {
            // A block without experience checks 0; one whose experience is of another type
            // checks the experience held.
            const int32_t checked = exp.value_or(Record::hasOwn(*block, "exp") ? user.exp : 0);
            if (auto* header = ui::baseUI::IMainHeader::gi()) header->checkUpgrade(checked, 0);
        }
    }
    // A recovery pair sets both its times: a missing time reads 0, one of another type keeps
    // the held time.
    if (const Json* pair = Reply::objectMember(data, "energy_recover_time")) {
        user.setEnergyRT(Reply::intField(*pair, "next_recover_time", user.energy_recover_time),
                         Reply::intField(*pair, "all_recover_time", user.enall_recover_time), true);
    }
    if (const Json* pair = Reply::objectMember(data, "power_recover_time")) {
        user.setPowerRT(Reply::intField(*pair, "next_recover_time", user.power_recover_time),
                        Reply::intField(*pair, "all_recover_time", user.powall_recover_time), true);
    }
}

void ApiLoader::fail(const Value& detail) {
    const platform::Function failed = _onError;
    if (failed) failed(detail);
}

void ApiLoader::takeDownSpinner() {
    // The flag is cleared as it is read, so a request removes the panel at most once, and only if
    // it showed it.
    if (!std::exchange(_showedSpinner, false)) return;
    ui::SystemPan::gi().removeFromStage();
}

void ApiLoader::loadError(platform::events::Event* event) {
    platform::Ref<ApiLoader> keep(this);
    if (!_loader) return;
    takeDownSpinner();
    tools::IAlertManager::gi().alertFlySentence(TRANSPORT_ERROR_TEXT);
    fail(Value(event));
    loadOver();
}

void ApiLoader::transportFailure(const std::string& text) {
    tools::IAlertManager::gi().alertFlySentence(TRANSPORT_ERROR_TEXT);
    // Builds the same kind of event that loadError() passes on, so a failure callback handles an
    // unreadable reply and a broken connection alike.
    auto event = platform::make<platform::events::IOErrorEvent>(
        platform::events::IOErrorEvent::IO_ERROR, false, false, text, 2032);
    fail(Value(event));
    loadOver();
}

void ApiLoader::loadOver() {
    // Needed in here too: the erase below compares against this object while it may be dropping
    // the last other reference to it.
    platform::Ref<ApiLoader> keep(this);
    // The callbacks have already run when a reply or failure leads here, so the touch code hears
    // of the change after they made theirs, and only once.
    if (std::exchange(_answersTap, false)) tools::FingerTouches::changed();
    if (_loader) {
        // Removal depends on a newly made weak function comparing equal to the one added in
        // load(); object and method must match there.
        _loader->removeEventListener(platform::events::Event::COMPLETE,
                                     platform::Function::weak(this, &ApiLoader::onLoaderComplete));
        _loader->removeEventListener(platform::events::IOErrorEvent::IO_ERROR,
                                     platform::Function::weak(this, &ApiLoader::loadError));
    }
    _loader = nullptr;
    _onComplete = {};
    _onError = {};
    auto& requests = inFlight();
    requests.erase(std::remove_if(requests.begin(), requests.end(),
                                  [this](const auto& request) { return request.get() == this; }),
                   requests.end());
}

void ApiLoader::error(const std::string& message) {
    platform::trace(message);
}

size_t ApiLoader::pendingCount() {
    return inFlight().size();
}

const RunState::Entry ApiLoader::runState{RunState::Part::Services, [] {
                                              openId.reset();
                                              serverId = 0;
                                              // The list is emptied before any loader is closed,
                                              // so a loadOver() set off by closing cannot erase
                                              // from the vector being walked. The clear() is there
                                              // because a moved-from vector has no guaranteed
                                              // content. The local list holds the requests until
                                              // the loop is done.
                                              auto requests = std::move(inFlight());
                                              inFlight().clear();
                                              for (auto& request : requests) {
                                                  if (request->_loader) request->_loader->close();
                                                  // With the loader gone, an event that still arrives
                                                  // returns at the first check, and the cleared
                                                  // callbacks are never told of the reset.
                                                  request->_loader = nullptr;
                                                  request->_onComplete = {};
                                                  request->_onError = {};
                                              }
                                          }};

}  // namespace game::net
