/*
 * Answers one lookup in the texts table from the command line: the words are checked, lang.txt is
 * read and put into the shared configuration, and the part word picks the Lang getter whose result
 * goes to out. Status 2 stands for unusable words, 1 for a table that cannot be read or filled in.
 */
#include "app/TextsOption.h"

#include "game/tools/AppFiles.h"
#include "game/tools/Config.h"
#include "game/tools/Lang.h"
#include "platform/Convert.h"

namespace app {

int TextsOption::run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    using game::tools::Lang;
    // Only "setting" does without a key: {"setting"} passes, while {"button"} gets the usage line.
    if (words.empty() || (words.size() < 2 && words[0] != "setting")) {
        err << "usage: --texts PART KEY [ARGS...]\n";
        return 2;
    }
    const std::string path = "config_file/lang.txt";
    const auto text = game::tools::AppFiles::readText(path);
    if (!text) {
        err << "cannot read " << path << " in " << game::tools::AppFiles::applicationDirectory()
            << "\n";
        return 1;
    }
    if (!game::tools::Config::gi().fillFromText("lang", *text)) {
        err << path << " is not a texts table\n";
        return 1;
    }
    const Lang& lang = Lang::gi();
    const std::string& part = words[0];
    const std::string key = words.size() > 1 ? words[1] : std::string();
    Lang::Args args;
    // Words from the third on become args; button, sentence and activity pass them on, the other
    // parts ignore them.
    for (size_t i = 2; i < words.size(); ++i) args.emplace_back(words[i]);

    if (part == "button") {
        out << lang.getBtn(key, args) << "\n";
    } else if (part == "sentence") {
        out << lang.getSentence(key, args) << "\n";
    } else if (part == "activity") {
        out << lang.getActivity(key, args) << "\n";
    } else if (part == "UI") {
        out << lang.getUI(key) << "\n";
    } else if (part == "area") {
        out << lang.getArea(key) << "\n";
    } else if (part == "region") {
        out << lang.getRegion(key) << "\n";
    } else if (part == "remote") {
        out << lang.getRemote(key) << "\n";
    } else if (part == "setting") {
        out << platform::toString(lang.getSetting()) << "\n";
    } else {
        // Noticed only after the table has loaded, so an unreadable file gives 1 even when the
        // part is unknown too.
        err << "unknown texts part " << part << "\n";
        return 2;
    }
    return 0;
}

}  // namespace app
