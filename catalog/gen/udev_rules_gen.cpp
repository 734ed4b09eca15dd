// Writes the udev rules of the catalogue at build time, and optionally the AppStream metadata
// with the catalogue's hardware (the template's line "@TARNWICK_MODALIASES@" becomes one
// <modalias> line per identity):
//   tarnwick_udev_rules <folder with config.xml> <rules file> [<metainfo template> <metainfo>]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "catalog/device_catalog.h"
#include "catalog/udev_rules.h"

namespace {

// The placeholder must sit on a line of its own: the text before it on that line becomes the
// indent of every further <modalias> line.
constexpr char kModaliasMarker[] = "@TARNWICK_MODALIASES@";

// A failure to create the folder is not reported by itself; only the stream's state after the
// flush decides the result.
bool WriteFile(const std::filesystem::path& output, const std::string& text) {
    std::error_code error;
    std::filesystem::create_directories(output.parent_path(), error);
    std::ofstream out(output, std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

// Reads the whole template and puts the catalogue's modaliases in place of the marker. Returns
// false when the template could not be read or has no marker, and then nothing is written.
bool WriteMetainfo(const tarnwick::DeviceCatalog& catalog, const std::filesystem::path& input,
                   const std::filesystem::path& output) {
    std::ifstream in(input);
    std::stringstream text;
    text << in.rdbuf();
    std::string metainfo = text.str();
    const std::size_t marker = metainfo.find(kModaliasMarker);
    if (!in || marker == std::string::npos) return false;
    // With no newline before the marker, rfind gives npos, and npos + 1 wraps to 0, so the indent
    // is taken from the start of the text.
    const std::size_t line_start = metainfo.rfind('\n', marker) + 1;
    const std::string indent = metainfo.substr(line_start, marker - line_start);
    std::string lines;
    for (const std::string& alias : tarnwick::UsbModaliases(catalog))
        lines += (lines.empty() ? "" : "\n" + indent) + "<modalias>" + alias + "</modalias>";
    metainfo.replace(marker, std::char_traits<char>::length(kModaliasMarker), lines);
    return WriteFile(output, metainfo);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <data folder> <rules file> [<metainfo template> <metainfo>]\n",
                     argv[0]);
        return 2;
    }
    const std::filesystem::path data = argv[1];
    tarnwick::DeviceCatalog catalog;
    // Loads config.xml from the data folder and resolves images under its skins folder.
    catalog.Load(data, data / "skins", nullptr);
    // An empty mode list counts as broken input, so the build never writes a rules file that holds
    // only its header; exit 1 here, while exit 2 is kept for a wrong argument count.
    if (catalog.modes().empty()) {
        std::fprintf(stderr, "%s: no USB identity in %s\n", argv[0], (data / "config.xml").c_str());
        return 1;
    }
    if (!WriteFile(argv[2], tarnwick::UdevRulesText(catalog))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    if (argc == 5 && !WriteMetainfo(catalog, argv[3], argv[4])) {
        std::fprintf(stderr, "%s: cannot write %s from %s (with %s)\n", argv[0], argv[4], argv[3],
                     kModaliasMarker);
        return 1;
    }
    return 0;
}
