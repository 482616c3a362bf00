// Entity references of the XML reader.
#include "xml/XmlEntityTable.h"

#include <cstring>

// The array keeps one byte for the terminating NUL, so a reference may have at most 10 bytes.
// Because `e` is value-initialised, the bytes after the copied reference are already zero.
bool XmlEntityTable::Add(char character, std::string_view reference) {
    XmlEntity e{};
    if (reference.empty() || reference.size() >= sizeof e.reference) return false;
    e.character = character;
    std::memcpy(e.reference, reference.data(), reference.size());
    e.length = reference.size();
    entries_.push_back(e);
    return true;
}

const XmlEntity* XmlEntityTable::FindEntity(std::string_view text) const {
    for (const XmlEntity& e : entries_) {
        // `substr` clamps to the size of `text`, so near its end a shorter tail just compares
        // unequal. When references share a prefix, the earliest added entry wins.
        if (text.substr(0, e.length) == std::string_view(e.reference, e.length)) return &e;
    }
    return nullptr;
}

std::string XmlEntityTable::Decode(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // The pass never looks at a produced character again, so "&amp;lt;" decodes to "&lt;", not
        // "<".
        if (const XmlEntity* e = FindEntity(text.substr(i))) {
            out.push_back(e->character);
            i += e->length;
            continue;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

const XmlEntityTable& StandardXmlEntities() {
    // The table is built by the lambda on the first call only; later calls return the same object.
    static const XmlEntityTable table = [] {
        XmlEntityTable t;
        t.Add('&', "&amp;");
        t.Add('"', "&quot;");
        t.Add('\'', "&apos;");
        t.Add('<', "&lt;");
        t.Add('>', "&gt;");
        return t;
    }();
    return table;
}
