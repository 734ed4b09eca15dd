// Manager: process-wide settings of the skin library; see manager.h.
#include "facette/manager.h"

#include <QFontDatabase>
#include <QGuiApplication>

#include "facette/skin_palette.h"

#ifndef FACETTE_DEFAULT_THEME
// The default theme can be set at build time by defining this macro.
#define FACETTE_DEFAULT_THEME "carbon"
#endif

namespace DUI {

std::string Manager::program_dir_;
std::string Manager::device_name_;
std::string Manager::theme_ = FACETTE_DEFAULT_THEME;
std::string Manager::font_name_ = skin::kPreferredFont;
std::vector<std::string> Manager::fallback_fonts_ = {"Noto Sans CJK SC", "Noto Sans CJK TC",
                                                     "Noto Sans CJK JP", "Noto Sans CJK KR",
                                                     "Noto Sans",        "DejaVu Sans"};
Argb Manager::m_select_color = skin::kAccent;

void Manager::SetInstance(const std::string& program_dir) {
    program_dir_ = program_dir;
    // A trailing '/' is added so GetTheme can append "skins/": "/opt/app" becomes
    // "/opt/app/skins/carbon/". An empty folder stays empty, which leaves a relative
    // "skins/<theme>/".
    if (!program_dir_.empty() && program_dir_.back() != '/') program_dir_ += '/';
}

const std::string& Manager::GetInstance() {
    return program_dir_;
}

void Manager::SetDeviceName(const std::string& name) {
    device_name_ = name;
}
const std::string& Manager::GetDeviceName() {
    return device_name_;
}

void Manager::SetTheme(const std::string& theme) {
    theme_ = theme;
}
const std::string& Manager::GetThemeName() {
    return theme_;
}

std::string Manager::GetTheme() {
    return program_dir_ + "skins/" + theme_ + "/";
}

std::string Manager::SkinPath(const std::string& file) {
    std::string path = file;
    // Backslashes are turned into '/' before the absolute check, so "\\x.png" counts as absolute
    // and is returned as "/x.png".
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    if (!path.empty() && path.front() == '/') return path;
    return GetTheme() + path;
}

void Manager::SetFontName(const std::string& face) {
    font_name_ = face;
}
const std::string& Manager::GetFontName() {
    return font_name_;
}

std::string Manager::GetResolvedFontName() {
    return ResolveFontName(font_name_);
}

bool Manager::IsFontInstalled(const std::string& face) {
    // Without an application object the font database is not asked, and every face counts as not
    // installed.
    if (QGuiApplication::instance() == nullptr) return false;
    // The family list is taken once, on the first call made with an application object; faces
    // installed later are not seen.
    static const QStringList families = QFontDatabase::families();
    return families.contains(QString::fromStdString(face), Qt::CaseInsensitive);
}

std::string Manager::ResolveFontName(const std::string& face) {
    if (QGuiApplication::instance() == nullptr) return face;
    // Tries the requested face first, then four fixed faces in order. If none is installed, it
    // uses the application's default font family.
    for (const std::string& candidate : {face, std::string("Open Sans"), std::string("Noto Sans"),
                                         std::string("DejaVu Sans"), std::string("Liberation Sans")}) {
        if (IsFontInstalled(candidate)) return candidate;
    }
    return QGuiApplication::font().family().toStdString();
}

void Manager::SetFallbackFonts(std::vector<std::string> faces) {
    fallback_fonts_ = std::move(faces);
}

const std::vector<std::string>& Manager::GetFallbackFonts() {
    return fallback_fonts_;
}

}  // namespace DUI
