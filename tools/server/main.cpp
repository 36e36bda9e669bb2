// The local game server. Prints "listening on HOST:PORT" once it answers.
#include "GameServer.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    auto options =
        tools::server::ServerOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        // Adds a newline only when the message is non-empty and lacks one; the empty test must
        // come first because back() on an empty string is undefined.
        std::cerr << error << (error.empty() || error.back() == '\n' ? "" : "\n");
        return 2;
    }
#ifdef GAMESERVER_DEFAULT_CONTENT
    // The build-time default applies only when the options left the directory empty.
    if (options->contentDir.empty()) options->contentDir = GAMESERVER_DEFAULT_CONTENT;
#endif
    if (!options->loopbackOnly())
        std::cerr << "gameserver: warning: listening on " << options->host
                  << " reaches beyond this machine; the server is meant for development only\n";
    try {
        // Constructed inside the try so that standard exceptions from setup, as well as from run,
        // end in exit status 1.
        tools::server::GameServer server(*options);
        server.run([&](int port) {
            std::fprintf(stderr, "listening on %s:%d\n", options->host.c_str(), port);
            std::fflush(stderr);
        });
    } catch (const std::exception& e) {
        std::cerr << "gameserver: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
