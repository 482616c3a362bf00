// libFuzzer target for the XML reader: any bytes, any options. The first
// byte picks the options; the rest is the text, in a buffer of exactly its
// size, so a read past the text is caught by the address sanitizer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "xml/XmlElement.h"

namespace {

// Visits the whole tree through the lookups, checking the links.
void Walk(const XmlElement& e, int depth) {
    if (depth > XML_MAX_DEPTH + 1) __builtin_trap();
    for (const auto& a : e.attributes) {
        if (a->parent != &e) __builtin_trap();
        if (e.FindAttribute(a->name) == nullptr) __builtin_trap();
    }
    for (const auto& c : e.children) {
        if (c->kind == XmlNodeKind::Element && c->parent != &e) __builtin_trap();
        if (e.FindChild(c->name) == nullptr || e.FindChildren(c->name).empty()) __builtin_trap();
        e.GetChildAttributeValue(c->name, "Value");
        Walk(*c, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t flags = data[0];
    XmlParseOptions options;
    options.trimValue = (flags & 1) != 0;
    options.decodeEntities = (flags & 2) == 0;
    options.escapeChar = (flags & 4) ? 0 : '\\';
    options.forceParse = (flags & 8) != 0;

    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    XmlElement root;
    const char* result = root.Load(text, options);
    if (result != nullptr && (result < text.data() || result > text.data() + text.size()))
        __builtin_trap();
    if (options.errorPosition && *options.errorPosition > text.size()) __builtin_trap();
    Walk(root, 0);
    return 0;
}
