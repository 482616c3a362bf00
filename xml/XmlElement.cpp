// The XML reader. Every step works on the range [begin, end) of the text and
// never reads at or past `end`; element nesting is bounded by XML_MAX_DEPTH
// so a hostile document cannot exhaust the stack.
#include "xml/XmlElement.h"

#include <cstring>

#include "xml/XmlText.h"

using namespace XmlText;

namespace {
constexpr std::string_view kNameEnd = " /\t\r\n>";
constexpr std::string_view kAttributeNameEnd = " \t\n\v\f\r=";
constexpr std::string_view kEndTagNameEnd = " \t\n\v\f\r>";
}  // namespace

struct XmlElement::Parser {
    const char* begin;
    const char* end;
    XmlParseOptions& options;

    void Error(int code, std::string text, const char* at) {
        options.RecordError(code, std::move(text), static_cast<std::size_t>(at - begin));
    }
    void Decode(std::string& text) const {
        if (options.decodeEntities && options.entities) text = options.entities->Decode(text);
    }
    // Copies an element text or attribute value the way the options ask.
    void CopyValue(const char* from, const char* to, std::string& target) const {
        CopyText(from, to, options.trimValue, options.escapeChar, target);
        Decode(target);
    }
};

const char* XmlElement::Load(const char* text, XmlParseOptions& options) {
    if (text == nullptr) {
        Close();
        return nullptr;
    }
    Parser parser{text, text + std::strlen(text), options};
    return LoadAt(parser, text, 0);
}

const char* XmlElement::Load(std::string_view text, XmlParseOptions& options) {
    const std::size_t nul = text.find('\0');
    if (nul != std::string_view::npos) text = text.substr(0, nul);
    Parser parser{text.data(), text.data() + text.size(), options};
    return LoadAt(parser, text.data(), 0);
}

void XmlElement::Close() {
    children.clear();
    attributes.clear();
}

const char* XmlElement::AppendMarkupNode(const char* bodyBegin, const char* bodyEnd,
                                         const char* after, const char* nodeName,
                                         XmlNodeKind nodeKind) {
    auto node = std::make_unique<XmlElement>(parent, nodeKind);
    node->name = nodeName;
    node->value.assign(bodyBegin, bodyEnd);
    parent->children.push_back(std::move(node));
    return after;
}

const char* XmlElement::LoadAt(Parser& ps, const char* p, int depth) {
    Close();
    const char* const end = ps.end;

    // Up to the next start tag: an end tag belongs to the caller; processing
    // instructions are skipped; a comment or CDATA section becomes a node of
    // the enclosing element and ends this call. A start tag is always taken
    // at a '<', never at text that follows skipped markup.
    for (;;) {
        p = FindChar(p, end, '<', 0);
        if (p == end) return nullptr;
        if (end - p >= 2 && p[1] == '/') return p;

        const char* after = nullptr;
        if (MatchText(p, end, "<?", 0)) {
            FindText(p + 2, end, "?>", 0, &after);
            // Text after an instruction inside an element is that element's
            // text: hand it back to the caller.
            const char* next = SkipBlanks(after, end);
            if (parent && (next == end || *next != '<')) return after;
            p = after;
            continue;
        }
        if (MatchText(p, end, "<!--", 0)) {
            const char* bodyEnd = FindText(p + 4, end, "-->", 0, &after);
            if (parent)
                return AppendMarkupNode(p + 4, bodyEnd, after, "#COMMENT", XmlNodeKind::Comment);
            p = after;
            continue;
        }
        if (MatchText(p, end, "<![CDATA[", 0)) {
            const char* bodyEnd = FindText(p + 9, end, "]]>", 0, &after);
            if (parent)
                return AppendMarkupNode(p + 9, bodyEnd, after, "#CDATA", XmlNodeKind::CData);
            p = after;
            continue;
        }
        break;
    }

    if (depth > XML_MAX_DEPTH) {
        ps.Error(XML_ERROR_TOO_DEEP, "Elements are nested too deeply.", p);
        return nullptr;
    }

    // Start tag: the name, then the attributes.
    const char* nameEnd = FindAny(p + 1, end, kNameEnd, 0);
    CopyText(p + 1, nameEnd, false, 0, name);
    const char* q = LoadAttributes(ps, nameEnd);
    if (q == nullptr) return nullptr;
    if (*q == '/') {
        if (end - q >= 2 && q[1] == '>') return q + 2;
        ps.Error(XML_ERROR_ELEMENT_NOT_CLOSED, "Element must be closed.", q + 1);
        return nullptr;
    }

    // q is at '>': the text up to the first child is the element's value.
    p = q + 1;
    if (Trimmed(value).empty()) {
        const char* t = FindChar(p, end, '<', '\\');
        ps.CopyValue(p, t, value);
        p = t;
    }

    for (;;) {
        // An element left open at the end of the text is accepted.
        if (p == end) return p;

        auto child = std::make_unique<XmlElement>(this, kind);
        const char* r = child->LoadAt(ps, p, depth + 1);
        if (!child->name.empty()) children.push_back(std::move(child));
        if (r == nullptr) return nullptr;
        p = r;

        if (end - p >= 2 && p[0] == '<' && p[1] == '/') {
            p = SkipBlanks(p + 2, end);
            const char* k = FindAny(p, end, kEndTagNameEnd, 0);
            if (k == end) {
                ps.Error(XML_ERROR_END_TAG_CUT, "it must be closed with </" + name + ">", p);
                return nullptr;
            }
            std::string endName;
            CopyText(p, k, false, 0, endName);
            // Blanks may stand between the name and the '>'; step over both
            // so the '>' does not turn into text of the enclosing element.
            p = SkipBlanks(k, end);
            if (p < end && *p == '>')
                ++p;
            else
                p = k + 1;
            if (endName == name) return p;
            if (ps.options.forceParse) continue;
            ps.Error(XML_ERROR_END_TAG_MISMATCH,
                     "'<" + name + "> ... </" + endName + ">' is not wel-formed.", p);
            return nullptr;
        }

        // Text after a child: only the first non-blank run is kept; the next
        // child load passes over any later text.
        if (p == end) return p;
        if (!Trimmed(value).empty() || *p == '<') continue;
        const char* t = FindChar(p, end, '<', '\\');
        ps.CopyValue(p, t, value);
        p = t;
    }
}

