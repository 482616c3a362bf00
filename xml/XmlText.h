// Byte-wise text helpers of the XML reader. Every helper works on the range
// [p, end) and never looks at or past `end`, whatever the text holds. The
// text is UTF-8: no byte of a multibyte sequence is an ASCII byte, so the
// searches below never stop inside a character.
#pragma once

#include <string>
#include <string_view>

namespace XmlText {

// Space, tab, line feed, vertical tab, form feed, carriage return.
inline bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

const char* SkipBlanks(const char* p, const char* end);

// First `ch` that is not escaped, else `end`. An `esc` byte (when not 0)
// makes the search skip it and the byte after it.
const char* FindChar(const char* p, const char* end, char ch, char esc);

// First byte that is in `set`, else `end`. An `esc` byte is not tested
// itself; the byte after it is tested normally.
const char* FindAny(const char* p, const char* end, std::string_view set, char esc);

// Compares `s` with the text at `p`, ignoring the case of ASCII letters and
// skipping every unescaped `esc` byte of the text. Returns the position
// after the matched text, or nullptr when it does not match.
const char* MatchText(const char* p, const char* end, std::string_view s, char esc);

// First position at which MatchText holds, else `end`; positions holding an
// unescaped `esc` byte are not tried. `matchEnd` receives the position
// after the match (`end` when there is none).
const char* FindText(const char* p, const char* end, std::string_view s, char esc,
                     const char** matchEnd = nullptr);

// Copies [begin, end) into `target`. With `trim`, blanks at both ends are
// dropped first. An empty result leaves `target` unchanged. With `esc`,
// every `esc` byte not itself escaped is dropped ("\\" gives "\").
void CopyText(const char* begin, const char* end, bool trim, char esc, std::string& target);

// `s` without blanks at both ends.
std::string_view Trimmed(std::string_view s);

}  // namespace XmlText
