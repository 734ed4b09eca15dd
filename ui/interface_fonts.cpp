/*
 * Builds the ordered fallback font faces for an interface language: the language's own CJK face
 * first, then the other three CJK faces, then the Cyrillic faces.
 */
#include "ui/interface_fonts.h"

#include <algorithm>

#include "app/language_choice.h"

namespace tarnwick::ui {
namespace {

constexpr char kCjkSimplified[] = "Noto Sans CJK SC";
constexpr char kCjkTraditional[] = "Noto Sans CJK TC";
constexpr char kCjkJapanese[] = "Noto Sans CJK JP";
constexpr char kCjkKorean[] = "Noto Sans CJK KR";
// Cyrillic, when the interface face is missing: Noto Sans, else DejaVu Sans (fonts-dejavu-core).
constexpr const char* kCyrillicFaces[] = {"Noto Sans", "DejaVu Sans"};

// Any language id other than Traditional Chinese, Japanese or Korean gets the Simplified Chinese
// face.
const char* OwnCjkFace(int lcid) {
    switch (lcid) {
        case kLcidTraditionalChinese:
            return kCjkTraditional;
        case kLcidJapanese:
            return kCjkJapanese;
        case kLcidKorean:
            return kCjkKorean;
        default:
            return kCjkSimplified;
    }
}

}  // namespace

std::vector<std::string> FallbackFontsFor(int lcid) {
    std::vector<std::string> faces{OwnCjkFace(lcid)};
    // The search skips the face already placed first, so each CJK face appears once. For example,
    // Japanese gives JP, SC, TC, KR, then Noto Sans and DejaVu Sans.
    for (const char* face : {kCjkSimplified, kCjkTraditional, kCjkJapanese, kCjkKorean})
        if (std::find(faces.begin(), faces.end(), face) == faces.end()) faces.emplace_back(face);
    for (const char* face : kCyrillicFaces) faces.emplace_back(face);
    return faces;
}

}  // namespace tarnwick::ui
