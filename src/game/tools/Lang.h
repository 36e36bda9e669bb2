#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Value.h"

namespace game::tools {

// The client's texts table, built once from the lang table of the configuration. Sentences,
// button captions and activity texts may carry "{0}", "{1}", ... placeholders and one
// backslash-n pair that becomes a line break.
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
    // The stored value as text, as it stands ("undefined" when missing).
    std::string getUI(std::string_view key) const;
    std::string getArea(std::string_view key) const;
    std::string getRegion(std::string_view key) const;
    std::string getRemote(std::string_view key) const;
    const Json& getSetting() const { return settingLang; }

    // The first backslash-n pair becomes a line break, then the first "{i}" of each argument i
    // is replaced by its text.
    static std::string getString(const Json& text, const Args& args);

    // Drops the single table (the program builds it again on the next gi()).
    static void resetInstance();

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
    static std::unique_ptr<Lang>& instance();
};

}  // namespace game::tools
