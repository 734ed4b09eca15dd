// The skin generator: draws every image of the Facette theme into one folder.
// Usage: tarnwick_skin_gen <skin folder> [<data folder>]
// The data folder's config.xml and device/*.xml name the model pictures; without them the three
// catalogue models are drawn. Runs once at build time on the offscreen platform.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "facette/skin/skin_drawing.h"
#include "facette/skin_palette.h"

using namespace DUI::skin;

namespace {

// Picture names gathered from the data folder, each list kept in first-seen order without
// duplicates; DrawModels gives each picture a drawing style from its position in its own list.
struct ModelPictures {
    std::vector<QString> card_images;  // config.xml: mouse@image
    std::vector<QString> top_images;   // device/*.xml: image_file@mouse_img
};

// Picture names come from data files; only plain relative names inside the device folder are drawn.
bool IsSafePictureName(const QString& name) {
    // The checks reject empty names, absolute paths, backslashes and any colon, so a name cannot
    // leave the skin's device folder through a drive letter or a Windows separator.
    if (name.isEmpty() || name.startsWith('/') || name.contains('\\') || name.contains(':')) return false;
    // Splitting on '/' catches ".." only as a whole component: "a/../b.png" is rejected, while
    // "a..b.png" passes on to the extension check.
    if (name.split('/').contains("..")) return false;
    // The extension test ignores case, so "M1.PNG" is accepted.
    return name.endsWith(".png", Qt::CaseInsensitive);
}

// Adds a name once. A non-empty name that fails the checks is reported and skipped. An empty
// value, which is what pugixml returns for a missing attribute, is skipped without a message.
void AddName(std::vector<QString>& names, const char* value) {
    const QString name = QString::fromUtf8(value);
    if (IsSafePictureName(name) && std::find(names.begin(), names.end(), name) == names.end()) {
        names.push_back(name);
    } else if (!name.isEmpty() && !IsSafePictureName(name)) {
        std::fprintf(stderr, "skin: picture name \"%s\" skipped\n", value);
    }
}

// A config.xml or device file that does not load adds nothing and is passed over without error.
// Only an empty list at the end falls back to the catalogue names.
ModelPictures ReadModelPictures(const QString& data_dir) {
    ModelPictures pictures;
    pugi::xml_document config;
    if (config.load_file((data_dir + "/config.xml").toUtf8().constData())) {
        for (pugi::xml_node mouse : config.child("config").child("device").children("mouse")) {
            AddName(pictures.card_images, mouse.attribute("image").value());
        }
    }
    const QDir device_dir(data_dir + "/device");
    // Device files are listed sorted by name, so the order of top views, and with it each one's
    // style, is the same on every run.
    for (const QString& file : device_dir.entryList({"*.xml"}, QDir::Files, QDir::Name)) {
        pugi::xml_document description;
        if (description.load_file(device_dir.filePath(file).toUtf8().constData())) {
            AddName(pictures.top_images,
                    description.child("mouse").child("image_file").attribute("mouse_img").value());
        }
    }
    // Each list falls back on its own, so config.xml can supply the card names while the top views
    // still use the defaults.
    if (pictures.card_images.empty())
        pictures.card_images = {"tarnwick_m1.png", "tarnwick_m2.png", "tarnwick_m3.png"};
    if (pictures.top_images.empty()) {
        pictures.top_images = {"tarnwick_m1_top.png", "tarnwick_m2_top.png", "tarnwick_m3_top.png"};
    }
    return pictures;
}

// Writes images under one folder and records any failure in ok_ instead of stopping, so every
// image is still tried and main checks the result once at the end.
class SkinWriter {
  public:
    explicit SkinWriter(const QString& dir) : dir_(dir) {}

    void Save(const QString& name, const QImage& image) {
        const QString path = dir_ + "/" + name;
        // Names such as "icon/tab_home.png" or "device/x.png" need their subfolder created first,
        // or the save would fail.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "skin: cannot write %s\n", qPrintable(path));
            ok_ = false;
        }
    }

