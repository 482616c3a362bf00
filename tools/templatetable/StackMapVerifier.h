// A type-checking verifier for CLDC StackMap attributes, in the manner of a
// phone's: one linear pass over each method, taking the recorded frame at
// every StackMap entry and checking that each branch, fall-through and
// handler agrees with the frame recorded at its target. It needs the class
// hierarchy for reference types, which it reads from class folders.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ClassFile.h"

namespace stackmap {

// Finds superclasses and interface flags of classes by name in folders of
// class files (the classes being checked, their libraries and the stubs).
class Hierarchy {
public:
    explicit Hierarchy(std::vector<std::string> folders) : folders_(std::move(folders)) {}

    // Whether a value of class `from` may be used where `to` is expected;
    // false with `unknown` set when a class on the way cannot be found.
    bool IsSubclass(const std::string& from, const std::string& to, bool& unknown);
    bool IsInterface(const std::string& name, bool& unknown);

private:
    struct Entry {
        bool found = false;
        bool isInterface = false;
        std::string superClass;
    };
    const Entry& Lookup(const std::string& name);

    std::vector<std::string> folders_;
    std::map<std::string, Entry> cache_;
};

// Checks every method of `cf`; appends one message per fault to `errors`.
void VerifyClass(const classfile::ClassFile& cf, Hierarchy& hierarchy,
                 std::vector<std::string>& errors);

}  // namespace stackmap
