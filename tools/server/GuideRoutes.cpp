/*
 * Runs the tutorial as a chain of checkpoints from 2 to 7, with the player's position in "guide"
 * of "user_info". Routes::guideStep hands the session's state to GuideRoutes::handle, which
 * accepts either the step just done, answered from the stored reply, or the next one, passed to
 * serve. serve calls the ordinary stage, line-up, card and equipment code with tutorial settings.
 * Only a successful step moves "guide" and replaces "guide_reply", and guideStep then saves the
 * player.
 */
#include "GuideRoutes.h"

#include "CardRoutes.h"
#include "EquipmentRoutes.h"
#include "JsonFields.h"
#include "LineUpRoutes.h"
#include "NewPlayer.h"
#include "PlayerState.h"
#include "RecruitRoutes.h"
#include "StageRoutes.h"
#include "tools/gamedata/Rng.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <utility>

namespace tools::server {
namespace {

using Json = nlohmann::ordered_json;
using tools::gamedata::Rng;

constexpr int64_t firstCheckpoint = 2;
constexpr int64_t lastCheckpoint = 7;
// The finished value lies below the first checkpoint, so "guide" cannot be compared by size alone
// to see how far a player is.
constexpr int64_t done = 1;

// The whole text must be a number: "7" and "07" give 7, "7x" gives nothing. A minus sign parses,
// but no route lists a negative step.
std::optional<int64_t> parseStep(const std::string& text) {
    int64_t value = 0;
    if (text.empty() || text.size() > 2) return std::nullopt;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

constexpr int64_t rarityB = 3;

bool ownsCard(const Json& state, int64_t cardId) {
    const Json& cards = JsonFields::member(state, "user_cards");
    if (!cards.is_array()) return false;
    return std::any_of(cards.begin(), cards.end(),
                       [cardId](const Json& c) { return integer(c, "cardId") == cardId; });
}

}  // namespace

// Each path names the steps it may serve, so step 5 sent to "/guide/cardSave" is refused even when
// it is the next one. The position is the index that handle receives.
const std::vector<GuideRoutes::Route>& GuideRoutes::routes() {
    static const std::vector<Route> list{{"/guide/duplicateStart", {2, 5}},
                                         {"/guide/cardRecruit", {3}},
                                         {"/guide/deckSave", {4}},
                                         {"/guide/cardSave", {6}},
                                         {"/guide/equipmentUpLevel", {7}}};
    return list;
}

// Gives 3 after 2 and 7 after 6. After 7, or once finished, it gives 0, which no route lists as a
// step, so nothing more can be served.
int64_t GuideRoutes::nextCheckpoint(int64_t guide) {
    if (guide == done || guide == lastCheckpoint) return 0;
    if (guide >= firstCheckpoint && guide < lastCheckpoint) return guide + 1;
    // A new player (0), or a value the tutorial does not know: the tutorial starts over.
    return firstCheckpoint;
}

// Checks in order that the path may serve the step, that the tutorial is not over, and that the
// step is the current or the next one. With "guide" at 4 only 4 and 5 pass; 3 is refused, because
// a single reply is kept.
Routes::Reply GuideRoutes::handle(size_t route, const ConfigFiles& config, uint64_t seed,
                                  const FormParams& params, Json& state, int64_t now) {
    const Route& served = routes().at(route);
    const auto step = parseStep(params.getOr("step", ""));
    if (!step || std::find(served.steps.begin(), served.steps.end(), *step) == served.steps.end())
        return fail(Refusal::tutorialStepWrong);
    Json& info = state["user_info"];
    if (!info.is_object()) return fail(Refusal::tutorialStepWrong);
    const int64_t guide = integer(info, "guide");
    if (guide == done) return fail(Refusal::tutorialOver);
    if (*step == guide) {
        // Answered again as it was the first time: nothing is granted twice.
        const Json& recorded = JsonFields::member(state, "guide_reply");
        // The record must belong to this very step, or an older step's reply could be given out.
        const Json& data = JsonFields::member(recorded, "data");
        if (integer(recorded, "step") != guide || !data.is_object())
            return fail(Refusal::tutorialStepWrong);
        Routes::Reply reply;
        reply.data = data;
        PlayerState::addCommonPart(reply.data, state, now);
        return reply;
    }
    if (*step != nextCheckpoint(guide)) return fail(Refusal::tutorialStepWrong);
    // A refused step leaves "guide" where it was, so the player can try it again.
    Routes::Reply reply = serve(*step, config, seed, params, state, now);
    if (reply.errnoValue != 0) return reply;
    // "user_info" is looked up afresh: serving may add keys to state, and ordered_json can then
    // move its members and leave info dangling.
    state["user_info"]["guide"] = *step;
    state["guide_reply"] = Json{{"step", *step}, {"data", reply.data}};
    return reply;
}

// handle lets through only steps 2 to 7, so the default branch is step 7.
Routes::Reply GuideRoutes::serve(int64_t step, const ConfigFiles& config, uint64_t seed,
                                 const FormParams& params, Json& state, int64_t now) {
    switch (step) {
        case 2:
            return StageRoutes::startTutorial(config, seed, params, state, now, 0);
        case 3:
            return recruit(config, seed, params, state, now);
        case 4:
            // The tutorial puts the card it drew beside the three a new player fields.
            return LineUpRoutes::saveDeck(config, params, state, now, 1);
        case 5:
            return StageRoutes::startTutorial(config, seed, params, state, now,
                                              weaponTypeId(config));
        case 6:
            return LineUpRoutes::saveCard(config, params, state, now);
        default:
            return upLevel(config, params, state, now);
    }
}

// Picks among the B cards the player does not own, from the player's camp if it has one left and
// otherwise from the other camps. 0 means that no card is left. The pick depends only on the
// table, the seed and the state.
int64_t GuideRoutes::recruitCardId(const ConfigFiles& config, uint64_t seed, const Json& state) {
    const int64_t camp = integer(JsonFields::member(state, "user_info"), "camp");
    std::vector<int64_t> own;
    std::vector<int64_t> other;
    for (const auto& [key, row] : config.table("cards").items()) {
        const int64_t id = integer(row, "id");
        if (!row.is_object() || id <= 0 || rarityCode(row) != rarityB || ownsCard(state, id))
            continue;
        (integer(row, "camp") == camp ? own : other).push_back(id);
    }
    const std::vector<int64_t>& pool = own.empty() ? other : own;
    if (pool.empty()) return 0;
    const int64_t userId = integer(JsonFields::member(state, "user_info"), "userid");
    // The seed goes through a generator before the user id is mixed in. Combined directly, seed 1
    // with user 2 and seed 2 with user 1 would both give 3 and the same draw.
    Rng mix(seed ^ 0x6D1DEull);
    Rng rng(mix.next() ^ static_cast<uint64_t>(userId));
    return pool[static_cast<size_t>(rng.range(0, static_cast<int32_t>(pool.size()) - 1))];
}

// Takes the first B row of type 1, or failing that the first row of type 1 at all. If id 11 of
// another rarity precedes B id 14, the result is 14; without 14 it is 11. 0 means there is none.
int64_t GuideRoutes::weaponTypeId(const ConfigFiles& config) {
    int64_t first = 0;
    for (const auto& [key, row] : config.table("equipments").items()) {
        if (!row.is_object() || integer(row, "type") != 1 || integer(row, "id") <= 0) continue;
        if (rarityCode(row) == rarityB) return integer(row, "id");
        if (first == 0) first = integer(row, "id");
    }
    return first;
}

// A free draw of the first tier: the tutorial's B card, added as a new card of the player.
Routes::Reply GuideRoutes::recruit(const ConfigFiles& config, uint64_t seed,
                                   const FormParams& params, Json& state, int64_t now) {
    // Both refusals come before addCard, so a failed draw leaves the state as it was.
    if (params.getOr("type", "") != "1") return fail(Refusal::badParameters);
    const int64_t cardId = recruitCardId(config, seed, state);
    if (cardId == 0) return fail(Refusal::serverData);
    const Json piece = NewPlayer::addCard(config, state, static_cast<int32_t>(cardId), now);
    Routes::Reply reply;
    reply.data["new_cards"] =
        Json::array({Json{{"cardId", cardId}, {"amount", 1}, {"type", "card"}}});
    reply.data["card_info"] = piece;
    reply.data["cost_money"] = 0;
    // The tier's countdown is as it was: the tutorial's draw takes none of the free ones.
    const Routes::Reply tiers = RecruitRoutes::getData(config, seed, state, now);
    reply.data["cooldown"] = integer(JsonFields::member(tiers.data, "1"), "cooldown");
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

// One free level by the table's "nextImprove", with the ordinary strengthening's checks.
Routes::Reply GuideRoutes::upLevel(const ConfigFiles& config, const FormParams& params,
                                   Json& state, int64_t now) {
    const auto id = CardRoutes::parseId(params.getOr("id", ""));
    if (!id) return fail(Refusal::pieceNotYours);
    // The strengthening gets a form with nothing but the id, so other parameters of the request do
    // not reach it.
    FormParams one;
    one.addEncoded("id=" + std::to_string(*id));
    Json& info = state["user_info"];
    // A negative stored amount counts as 0, and that is what is put back afterwards.
    const int64_t gold = std::max<int64_t>(0, integer(info, "coin"));
    // The strengthening's price is paid from a purse that holds it and then given back.
    info["coin"] = INT64_MAX;
    Routes::Reply reply = EquipmentRoutes::upLevel(config, one, state, now);
    // The gold goes back before the result is looked at, so a refusal cannot leave the filled
    // purse in the state. The common part is written after this, from the real amount.
    state["user_info"]["coin"] = gold;
    if (reply.errnoValue != 0) return reply;
    PlayerState::addCommonPart(reply.data, state, now);
    return reply;
}

}  // namespace tools::server

// The hooks of the routes table (members of Routes, kept beside the routes they serve).
namespace tools::server {

// Recovery runs first, so the step and its reply work with the state as of now. The store is
// written only on success.
Routes::Reply Routes::guideStep(size_t route, const FormParams& params, int64_t now,
                                Session& session) {
    PlayerState::recover(session.state, now);
    Reply reply = GuideRoutes::handle(route, _config, _seed, params, session.state, now);
    if (reply.errnoValue == 0) _store.savePlayer(session.userId, session.state);
    return reply;
}

// The count is a compile-time constant for the index sequence; a route added to the list without
// raising it stops here with an exception.
void Routes::addGuideRoutes() {
    constexpr size_t count = 5;
    if (GuideRoutes::routes().size() != count)
        throw std::logic_error("the tutorial routes and their handlers differ in number");
    [this]<size_t... I>(std::index_sequence<I...>) {
        ((_handlers[GuideRoutes::routes()[I].path] = {&Routes::guideRoute<I>, true}), ...);
    }(std::make_index_sequence<count>());
}

}  // namespace tools::server
