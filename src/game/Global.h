#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "engine/display/Sprite.h"
#include "game/IMainClass.h"
#include "platform/Object.h"
#include "platform/filesystem/File.h"

namespace game {

// What the whole client shares: platform and store tags, login state, the display layers, the
// stage metrics, the client's copy of the server clock, font names, the tutorial step and the
// refresh flags with which screens tell each other to reload. Plain class-level members, read and
// written directly on the client's one thread.
class Global {
public:
    Global() = delete;

    using Sprite = platform::Ref<engine::display::Sprite>;
    static constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

    // Empty texts stand for "not set yet".
    static inline std::string GAME_TYPE;
    static inline std::string platform_type;
    // The application's main object (not owned: it outlives everything that reads it).
    static inline IMainClass* mainClass = nullptr;
    static inline int32_t LOGIN_STATE = 0;
    static inline int32_t noviceStep = 0;
    static inline bool isNoviceURL = false;
    // The design size (640 x 960) and the screen's, both the design size until the stage sets
    // them at start-up.
    static inline double stageWidth = 640;
    static inline double stageHeight = 960;
    static inline double stageAllWidth = 640;
    static inline double stageAllHeight = 960;
    static inline int32_t stageSpaceW = 0;
    static inline int32_t stageSpaceH = 0;
    static inline int32_t userMaxCard = 8;
    static inline int32_t vipMax = 12;
    static inline int32_t battleTime = 10;
    // Seconds; NaN until the first reply that carries "servertime".
    static inline double serverTime = NaN;
    static inline double cardWidth = 197;
    static inline double cardHeight = 278;
    static inline std::string BASEFONT = "BASEFONT";
    static inline std::string NUMFONT = "CharcoalCY";
    static inline std::string WORDART = "WordArt";
    static inline std::string NUMBER = "NUMBER";
    static inline std::string BUTTON = "BUTTON";
    // What players type (names, messages) is drawn with the native fonts, which hold every
    // character of the installed fonts: the bitmap fonts hold only the game's own texts.
    static inline const std::string NAMEFONT = "";
    static inline Sprite root;
    static inline Sprite gameLayer;
    static inline Sprite duplicationLayer;
    static inline Sprite sceneLayer;
    static inline Sprite windowLayer;
    static inline Sprite systemLayer;
    // The application storage folder and the application folder's "assets"; null means the
    // platform's folders (tools::FileManager resolves them at each use).
    static inline platform::Ref<platform::filesystem::File> saveFile;
    static inline platform::Ref<platform::filesystem::File> assetsFile;
    static inline bool hasCheckedVersion = false;
    static inline bool hasReadyGame = false;
    static inline bool useCTF = true;
    static inline bool debugBattle = false;
    static inline bool showLevelUp = true;
    static inline bool hasLevelUp = false;
    // Refresh flags: a change writes true; the screen reloads when it opens with true, then
    // writes false.
    static inline bool refreshCInfo = true;
    static inline bool refreshCurrCard = false;
    static inline bool refreshCards = true;
    static inline bool refreshShadow = true;
    static inline bool refreshEquips = true;
    static inline bool refreshSkills = true;
    static inline bool refreshDups = true;
    static inline bool refreshChapter = true;
};

}  // namespace game
