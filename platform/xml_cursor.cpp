#include "platform/xml_cursor.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/number_text.h"

namespace tarnwick {

bool LoadXmlFile(const std::filesystem::path& path, pugi::xml_document& document, std::string& error,
                 std::size_t max_bytes) {
    document.reset();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = std::filesystem::exists(path, ec) ? "not a file" : "file not found";
        return false;
    }
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "file cannot be read";
        return false;
    }
    if (size > max_bytes) {
        error = "file is too large";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf())) {
        error = size == 0 ? "file is empty" : "file cannot be read";
        return false;
    }
    const std::string content = bytes.str();
    if (content.empty()) {
        error = "file is empty";
        return false;
    }
    const pugi::xml_parse_result result = document.load_buffer(content.data(), content.size());
    if (!result || !document.document_element()) {
        document.reset();
        // The line lets a person find the fault in a file edited by hand.
        const auto end =
            content.begin() + std::min<std::ptrdiff_t>(std::max<std::ptrdiff_t>(result.offset, 0),
                                                       static_cast<std::ptrdiff_t>(content.size()));
        const auto line = std::count(content.begin(), end, '\n') + 1;
        error = "line " + std::to_string(line) + ": not well-formed XML: " + result.description();
        return false;
    }
    error.clear();
    return true;
}

XmlCursor::XmlCursor(const pugi::xml_node& document) : parent_(document) {}

bool XmlCursor::FindElem(std::string_view name) {
    pugi::xml_node node = current_ ? current_.next_sibling() : parent_.first_child();
    for (; node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element && name == node.name()) {
            current_ = node;
            return true;
        }
    }
    return false;
}

bool XmlCursor::IntoElem() {
    if (!current_) return false;
    entered_.push_back(current_);
    parent_ = current_;
    current_ = pugi::xml_node();
    return true;
}

bool XmlCursor::OutOfElem() {
    if (entered_.empty()) return false;
    current_ = entered_.back();
    entered_.pop_back();
    parent_ = current_.parent();
    return true;
}

std::string XmlCursor::GetAttrib(std::string_view name) const {
    if (!current_) return {};
    return current_.attribute(std::string(name).c_str()).value();
}

bool XmlCursor::HasAttrib(std::string_view name) const {
    return current_ && current_.attribute(std::string(name).c_str());
}

int XmlCursor::GetAttribInt(std::string_view name) const {
    return ParseLeadingInt(GetAttrib(name));
}

}  // namespace tarnwick
