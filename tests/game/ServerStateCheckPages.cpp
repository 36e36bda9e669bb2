/*
 * Compares what the game's pages hold or draw with the server's answers under "groups" and its
 * records under "stored". comparePages runs one comparison per page, and each appends its
 * differences to the same list. Most first look for their page through shownScene or shownActivity
 * and return without a word when it is not the one on screen or has no answer yet, so an unopened
 * page is no difference. The missions' stars and the store's packs are compared even while their
 * scenes are hidden. Where a page draws a value as text, the text itself is compared, built with
 * the same language entries.
 */
#include <cmath>
#include <string>

#include "game/Global.h"
#include "game/ServerStateCheckParts.h"
#include "game/gameScene/SceneController.h"
#include "game/gameScene/activity/ActivityScene.h"
#include "game/gameScene/activity/c_login/CLoginActivityPan.h"
#include "game/gameScene/activity/dash/DashActivityPan.h"
#include "game/gameScene/activity/eat/EatActivityPan.h"
#include "game/gameScene/activity/gow/GodOfWealthActivityPan.h"
#include "game/gameScene/activity/lottery/LotteryActivityPan.h"
#include "game/gameScene/activity/stealSky/StealSkyActivityPan.h"
#include "game/gameScene/campbattle/CampBattlePan.h"
#include "game/gameScene/campbattle/CampBattleScene.h"
#include "game/gameScene/campbattle/CampSignPan.h"
#include "game/gameScene/duel/DuelInfoScene.h"
#include "game/gameScene/duel/DuelRankPanel.h"
#include "game/gameScene/duel/DuelRewardPanel.h"
#include "game/gameScene/duplication/DuplicationScene.h"
#include "game/gameScene/duplication/MissionInfo.h"
#include "game/gameScene/grudge/GrudgeScene.h"
#include "game/gameScene/letter/TransferLetterScene.h"
#include "game/gameScene/practice/PracticeData.h"
#include "game/gameScene/practice/PracticeInfoItem.h"
#include "game/gameScene/practice/PracticeInfoScene.h"
#include "game/gameScene/store/StorePropsPanel.h"
#include "game/gameScene/store/StoreScene.h"
#include "game/gameScene/store/recruit/RecruitCard.h"
#include "game/gameScene/store/recruit/RecruitItem.h"
#include "game/items/TextBgItem.h"
#include "game/managers/DuplicateManager.h"
#include "game/tools/Lang.h"
#include "game/ui/button/BlueButton.h"
#include "game/ui/button/GreenBigButton.h"

