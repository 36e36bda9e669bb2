/*
 * Resolves an XML handle to its element and folds bottom edges into one row count that never
 * shrinks.
 */
#include "engine/utils/XmlRegions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::utils {

pugi::xml_node rootElement(const pugi::xml_node& xml) {
    if (xml.type() != pugi::node_document) return xml;
    return xml.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
}

void RowsReached::add(double bottom) {
    if (!std::isfinite(bottom) || bottom >= std::numeric_limits<int32_t>::max())
        mAll = true;
    else
        mRows = std::max(mRows, std::ceil(bottom));
}

int32_t RowsReached::rows() const {
    // The cast fits: finite edges stay below INT32_MAX, so rounding up reaches it at most.
    return mAll ? std::numeric_limits<int32_t>::max() : int32_t(mRows);
}

}  // namespace engine::utils
