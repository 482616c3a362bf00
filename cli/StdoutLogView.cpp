#include "cli/StdoutLogView.h"

#include "convert/TextHelpers.h"

void StdoutLogView::ReplaceSelection(std::string_view text) {
    // Line ends become LF; any other control character (from a name inside
    // an archive, say) is written out rather than acted on by the terminal.
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::size_t lineEnd = end;
        if (lineEnd > start && end < text.size() && text[lineEnd - 1] == '\r') --lineEnd;
        out += PrintableText(text.substr(start, lineEnd - start));
        if (end < text.size()) out += '\n';
        start = end + 1;
    }
    std::fwrite(out.data(), 1, out.size(), out_);
    std::fflush(out_);
}
