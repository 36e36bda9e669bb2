/*
 * Turns the command line into a running application and an exit status. Before anything is opened,
 * main answers "--texts" by itself and checks the battle file, battle type, countdown and server
 * URL, so that bad values end with a message and no window. Then parse collects the options,
 * partly in its result and partly in static fields of the option classes, and picks the root class
 * the engine starts with. The application is built from that result, the signal watchers are set,
 * and the loop runs until it ends. A received signal decides the status ahead of the code left by
 * StateOption.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppRoot.h"
#include "app/Application.h"
#include "app/BattleOption.h"
#include "app/ButtonDemo.h"
#include "app/CountdownDemo.h"
#include "app/FrameDemo.h"
#include "app/FrameReport.h"
#include "app/HomeOption.h"
#include "app/LayoutReport.h"
#include "app/MediaDemo.h"
#include "app/MemoryReport.h"
#include "app/PictureDemo.h"
#include "app/PopUpDemo.h"
#include "app/QuitSignals.h"
#include "app/ServerSync.h"
#include "app/SignedInWindows.h"
#include "app/StateOption.h"
#include "app/SyncSignal.h"
#include "app/TextsOption.h"
#include "app/WidgetGallery.h"
#include "game/NewGame.h"
#include "game/net/ApiLoader.h"
#include "game/tools/AppFiles.h"
#include "game/tools/AppTimer.h"
#include "game/tools/TextureLoader.h"
#include "platform/Error.h"
#include "platform/MainLoop.h"
#include "platform/Trace.h"
#include "platform/filesystem/File.h"

namespace {

// Where pictures by name are downloaded from ("cdn/..."): "--picture-base URL", else the game
// server's origin.
std::string pictureBase;

std::string originOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const size_t path = url.find('/', scheme + 3);
    return path == std::string::npos ? url : url.substr(0, path);
}

// Reads the words from left to right. Options that take a value move i past it, so the value is
// not read as an option itself; arg is a copy and keeps the option's name meanwhile. Unknown
// words, and an option whose value is missing at the end, are passed over. Several options set
// rootClass, and the last one on the line wins, subject to the choice made after the loop.
app::Application::Options parse(int argc, char** argv) {
    using Mode = platform::desktop::NativeWindow::Mode;
    app::Application::Options options;
    options.rootClass = engine::core::Engine::RootClass::of<app::AppRoot>("AppRoot");
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") options.mode = Mode::Headless;
        if (arg == "--window") options.mode = Mode::Windowed;
        if (arg == "--timing") options.timing = true;
        if (arg == "--probe") options.probe = true;
        if (arg == "--button-demo") {
            options.rootClass = engine::core::Engine::RootClass::of<app::ButtonDemo>("ButtonDemo");
        }
        if (arg == "--media-demo") {
            options.rootClass = engine::core::Engine::RootClass::of<app::MediaDemo>("MediaDemo");
        }
        if (arg == "--widget-gallery") {
            options.rootClass =
                engine::core::Engine::RootClass::of<app::WidgetGallery>("WidgetGallery");
        }
        if (arg == "--picture-demo") {
            options.rootClass =
                engine::core::Engine::RootClass::of<app::PictureDemo>("PictureDemo");
        }
        if (arg == "--frame-demo") {
            options.rootClass = engine::core::Engine::RootClass::of<app::FrameDemo>("FrameDemo");
        }
        if (arg == "--popup-demo") {
            options.rootClass = engine::core::Engine::RootClass::of<app::PopUpDemo>("PopUpDemo");
        }
        if (arg == "--home") {
            options.rootClass = engine::core::Engine::RootClass::of<app::HomeOption>("HomeOption");
        }
        if (arg == "--view-rival") app::HomeOption::viewRival = true;
        if (arg == "--frame-report") {
            using Mode = app::FrameReport::Mode;
            const std::string next = i + 1 < argc ? argv[i + 1] : "";
            // The word after the option is optional: anything other than "login" or "tutorial", or
            // nothing at all, means Walk.
            app::FrameReport::mode = next == "login"      ? Mode::Login
                                     : next == "tutorial" ? Mode::Tutorial
                                                          : Mode::Walk;
            // Skips the next word only if it named a mode. In "--frame-report --headless" the
            // second word is left for the loop to read as an option.
            if (app::FrameReport::mode != Mode::Walk) ++i;
            // The login screen is the game's own start; the others start at the home page.
            if (app::FrameReport::mode != Mode::Login)
                options.rootClass =
                    engine::core::Engine::RootClass::of<app::HomeOption>("HomeOption");
        }
        if (arg == "--layout-report") {
            app::LayoutReport::wanted = true;
            const std::string next = i + 1 < argc ? argv[i + 1] : "";
            // Likewise taken only if it is one of the two words; otherwise strict keeps the value
            // it had and the word is read as the next option.
            if (next == "strict" || next == "loose") {
                app::LayoutReport::strict = next == "strict";
                ++i;
            }
        }
        if (arg == "--picture-base" && i + 1 < argc) pictureBase = argv[++i];
        if (arg == "--quit-when-loaded") app::PictureDemo::quitWhenLoaded = true;
        if (arg == "--size" && i + 1 < argc) {
            const auto size = app::Application::parseSize(argv[++i]);
            // Stops the start with an error instead of falling back to a default size.
            if (!size) throw platform::ArgumentError("--size takes WIDTHxHEIGHT, each 1 to 16384");
            options.width = size->first;
            options.height = size->second;
        }
        // Text without a leading number gives 0 here.
        if (arg == "--frames" && i + 1 < argc) options.frames = std::strtol(argv[++i], nullptr, 10);
        if (arg == "--server" && i + 1 < argc) options.serverUrl = argv[++i];
        if ((arg == "--memory-at" || arg == "--popups-at") && i + 1 < argc) {
            // "--memory-at" and "--popups-at" fill two lists of one shared report, made by
            // whichever comes first. Giving the same option again replaces its list.
            if (!options.memoryReport) options.memoryReport = platform::make<app::MemoryReport>();
            std::vector<long> frames;
            if (!app::MemoryReport::parseFrames(argv[++i], frames)) {
                throw platform::ArgumentError(arg +
                                              " takes frame numbers above 0, separated by commas");
            }
            if (arg == "--memory-at") {
                options.memoryReport->reportFrames = frames;
            } else {
                options.memoryReport->popupsFrames = frames;
            }
        }
        if (arg == "--request" && i + 1 < argc) {
            app::ServerSync::requestRoute = argv[++i];
            // Takes words up to the next one that starts with "--" or the end of the line:
            // "--request a b c --window" gives the route a and the pairs b and c, and "--window"
            // is still read as an option. A value that itself starts with "--" cannot be passed
            // this way.
            while (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0)
                app::ServerSync::requestPairs.push_back(argv[++i]);
        }
        if (arg == "--state") {
            // Setting this function also selects the ServerSync root after the loop. It runs
            // later, so it sees the "--win", "--save-deck" and "--battle-out" settings wherever
            // they stand on the line.
            app::ServerSync::afterSync = [] {
                app::StateOption::run(std::cout, app::ServerSync::quitSoon);
            };
        }
        if (arg == "--win") app::StateOption::win = true;
        if (arg == "--save-deck") app::StateOption::saveDeck = true;
        if (arg == "--battle-out" && i + 1 < argc) app::StateOption::battleOut = argv[++i];
        if (arg == "--battle" && i + 1 < argc) {
            // Replayed on the battle scene from the home page.
            app::BattleOption::file = argv[++i];
            options.rootClass = engine::core::Engine::RootClass::of<app::HomeOption>("HomeOption");
        }
        // The value has passed main's check by now, so the narrowing cast gets a small number.
        if (arg == "--type" && i + 1 < argc)
            app::BattleOption::type = static_cast<int32_t>(std::strtol(argv[++i], nullptr, 10));
        if (arg == "--countdown" && i + 1 < argc) {
            app::CountdownDemo::seconds = std::strtod(argv[++i], nullptr);
            options.rootClass =
                engine::core::Engine::RootClass::of<app::CountdownDemo>("CountdownDemo");
        }
    }
    // The popup demo with a game server signs in and adds the player's own windows.
    app::SignedInWindows::wanted =
        !options.serverUrl.empty() && options.rootClass.name == "PopUpDemo";
    // With a game server and no other root, the game starts: the login and then the main
    // page. "--request" and "--state" sync with the server and go on from there instead.
    if (!app::ServerSync::requestRoute.empty() || app::ServerSync::afterSync) {
        // Replaces whichever root the loop chose, so "--request" and "--state" win over the demos
        // and "--home".
        options.rootClass = engine::core::Engine::RootClass::of<app::ServerSync>("ServerSync");
    } else if (!options.serverUrl.empty() && options.rootClass.name == "AppRoot") {
        // Only the default root gives way to the game; a demo or the home page picked by an option
        // stays, even with a server.
        options.rootClass = engine::core::Engine::RootClass::of<game::NewGame>("NewGame");
    }
    return options;
}

}  // namespace

// Status 2 stands for unusable option values, 1 for a refused battle or an error during the run.
// The checks below each make their own pass over the words, so the order of the options does not
// matter and a repeated option is checked each time.
int main(int argc, char** argv) {
    app::QuitSignals::install();
    // "--texts PART KEY [ARGS...]" takes the rest of the command line and opens no window.
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--texts") {
            // When "--texts" is the last word the range is empty, which run answers with its usage
            // line and status 2.
            return app::TextsOption::run(std::vector<std::string>(argv + i + 1, argv + argc),
                                         std::cout, std::cerr);
        }
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--battle") continue;
        std::string reason;
        // Loaded before the window opens, so a refused file ends the program with its reason on
        // the error output.
        if (!app::BattleOption::load(argv[i + 1], reason)) {
            std::cerr << "battle refused: " << reason << "\n";
            return 1;
        }
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--type") continue;
        char* end = nullptr;
        const long value = std::strtol(argv[i + 1], &end, 10);
        // The first test catches a value with no number, the second one with something left over,
        // such as "3x". Clamping comes before the cast because a 64-bit long could wrap into the
        // valid range: 4294967297 would become 1, but clamped it is 6, outside the 1 to 5 that are
        // accepted.
        if (end == argv[i + 1] || *end != '\0' ||
            !app::BattleOption::validType(static_cast<int32_t>(std::clamp(value, 0L, 6L)))) {
            std::cerr << "--type takes a battle type from 1 to 5\n";
            return 2;
        }
    }
    for (int i = 1; i + 1 < argc; ++i) {
        // Written as "not above 0" rather than "0 or less" so that NaN is refused too, since every
        // comparison with it is false. Text without a number reads as 0 and is refused as well.
        if (std::string(argv[i]) == "--countdown" && !(std::strtod(argv[i + 1], nullptr) > 0)) {
            std::cerr << "--countdown takes a number of seconds above 0\n";
            return 2;
        }
    }
    bool hasServer = false, hasState = false;
    for (int i = 1; i < argc; ++i) {
        // Counts only with a word after it, so a trailing "--server" does not satisfy "--state".
        hasServer = hasServer || (std::string(argv[i]) == "--server" && i + 1 < argc);
        hasState = hasState || std::string(argv[i]) == "--state";
    }
    if (hasState && !hasServer) {
        std::cerr << "--state needs --server URL\n";
        return 2;
    }
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--server") continue;
        try {
            // An URL that setServerUrl refuses by throwing ends the program here with the error's
            // message, before parse stores the same word in the options.
            game::net::ApiLoader::setServerUrl(argv[i + 1]);
        } catch (const platform::Error& e) {
            std::cerr << e.message() << "\n";
            return 2;
        }
    }
    try {
        auto options = parse(argc, argv);
        // Relative URLs ("assets/...", "config_file/...") read the folder the game runs from.
        platform::filesystem::File::setApplicationDirectoryPath(
            std::filesystem::absolute(game::tools::AppFiles::applicationDirectory()).string());
        // Must come before the options are moved into the application below, as it still reads
        // serverUrl. With neither "--picture-base" nor "--server", the base is the empty string.
        game::tools::TextureLoader::setPictureBaseUrl(
            pictureBase.empty() ? originOf(options.serverUrl) : pictureBase);
        // GAME_FRAME_RATE_LIMIT: the highest frame rate the program runs at (the window tests
        // set one; drawing in software, a frame costs them processor time).
        if (const char* limit = std::getenv("GAME_FRAME_RATE_LIMIT"); limit && *limit)
            platform::MainLoop::current().limitFrameRate(std::strtod(limit, nullptr));
        // Before the first texture: the check reads the pictures the textures keep.
        app::LayoutReport::watch();
        // The options are moved from here and must not be read again.
        auto application = platform::make<app::Application>(std::move(options));
        app::QuitSignals::watch();
        app::SyncSignal::watch();
        application->run();
        // Gives up this reference before the timers are reset, instead of at the end of the block,
        // so an application held by nothing else is destroyed first.
        application = nullptr;
        game::tools::AppTimer::reset();
    } catch (const platform::Error& e) {
        // An error thrown while parsing, building or running ends up here and gives 1, ahead of
        // the signal check below.
        platform::reportLine(e.toString());
        return 1;
    }
    // Ended by a signal: the shell's code for it, never a success.
    if (app::QuitSignals::received() != 0) return 128 + app::QuitSignals::received();
    // Reached only when no signal came in: signal 2 gives 130 above, whatever exitCode holds.
    return app::StateOption::exitCode;
}
