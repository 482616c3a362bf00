// Which family's key codes a game expects, from what its classes compare
// key codes with, the makers' APIs they use and the manifest's attributes.
#pragma once

#include <string>

#include "app/DeviceLibrary.h"
#include "classpatch/KeyEvidence.h"

struct GameKeyChoice {
    const DeviceFamily* family = nullptr;  // nullptr: the evidence does not decide
    std::string evidence;                  // what was found, for the log
};

// Adds the makers that manifest attributes name ("Nokia-..." and
// "SEMC-..." attributes) to `evidence`.
void AddManifestEvidence(const std::string& manifestText, KeyEvidence& evidence);

// Chooses a family of `library` for the game. Key codes decide: each
// family scores one for every code of the game it sends on one of its seven
// soft, arrow, OK and custom keys, and loses one for every code that only other
// families send. The best family must send every one of the game's codes
// (at least two) and score more than every family that reads them
// differently; families that read
// them alike are told apart by the makers' APIs, then by the number of keys
// they have codes for. Without codes, the API of a single maker other than
// Nokia (whose UI API many games for other phones use) decides when that
// maker's families all send the same codes.
GameKeyChoice ChooseGameKeys(const KeyEvidence& evidence, const DeviceLibrary& library);

// The log line for a choice: "游戏键码: NAME (依据: ...)\r\n", or that the
// configured table stays.
std::string GameKeyChoiceLine(const GameKeyChoice& choice);
