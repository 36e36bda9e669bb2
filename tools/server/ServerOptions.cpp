/*
 * Turns the command line into server settings in one pass from left to right. The first wrong
 * argument ends the pass, so a caller gets either a full set of options or nothing and a message.
 * The help text travels by the same error string, so asking for help also returns no options. An
 * option given twice keeps its last value. A start time for the clock becomes a function stored in
 * the options, and now() prefers that function to the system clock.
 */
#include "ServerOptions.h"

#include <charconv>
#include <chrono>

namespace tools::server {
namespace {

template <typename T>
bool number(const std::string& text, T& out) {
    // from_chars skips no spaces and takes no plus sign, and it stops at the first character that
    // does not fit. For "80x" it reads 80 and leaves end at the "x", so the comparison with the
    // text's end refuses it. out may already be changed when the answer is false.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

int64_t ServerOptions::now() const {
    // Calling an empty std::function throws, so it is tested first.
    if (clock) return clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool ServerOptions::loopbackOnly() const {
    // The text is compared as written and no name is resolved. rfind with start 0 can match only
    // at the beginning, which makes it a prefix test.
    return host == "localhost" || host == "::1" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

std::string ServerOptions::usage() {
    return "usage: gameserver [--host ADDRESS] [--port N] [--data DIR] [--content DIR] [--log "
           "FILE] [--seed N] [--clock-start SECONDS]\n"
           "  --host     address to listen on (default 127.0.0.1, this machine only)\n"
           "  --port     port to listen on (default 0: any free port, which is printed)\n"
           "  --data     folder of the player database (default ./server-data)\n"
           "  --content  folder with config/ (configuration files) and cdn/ (pictures)\n"
           "  --log      append the request log to this file (default: standard output)\n"
           "  --seed     seed of new players' starting data (default 1)\n"
           "  --clock-start  the server's clock starts at this Unix second and runs on (default:\n"
           "             the system clock)\n"
           "  --new-player-level N  (development) new players start at level N (1 to 1000)\n"
           "  --new-player-vip N    (development) new players start at VIP level N (0 to 15)\n"
           "  --rivals N  the rival players made once with the data (0 to 500, default 40)\n"
           "  --tourney-phase signup|battle  (development) pins the camp tourney's phase\n"
           "  --new-player-guide N  (development) new players start at tutorial value N (0 to 7;\n"
           "             1: the tutorial is over)\n"
           "  --new-player-veteran  (development) new players are made long-standing ones: level\n"
           "             36, VIP 7, sixty cards, a full line-up, strengthened pieces and skills,\n"
           "             items of every kind, friends, enemies, mail and yesterday's tourney\n";
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args,
                                                  std::string& error) {
    ServerOptions options;
    // The struct itself gives dataDir no default, so options built without parse() have an empty
    // path here.
    options.dataDir = "server-data";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name == "--help" || name == "-h") {
            error = usage();
            return std::nullopt;
        }
        // This flag takes no value, so it must be handled before the next argument is read as one.
        // Further down it would swallow the option after it, or be refused as the last argument.
        if (name == "--new-player-veteran") {
            options.newPlayerVeteran = true;
            continue;
        }
        // This comes before the name is looked at, so an unknown name at the very end is also
        // reported as missing its value.
        if (i + 1 >= args.size()) {
            error = "missing value of " + name + "\n" + usage();
            return std::nullopt;
        }
        // The next argument is the value whatever it looks like. "--host --port 80" sets the host
        // to "--port", and then "80" is read as a name with its value missing.
        const std::string& value = args[++i];
        if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            // The number goes straight into the options, even one out of range. That does no harm,
            // since the refusal drops the whole object.
            if (!number(value, options.port) || options.port < 0 || options.port > 65535) {
                error = "bad port " + value;
                return std::nullopt;
            }
        } else if (name == "--data") {
            options.dataDir = value;
        } else if (name == "--content") {
            options.contentDir = value;
        } else if (name == "--log") {
            options.logFile = value;
        } else if (name == "--seed") {
            if (!number(value, options.seed)) {
                error = "bad seed " + value;
                return std::nullopt;
            }
        } else if (name == "--clock-start") {
            // A day's hours at any hour of the real one (the window tests' daily activities).
            int64_t start = 0;
            if (!number(value, start) || start < 0) {
                error = "bad clock start " + value;
                return std::nullopt;
            }
            // The steady clock measures the time since the start, so changing the machine's time
            // does not move the server's. Both values are captured by copy because the function
            // outlives this call. With a start of 1000, a call 90.7 seconds later gives 1090.
            const auto began = std::chrono::steady_clock::now();
            options.clock = [start, began] {
                return start + std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::steady_clock::now() - began)
                                   .count();
            };
        } else if (name == "--new-player-level") {
            int64_t level = 0;
            if (!number(value, level) || level < 1 || level > 1000) {
                error = "bad new player level " + value;
                return std::nullopt;
            }
            options.newPlayerLevel = level;
        } else if (name == "--new-player-vip") {
            int64_t vip = 0;
            if (!number(value, vip) || vip < 0 || vip > 15) {
                error = "bad new player VIP level " + value;
                return std::nullopt;
            }
            options.newPlayerVip = vip;
        } else if (name == "--rivals") {
            int rivals = 0;
            if (!number(value, rivals) || rivals < 0 || rivals > 500) {
                error = "bad number of rivals " + value;
                return std::nullopt;
            }
            options.rivals = rivals;
        } else if (name == "--tourney-phase") {
            // An empty value is refused as well, so an empty field means that the phase is not
            // pinned.
            if (value != "signup" && value != "battle") {
                error = "bad tourney phase " + value + " (signup or battle)";
                return std::nullopt;
            }
            options.tourneyPhase = value;
        } else if (name == "--new-player-guide") {
            int64_t guide = 0;
            if (!number(value, guide) || guide < 0 || guide > 7) {
                error = "bad new player tutorial value " + value;
                return std::nullopt;
            }
            options.newPlayerGuide = guide;
        } else {
            error = "unknown option " + name + "\n" + usage();
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace tools::server
