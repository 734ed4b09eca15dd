// Interface texts by number from "language/<LCID>.lan" in the program folder. Not a cache:
// every lookup reads the file again, so a changed file or language shows at once.
// Safe from any thread (it only reads files).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr char kLanguageSection[] = "LAN";
inline constexpr std::size_t kMaxTextChars = 259;

class LanguageTable {
  public:
    LanguageTable(std::filesystem::path program_folder, int lcid);

    // The text, cut to 259 characters; empty when the file, section or key is missing.
    std::string Text(std::string_view section, int number) const;
    // Shorthand for the "LAN" section every window uses.
    std::string Text(int number) const { return Text(kLanguageSection, number); }

    int lcid() const { return lcid_; }
    std::filesystem::path FilePath() const;

  private:
    std::filesystem::path program_folder_;
    int lcid_;
};

}  // namespace tarnwick
