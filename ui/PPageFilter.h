// The settings sheet's "Filter" page: the size limit for produced jars and
// which games are given up.
#pragma once

#include <cstdint>

#include "ui/ConfigPage.h"

class PPageFilter : public ConfigPage {
public:
    enum {
        ID_EDIT_MAX_SIZE = 1020,
        ID_CHECK_ABANDON_OVERSIZE = 1026,
        ID_CHECK_SKIP_NON_ADAPTIVE = 1070,
        ID_CHECK_SKIP_EXTENDED_NOKIA = 1071,
    };

    explicit PPageFilter(wxWindow* book);

    // The values taken when the page was last left (or OK was pressed on
    // it) are committed as they are.
    bool TakesValuesOnCommit() const override { return false; }

protected:
    void LoadFields(const ConfigRecord& record) override;
    void StoreFields(ConfigRecord& record) const override;
    void RegisterToolTips() override;

private:
    std::int32_t maxJarSize_ = 0;
    int abandonOversize_ = 0;
    int skipNonAdaptive_ = 0;
    int skipExtendedNokia_ = 0;
};
