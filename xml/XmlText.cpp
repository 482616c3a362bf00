// Byte-wise text helpers of the XML reader.
#include "xml/XmlText.h"

namespace XmlText {

namespace {
char LowerAscii(char c) {
    // Only ASCII letters change case; every other byte, UTF-8 bytes included, must match exactly.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
}  // namespace

const char* SkipBlanks(const char* p, const char* end) {
    while (p < end && IsBlank(*p)) ++p;
    return p;
}

const char* FindChar(const char* p, const char* end, char ch, char esc) {
    while (p < end) {
        if (esc != 0 && *p == esc) {
            // The escape and the byte it protects are both passed over; an
            // escape as the last byte ends the search.
            if (end - p < 2) return end;
            p += 2;
            continue;
        }
        if (*p == ch) return p;
        ++p;
    }
    return end;
}

const char* FindAny(const char* p, const char* end, std::string_view set, char esc) {
    while (p < end) {
        if (esc != 0 && *p == esc) {
            ++p;  // the escape itself is not tested; the next byte is
            continue;
        }
        if (set.find(*p) != std::string_view::npos) return p;
        ++p;
    }
    return end;
}

const char* MatchText(const char* p, const char* end, std::string_view s, char esc) {
    for (char wanted : s) {
        // An escape byte in the text is passed over before the comparison. With esc '\\', the text
        // "<\?" matches "<?": '<' matches, then the '\' is skipped and '?' matches.
        if (p < end && esc != 0 && *p == esc) ++p;
        // Running out of text before `s` is fully compared counts as no match.
        if (p >= end || LowerAscii(*p) != LowerAscii(wanted)) return nullptr;
        ++p;
    }
    return p;
}

const char* FindText(const char* p, const char* end, std::string_view s, char esc,
                     const char** matchEnd) {
    while (p < end) {
        if (esc != 0 && *p == esc) {
            // An escape as the last byte ends the search without a match, just like reaching
            // `end`.
            if (end - p < 2) break;
            p += 2;
            continue;
        }
        if (const char* after = MatchText(p, end, s, esc)) {
            if (matchEnd) *matchEnd = after;
            return p;
        }
        ++p;
    }
    // With no match, `matchEnd` is `end`, so a caller that goes on from it, such as an unclosed
    // comment in LoadAt, continues at the end of the text.
    if (matchEnd) *matchEnd = end;
    return end;
}

void CopyText(const char* begin, const char* end, bool trim, char esc, std::string& target) {
    if (trim) {
        while (begin < end && IsBlank(*begin)) ++begin;
        while (end > begin && IsBlank(end[-1])) --end;
    }
    // With `trim`, an all-blank range such as " \t" shrinks to begin == end and returns here.
    if (end <= begin) return;
    if (esc == 0) {
        target.assign(begin, end);
        return;
    }
    std::string out;
    out.reserve(static_cast<std::size_t>(end - begin));
    bool escaped = false;
    for (const char* p = begin; p < end; ++p) {
        // The flag makes an escape protect exactly one following byte. For "a\\b" the first '\' is
        // dropped and the second is kept, giving "a\b". A lone trailing escape, as in "a\", is
        // dropped, giving "a".
        if (*p == esc && !escaped) {
            escaped = true;
            continue;
        }
        out.push_back(*p);
        escaped = false;
    }
    target = std::move(out);
}

std::string_view Trimmed(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    // For an all-blank string `b` reaches `e`, and the result is an empty view.
    return s.substr(b, e - b);
}

}  // namespace XmlText
