// The interface language: the set offered by config.xml, the choice at start, the list of
// the settings panel, and the user's own language from the Linux locale.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

class AppRegistry;
enum class Variant;

inline constexpr int kLcidEnglish = 1033;
inline constexpr int kLcidSimplifiedChinese = 2052;
inline constexpr int kLcidTraditionalChinese = 1028;
inline constexpr int kLcidJapanese = 1041;
inline constexpr int kLcidKorean = 1042;
inline constexpr int kLcidUkrainian = 1058;

using LanguageSet = std::set<int>;

// The LCID for a POSIX locale name such as "zh_CN.UTF-8" or "fr_FR@euro"; 1033 for "C",
// "POSIX", empty or unknown names.
int LcidFromLocaleName(std::string_view locale);
// The user's interface language from LC_ALL, LC_MESSAGES and LANG, in that order.
int UserDefaultUiLanguage();

// The languages the settings panel's list can show: config.xml's set, except in variant B,
// whose list always holds exactly Simplified Chinese and English.
LanguageSet OfferedLanguages(const LanguageSet& languages, Variant variant);

// Settles the current language at start and keeps it in "LCID".
int ChooseStartLanguage(AppRegistry& registry, const LanguageSet& languages, int user_default_lcid);
// The same from the languages `variant` offers, so that the program never starts in a language
// its list cannot show.
int ChooseStartLanguage(AppRegistry& registry, const LanguageSet& languages, Variant variant,
                        int user_default_lcid);

struct LanguageItem {
    std::string name;
    int lcid;
};
// The language list of the settings panel, in its fixed order.
std::vector<LanguageItem> LanguageListItems(const LanguageSet& languages, Variant variant);

}  // namespace tarnwick
