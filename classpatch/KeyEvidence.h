// What a game's class files tell about the key codes it expects: the
// constants its key handlers compare key codes with, and the phone makers'
// APIs it uses. Read-only: the scan never changes a class file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>

struct KeyEvidence {
    // Constants compared with a key code (the handler's parameter, a local
    // copied from it, a field it was stored in) in keyPressed, keyReleased
    // and keyRepeated, in the methods of any class of the archive they hand
    // the key code to, and wherever such a field is read.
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

// The scan of one archive: the class files are kept as the walk meets them
// and read when all are known, so the key code can be followed from the
// canvas into the other classes of the game.
class KeyEvidenceScan {
public:
    KeyEvidenceScan();
    ~KeyEvidenceScan();
    KeyEvidenceScan(const KeyEvidenceScan&) = delete;
    KeyEvidenceScan& operator=(const KeyEvidenceScan&) = delete;

    // False (the class is left out) when the bytes are not a well-formed
    // class file.
    bool AddClass(const std::uint8_t* data, std::size_t size);
    // What the classes added so far show.
    KeyEvidence Finish();

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

// Adds what one class file shows on its own to `evidence`. False (nothing
// added) when the bytes are not a well-formed class file.
bool CollectKeyEvidence(const std::uint8_t* data, std::size_t size, KeyEvidence& evidence);
