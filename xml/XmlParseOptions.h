// How the XML reader treats text and values, and where it records the first
// error it meets. One process-wide instance serves every parse.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "xml/XmlEntityTable.h"

// Error codes recorded by XmlElement::Load.
enum XmlErrorCode : int {
    XML_ERROR_NONE = 0,
    XML_ERROR_ELEMENT_NOT_CLOSED = 1,  // "/" in a start tag not followed by ">"
    XML_ERROR_END_TAG_CUT = 2,         // an end tag's name runs to the end of the text
    XML_ERROR_END_TAG_MISMATCH = 3,    // an end tag names another element
    XML_ERROR_ATTRIBUTE = 4,           // an attribute name without a blank or "=" after it
    XML_ERROR_TOO_DEEP = 5,            // elements nested deeper than XML_MAX_DEPTH
};

// Deepest element nesting the reader accepts. Our documents are four levels
// deep; the bound keeps hostile input from exhausting the stack.
inline constexpr int XML_MAX_DEPTH = 512;

struct XmlParseOptions {
    bool trimValue = false;      // strip blanks around element text and attribute values
    bool decodeEntities = true;  // replace entity references using `entities`
    const XmlEntityTable* entities = &StandardXmlEntities();
    char escapeChar = '\\';   // escape honoured when copying values; 0 for none
    bool forceParse = false;  // accept an end tag that names another element

    // The first error only; later errors leave these as they are.
    bool errorOccurred = false;
    std::optional<std::size_t> errorPosition;  // byte offset into the parsed text
    int errorCode = XML_ERROR_NONE;
    std::string errorText;

    // Records an error unless one was recorded before.
    void RecordError(int code, std::string text, std::size_t position);
};

// The options every parse of the program uses. Its error fields are never
// reset; callers look only at whether a load succeeded.
extern XmlParseOptions defaultXmlOptions;
