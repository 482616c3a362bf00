// A second, deliberately plain reading of the patching rules, written over
// the tests' own parse of a class file (texts and indices, not offsets): it
// predicts the flags and the exact bytes of the patched file. The corpus
// test holds the engine to it on every class of the real games.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "classpatch/ClassFeatureFlags.h"
#include "classpatch/ClassFileParser.h"

struct ReferenceHierarchy {
    std::vector<std::pair<std::string, std::string>> rows;
    std::vector<std::string> pending;
    bool IsCanvasDescendant(const std::string& name);
};

struct ReferenceResult {
    ClassFeatureFlags result = 0;
    Bytes expected;  // the file as the patch must leave it
};

ReferenceResult ReadReference(const Bytes& file, const ParsedClass& parsed, bool keyConv,
                              bool fontReplace, ReferenceHierarchy& hierarchy);
