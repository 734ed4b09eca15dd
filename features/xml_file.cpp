#include "features/xml_file.h"

#include <sstream>

#include "features/files/replace_file.h"

namespace tarnwick {
namespace {

constexpr char kDeclaration[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr char kLineEnd[] = "\r\n";
constexpr char kIndent[] = "\t";

}  // namespace

bool HasSingleRoot(const pugi::xml_document& document) {
    int elements = 0;
    for (const pugi::xml_node child : document.children()) {
        if (child.type() == pugi::node_element) {
            ++elements;
        } else if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            return false;
        }
    }
    return elements == 1;
}

std::string XmlFileText(const pugi::xml_document& document) {
    std::ostringstream body;
    document.save(body, kIndent, pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    // Attribute values carry line breaks as character references, so every '\n' the writer puts
    // out ends a line of markup and can become CR LF.
    std::string text = std::string(kDeclaration) + kLineEnd;
    for (const char c : body.str()) {
        if (c == '\n') {
            text += kLineEnd;
        } else {
            text += c;
        }
    }
    return text;
}

bool SaveXmlFile(const pugi::xml_document& document, const std::filesystem::path& path, std::string& error) {
    return ReplaceFileContents(path, XmlFileText(document), error);
}

}  // namespace tarnwick
