// Inferring the game's own key codes.
#include "convert/GameKeyInference.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

// The keys whose codes differ between makers (the library keeps Clear and
// Send in the first custom keys); number keys are the same everywhere.
constexpr std::array<KeySlot, 13> kMakerKeys = {
    KEY_LSOFT,   KEY_RSOFT,   KEY_UP,      KEY_DOWN,    KEY_LEFT,    KEY_RIGHT,  KEY_FIRE,
    KEY_CUSTOM1, KEY_CUSTOM2, KEY_CUSTOM3, KEY_CUSTOM4, KEY_CUSTOM5, KEY_CUSTOM6};

// The key `code` stands for in `family`, or -1.
int KeyOf(const DeviceFamily& family, std::int32_t code) {
    for (KeySlot slot : kMakerKeys)
        if (family.codes[slot] == code) return slot;
    return -1;
}

int KeyCount(const DeviceFamily& family) {
    int count = 0;
    for (KeySlot slot : kMakerKeys) count += family.codes[slot] != 0;
    return count;
}

// Whether two families read every code of the game as the same key.
bool ReadAlike(const DeviceFamily& a, const DeviceFamily& b, const std::set<std::int32_t>& codes) {
    for (std::int32_t c : codes)
        if (KeyOf(a, c) != KeyOf(b, c)) return false;
    return true;
}

bool SameCodes(const DeviceFamily& a, const DeviceFamily& b) {
    for (KeySlot slot : kMakerKeys)
        if (a.codes[slot] != b.codes[slot]) return false;
    return true;
}

std::string Join(const std::set<std::int32_t>& codes) {
    std::string text;
    for (std::int32_t c : codes) text += (text.empty() ? "" : " ") + std::to_string(c);
    return text;
}

std::string Join(const std::set<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ", ") + n;
    return text;
}

const DeviceFamily* ChooseByApi(const std::set<std::string>& brands, const DeviceLibrary& library) {
    if (brands.size() != 1 || *brands.begin() == "Nokia") return nullptr;
    const DeviceFamily* chosen = nullptr;
    for (const DeviceFamily& f : library) {
        if (f.brand != *brands.begin()) continue;
        if (chosen && !SameCodes(*chosen, f)) return nullptr;
        if (!chosen) chosen = &f;
    }
    // A family without a soft-key code would only take codes away.
    return chosen && chosen->codes[KEY_LSOFT] != 0 ? chosen : nullptr;
}

}  // namespace

void AddManifestEvidence(const std::string& manifestText, KeyEvidence& evidence) {
    std::size_t lineStart = 0;
    while (lineStart < manifestText.size()) {
        std::size_t end = manifestText.find('\n', lineStart);
        if (end == std::string::npos) end = manifestText.size();
        const std::string_view line(manifestText.data() + lineStart, end - lineStart);
        if (line.starts_with("Nokia-")) evidence.makerBrands.insert("Nokia");
        if (line.starts_with("SEMC-")) evidence.makerBrands.insert("Sony Ericsson");
        lineStart = end + 1;
    }
}

GameKeyChoice ChooseGameKeys(const KeyEvidence& evidence, const DeviceLibrary& library) {
    GameKeyChoice choice;
    // Only codes some family sends on a maker key tell anything.
    std::set<std::int32_t> known;
    for (const DeviceFamily& f : library)
        for (KeySlot slot : kMakerKeys)
            if (f.codes[slot] != 0) known.insert(f.codes[slot]);
    std::set<std::int32_t> codes;
    for (std::int32_t c : evidence.comparedCodes)
        if (known.count(c)) codes.insert(c);
    for (std::int32_t c : evidence.handlerNegatives)
        if (known.count(c)) codes.insert(c);

    choice.evidence = "按键比较 " + (codes.empty() ? std::string("无") : Join(codes));
    if (!evidence.makerBrands.empty()) choice.evidence += "; 厂商API " + Join(evidence.makerBrands);

    if (codes.empty()) {
        choice.family = ChooseByApi(evidence.makerBrands, library);
        return choice;
    }
    std::vector<int> scores;
    for (const DeviceFamily& f : library) {
        int hits = 0;
        for (std::int32_t c : codes) hits += KeyOf(f, c) >= 0 ? 1 : -1;
        scores.push_back(hits);
    }
    const auto bestAt = std::max_element(scores.begin(), scores.end()) - scores.begin();
    const DeviceFamily& best = library[bestAt];
    // A code the best family does not send means the game was built for
    // several makers, or for one the library lacks: nothing is safe then.
    if (scores[bestAt] < 2 || scores[bestAt] != static_cast<int>(codes.size())) return choice;
    // Every family that reads the codes differently must score less.
    const DeviceFamily* chosen = nullptr;
    for (std::size_t i = 0; i < library.size(); ++i) {
        const DeviceFamily& f = library[i];
        if (!ReadAlike(f, best, codes)) {
            if (scores[i] >= scores[bestAt]) return choice;
            continue;
        }
        if (scores[i] != scores[bestAt]) continue;
        auto rank = [&](const DeviceFamily& g) {
            return std::pair(evidence.makerBrands.count(g.brand) != 0, KeyCount(g));
        };
        if (!chosen || rank(f) > rank(*chosen)) chosen = &f;
    }
    choice.family = chosen;
    return choice;
}

std::string GameKeyChoiceLine(const GameKeyChoice& choice) {
    if (choice.family == nullptr) {
        return "游戏键码: 无法判断，沿用设置中的键码 (依据: " + choice.evidence + ")\r\n";
    }
    return "游戏键码: " + choice.family->name + " (依据: " + choice.evidence + ")\r\n";
}
