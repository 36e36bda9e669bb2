/*
 * Wraps a pugixml tree: parse builds it from text, and the other methods read from it or write it
 * back as text.
 */
#include "platform/xml/XML.h"

#include <sstream>

#include "platform/Error.h"

namespace platform::xml {

Ref<XML> XML::parse(std::string_view text) {
    auto xml = make<XML>();
    // The whitespace flag keeps a blank text that is its element's sole child, as in "<a> </a>".
    pugi::xml_parse_result result = xml->mDocument.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
        pugi::encoding_auto);
    int elements = 0;
    // Comments beside the root are not counted, but "<a/><b/>" counts 2 and is refused.
    for (pugi::xml_node n : xml->mDocument.children()) elements += n.type() == pugi::node_element;
    if (!result || elements != 1)
        throw TypeError("Error #1090: XML parser failure: element is malformed.", 1090);
    return xml;
}

std::string XML::localName() const {
    std::string name = root().name();
    auto colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

std::string XML::toXMLString() const {
    std::ostringstream out;
    mDocument.save(out, "  ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

}  // namespace platform::xml
