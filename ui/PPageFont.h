// The settings sheet's "Font" page: font replacement on or off, which faces
// and styles the game may use, and how the three font sizes are remapped.
#pragma once

#include <cstdint>

#include "ui/ConfigPage.h"

class PPageFont : public ConfigPage {
public:
    enum {
        ID_CHECK_FONT_REPLACE = 1025,
        ID_COMBO_SIZE_SMALL = 1067,
        ID_CHECK_BOLD = 1068,
        ID_CHECK_ITALIC = 1069,
        ID_CHECK_UNDERLINED = 1070,
        ID_COMBO_SIZE_MEDIUM = 1071,
        ID_COMBO_SIZE_LARGE = 1072,
        ID_CHECK_MONOSPACE = 1074,
        ID_CHECK_PROPORTIONAL = 1075,
    };

    explicit PPageFont(wxWindow* book);

    // Java ME font sizes <-> the lists' items SMALL, MEDIUM, LARGE.
    static int SizeToIndex(std::int32_t size);
    static std::int32_t IndexToSize(int index);

    void OnFontReplaceClicked();

protected:
    void LoadFields(const ConfigRecord& record) override;
    void UpdateEnabledStates() override;
    void StoreFields(ConfigRecord& record) const override;
    void RegisterToolTips() override;

private:
    int monospace_ = 0, proportional_ = 0;
    int bold_ = 0, italic_ = 0, underlined_ = 0;
    int sizeSmall_ = 0, sizeMedium_ = 0, sizeLarge_ = 0;
    int fontReplace_ = 0;
};
