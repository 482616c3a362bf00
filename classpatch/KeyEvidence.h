// What a game's class files tell about the key codes it expects: the
// constants its key handlers compare key codes with, and the phone makers'
// APIs it uses. Read-only: the scan never changes a class file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

struct KeyEvidence {
    // Constants compared with a key code (the handler's parameter, a local
    // copied from it, or a field of the class it was stored in) in
    // keyPressed/keyReleased/keyRepeated and the methods of the same class
    // they hand the key code to.
    std::set<std::int32_t> comparedCodes;
    // Negative constants compared or switched on anywhere in those methods,
    // whatever the other operand: games that keep key codes in arrays or in
    // other classes still show their codes here.
    std::set<std::int32_t> handlerNegatives;
    // Makers whose APIs the classes refer to ("Nokia", "Siemens", ...),
    // spelled as the library's brands.
    std::set<std::string> makerBrands;

    void Merge(const KeyEvidence& other);
};

// Adds what one class file shows to `evidence`. False (nothing added) when
// the bytes are not a well-formed class file.
bool CollectKeyEvidence(const std::uint8_t* data, std::size_t size, KeyEvidence& evidence);
