// The generated skin: every image the windows name is there with the layout the controls expect,
// and the generator takes model picture names from the data files, safely.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "facette/manager.h"
#include "facette/skin_palette.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

// Pairs a skin file, named relative to the skin folder, with how many equally wide state frames
// lie side by side in it; 1 means a single picture.
struct SkinImage {
    const char* file;
    int frames;  // images with states hold them side by side
};

// The images the windows load by name. The tests below check that each one decodes and that its
// width splits into whole frames: a four-frame button 400 pixels wide gives four frames of 100
// pixels.
const SkinImage kNamedImages[] = {
    {"main_bkg.png", 1},
    {"img_area_caption.png", 1},
    {"logo.png", 1},
    {"sysbtn_close.png", 4},
    {"sysbtn_min.png", 4},
    {"sysbtn_maximize.png", 4},
    {"sysbtn_restore.png", 4},
    {"sysbtn_setting.png", 4},
    {"img_area.png", 1},
    {"img_button.png", 4},
    {"img_button2.png", 4},
    {"img_combobox.png", 4},
    {"img_edit.png", 4},
    {"img_tab_bkg.png", 1},
    {"img_tabitem_bkg.png", 4},
    {"area_device.png", 4},
    {"device_mode.png", 2},
    {"img_btn_pre.png", 4},
    {"img_btn_next.png", 4},
    {"img_area3.png", 1},
    {"img_area2.png", 1},
    {"img_area_bkg.png", 1},
    {"img_area_content.png", 1},
    {"img_upgrade_bkg.png", 1},
    {"bk_prompt.png", 1},
    {"btn_close.png", 4},
    {"btn_reset.png", 4},
    {"btn_more.png", 4},
    {"btn_checkbox.png", 4},
    {"btn_radiobox.png", 4},
    {"img_help.png", 4},
    {"img_return.png", 4},
    {"img_recorditem_up.png", 4},
    {"img_recorditem_down.png", 4},
    {"img_list_bkg.png", 4},
    {"img_key_bkg.png", 1},
    {"img_slider_bar.png", 4},
    {"img_dpi_bar.png", 4},
    {"icon/icon_battery_bkg.png", 1},
    {"icon/icon_batteryvalue.png", 1},
    {"icon/icon_charge.png", 1},
    {"icon/icon_arrow_up.png", 1},
    {"icon/icon_list.png", 1},
    {"icon/icon_rec.png", 1},
    {"icon/icon_stop_rec.png", 1},
    {"icon/tab_home.png", 1},
    {"icon/tab_key.png", 1},
    {"icon/tab_dpi.png", 1},
    {"icon/tab_macro.png", 1},
    {"icon/tab_light.png", 1},
    {"icon/tab_set.png", 1},
    {"device/tarnwick_m1.png", 1},
    {"device/tarnwick_m2.png", 1},
    {"device/tarnwick_m3.png", 1},
    {"device/tarnwick_m1_top.png", 1},
    {"device/tarnwick_m2_top.png", 1},
    {"device/tarnwick_m3_top.png", 1},
    {"DeviceDriver.ico", 1},
};

// Each file is read through the manager's skin path. A missing or undecodable file stops the test
// at the first such file and prints its name.
TEST_F(FacetteTest, EveryNamedImageIsInTheSkinWithWholeFrames) {
    for (const SkinImage& entry : kNamedImages) {
        const QString path = QString::fromStdString(DUI::Manager::SkinPath(entry.file));
        QImage image(path);
        ASSERT_FALSE(image.isNull()) << entry.file;
        // A width that is a multiple of the frame count loses no columns when it is cut into
        // frames. The next check rules out an image narrower than its frame count, where every
        // frame would be 0 pixels wide.
        EXPECT_EQ(image.width() % entry.frames, 0) << entry.file;
        EXPECT_GT(image.width() / entry.frames, 0) << entry.file;
    }
    // Each tab item frame is 190 by 60 pixels, so four frames make an image 760 pixels across.
    EXPECT_EQ(QImage(QString::fromStdString(DUI::Manager::SkinPath("img_tabitem_bkg.png"))).size(),
              QSize(4 * 190, 60));
}

// Frame 0 is compared with frames 1 and 2, each one kStateCount-th of the width. Identical slices
// would make a state change invisible.
TEST_F(FacetteTest, StateFramesDifferSoHoverAndPressShow) {
    for (const char* file : {"img_button.png", "sysbtn_close.png", "img_combobox.png", "btn_checkbox.png"}) {
        const QImage image(QString::fromStdString(DUI::Manager::SkinPath(file)));
        const int w = image.width() / DUI::skin::kStateCount;
        EXPECT_NE(image.copy(0, 0, w, image.height()), image.copy(w, 0, w, image.height())) << file;
        EXPECT_NE(image.copy(0, 0, w, image.height()), image.copy(2 * w, 0, w, image.height())) << file;
    }
}

#ifdef FACETTE_SKIN_GEN
// Creates the parent folders first, so nested paths such as data/device work. Returns false if the
// open fails or if nothing was written.
bool WriteFile(const QString& path, const char* text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) > 0;
}

TEST_F(FacetteTest, GeneratorDrawsModelPicturesNamedByTheDataFilesAndNothingOutside) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString data = root.filePath("data"), skin = root.filePath("out/skins/carbon");
    // Mouse A names a plain file. B climbs two folders and C is absolute, so neither may be
    // written where it points.
    ASSERT_TRUE(WriteFile(data + "/config.xml",
                          "<config><device>"
                          "<mouse name='A' device_type='1' image='viper.png'/>"
                          "<mouse name='B' device_type='2' image='../../escape.png'/>"
                          "<mouse name='C' device_type='3' image='/tmp/absolute.png'/>"
                          "</device></config>"));
    ASSERT_TRUE(WriteFile(data + "/device/a.xml", "<mouse><image_file mouse_img='viper_top.png'/></mouse>"));
    // Truncated XML: the exit-code check below still expects 0, so one unreadable device file must
    // not stop the others.
    ASSERT_TRUE(WriteFile(data + "/device/broken.xml", "<mouse><image_file"));
    QProcess gen;
    // Runs the child on Qt's offscreen platform so it needs no display.
    gen.setProcessEnvironment([] {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        return env;
    }());
    gen.start(FACETTE_SKIN_GEN, {skin, data});
    // Waits at most 60 seconds, so a hung generator fails here instead of blocking the run.
    ASSERT_TRUE(gen.waitForFinished(60000));
    EXPECT_EQ(gen.exitCode(), 0) << gen.readAllStandardError().toStdString();
    EXPECT_FALSE(QImage(skin + "/device/viper.png").isNull());
    EXPECT_FALSE(QImage(skin + "/device/viper_top.png").isNull());
    // From the device folder out/skins/carbon/device, the path ../../escape.png would resolve to
    // out/skins/escape.png.
    EXPECT_FALSE(QFile::exists(root.filePath("out/skins/escape.png")));
    EXPECT_FALSE(QFile::exists("/tmp/absolute.png"));
    EXPECT_FALSE(QFile::exists(skin + "/device/tarnwick_m1.png"));  // names came from the files
    // Shared control images are still drawn when the model names come from the data files.
    EXPECT_FALSE(QImage(skin + "/img_button.png").isNull());
}
#endif

}  // namespace
}  // namespace facette_test
