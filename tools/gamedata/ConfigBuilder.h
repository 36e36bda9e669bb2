#pragma once

#include "TextsTable.h"
#include "json/Json.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tools::gamedata {

using Json = nlohmann::ordered_json;

// Builds the fifteen configuration files of the game from the ids the game names and its worded
// texts. Rows are placeholders of the right types and ranges, the same on every run.
// The package copy writes card rarities as letters, the server copy as numbers 1 (D) to 4 (A).
class ConfigBuilder {
public:
    enum class Copy { Package, Server };

    static constexpr int areaCount = 10;
    static constexpr int maxLevel = 100;
    // The VIP levels the privileges view lists.
    static constexpr int vipLevels = 12;
    // What a gold coin is worth in silver where prices are held against what they return.
    static constexpr int silverPerGold = 10;

    explicit ConfigBuilder(TextsTable texts);

    // The number the version file gives the configuration and each of its tables (1 unless
    // set). The generator sets the time it runs, so that a later generation is newer than what
    // a client stored from an earlier one, and the client takes its changed tables.
    void setVersion(int64_t version) { _version = version; }

    // (file name, contents) in the order the game reads the files.
    std::vector<std::pair<std::string, Json>> build(Copy copy) const;

    Json baseConfig() const;
    // The server's VIP gates (baseConfig "vip_gates"), which the privileges view's lines
    // ("user_vip") are made from: "recover_buys" (energy and power purchases a day) and
    // "open_items" (boxes opened at once) are tables of counts from a VIP level on; each other
    // gate is the VIP level that opens its routes ("stage_reset" "/duplicate/clearTimes",
    // "stage_batch" "/duplicate/start_batch" and its cool-down's clear
    // "/duplicate/clearBatchCooldown", "quick_strengthen" "/equipment/upLevel" with "type"
    // quick). The view has room for five lines a level: one a gate.
    static Json vipGates();
    // The count a table of the gates gives a VIP level (0 below its first level).
    static int vipCount(const Json& counts, int vipLevel);
    // The privileges view's lines by VIP level 1 .. vipLevels, one for each gate open there.
    Json vipLines(const Json& gates) const;
    Json levelConfig() const;
    Json cards(Copy copy) const;
    Json cardsPartner() const;
    Json equipments() const;
    Json skill() const;
    Json items() const;
    Json skillLevel() const;
    Json duplicate() const;
    Json annex() const;
    Json cardMerge() const;
    Json activityClogin() const;
    Json equipmentMerge() const;
    Json lang() const;
    Json versionConfig() const;
    // The activities the server announces ("/activity/activityList"), in display order: one
    // for each jump code 2 to 5, one without a code and one with a code the game does not know.
    // Only the server's copy holds it.
    Json activityList() const;

    // The letter of a rarity code of the cards file (1 D, 2 C, 3 B, 4 A).
    static std::string rarityLetter(int code);
    // The rarity code of a card, skill or equipment id (deterministic).
    static int rarityCodeOf(const std::string& table, int32_t id);
    // The leader entries of a camp ("hz" or "hy"): picture name, "##", card id.
    static std::vector<std::string> leaderEntries(const std::string& camp);
    // Missions of an area (1-based), and the first mission id of an area.
    static int missionsInArea(int area);
    static int firstMissionOfArea(int area);
    // The names of an area of the story stages and of a region (1-based).
    static std::string areaName(int area);
    static std::string regionName(int region);
    // Experience a level needs before the next one.
    static int32_t levelExp(int level);

private:
    // The fifteen configuration files.
    std::vector<std::pair<std::string, Json>> tables(Copy copy) const;

    TextsTable _texts;
    int64_t _version = 1;
};

}  // namespace tools::gamedata
