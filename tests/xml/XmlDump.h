// Renders an element tree as one line, so a failing reader test shows a
// readable difference: name[attr=value ...]"text"(children ...).
#pragma once

#include <string>

#include "xml/XmlElement.h"

inline std::string DumpXml(const XmlElement& e) {
    std::string out = e.name;
    if (!e.attributes.empty()) {
        out += "[";
        for (std::size_t i = 0; i < e.attributes.size(); ++i) {
            if (i) out += " ";
            out += e.attributes[i]->name + "=" + e.attributes[i]->value;
        }
        out += "]";
    }
    if (!e.value.empty()) out += "\"" + e.value + "\"";
    if (!e.children.empty()) {
        out += "(";
        for (std::size_t i = 0; i < e.children.size(); ++i) {
            if (i) out += " ";
            out += DumpXml(*e.children[i]);
        }
        out += ")";
    }
    return out;
}
