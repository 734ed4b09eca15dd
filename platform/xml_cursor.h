// Reading and writing XML documents on pugixml, with the forward-only element lookup the
// program's file formats rely on: at each level a lookup searches the siblings after the
// element found last at that level, so an element placed before it is not seen, and a
// failed lookup leaves the position where it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

inline constexpr std::size_t kMaxXmlFileBytes = 16u * 1024u * 1024u;

// Loads `path` into `document`. Empty `error` on success; otherwise a short reason
// (missing, unreadable, too large, empty, "line N: not well-formed XML: ...") and the document
// is empty.
bool LoadXmlFile(const std::filesystem::path& path, pugi::xml_document& document, std::string& error,
                 std::size_t max_bytes = kMaxXmlFileBytes);

class XmlCursor {
  public:
    explicit XmlCursor(const pugi::xml_node& document);

    // Finds the next sibling element named `name` after the current one at this level.
    bool FindElem(std::string_view name);
    // Steps into the current element; its children become the level.
    bool IntoElem();
    // Steps back out; the element that was entered becomes current again.
    bool OutOfElem();

    // Attribute of the current element; empty text when missing.
    std::string GetAttrib(std::string_view name) const;
    bool HasAttrib(std::string_view name) const;
    // Attribute as a leading decimal integer; 0 when missing or not a number.
    int GetAttribInt(std::string_view name) const;

    pugi::xml_node Current() const { return current_; }

  private:
    pugi::xml_node parent_;   // the level being searched
    pugi::xml_node current_;  // last element found at this level (null before the first)
    std::vector<pugi::xml_node> entered_;
};

}  // namespace tarnwick
