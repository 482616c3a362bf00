// Byte-string helpers: pinyin initials, the two name filters, the
// command-line splitter and the key-code duplicate check. Strings are UTF-8 inside the program; the
// filters work on bytes and never split a multibyte UTF-8 sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Replaces every character that GBK encodes in two bytes by the upper-case
// initial of its pinyin reading, or drops it when it has none. ASCII, other
// characters and an incomplete UTF-8 sequence pass unchanged.
void ToPinyinInitials(std::string& text);
void ToPinyinInitials(char* buffer);  // NUL-terminated, filtered in place

// Keeps digits, letters, blank and ":;<=>?@.-,_()"; a run of other bytes
// becomes one '_' (dropped at the start and after a '_').
void ReduceToSafeAscii(std::string& text);
void ReduceToSafeAscii(char* buffer);

// Replaces the nine characters \ / : * ? " < > | by one blank per run
// (dropped at the start and after a blank).
void StripFileNameChars(std::string& text);
void StripFileNameChars(char* buffer);

// Splits a command line: blanks, tabs and line ends separate arguments,
// double quotes group and are dropped, there are no escapes.
std::vector<std::string> SplitCommandLine(std::string_view text);

// 1 when two non-zero entries are equal, else 0.
int HasDuplicateNonZero(const std::int32_t* values, int count);

// `text` with the characters that would act on a terminal written out:
// control bytes and DEL as "\xNN", the C1 controls (U+0080 to U+009F) as
// "\u00NN". For names from archives and file systems shown in the log.
std::string PrintableText(std::string_view text);
