// The class walk's per-file callback: patches each class file in place and
// collects what the archive's classes use.
#pragma once

#include <string>

#include "classpatch/ClassFeatureFlags.h"
#include "convert/FolderWalker.h"

class ClassHierarchyTable;
class KeyEvidenceScan;

class ClassFileVisitor : public FolderWalker {
public:
    explicit ClassFileVisitor(ClassHierarchyTable& hierarchy) : hierarchy_(hierarchy) {}

    // Patches one class file; never stops the walk.
    bool OnFile(const std::string& path) override;

    ClassFeatureFlags jarFeatures = 0;  // the OR over the archive's class files
    // When set, each class file is kept for the key-evidence scan before it
    // is patched.
    KeyEvidenceScan* keyEvidence = nullptr;

private:
    ClassHierarchyTable& hierarchy_;
};
