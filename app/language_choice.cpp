/*
 * Maps POSIX locale names to LCIDs through a prefix table, and settles the start language from the
 * registry, the offered set and the user's default. Variant B narrows the offered set before the
 * language is chosen and before the list is built.
 */
#include "app/language_choice.h"

#include <cstdlib>

#include "app/app_registry.h"
#include "base/variant.h"

namespace tarnwick {
namespace {

struct LocaleLcid {
    const char* prefix;  // language, or language_TERRITORY
    int lcid;
};

// Longer (territory) entries come first so that they win over the bare language.
constexpr LocaleLcid kLocaleTable[] = {
    {"zh_CN", kLcidSimplifiedChinese},
    {"zh_SG", 4100},
    {"zh_TW", kLcidTraditionalChinese},
    {"zh_HK", 3076},
    {"zh_MO", 5124},
    {"en_GB", 2057},
    {"en_AU", 3081},
    {"en_CA", 4105},
    {"pt_BR", 1046},
    {"pt_PT", 2070},
    {"zh", kLcidSimplifiedChinese},
    {"en", kLcidEnglish},
    {"ja", kLcidJapanese},
    {"ko", kLcidKorean},
    {"uk", kLcidUkrainian},
    {"fr", 1036},
    {"de", 1031},
    {"es", 3082},
    {"it", 1040},
    {"ru", 1049},
    {"pl", 1045},
    {"nl", 1043},
    {"sv", 1053},
    {"cs", 1029},
    {"tr", 1055},
    {"pt", 1046},
};

}  // namespace

int LcidFromLocaleName(std::string_view locale) {
    // Drops the codeset and modifier: "zh_CN.UTF-8" becomes "zh_CN" and "fr_FR@euro" becomes
    // "fr_FR".
    const std::size_t end = locale.find_first_of(".@");
    const std::string_view name = locale.substr(0, end);
    for (const LocaleLcid& entry : kLocaleTable) {
        const std::string_view prefix = entry.prefix;
        if (name == prefix) return entry.lcid;
        // Only bare-language entries match as prefixes, and only when followed by '_': "fr_FR"
        // matches "fr", "zh_XX" falls to "zh", but "frx" matches nothing and gives 1033.
        if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
            name[prefix.size()] == '_' && prefix.find('_') == std::string_view::npos) {
            return entry.lcid;
        }
    }
    return kLcidEnglish;
}

int UserDefaultUiLanguage() {
    // The first non-empty variable decides, even if its name is unknown and gives English.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') return LcidFromLocaleName(value);
    }
    return kLcidEnglish;
}

int ChooseStartLanguage(AppRegistry& registry, const LanguageSet& languages, int user_default_lcid) {
    int lcid = registry.ReadLcid();
    // ReadLcid gives 0 for a newly created key or a missing or non-numeric value, so the default
    // is chosen and stored.
    if (lcid == 0) {
        lcid = languages.contains(user_default_lcid) ? user_default_lcid : kLcidEnglish;
        registry.WriteInt(kRegLcid, lcid);
    }
    // A stored language outside the set is replaced by 1033 in the registry as well.
    if (!languages.contains(lcid)) {
        registry.WriteInt(kRegLcid, kLcidEnglish);
        return kLcidEnglish;
    }
    return lcid;
}

LanguageSet OfferedLanguages(const LanguageSet& languages, Variant variant) {
    // Variant B ignores config.xml's set entirely.
    if (variant == Variant::B) return LanguageSet{kLcidSimplifiedChinese, kLcidEnglish};
    return languages;
}

int ChooseStartLanguage(AppRegistry& registry, const LanguageSet& languages, Variant variant,
                        int user_default_lcid) {
    return ChooseStartLanguage(registry, OfferedLanguages(languages, variant), user_default_lcid);
}

std::vector<LanguageItem> LanguageListItems(const LanguageSet& languages, Variant variant) {
    static const LanguageItem kOrder[] = {
        {"简体中文", kLcidSimplifiedChinese},
        {"English", kLcidEnglish},
        {"繁体中文", kLcidTraditionalChinese},
        {"日本語にほんご", kLcidJapanese},
        {"한국어", kLcidKorean},
        {"Українська Мова", kLcidUkrainian},
    };
    const LanguageSet offered = OfferedLanguages(languages, variant);
    std::vector<LanguageItem> items;
    // Only languages in kOrder can appear, in its order; an offered LCID such as 1036 never shows.
    for (const LanguageItem& item : kOrder) {
        if (offered.contains(item.lcid)) items.push_back(item);
    }
    return items;
}

}  // namespace tarnwick
