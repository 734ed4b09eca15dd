// Manager: the process-wide settings of the skin library (program folder, application name,
// theme, font face, accent colour). Set once at start on the window thread, read from it after.
#pragma once

#include <string>
#include <vector>

#include "facette/facette_types.h"

namespace DUI {

class Manager {
  public:
    // The program folder, in which skins/<theme>/ lies (stands in for the module handle).
    static void SetInstance(const std::string& program_dir);
    static const std::string& GetInstance();

    static void SetDeviceName(const std::string& name);
    static const std::string& GetDeviceName();

    static void SetTheme(const std::string& theme);
    static const std::string& GetThemeName();
    // The skin folder: program folder + "skins/" + theme + "/".
    static std::string GetTheme();
    // A skin file's full path; a path that is already absolute is kept, backslashes become '/'.
    static std::string SkinPath(const std::string& file);

    // The face used for all text. A face that is not installed falls back to a close one.
    static void SetFontName(const std::string& face);
    static const std::string& GetFontName();
    // The face actually drawn with (needs the application object).
    static std::string GetResolvedFontName();
    // `face` when it is installed, otherwise the first installed of a few similar faces.
    static std::string ResolveFontName(const std::string& face);
    // Faces that draw what the interface face lacks (Chinese, Japanese, Korean, Cyrillic), in the
    // order they are tried; faces that are not installed are skipped when drawing.
    static void SetFallbackFonts(std::vector<std::string> faces);
    static const std::vector<std::string>& GetFallbackFonts();
    // Whether a face of this family name is installed (needs the application object).
    static bool IsFontInstalled(const std::string& face);

    // The skin's accent colour (ARGB).
    static Argb m_select_color;

  private:
    static std::string program_dir_;
    static std::string device_name_;
    static std::string theme_;
    static std::string font_name_;
    static std::vector<std::string> fallback_fonts_;
};

}  // namespace DUI
