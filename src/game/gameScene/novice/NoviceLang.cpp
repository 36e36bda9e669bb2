/*
 * Looks up the tutorial's messages in the texts table through Lang, one key per message. Nothing
 * is cached here: Langs() builds a new vector of all the step messages at each call, while
 * resumeText() fetches just the one it is asked for.
 */
#include "game/gameScene/novice/NoviceLang.h"

#include "game/tools/Lang.h"

namespace game::gameScene::novice {

std::vector<std::string> NoviceLang::Langs() {
    // Literal keys, so that the texts check finds every one of them in the table.
    const auto& lang = tools::Lang::gi();
    // The order is the contract: step 1 reads index 0 and step 21 reads index 20. A step added or
    // removed here has to change STEPS in the header too.
    return {
        lang.getSentence("novicestep1"),  lang.getSentence("novicestep2"),
        lang.getSentence("novicestep3"),  lang.getSentence("novicestep4"),
        lang.getSentence("novicestep5"),  lang.getSentence("novicestep6"),
        lang.getSentence("novicestep7"),  lang.getSentence("novicestep8"),
        lang.getSentence("novicestep9"),  lang.getSentence("novicestep10"),
        lang.getSentence("novicestep11"), lang.getSentence("novicestep12"),
        lang.getSentence("novicestep13"), lang.getSentence("novicestep14"),
        lang.getSentence("novicestep15"), lang.getSentence("novicestep16"),
        lang.getSentence("novicestep17"), lang.getSentence("novicestep18"),
        lang.getSentence("novicestep19"), lang.getSentence("novicestep20"),
        lang.getSentence("novicestep21"),
    };
}

std::string NoviceLang::resumeText(int32_t guide) {
    // The key carries the tutorial value, not a step number: 5 gives noviceresume5, which is a
    // separate text from novicestep5.
    switch (guide) {
        case 3:
            return tools::Lang::gi().getSentence("noviceresume3");
        case 5:
            return tools::Lang::gi().getSentence("noviceresume5");
        case 6:
            return tools::Lang::gi().getSentence("noviceresume6");
        default:
            return "";
    }
}

}  // namespace game::gameScene::novice
