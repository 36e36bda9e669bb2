/*
 * Has AtlasPacker place the pictures, copies them onto one canvas and records the places as XML.
 * compose() touches no files; write() saves its canvas first and the XML second, both under the
 * same base name, so the imagePath inside the XML matches the PNG beside it.
 */
#include "AtlasBuilder.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "AtlasPacker.h"
#include "ImageFile.h"

namespace tools::artgen {

AtlasBuilder::Sheet AtlasBuilder::compose(const Pictures& pictures, const std::string& base) {
    // Sizes, places and pictures share one index: the packer returns its places in the order of
    // the sizes given here.
    std::vector<std::pair<int, int>> sizes;
    for (const auto& [name, canvas] : pictures) sizes.emplace_back(canvas.width(), canvas.height());
    AtlasPacker::Result layout = AtlasPacker::pack(sizes);
    Sheet sheet{Canvas(layout.width, layout.height), {}};
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("TextureAtlas");
    root.append_attribute("imagePath") = (base + ".png").c_str();
    for (size_t i = 0; i < pictures.size(); ++i) {
        const auto& [name, canvas] = pictures[i];
        AtlasPacker::Place p = layout.places[i];
        // Copies the pixels with their alpha instead of blending them; the gaps between pictures
        // stay transparent.
        sheet.canvas.copyFrom(canvas, p.x, p.y);
        pugi::xml_node sub = root.append_child("SubTexture");
        sub.append_attribute("name") = name.c_str();
        sub.append_attribute("x") = p.x;
        sub.append_attribute("y") = p.y;
        sub.append_attribute("width") = canvas.width();
        sub.append_attribute("height") = canvas.height();
    }
    std::ostringstream out;
    doc.save(out, "  ");
    sheet.xml = out.str();
    return sheet;
}

Canvas AtlasBuilder::write(const Pictures& pictures, const std::string& dir,
                           const std::string& base) {
    Sheet sheet = compose(pictures, base);
    ImageFile::writePng(sheet.canvas, dir + "/" + base + ".png");
    std::ofstream xml(dir + "/" + base + ".xml", std::ios::binary);
    xml << sheet.xml;
    if (!xml) throw std::runtime_error("cannot write " + dir + "/" + base + ".xml");
    // A member of a local object is not moved implicitly, so without the move the whole canvas
    // would be copied.
    return std::move(sheet.canvas);
}

}  // namespace tools::artgen
