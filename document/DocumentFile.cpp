/*
 * Joins whole-file reading and atomic writing to the document's text format; each step's failure
 * comes back as a message, and an empty string means success.
 */
#include "document/DocumentFile.h"

#include "document/DocumentFormat.h"
#include "support/AtomicFile.h"

namespace orlek {

std::string loadDocumentFile(const std::string& path, Document& document) {
    std::string text;
    std::string error;
    if (!readWholeFile(path, maxDocumentFileBytes, text, error)) return error;
    DocumentReadResult read = readDocument(text);
    if (!read.ok()) return read.error;
    // Reached only after a full parse, so a refused file leaves the caller's drawing untouched.
    document = std::move(*read.document);
    return {};
}

std::string saveDocumentFile(const std::string& path, const Document& document) {
    std::string error;
    if (!writeFileAtomically(path, writeDocument(document), error)) return error;
    return {};
}

std::string fileNameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace orlek
