#pragma once

#include <cstdint>

#include <pugixml.hpp>

namespace engine::utils {

// The element of XML given as that element or as its document.
pugi::xml_node rootElement(const pugi::xml_node& xml);

// The pixel rows from a texture's top that its regions (an atlas's pictures, a font's glyphs)
// reach, told the bottom edge (y + height) of one region at a time: the largest rounded up, or
// INT32_MAX once an edge is not a finite number below it (a region of no known extent could
// sample any row).
class RowsReached {
public:
    void add(double bottom);
    int32_t rows() const;

private:
    double mRows = 0;
    bool mAll = false;
};

}  // namespace engine::utils
