#include <cstdlib>
#include <string>

#include "app/AppRoot.h"
#include "app/Application.h"
#include "app/ButtonDemo.h"
#include "platform/Error.h"
#include "platform/Trace.h"

namespace {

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
        if (arg == "--frames" && i + 1 < argc) options.frames = std::strtol(argv[++i], nullptr, 10);
        if (arg == "--server" && i + 1 < argc) options.serverUrl = argv[++i];
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        auto application = platform::make<app::Application>(parse(argc, argv));
        application->run();
    } catch (const platform::Error& e) {
        platform::trace(e.toString());
        return 1;
    }
    return 0;
}
