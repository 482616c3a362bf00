// Loading of the language resource and text lookup.
#include "xml/UiTexts.h"

#include "platform/AnsiText.h"
#include "resources/Resources.h"
#include "xml/XmlElement.h"

namespace {

struct LanguageTree {
    std::string text;  // the converted resource, kept for the life of the tree
    XmlElement root;
    XmlElement* language = nullptr;
    XmlElement* mainSection = nullptr;
    XmlElement* keyConfigSection = nullptr;
    XmlElement* toolTipSection = nullptr;
    bool loaded = false;
};

LanguageTree& Tree() {
    static LanguageTree tree;
    return tree;
}

// Replaces every occurrence of `from` (two bytes) by `to`.
void ReplacePair(std::string& text, std::string_view from, char to) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, from.size(), from) == 0) {
            out.push_back(to);
            i += from.size() - 1;
        } else {
            out.push_back(text[i]);
        }
    }
    text = std::move(out);
}

}  // namespace

bool UiTexts::Load() {
    const auto bytes = LoadResourceData(RT_LANGRES, IDR_LANGUAGE);
    return LoadFromText(std::string(bytes.begin(), bytes.end()));
}

bool UiTexts::LoadFromText(std::string text) {
    Unload();
    LanguageTree& tree = Tree();
    tree.text = std::move(text);
    // The byte-order mark is a stray character before the first '<'; the
    // reader passes over it.
    Utf8ToAnsi(tree.text);
    // The texts write line breaks as backslash-r and backslash-n. They are
    // replaced before parsing, so the reader never sees them as escapes.
    ReplacePair(tree.text, "\\r", '\r');
    ReplacePair(tree.text, "\\n", '\n');

    if (tree.root.Load(tree.text, defaultXmlOptions) == nullptr) return false;
    if (tree.root.name != "CobaltrixConfig") return false;
    tree.language = tree.root.FindChild("Language");
    if (tree.language) {
        tree.mainSection = tree.language->FindChild("Main");
        tree.keyConfigSection = tree.language->FindChild("KeyConfig");
        tree.toolTipSection = tree.language->FindChild("ConfigToolTips");
    }
    tree.loaded = tree.mainSection && tree.keyConfigSection && tree.toolTipSection;
    return tree.loaded;
}

const char* UiTexts::Get(std::string_view section, std::string_view key) {
    const LanguageTree& tree = Tree();
    const XmlElement* element = nullptr;
    if (section == "Main")
        element = tree.mainSection;
    else if (section == "KeyConfig")
        element = tree.keyConfigSection;
    else if (section == "ConfigToolTips")
        element = tree.toolTipSection;
    if (element == nullptr) return nullptr;
    const std::string* value = element->GetChildAttributeValue(key, "Value");
    return value ? value->c_str() : nullptr;
}

std::string UiTexts::Text(std::string_view section, std::string_view key) {
    const char* text = Get(section, key);
    return text ? text : "";
}

bool UiTexts::IsLoaded() {
    return Tree().loaded;
}

void UiTexts::Unload() {
    LanguageTree& tree = Tree();
    tree.root.Close();
    tree.root.name.clear();
    tree.root.value.clear();
    tree.language = tree.mainSection = tree.keyConfigSection = tree.toolTipSection = nullptr;
    tree.loaded = false;
    tree.text.clear();
}
