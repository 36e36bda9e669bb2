/*
 * Keeps two tables from blend mode name to factor pair, one for straight and one for premultiplied
 * alpha. Lookups read the table picked by the alpha flag, and registration writes that table and
 * fills a gap in the other. Both are shared by the whole program and hold the built-in modes from
 * first use on.
 */
#include "engine/display/BlendMode.h"

#include <functional>
#include <map>

#include "engine/errors/AbstractClassError.h"
#include "platform/Error.h"

namespace engine::display {

namespace {

// Node-based, so the pairs handed out stay where they are when other modes are added.
using Table = std::map<std::string, BlendMode::Factors, std::less<>>;

std::array<Table, 2> builtInTables() {
    Table straight = {
        {"none", {"one", "zero"}},
        {"normal", {"sourceAlpha", "oneMinusSourceAlpha"}},
        {"add", {"sourceAlpha", "destinationAlpha"}},
        {"multiply", {"destinationColor", "oneMinusSourceAlpha"}},
        {"screen", {"sourceAlpha", "one"}},
        {"erase", {"zero", "oneMinusSourceAlpha"}},
        {"below", {"oneMinusDestinationAlpha", "destinationAlpha"}},
    };
    // Colours here are already multiplied by alpha, so "normal" takes the source with factor one.
    // Half-opaque white over 0.2 gives 0.5 * 1 + 0.2 * 0.5 = 0.6, the same as 1 * 0.5 + 0.2 * 0.5
    // with the straight pair.
    Table premultiplied = {
        {"none", {"one", "zero"}},
        {"normal", {"one", "oneMinusSourceAlpha"}},
        {"add", {"one", "one"}},
        {"multiply", {"destinationColor", "oneMinusSourceAlpha"}},
        {"screen", {"one", "oneMinusSourceColor"}},
        {"erase", {"zero", "oneMinusSourceAlpha"}},
        {"below", {"oneMinusDestinationAlpha", "destinationAlpha"}},
    };
    return {std::move(straight), std::move(premultiplied)};
}

// Index 0 straight alpha, index 1 premultiplied.
std::array<Table, 2>& blendFactors() {
    // Built on the first call, so the tables are ready whenever another function here asks for
    // them.
    static std::array<Table, 2> tables = builtInTables();
    return tables;
}

}  // namespace

BlendMode::BlendMode() {
    throw errors::AbstractClassError();
}

const BlendMode::Factors& BlendMode::getBlendFactors(std::string_view mode,
                                                     bool premultipliedAlpha) {
    const Table& table = blendFactors()[premultipliedAlpha ? 1 : 0];
    auto it = table.find(mode);
    if (it == table.end()) throw platform::ArgumentError("Invalid blend mode");
    return it->second;
}

void BlendMode::registerMode(std::string_view name, std::string_view sourceFactor,
                             std::string_view destFactor, bool premultipliedAlpha) {
    // Copied before either table changes, so the views may point into the very pair being
    // replaced.
    const Factors factors = {std::string(sourceFactor), std::string(destFactor)};
    Table& own = blendFactors()[premultipliedAlpha ? 1 : 0];
    Table& other = blendFactors()[premultipliedAlpha ? 0 : 1];
    own.insert_or_assign(std::string(name), factors);
    // Registering "add" for premultiplied alpha leaves the straight "add" alone, while a new name
    // lands in both tables.
    if (other.find(name) == other.end()) other.emplace(std::string(name), factors);
}

void BlendMode::resetForTesting() {
    // This replaces every entry, so references from getBlendFactors must not be kept across it.
    blendFactors() = builtInTables();
}

}  // namespace engine::display
