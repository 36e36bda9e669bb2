#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

namespace game::tools {

// The client's texts table, built once from the lang table of the configuration. Sentences,
// button captions and activity texts may carry "{0}", "{1}", ... placeholders and one
// backslash-n pair that becomes a line break. A player never sees a raw key or placeholder: a
// key the table lacks, or one that holds a list or a record, gives the empty text; a placeholder
// left unfilled is dropped (also one that dropping another completes, "{{0}0}"); each is traced
// once per key.
class Lang {
public:
    using Json = platform::Json;
    using Args = std::vector<platform::Value>;

    // The single table, built from `Config::gi().langConfig` on the first call.
    static Lang& gi();
    // A second table beside gi() throws "not single！"; tests build their own from a lang object.
    explicit Lang(const Json& langObject);

    std::string getBtn(std::string_view key, const Args& args = {}) const;
    std::string getSentence(std::string_view key, const Args& args = {}) const;
    std::string getActivity(std::string_view key, const Args& args = {}) const;
    // The stored value as text, as it stands (empty when missing).
    std::string getUI(std::string_view key) const;
    std::string getArea(std::string_view key) const;
    std::string getRegion(std::string_view key) const;
    std::string getRemote(std::string_view key) const;
    const Json& getSetting() const { return settingLang; }

    // The first backslash-n pair becomes a line break, then the first "{i}" of each argument i
    // is replaced by its text.
    static std::string getString(const Json& text, const Args& args);
    // Removes the placeholders ("{" digits "}") left in a filled text, and those that removing
    // them completes, in one pass; true when there were any.
    static bool dropPlaceholders(std::string& text);

    // Drops the single table (the program builds it again on the next gi()).
    static void resetInstance();
    // The single table if it has been built, else null (for readers that must not build it).
    static const Lang* built();

    // The texts given out with a placeholder dropped, each with the part and key it came from
    // ("sentence twice"): the layout check reports a text shown as one of them. At most
    // kFilledShortKept are kept, the first ones.
    static constexpr size_t kFilledShortKept = 1000;
    const std::map<std::string, std::string, std::less<>>& filledShort() const {
        return _filledShort;
    }

    Json txt;
    Json btnLang;
    Json UILang;
    Json settingLang;
    Json regionLang;
    Json areaLang;
    Json sentence;
    Json remote;
    Json activity;

private:
    struct Single {};
    Lang(Single, const Json& langObject);
    void init();
    std::string fill(const char* partName, const Json& part, std::string_view key,
                     const Args& args) const;
    std::string stored(const char* partName, const Json& part, std::string_view key) const;
    void reportOnce(const char* partName, std::string_view key, const char* what) const;
    void droppedIn(const char* partName, std::string_view key, const std::string& text) const;

    mutable std::set<std::string, std::less<>> _reported;
    mutable std::map<std::string, std::string, std::less<>> _filledShort;
    static std::unique_ptr<Lang>& instance();
};

}  // namespace game::tools