namespace game_test::state_check {
namespace {

using game::tools::Lang;
using platform::Value;
namespace scene = game::gameScene;

// The scene of a slot when it is the one the player sees, as its class; else null.
template <typename T>
T* shownScene(const char* slot) {
    // Null in each of these cases: no controller, no scene in the slot, a scene that is held but
    // not the current one, or a scene of another class. Callers can therefore treat null as
    // nothing to compare.
    auto* controller = scene::SceneController::gi();
    if (!controller) return nullptr;
    auto* held = controller->scene(slot);
    if (!held || controller->currentSnece != held) return nullptr;
    return dynamic_cast<T*>(held);
}

// The activity hub's page the player sees, as its class; else null.
template <typename T>
T* shownActivity() {
    // Both conditions must hold: the hub is the scene on screen, and its current page is of class
    // T.
    auto* hub = shownScene<scene::activity::ActivityScene>("activity");
    return hub ? dynamic_cast<T*>(hub->currentPan()) : nullptr;
}

// A missing field reads as empty text. The meals and the steals take empty text as a page not
// answered yet.
std::string textOf(const engine::text::TextField* field) {
    return field ? field->text() : std::string();
}

// The stages' missions the client holds: stars always (they never turn back), and, while the
// stages show, today's fights, the daily limit, the areas' energy and the batch cool-down's end.
void compareMissions(Differences& out, const Json& server, double now) {
    // The server's areas are keyed by the area's id as text, each with its own "missions" list;
    // the stored records are keyed by the mission's id and serve as the fallback below.
    const Json& areas = member(member(member(server, "groups"), "missions"), "duplicateList");
    const Json& stored = member(member(server, "stored"), "duplicate");
    // May be null. The stars are compared all the same, and the null only switches off the checks
    // that need the page on screen.
    auto* stages = shownScene<scene::duplication::DuplicationScene>("duplication");
    const auto& manager = game::managers::DuplicateManager::gi();
    for (const auto& [area, list] : manager.areaLists()) {
        const Json& listed = member(member(areas, std::to_string(area).c_str()), "missions");
        const auto records = byKey(listed, "id");
        for (const auto& mission : list) {
            if (!mission) continue;
            const std::string name = "mission " + std::to_string(mission->id);
            const auto found = records.find(mission->id);
            // A mission the server does not list yet is one it holds nothing of.
            const Json record =
                found != records.end()
                    ? found->second
                    : member(member(stored, "missions"), std::to_string(mission->id).c_str());
            compareInt(out, name + " star", mission->star, Record::intField(record, "star"));
            // Today's fights and the limit are compared only against a mission the server lists;
            // the stored fallback record is used for the star alone.
            if (!stages || found == records.end()) continue;
            compareInt(out, name + " times today", mission->times,
                       Record::intField(record, "times"));
            compareInt(out, name + " daily limit", mission->limit_time,
                       Record::intField(record, "limit_times"));
        }
    }
    if (!stages) return;
    const Json& energy = game::managers::DuplicateManager::enegyArr;
    // The client's energy list carries no area ids, so its entries are matched by position to the
    // server's areas in the order these are iterated. A shorter client list ends the comparison
    // early.
    if (energy.is_array() && areas.is_object()) {
        size_t i = 0;
        for (const auto& [area, record] : areas.items()) {
            if (i >= energy.size()) break;
            compareInt(out, "area " + area + " energy taken", Record::intValue(energy[i++]),
                       Record::intField(record, "energy"));
        }
    }
    const double left = scene::duplication::MissionInfo::coolDownLeft();
    const int64_t end = Record::intField(stored, "batch_cooldown_end");
    // The server stores the moment the cool-down ends while the client tells the seconds left, so
    // the end is turned into a remainder, 0 once it has passed. With an end of 1000 and now at 990
    // the server has 10 left.
    const double serverLeft = std::max<double>(0, double(end) - now);
    // Two seconds of slack cover the time that passes between the two readings: 10 against 8.5 is
    // accepted, 10 against 7 is reported.
    if (std::fabs(left - serverLeft) > 2)
        differ(out, "the batch battles' cool-down left", std::to_string(int64_t(left)) + " s",
               std::to_string(int64_t(serverLeft)) + " s");
}

// The duel's two tabs: the rank and the duels left today, the score and the awards offered.
void compareDuel(Differences& out, const Json& server) {
    auto* duel = shownScene<scene::duel::DuelInfoScene>("duelInfo");
    // Until the page has its result there is nothing to hold against the server.
    if (!duel || !duel->hasResult()) return;
    const Json& group = member(member(server, "groups"), "duel");
    if (auto* rank = duel->duelRank()) {
        // Numbers are compared as the text drawn, so the label must hold the bare number and
        // nothing else.
        if (rank->rankItem())
            compareText(out, "duel rank shown", textOf(rank->rankItem()->textTf()),
                        std::to_string(Record::intField(member(group, "rank_info"), "rank")));
        if (rank->timeItem())
            compareText(out, "duels left today shown", textOf(rank->timeItem()->textTf()),
                        std::to_string(Record::intField(member(group, "duel_info"), "duel_times")));
    }
    auto* reward = duel->duelReward();
    // Without rows the award tab has nothing filled in, so neither the score nor the awards are
    // compared.
    if (!reward || reward->rows().empty()) return;
    compareText(out, "duel score shown", textOf(reward->scoreTf()),
                std::to_string(Record::intField(group, "score_info")));
    std::string shownAwards, offered;
    // Rows with an empty id are passed over. The ids are joined in row order, so the comparison
    // covers the order as well as the set.
    for (auto* row : reward->rows())
        if (row && !row->id().empty()) shownAwards += (shownAwards.empty() ? "" : ", ") + row->id();
    const Json& awards = member(group, "award_info");
    // An award of status 2 is not expected among the rows. With statuses 2, 0 and 1 for the ids 1,
    // 3 and 4, the expected text is "3, 4".
    if (awards.is_object())
        for (const auto& [id, award] : awards.items())
            if (Record::intField(award, "status") != 2)
                offered += (offered.empty() ? "" : ", ") + id;
    compareText(out, "duel awards offered", shownAwards, offered);
}

// The tourney: the sign-up button outside the battle period; the player's score, buffs and
// the camp's donations during it.
void compareTourney(Differences& out, const Json& server) {
    using scene::campbattle::CampBattleScene;
    auto* tourney = shownScene<CampBattleScene>("campBattle");
    // Type 0 is neither of the two periods compared below, so it ends the check; type 2 is the
    // battle period and other values count as sign-up.
    if (!tourney || tourney->type() == 0) return;
    const Json& group = member(member(server, "groups"), "tourney");
    const bool battle = Record::intField(group, "in_progress") != 0;
    compareText(out, "tourney period shown", tourney->type() == 2 ? "battle" : "sign-up",
                battle ? "battle" : "sign-up");
    if (tourney->type() != 2) {
        auto* sign = tourney->signPan();
        // A hidden button offers the player nothing, so its text is not compared.
        if (!sign || !sign->bottomBtn() || !sign->bottomBtn()->visible()) return;
        const int32_t status = Record::intField(group, "status");
        const auto& lang = Lang::gi();
        const std::string shownText = sign->bottomBtn()->text();
        // Only a stored boolean true counts as collected; a missing field or a number does not.
        const bool yesterdayCollected =
            member(member(member(member(server, "stored"), "tourney"), "yesterday"), "awarded") ==
            Json(true);
        // "Collected" stays on the button after a collection, whatever today's sign-up.
        if (yesterdayCollected && shownText == lang.getBtn("alreceive")) return;
        const char* keys[] = {"sign", "alsign", "receiveaward"};
        // The status is the index into the keys: 0 expects the text of "sign", 1 of "alsign", 2 of
        // "receiveaward". Other values have no text here and are not compared.
        if (status >= 0 && status <= 2)
            compareText(out, "tourney sign-up button", shownText, lang.getBtn(keys[status]));
        return;
    }
    auto* pan = tourney->battlePan();
    if (!pan) return;
    const Json& record = member(group, "user_tourney");
    // Without a record of the player, the score and the buffs are skipped, but the camp's
    // donations below are still compared.
    if (record.is_object()) {
        compareText(out, "tourney score shown", textOf(pan->scTf()),
                    Lang::gi().getSentence("currentscore") +
                        std::to_string(Record::intField(record, "score")));
        const std::pair<const char*, scene::campbattle::CampBattlePan::AddButton*> buffs[] = {
            {"hpBuff", pan->hpBtn()},
            {"atkBuff", pan->attBtn()},
            {"defBuff", pan->defBtn()},
            {"wisBuff", pan->willBtn()}};
        // The server's whole number is drawn with a percent sign: a hpBuff of 12 must read "12%".
        for (const auto& [key, button] : buffs)
            if (button)
                compareText(out, std::string("tourney ") + key + " shown", textOf(button->textTf()),
                            std::to_string(Record::intField(record, key)) + "%");
    }
    // The camp is picked by the one the client holds for the player, so the page is compared with
    // the donations of that camp.
    const Json& camp =
        member(member(group, "camp"), std::to_string(game::managers::UserInfo::gi().camp).c_str());
    compareText(out, "tourney camp donations shown", textOf(pan->totalNum()),
                std::to_string(Record::intField(camp, "rise")) + "/" +
                    std::to_string(scene::campbattle::CampBattlePan::TOTAL));
}

// The server's code for a meal is the index into the text keys, so a lunch code of 2 must show the
// text of "haseat". Codes outside 0 to 3 are not compared.
void compareMeals(Differences& out, const Json& server) {
    auto* page = shownActivity<scene::activity::eat::EatActivityPan>();
    if (!page) return;
    const Json& codes = member(member(member(server, "groups"), "meal"), "activity_energy");
    const char* meals[] = {"lunch", "dinner"};
    const char* texts[] = {"timeYetToCome", "ontime", "haseat", "timeHasElapsed"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string shownText = textOf(page->statusText(i));
        if (shownText.empty()) continue;  // not answered yet
        const int32_t code = Record::intField(codes, meals[i]);
        if (code >= 0 && code <= 3)
            compareText(out, std::string("meal ") + meals[i] + " shown", shownText,
                        Lang::gi().getActivity(texts[code]));
    }
}

void compareSteals(Differences& out, const Json& server) {
    auto* page = shownActivity<scene::activity::stealSky::StealSkyActivityPan>();
    // Empty text means that the page has not been filled in yet, which is not a difference.
    if (!page || textOf(page->infoTf()).empty()) return;
    const Json& group = member(member(server, "groups"), "steal");
    const Json& info = member(group, "user_kiss_info");
    // The expected sentence is built through the same language entry, with the counts put in as
    // one piece such as "3/10".
    compareText(
        out, "steals shown", textOf(page->infoTf()),
        Lang::gi().getBtn("alstealtime",
                          {Value(std::to_string(Record::intField(info, "round_times")) + "/" +
                                 std::to_string(Record::intField(info, "max_round_times")))}));
}

void compareLoginDays(Differences& out, const Json& server) {
    auto* page = shownActivity<scene::activity::c_login::CLoginActivityPan>();
    // The rows are the sign that the page has been filled; without them neither the day nor the
    // buttons are compared.
    if (!page || page->rowCount() == 0) return;
    const Json& group = member(member(server, "groups"), "login_days");
    const auto& lang = Lang::gi();
    compareText(out, "login days shown", textOf(page->dayTf()),
                lang.getActivity("alloginday", {Value(Record::intField(group, "day"))}));
    const Json& states = member(member(group, "user_clogin_info"), "login_data");
    for (int32_t day = 1; day <= 7; ++day) {
        auto* row = page->row(day);
        // The button is found by its child name "claim". A row without one, or whose child of that
        // name is not a BlueButton, is skipped.
        auto* claim =
            row ? dynamic_cast<game::ui::button::BlueButton*>(row->getChildByName("claim"))
                : nullptr;
        if (!claim) continue;
        const int32_t state = Record::intField(states, "day_" + std::to_string(day));
        const std::string name = "login day " + std::to_string(day);
        // Text and state are checked apart because they do not change together: state 2 reads
        // "alreceive", and other states share "actreceive". Only state 1 may be pressed, so a day
        // in state 0 must show "actreceive" on a disabled button.
        compareText(out, name + " button", claim->text(),
                    lang.getBtn(state == 2 ? "alreceive" : "actreceive"));
        compareText(out, name + " claimable", claim->btnEnabel() ? "yes" : "no",
                    state == 1 ? "yes" : "no");
    }
}

void compareClimb(Differences& out, const Json& server) {
    auto* page = shownActivity<scene::activity::dash::DashActivityPan>();
    if (!page || page->result().empty()) return;
    const Json& group = member(member(server, "groups"), "climb");
    const int32_t phase = page->battlePlan();
    // The phase is compared before anything else, since it is the client's phase that decides
    // which of its data is read below.
    compareInt(out, "climb phase", phase, Record::intField(group, "is_in_battle"));
    // The opening buff's choice shows the rate the start granted; the day's counts it holds are
    // the information's from before the start, shown again only once that is asked again.
    if (phase == 1) {
        compareInt(out, "climb opening buff rate", Record::intField(page->dashData(), "buff_rate"),
                   Record::intField(group, "buff_rate"));
        return;
    }
    // In phase 2 the page's figures come from the running climb's data, in the other phases from
    // the information the page was opened with.
    const Json& held = phase == 2 ? page->dashData() : page->result();
    // A count that neither side carries is skipped; one carried by a single side is still
    // compared, so a field that one side lacks can show up.
    for (const char* key : {"today_times", "total_times", "today_top_star", "today_top_stage"})
        if (Record::hasOwn(held, key) || Record::hasOwn(group, key))
            compareInt(out, std::string("climb ") + key, Record::intField(held, key),
                       Record::intField(group, key));
    // The stage and the current buffs are compared only for a climb under way, which is phase 2.
    if (phase != 2) return;
    compareInt(out, "climb stage", Record::intField(held, "current_stage"),
               Record::intField(group, "current_stage"));
    const Json& buff = member(held, "current_buff");
    const Json& booked = member(group, "current_buff");
    for (const char* key : {"hp_rate", "atk_rate", "def_rate", "wis_rate"})
        compareInt(out, std::string("climb buff ") + key, Record::intField(buff, key),
                   Record::intField(booked, key));
}

void compareTurntable(Differences& out, const Json& server) {
    auto* page = shownActivity<scene::activity::lottery::LotteryActivityPan>();
    // Waits until the page has its lists; before that the counts and the ring would be compared
    // with nothing behind them.
    if (!page || !page->listsIn()) return;
    const Json& group = member(member(server, "groups"), "turntable");
    compareInt(out, "turntable free draws", page->lotteryTime(),
               Record::intField(group, "user_can_free"));
    compareInt(out, "turntable free refreshes", page->refreshTime(),
               Record::intField(group, "user_can_refresh"));
    // The page shows one ring at a time, so the server's list is chosen by the page's kind: 1 for
    // the luxury ring, anything else for the lucky one.
    const Json& ring = member(group, page->kind() == 1 ? "luxuryRewardList" : "luckyRewardList");
    // Writes a ring as one line, cell by cell, such as "item 5 x2; ", with "?" for a missing type.
    // Both sides pass through it, so a cell that differs or sits in another place shows in the
    // text.
    const auto cells = [](const Json& list) {
        std::string text;
        if (list.is_array())
            for (const auto& cell : list)
                text += Record::textField(cell, "type").value_or("?") + " " +
                        std::to_string(Record::intField(cell, "id")) + " x" +
                        std::to_string(Record::intField(cell, "num")) + "; ";
        return text;
    };
    compareText(out, "turntable ring shown", cells(page->currData()), cells(ring));
}

void compareRoller(Differences& out, const Json& server) {
    auto* page = shownActivity<scene::activity::gow::GodOfWealthActivityPan>();
    // The cost is compared only once the page reports itself loaded.
    if (!page || !page->isLoader()) return;
    const Json& group = member(member(server, "groups"), "roller");
    compareInt(out, "money roller cost", page->needM(), Record::intField(group, "money"));
}

void compareMail(Differences& out, const Json& server) {
    auto* mail = shownScene<scene::letter::TransferLetterScene>("sendMsg");
    if (!mail || !mail->letterData().is_array()) return;
    // The server's mail is grouped by the tab's number as text, so only the tab the player has
    // open is compared.
    const std::string tab = std::to_string(mail->labIdx());
    const Json& listed =
        member(member(member(member(server, "groups"), "mail"), tab.c_str()), "list");
    compareText(out, "mail tab " + tab + " notices", idsOf(mail->letterData(), "id"),
                idsOf(listed, "id"));
    eachKey(byKey(mail->letterData(), "id"), byKey(listed, "id"),
            [&](int64_t id, const Json& client, const Json& stored) {
                // A notice that one side lacks already shows in the id lists above; skipping it
                // here avoids further lines about the same gap.
                if (client.is_null() || stored.is_null()) return;
                const std::string name = "mail notice " + std::to_string(id);
                compareInt(out, name + " read", Record::intField(client, "is_read"),
                           Record::intField(stored, "is_read"));
                compareInt(out, name + " kind", Record::intField(client, "type"),
                           Record::intField(stored, "type"));
            });
}

// The three lists are guarded one by one, so a tab without data yet is passed over while the
// others are still compared.
void compareFriends(Differences& out, const Json& server) {
    auto* grudge = shownScene<scene::grudge::GrudgeScene>("grudge");
    if (!grudge) return;
    const Json& group = member(member(server, "groups"), "friends");
    if (grudge->hasFri())
        compareText(out, "friends", idsOf(grudge->friendsData(), "userid"),
                    idsOf(member(member(group, "friends"), "friends_list"), "userid"));
    if (grudge->hasEne())
        compareText(out, "enemies", idsOf(grudge->enemiesData(), "userid"),
                    idsOf(member(member(group, "enemies"), "enemies_list"), "userid"));
    if (grudge->hasMsg()) {
        const Json& messages = member(member(group, "messages"), "message_list");
        compareText(out, "friend messages", idsOf(grudge->msgData(), "msg_id"),
                    idsOf(messages, "msg_id"));
        eachKey(byKey(grudge->msgData(), "msg_id"), byKey(messages, "msg_id"),
                [&](int64_t id, const Json& client, const Json& stored) {
                    // As with the mail, a message held by one side alone is left to the id
                    // comparison above.
                    if (client.is_null() || stored.is_null()) return;
                    compareInt(out, "friend message " + std::to_string(id) + " kind",
                               Record::intField(client, "mtype"),
                               Record::intField(stored, "mtype"));
                });
    }
}

void comparePractice(Differences& out, const Json& server) {
    using scene::practice::PracticeData;
    auto* practice = shownScene<scene::practice::PracticeInfoScene>("practiceInfo");
    if (!practice) return;
    const Json& list = member(member(member(server, "groups"), "practice"), "list");
    for (auto* row : practice->rows()) {
        if (!row) continue;
        const std::string key = PracticeData::keyOf(row->type());
        // The client's row and the server's record go through the same reader, so both are
        // compared in the one form it gives and not in the form each arrived in.
        const Json shownRecord = PracticeData::readAttribute(row->data());
        const Json stored = PracticeData::readAttribute(member(list, key.c_str()));
        for (const char* field : {"status", "level", "exp", "val"})
            compareInt(out, "practice " + key + " " + field, Record::intField(shownRecord, field),
                       Record::intField(stored, field));
    }
}

// The store: the recruitment tiers while it shows, and the packs still offered whenever its
// lists are in (a pack bought is offered never again).
void compareStore(Differences& out, const Json& server, double now) {
    // Looks the scene up directly and not through shownScene, because the packs are compared even
    // when another scene is on screen.
    auto* store = dynamic_cast<scene::store::StoreScene*>(
        scene::SceneController::gi() ? scene::SceneController::gi()->scene("store") : nullptr);
    if (!store) return;
    if (auto* props = dynamic_cast<scene::store::StorePropsPanel*>(store->props());
        props && props->hasStoreData()) {
        // Starting with the bracket lets a size above 1 mean that an id is already in the text, so
        // commas fall only between ids: "[1, 2]", and "[]" when there are none. The ids are
        // written in the order each side holds them, so a different order counts as a difference.
        std::string offered = "[", listed = "[";
        for (const auto& pack : props->giftData())
            if (pack) offered += (offered.size() > 1 ? ", " : "") + std::to_string(pack->id);
        const Json& packs = member(member(member(server, "groups"), "packs"), "packItems");
        if (packs.is_object())
            for (const auto& [id, pack] : packs.items())
                listed += (listed.size() > 1 ? ", " : "") + id;
        compareText(out, "packs offered", offered + "]", listed + "]");
    }
    auto* recruit = store->recruitCard();
    // From here on the recruitment tiers are compared, and only while this store is the scene the
    // player sees.
    if (!recruit || shownScene<scene::store::StoreScene>("store") != store) return;
    const Json& group = member(member(server, "groups"), "recruitment");
    for (int32_t tier = 1; tier <= 3; ++tier) {
        auto* item = recruit->item(tier);
        const Json& record = member(group, std::to_string(tier).c_str());
        if (!item || !record.is_object()) continue;
        const std::string name = "recruitment tier " + std::to_string(tier);
        // Free draws are compared for tier 1 alone; the other tiers are checked by their next free
        // draw and their banner.
        if (tier == 1)
            compareInt(out, name + " free draws today", item->freeTime(),
                       Record::intField(record, "free_times"));
        // The client holds the moment the next free draw comes, the server the seconds until then,
        // so both are turned into an end time, with 0 for none. With now at 1000, a cooldown of 60
        // gives 1060, and a client time of 1061 lies within the two seconds allowed.
        const double end = item->saveTime() > now ? item->saveTime() : 0;
        const int32_t cooldown = Record::intField(record, "cooldown");
        const double serverEnd = cooldown > 0 ? now + cooldown : 0;
        if (std::fabs(end - serverEnd) > 2)
            differ(out, name + " next free draw",
                   end > 0 ? "in " + std::to_string(int64_t(end - now)) + " s" : "none",
                   serverEnd > 0 ? "in " + std::to_string(cooldown) + " s" : "none");
        // The banner counts as shown while it has a parent, that is, while it is attached to the
        // display tree. A "first" of 0 expects it there, and any other value expects it gone.
        if (tier > 1 && Record::hasOwn(record, "first") && item->firstSp())
            compareText(out, name + " first paid draw banner",
                        item->firstSp()->parent() ? "shown" : "gone",
                        Record::intField(record, "first") == 0 ? "shown" : "gone");
    }
}

}  // namespace

// The comparisons do not depend on each other; their order only sets the order of the reported
// lines. The server's time goes just to the missions and the store, which compare cool-downs.
void comparePages(Differences& out, const Json& server, double now) {
    compareMissions(out, server, now);
    compareDuel(out, server);
    compareTourney(out, server);
    compareMeals(out, server);
    compareSteals(out, server);
    compareLoginDays(out, server);
    compareClimb(out, server);
    compareTurntable(out, server);
    compareRoller(out, server);
    compareMail(out, server);
    compareFriends(out, server);
    comparePractice(out, server);
    compareStore(out, server, now);
}

}  // namespace game_test::state_check
