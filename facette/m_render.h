// Icons for windows and the tray: a value naming a readable icon file. Window thread only.
#pragma once

#include <string>

namespace DUI {

class Icon {
  public:
    Icon() = default;
    bool IsNull() const { return path_.empty(); }
    const std::string& GetPath() const { return path_; }

  private:
    friend class MRender;
    explicit Icon(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

class MRender {
  public:
    // Loads an icon file (skin-relative or absolute; ICO, PNG, any format Qt reads).
    // A missing or unreadable file gives a null icon.
    static Icon LoadIconFromFile(const std::string& file);
};

}  // namespace DUI
