/*
 * Builds "<program folder>/language/<lcid>.lan" (for example "language/1033.lan") and reads one
 * numbered key from it on each call, cutting the text with CutChars.
 */
#include "app/language_table.h"

#include "base/utf8_text.h"
#include "platform/ini_text.h"

namespace tarnwick {

LanguageTable::LanguageTable(std::filesystem::path program_folder, int lcid)
    : program_folder_(std::move(program_folder)), lcid_(lcid) {}

std::filesystem::path LanguageTable::FilePath() const {
    return program_folder_ / "language" / (std::to_string(lcid_) + ".lan");
}

std::string LanguageTable::Text(std::string_view section, int number) const {
    const auto value = ReadIniValue(FilePath(), section, std::to_string(number));
    return value ? CutChars(*value, kMaxTextChars) : std::string();
}

}  // namespace tarnwick