    // A Windows icon file holding one PNG image, which every ICO reader accepts since Vista.
    void SaveIcon(const QString& name, const QImage& image) {
        // The PNG is encoded into memory first, because its byte size has to go into the directory
        // entry before the data.
        QByteArray png;
        {
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        QByteArray ico;
        // ICO fields are little-endian, so 32 becomes the bytes 0x20 0x00. u32 writes the low 16
        // bits first, then the high 16 bits.
        auto u16 = [&ico](int v) { ico.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF)); };
        auto u32 = [&](qint64 v) {
            u16(int(v & 0xFFFF));
            u16(int((v >> 16) & 0xFFFF));
        };
        constexpr int kHeaderSize = 6, kEntrySize = 16;
        u16(0);  // reserved
        u16(1);  // type: icon
        u16(1);  // one image
        // A width or height byte of 0 stands for 256, so 256 and larger are written as 0. The
        // 64-pixel emblem writes 64.
        ico.append(char(image.width() >= 256 ? 0 : image.width()))
            .append(char(image.height() >= 256 ? 0 : image.height()));
        ico.append(char(0)).append(char(0));  // no palette, reserved
        u16(1);                               // colour planes
        u16(32);                              // bits per pixel
        u32(png.size());
        // The image data starts right after the 6-byte header and the one 16-byte entry, at offset
        // 22.
        u32(kHeaderSize + kEntrySize);
        ico.append(png);
        QFile file(dir_ + "/" + name);
        // Like Save, a failed or short write only clears ok_. Nothing is reported on stderr here.
        if (!file.open(QIODevice::WriteOnly) || file.write(ico) != ico.size()) ok_ = false;
    }

    bool ok() const { return ok_; }

  private:
    QString dir_;
    bool ok_ = true;
};

// Returns the first family in the list that is installed. If none is, it uses the application's
// default font family, so the logo always gets some font.
QString ChooseFont() {
    const QStringList families = QFontDatabase::families();
    for (const char* name : {kPreferredFont, "Open Sans", "Noto Sans", "DejaVu Sans"}) {
        if (families.contains(QString::fromUtf8(name))) return QString::fromUtf8(name);
    }
    return QGuiApplication::font().family();
}

void DrawControls(SkinWriter& out) {
    out.Save("img_button.png", ButtonStrip(120, 36, false));
    out.Save("img_button2.png", ButtonStrip(160, 36, true));
    out.Save("img_combobox.png", ComboStrip(160, 32));
    out.Save("img_edit.png", EditStrip(100, 28));
    out.Save("img_list_bkg.png", ListItemStrip(220, 36));
    out.Save("img_tabitem_bkg.png", TabItemStrip(190, 60));
    out.Save("btn_checkbox.png", CheckStrip(18, false));
    out.Save("btn_radiobox.png", CheckStrip(18, true));
    out.Save("area_device.png", DeviceCardStrip(260, 200));
    out.Save("device_mode.png", ModeStrip(24));
    out.Save("img_slider_bar.png", SliderThumbStrip(18, 18));
    // The same thumb drawing at two sizes: a square one for sliders and a taller one for the DPI
    // bar.
    out.Save("img_dpi_bar.png", SliderThumbStrip(14, 26));
}

void DrawGlyphButtons(SkinWriter& out) {
    // Only the close buttons pass danger_hover as true, at 30 and at 24 pixels.
    out.Save("sysbtn_close.png", GlyphStrip(Glyph::Close, 30, true));
    out.Save("sysbtn_min.png", GlyphStrip(Glyph::Minimize, 30, false));
    out.Save("sysbtn_maximize.png", GlyphStrip(Glyph::Maximize, 30, false));
    out.Save("sysbtn_restore.png", GlyphStrip(Glyph::Restore, 30, false));
    out.Save("sysbtn_setting.png", GlyphStrip(Glyph::Setting, 30, false));
    out.Save("img_btn_pre.png", GlyphStrip(Glyph::Previous, 36, false));
    out.Save("img_btn_next.png", GlyphStrip(Glyph::Next, 36, false));
    out.Save("btn_close.png", GlyphStrip(Glyph::Close, 24, true));
    out.Save("btn_reset.png", GlyphStrip(Glyph::Reset, 28, false));
    out.Save("btn_more.png", GlyphStrip(Glyph::More, 20, false));
    out.Save("img_help.png", GlyphStrip(Glyph::Help, 22, false));
    out.Save("img_return.png", GlyphStrip(Glyph::Return, 30, false));
    out.Save("img_recorditem_up.png", GlyphStrip(Glyph::Up, 28, false));
    out.Save("img_recorditem_down.png", GlyphStrip(Glyph::Down, 28, false));
}

