// The document tree of the XML reader: elements with their attributes, and
// comments and CDATA sections as child nodes. The reader is lenient and
// small: start, end and empty-element tags, quoted or bare attribute values,
// text, comments, CDATA and processing instructions (skipped); no DTD, no
// namespaces, no numeric character references. There is no writer.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "xml/XmlParseOptions.h"

enum class XmlNodeKind : int {
    Element = 0,
    ProcessingInstruction = 1,  // reserved: such nodes are never stored
    Comment = 2,
    CData = 3,
};

class XmlElement;

struct XmlAttribute {
    std::string name;
    std::string value;
    XmlElement* parent = nullptr;
};

class XmlElement {
public:
    explicit XmlElement(XmlElement* parentNode = nullptr,
                        XmlNodeKind nodeKind = XmlNodeKind::Element)
        : parent(parentNode), kind(nodeKind) {}
    XmlElement(const XmlElement&) = delete;
    XmlElement& operator=(const XmlElement&) = delete;
    ~XmlElement() = default;

    // Parses one element (with everything inside it) from `text` into this
    // node. Returns the position just after the element, or nullptr on
    // failure; the text ends at its first NUL byte. An element left open at
    // the end of the text is accepted. What was built up to a failure stays
    // in the tree.
    const char* Load(const char* text, XmlParseOptions& options = defaultXmlOptions);
    // The same over a string; the text ends at the end of `text` or at its
    // first NUL byte, whichever comes first.
    const char* Load(std::string_view text, XmlParseOptions& options = defaultXmlOptions);

    // Deletes all children and attributes (name and value stay).
    void Close();

    // Lookups by exact, case-sensitive name; the first match in document order.
    XmlAttribute* FindAttribute(std::string_view attributeName) const;
    const std::string* GetAttributeValue(std::string_view attributeName) const;
    XmlElement* FindChild(std::string_view childName) const;
    std::vector<XmlElement*> FindChildren(std::string_view childName) const;
    XmlAttribute* FindChildAttribute(std::string_view childName,
                                     std::string_view attributeName) const;
    const std::string* GetChildAttributeValue(std::string_view childName,
                                              std::string_view attributeName) const;

    // Tag name; "#COMMENT" or "#CDATA" for those nodes.
    std::string name;
    // Text content of an element (its first non-blank text run); the raw
    // text of a comment or CDATA section.
    std::string value;
    XmlElement* parent;
    std::vector<std::unique_ptr<XmlElement>> children;
    std::vector<std::unique_ptr<XmlAttribute>> attributes;
    XmlNodeKind kind;

private:
    struct Parser;
    const char* LoadAt(Parser& parser, const char* p, int depth);
    const char* LoadAttributes(Parser& parser, const char* p);
    const char* AppendMarkupNode(const char* bodyBegin, const char* bodyEnd, const char* after,
                                 const char* nodeName, XmlNodeKind nodeKind);
};
