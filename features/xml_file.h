// Helpers for the program's XML files (profile and macro files). Written files carry the declaration
// on its own line ended by CR LF, then the document indented, every line ended by CR LF, in UTF-8
// without a byte-order mark. No thread rules: works only on its arguments.
#pragma once

#include <filesystem>
#include <pugixml.hpp>
#include <string>

namespace tarnwick {

// True when the document has exactly one top-level element and no top-level character data, as a
// well-formed document must (the XML loader lets a second root element through).
bool HasSingleRoot(const pugi::xml_document& document);

// The whole file text of `document` (whose children are written; it carries no declaration node).
std::string XmlFileText(const pugi::xml_document& document);

// Writes XmlFileText(document) to `path` through ReplaceFileContents (features/files/replace_file.h):
// a failed write leaves whatever was at `path` as it was. False with a reason in `error`.
bool SaveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path, std::string& error);

}  // namespace tarnwick
