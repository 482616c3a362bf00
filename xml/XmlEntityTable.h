// Entity references that the XML reader replaces in element text and
// attribute values. Only named references of a table are known; numeric
// character references stay as written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct XmlEntity {
    char character;      // what the reference stands for
    char reference[11];  // the reference with its '&' and ';', NUL-terminated
    std::size_t length;  // bytes of `reference`
};

class XmlEntityTable {
public:
    XmlEntityTable() = default;
    explicit XmlEntityTable(std::vector<XmlEntity> entries) : entries_(std::move(entries)) {}

    // Adds an entry; a reference longer than 10 bytes is refused.
    bool Add(char character, std::string_view reference);

    // The first entry whose whole reference stands at the start of `text`
    // (exact, case-sensitive), or nullptr.
    const XmlEntity* FindEntity(std::string_view text) const;

    // `text` with every recognised reference replaced by its character.
    std::string Decode(std::string_view text) const;

    const std::vector<XmlEntity>& Entries() const { return entries_; }

private:
    std::vector<XmlEntity> entries_;
};

// The five predefined references of XML, in the order &amp; &quot; &apos;
// &lt; &gt;. Built on first use and kept until the process ends.
const XmlEntityTable& StandardXmlEntities();
