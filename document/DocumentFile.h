#pragma once

#include <string>

#include "document/Document.h"

namespace orlek {

// Files larger than this are refused unread: far beyond any drawing a
// person makes (a 10,000-line drawing takes about 2 MB).
inline constexpr std::size_t maxDocumentFileBytes = std::size_t{256} << 20;

// Reads the document in a file. Returns the problem (the reader's message,
// or why the file cannot be read), empty on success; `document` is set only
// then.
std::string loadDocumentFile(const std::string& path, Document& document);

// Writes the document atomically. Returns why it failed, empty on success.
std::string saveDocumentFile(const std::string& path, const Document& document);

// The file name without its folder, for messages ("house.orlek.json").
std::string fileNameOf(const std::string& path);

}  // namespace orlek
