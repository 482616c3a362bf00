#include "convert/ClassFileVisitor.h"

#include <vector>

#include "app/LogPanel.h"
#include "classpatch/ClassPatcher.h"
#include "classpatch/KeyEvidence.h"
#include "platform/FileSystem.h"

namespace {
// Class files of phone games are small; a larger one is not read for evidence.
constexpr std::size_t kMaxEvidenceClassSize = 4u << 20;
}  // namespace

bool ClassFileVisitor::OnFile(const std::string& path) {
    if (keyEvidence != nullptr) {
        // Before the patch renames the key handlers.
        std::vector<std::uint8_t> bytes;
        if (ReadWholeFile(path, bytes, kMaxEvidenceClassSize)) keyEvidence->AddClass(bytes.data(), bytes.size());
    }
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
