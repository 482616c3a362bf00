// Configuring the helper canvas: the user's settings written into the
// constants of a compiled template at the offsets its patch table lists.
#pragma once

#include "classpatch/ClassFeatureFlags.h"

struct ConfigRecord;
struct TemplatePatchTable;

// Writes the settings into a copy of a helper canvas template at the
// offsets of `table`. `image` must be exactly table.templateLength bytes.
void PatchCanvasTemplate(unsigned char* image, const TemplatePatchTable& table,
                         const ConfigRecord& settings, ClassFeatureFlags jarFeatures);
