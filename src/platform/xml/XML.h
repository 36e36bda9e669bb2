#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "platform/Object.h"

namespace platform::xml {

// A parsed XML document. dispose() releases the tree at once (what the runtime's disposeXML
// does); afterwards the document is empty.
class XML : public Object {
public:
    XML() = default;
    PLATFORM_CLASS_NAME("XML")

    // TypeError "Error #1090: XML parser failure: element is malformed." for text that is not
    // one well-formed element. A byte order mark in front is accepted.
    static Ref<XML> parse(std::string_view text);

    const pugi::xml_document& document() const { return mDocument; }
    // The root element (an empty node after dispose()).
    pugi::xml_node root() const { return mDocument.document_element(); }
    // The root element's name without its namespace prefix.
    std::string localName() const;
    std::string toXMLString() const;
    void dispose() { mDocument.reset(); }

private:
    pugi::xml_document mDocument;
};

}  // namespace platform::xml
