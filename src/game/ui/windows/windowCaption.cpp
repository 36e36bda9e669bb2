/*
 * Turns a button key into its caption through a chain of exact comparisons, each hit returning the
 * language table's button text for that same key.
 */
#include "game/ui/windows/windowCaption.h"

#include "game/tools/Lang.h"
#include "platform/Trace.h"

namespace game::ui::windows {

std::string windowCaption(const std::string& key) {
    auto& lang = tools::Lang::gi();
    // The match is by exact spelling: "trainning" finds its caption, while "training" with one n
    // runs through the whole chain to the trace and comes back as an empty string.
    if (key == "trainning") return lang.getBtn("trainning");
    if (key == "inheritance") return lang.getBtn("inheritance");
    if (key == "changecard") return lang.getBtn("changecard");
    if (key == "equipupgrade") return lang.getBtn("equipupgrade");
    if (key == "changeequip") return lang.getBtn("changeequip");
    if (key == "ponderskill") return lang.getBtn("ponderskill");
    if (key == "changeskill") return lang.getBtn("changeskill");
    if (key == "onclose") return lang.getBtn("onclose");
    if (key == "cancel") return lang.getBtn("cancel");
    if (key == "sure") return lang.getBtn("sure");
    if (key == "continue") return lang.getBtn("continue");
    platform::trace("windowCaption: no caption for the button key \"" + key + "\"");
    return "";
}

}  // namespace game::ui::windows
