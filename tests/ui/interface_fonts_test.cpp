// The faces that draw the interface: each language's own CJK face comes first, and every
// character of every shipped language file has a glyph in an installed face of the chain.
#include "ui/interface_fonts.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "facette/manager.h"
#include "facette/testing.h"
#include "support/temp_dir.h"
#include "ui/device_main_dlg.h"

namespace tarnwick::ui {
namespace {

TEST(FallbackFonts, PutTheLanguagesOwnCjkFaceFirst) {
    const std::pair<int, const char*> cases[] = {
        {2052, "Noto Sans CJK SC"}, {1028, "Noto Sans CJK TC"}, {1041, "Noto Sans CJK JP"},
        {1042, "Noto Sans CJK KR"}, {1033, "Noto Sans CJK SC"}, {1058, "Noto Sans CJK SC"},
    };
    for (const auto& [lcid, face] : cases) {
        const std::vector<std::string> faces = FallbackFontsFor(lcid);
        ASSERT_FALSE(faces.empty());
        EXPECT_EQ(faces.front(), face) << lcid;
        // Each face once; Cyrillic faces after the CJK ones.
        EXPECT_EQ(std::set<std::string>(faces.begin(), faces.end()).size(), faces.size()) << lcid;
        EXPECT_NE(std::find(faces.begin(), faces.end(), "DejaVu Sans"), faces.end()) << lcid;
    }
}

// Needs the fonts scripts/setup.sh installs (fonts-noto-cjk, fonts-dejavu-core).
TEST(FallbackFonts, InstalledFacesCoverEveryShippedText) {
    DUI::Testing::EnsureApplication();
    const std::filesystem::path data = tarnwick::testing::SourceDir() / "data";
    int languages = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data / "language")) {
        if (entry.path().extension() != ".lan") continue;
        ++languages;
        const int lcid = std::stoi(entry.path().stem().string());
        std::vector<QFontMetrics> faces{
            QFontMetrics(QFont(QString::fromStdString(DUI::Manager::ResolveFontName(kInterfaceFont))))};
        for (const std::string& face : FallbackFontsFor(lcid))
            if (DUI::Manager::IsFontInstalled(face)) faces.emplace_back(QFont(QString::fromStdString(face)));
        ASSERT_TRUE(DUI::Manager::IsFontInstalled(FallbackFontsFor(lcid).front()))
            << "no CJK face for " << lcid;
        const LanguageTable table(data, lcid);
        for (int number : text::kAllTextIds) {
            const QString text = QString::fromStdString(table.Text(number));
            for (const uint c : text.toUcs4()) {
                if (c < 0x20) continue;
                const bool drawn = std::any_of(faces.begin(), faces.end(),
                                               [c](const QFontMetrics& face) { return face.inFontUcs4(c); });
                EXPECT_TRUE(drawn) << "language " << lcid << ", text " << number << ": U+" << std::hex
                                   << uint32_t(c) << " has no glyph in the chain";
            }
        }
    }
    EXPECT_GE(languages, 2);
}

}  // namespace
}  // namespace tarnwick::ui
