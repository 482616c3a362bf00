// The reader's process-wide options.
#include "xml/XmlParseOptions.h"

XmlParseOptions defaultXmlOptions;

void XmlParseOptions::RecordError(int code, std::string text, std::size_t position) {
    // Later errors return here, so the fields keep describing the first failure.
    if (errorOccurred) return;
    errorOccurred = true;
    errorCode = code;
    errorText = std::move(text);
    errorPosition = position;
}