void DrawPanels(SkinWriter& out) {
    out.Save("main_bkg.png", WindowBackground(1300, 788));
    out.Save("img_area_caption.png", CaptionBand(400, 50));
    out.Save("img_tab_bkg.png", TabColumn(200, 600));
    out.Save("img_key_bkg.png", KeyBackground(420, 420));
    // Panel arguments are fill, border, corner radius and whether a top accent is drawn. Only
    // img_area2 and bk_prompt set the accent, and bk_prompt alone has the dark accent border.
    out.Save("img_area.png", Panel(100, 28, kPanelRaised, kBorder, 6, false));
    out.Save("img_area2.png", Panel(200, 160, kPanelBack, kBorder, 10, true));
    out.Save("img_area3.png", Panel(200, 160, 0xFF15171B, kBorder, 12, false));
    out.Save("img_area_bkg.png", Panel(200, 160, kPanelBack, kBorder, 12, false));
    out.Save("img_area_content.png", Panel(200, 160, kPanelRaised, kBorder, 10, false));
    out.Save("bk_prompt.png", Panel(430, 230, kPanelBack, kAccentDark, 12, true));
    out.Save("img_upgrade_bkg.png", UpgradeBackground(391, 130));
}

void DrawIcons(SkinWriter& out, const QString& font) {
    const struct {
        const char* name;
        Icon icon;
    } icons[] = {{"icon/tab_home.png", Icon::Home},   {"icon/tab_key.png", Icon::Key},
                 {"icon/tab_dpi.png", Icon::Dpi},     {"icon/tab_macro.png", Icon::Macro},
                 {"icon/tab_light.png", Icon::Light}, {"icon/tab_set.png", Icon::Settings}};
    // The six tab icons share one 28-pixel size. The smaller icons below are 16 pixels.
    for (const auto& entry : icons) out.Save(entry.name, IconImage(entry.icon, 28));
    out.Save("icon/icon_arrow_up.png", IconImage(Icon::ArrowUp, 16));
    out.Save("icon/icon_list.png", IconImage(Icon::List, 16));
    out.Save("icon/icon_rec.png", IconImage(Icon::Record, 16));
    out.Save("icon/icon_stop_rec.png", IconImage(Icon::StopRecord, 16));
    out.Save("icon/icon_battery_bkg.png", BatteryFrame(44, 22));
    out.Save("icon/icon_batteryvalue.png", BatteryFill(44, 22));
    out.Save("icon/icon_charge.png", ChargeBolt(14, 20));
    out.Save("logo.png", Logo(260, 40, font));
    // The 64-pixel emblem is wrapped as a one-image ICO, not a plain PNG.
    out.SaveIcon("DeviceDriver.ico", Emblem(64));
}

// The style is the index modulo 3, so a fourth name reuses style 0. Card and top lists are
// numbered separately, so a card and a top view share a style only by sharing a position.
void DrawModels(SkinWriter& out, const ModelPictures& pictures) {
    for (size_t i = 0; i < pictures.card_images.size(); ++i) {
        out.Save("device/" + pictures.card_images[i], MouseCardPicture(200, 130, int(i % 3)));
    }
    for (size_t i = 0; i < pictures.top_images.size(); ++i) {
        out.Save("device/" + pictures.top_images[i], MouseTopView(260, 400, int(i % 3)));
    }
}

}  // namespace

// The desktop's icon theme sizes of the program's emblem: <folder>/<n>x<n>/apps/<name>.png.
int DrawThemeIcons(const QString& folder, const QString& name) {
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QString("%1/%2x%2/apps").arg(folder).arg(size);
        if (!QDir().mkpath(dir) || !Emblem(size).save(dir + "/" + name + ".png")) return 1;
    }
    return 0;
}

// Exit codes: 2 for wrong arguments, 1 for any folder, image or stamp that cannot be written, 0 on
// success.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <skin folder> [<data folder>]\n       %s --icons <folder> <name>\n",
                     argv[0], argv[0]);
        return 2;
    }
    // The application has to exist before any drawing, because the drawing functions need it. The
    // usage check above runs without it.
    QGuiApplication app(argc, argv);
    if (std::string_view(argv[1]) == "--icons") {
        // The icon mode takes exactly a folder and a name. Any other count exits with 2 and draws
        // nothing.
        if (argc != 4) return 2;
        return DrawThemeIcons(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // With no data folder given, data_dir stays empty and ReadModelPictures is still called with
    // it.
    const QString data_dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!QDir().mkpath(dir)) return 1;
    SkinWriter out(dir);
    DrawControls(out);
    DrawGlyphButtons(out);
    DrawPanels(out);
    DrawIcons(out, ChooseFont());
    DrawModels(out, ReadModelPictures(data_dir));
    if (!out.ok()) return 1;
    // The stamp is written only after every image was saved, so its presence marks a complete skin
    // folder.
    QFile stamp(dir + "/skin.stamp");
    return stamp.open(QIODevice::WriteOnly) && stamp.write("carbon\n") > 0 ? 0 : 1;
}