const char* XmlElement::LoadAttributes(Parser& ps, const char* p) {
    const char* const end = ps.end;
    for (;;) {
        if (p == end) return nullptr;
        p = SkipBlanks(p, end);
        if (p < end && (*p == '>' || *p == '/')) return p;

        const char* k = FindAny(p, end, kAttributeNameEnd, 0);
        if (k == end) {
            ps.Error(XML_ERROR_ATTRIBUTE, "<" + name + "> attribute has error ", p);
            return nullptr;
        }
        auto attribute = std::make_unique<XmlAttribute>();
        attribute->parent = this;
        CopyText(p, k, false, 0, attribute->name);
        XmlAttribute& a = *attribute;
        attributes.push_back(std::move(attribute));

        p = SkipBlanks(k, end);
        if (p < end && *p == '=') {
            p = SkipBlanks(p + 1, end);
            const char* valueBegin;
            const char* valueEnd;
            if (p < end && (*p == '"' || *p == '\'')) {
                valueBegin = p + 1;
                valueEnd = FindChar(valueBegin, end, *p, '\\');
                // A missing closing quote runs to the end, and the load fails.
                p = valueEnd < end ? valueEnd + 1 : end;
            } else {
                valueBegin = p;
                valueEnd = FindAny(p, end, " >", '\\');
                p = valueEnd;
            }
            ps.CopyValue(valueBegin, valueEnd, a.value);
        }
    }
}

XmlAttribute* XmlElement::FindAttribute(std::string_view attributeName) const {
    for (const auto& a : attributes)
        if (a->name == attributeName) return a.get();
    return nullptr;
}

const std::string* XmlElement::GetAttributeValue(std::string_view attributeName) const {
    const XmlAttribute* a = FindAttribute(attributeName);
    return a ? &a->value : nullptr;
}

XmlElement* XmlElement::FindChild(std::string_view childName) const {
    for (const auto& c : children)
        if (c->name == childName) return c.get();
    return nullptr;
}

std::vector<XmlElement*> XmlElement::FindChildren(std::string_view childName) const {
    std::vector<XmlElement*> found;
    for (const auto& c : children)
        if (c->name == childName) found.push_back(c.get());
    return found;
}

XmlAttribute* XmlElement::FindChildAttribute(std::string_view childName,
                                             std::string_view attributeName) const {
    const XmlElement* c = FindChild(childName);
    return c ? c->FindAttribute(attributeName) : nullptr;
}

const std::string* XmlElement::GetChildAttributeValue(std::string_view childName,
                                                      std::string_view attributeName) const {
    const XmlAttribute* a = FindChildAttribute(childName, attributeName);
    return a ? &a->value : nullptr;
}
