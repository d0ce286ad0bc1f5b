#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "document/Document.h"

namespace orlek {

// The saved drawing: one JSON object, described in docs/document-format.md.
inline constexpr std::string_view documentFormatName = "orlek-drawing";
inline constexpr int documentFormatVersion = 1;
inline constexpr std::string_view documentExtension = ".orlek.json";
inline constexpr std::string_view documentMimeType = "application/x-orlek-drawing";

// Serial ids and the counter stop here, where the drawing stops handing out
// ids: whatever the program saves, it opens again.
inline constexpr std::int32_t maxDocumentSerialId = maxSerialId;

// The document as JSON text, one line and one constraint a row; always
// accepted by readDocument.
std::string writeDocument(const Document& document);

struct DocumentReadResult {
    std::optional<Document> document;  // set exactly when error is empty
    // What is wrong and where: a JSON path ("lines[3].width: ...") or, for
    // text that is not JSON, the line and column.
    std::string error;

    bool ok() const { return document.has_value(); }
};

// Reads a document from untrusted bytes. Anything but a complete, sound
// document of this format and version is refused with the first problem
// found; never an exception.
DocumentReadResult readDocument(std::string_view text);

// The name the document gives a kind of constraint ("connection",
// "parallel", "equalLength", "horizontal", "vertical").
const char* constraintKindName(ConstraintKind kind);

}  // namespace orlek
