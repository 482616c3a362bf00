#include "convert/ClassFileVisitor.h"

#include "app/LogPanel.h"
#include "classpatch/ClassPatcher.h"
#include "platform/FileSystem.h"

bool ClassFileVisitor::OnFile(const std::string& path) {
    // A read-only class file is made writable for the patch and read-only again after.
    const bool readOnly = IsReadOnly(path);
    if (readOnly) SetReadOnly(path, false);
    ClassPatcher patcher(hierarchy_);
    const ClassFeatureFlags result = patcher.PatchClassFile(path);
    if (readOnly) SetReadOnly(path, true);
    jarFeatures |= result;
    LogPanel::Append("\r\n", true);
    return true;
}
