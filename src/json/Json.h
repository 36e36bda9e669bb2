#pragma once

// The JSON library, with its ordered document type compiled once.
//
// Include this header, never <nlohmann/json.hpp> itself. The declarations below tell every
// source not to compile the members of the document type, its parser and serializer:
// JsonInstances.cpp compiles them once (optimised even in the sanitizer build). A source that
// included the library directly would compile its own unoptimised copies, and the linker could
// keep those for the whole program: in the sanitizer build, parsing a reply then costs three to
// four times as long.
//
// The lexer appends every character it reads to a `std::vector<char>` (the text of the token,
// for its error messages), through a call the optimiser does not inline. That one member is
// compiled here too: otherwise the linker kept the first copy it met, an unoptimised one from
// whichever test source came first, and the game's drawn flows spent about a twentieth of
// their time in it.

#include <nlohmann/json.hpp>

#define GAME_JSON_INSTANCES(kind)                                                                 \
    kind template class nlohmann::basic_json<nlohmann::ordered_map>;                              \
    kind template class nlohmann::ordered_map<std::string, nlohmann::ordered_json>;               \
    kind template class std::vector<nlohmann::ordered_json>;                                      \
    kind template class nlohmann::detail::serializer<nlohmann::ordered_json>;                     \
    kind template class nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;            \
    kind template class nlohmann::detail::json_sax_dom_callback_parser<nlohmann::ordered_json>;   \
    kind template class nlohmann::detail::lexer<                                                  \
        nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<const char*>>;           \
    kind template class nlohmann::detail::parser<                                                 \
        nlohmann::ordered_json, nlohmann::detail::iterator_input_adapter<const char*>>;           \
    kind template class nlohmann::detail::lexer<                                                  \
        nlohmann::ordered_json,                                                                   \
        nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;                   \
    kind template class nlohmann::detail::parser<                                                 \
        nlohmann::ordered_json,                                                                   \
        nlohmann::detail::iterator_input_adapter<std::string::const_iterator>>;                   \
    kind template class nlohmann::detail::lexer<nlohmann::ordered_json,                           \
                                                nlohmann::detail::input_stream_adapter>;          \
    kind template class nlohmann::detail::parser<nlohmann::ordered_json,                          \
                                                 nlohmann::detail::input_stream_adapter>;          \
    kind template char& std::vector<char>::emplace_back<char>(char&&);

GAME_JSON_INSTANCES(extern)
