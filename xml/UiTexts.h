// The user-interface texts: the language resource ("LANGRES" 153, a UTF-8
// XML document) parsed once and kept for the life of the process, looked up
// by section ("Main", "ConfigToolTips", "KeyConfig") and key.
#pragma once

#include <string>
#include <string_view>

// The message the main window shows when loading fails (error icon, the
// application's name as caption). The program goes on either way.
inline constexpr const char* languageLoadErrorText = "[ERROR] Failed to load language resources!";

class UiTexts {
public:
    // Loads the carried language resource. True when the document's root is
    // "CobaltrixConfig" and all three sections were found; otherwise the
    // caller shows languageLoadErrorText, and lookups in missing sections
    // give none.
    static bool Load();
    // The same steps over a given text instead of the resource.
    static bool LoadFromText(std::string text);

    // The Value attribute of the element named `key` in `section`, or
    // nullptr when the section or the key is missing. The text stays valid
    // until the next load or Unload.
    static const char* Get(std::string_view section, std::string_view key);
    // The same, with none as the empty text.
    static std::string Text(std::string_view section, std::string_view key);

    static bool IsLoaded();
    // Back to the state at program start: no tree, nothing loaded.
    static void Unload();
};
