// facette_gallery: one window holding a control of every Facette class, laid out like the
// program's main window on its DPI page. Run it to look at the skin; with --grab <png> it saves a
// picture of the window once drawn and exits (facette/gallery/shoot.sh runs it under Xvfb).
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <string>

#include "facette/c_area.h"
#include "facette/c_device_list.h"
#include "facette/c_device_state.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_dialog.h"
#include "facette/m_edit.h"
#include "facette/number_edit.h"
#include "facette/m_palette.h"
#include "facette/m_progress.h"
#include "facette/m_tab_ctrl.h"
#include "facette/m_text.h"
#include "facette/manager.h"
#include "facette/testing.h"

namespace {

using DUI::Rect;

// The window's size in pixels; every frame piece, the tab pages and the right-hand picture are
// placed from these two values.
constexpr int kWidth = 1300;
constexpr int kHeight = 788;
// Control id of the DPI tab's page layout; InPage puts every page control into it, so it must
// exist before MakePage runs.
constexpr int kPageLayout = 52;

class GalleryDlg : public DUI::MDialog {
  public:
    // MakeTabs must come before MakePage and MakeDevices, since only MakeTabs creates the layout
    // with id kPageLayout that InPage looks up through GetControl.
    void InitUI() override {
        MakeFrame();
        MakeTabs();
        MakePage();
        MakeDevices();
    }

    // Every notification is printed, so clicking around shows which id and code each control
    // sends. Ids 38, 39 and 41 are the image buttons MakeFrame makes with the close, minimize and
    // maximize images; 40 is only printed. main returns 0 only when ShowModal reports kIdCancel.
    bool OnMessage(int id, int code, std::intptr_t value) override {
        // The value is cast to long so that it matches %ld whatever the width of std::intptr_t.
        std::printf("control %d: code %d value %ld\n", id, code, long(value));
        if (id == 38 && code == DUI::kNotifyClick) DoCancel();
        if (id == 39 && code == DUI::kNotifyClick) OnMinimize();
        if (id == 41 && code == DUI::kNotifyClick) OnMaximize();
        return true;
    }

  private:
    // T must match the class that `cls` names, otherwise dynamic_cast yields nullptr.
    template <typename T>
    T* Make(const char* cls, int id, Rect r, const char* image = "") {
        return dynamic_cast<T*>(CreateControl(cls, id, r, image));
    }
    // Same as Make, but the control is created inside the page layout rather than directly in the
    // window.
    template <typename T>
    T* InPage(const char* cls, int id, Rect r, const char* image = "") {
        return dynamic_cast<T*>(CreateArea(GetControl(kPageLayout), cls, id, r, image));
    }
    // A page label, 14 pixels and dim by default; the section caption passes 16 and the main text
    // colour instead.
    DUI::MText* Label(int id, Rect r, const char* text, int size = 14,
                      DUI::Argb color = DUI::skin::kTextDim) {
        auto* label = InPage<DUI::MText>("MText", id, r);
        label->SetTitle(text);
        label->SetFont(size);
        label->SetTextColor(color);
        return label;
    }

    void MakeFrame() {
        const int w = kWidth, h = kHeight;
        // Stacking follows creation order here: the whole-window background first, then the
        // 50-pixel caption strips at the top and bottom, then the 200-pixel tab column between
        // them.
        Make<DUI::MControl>("MPicture", 30, Rect{0, 0, w, h}, "main_bkg.png");
        Make<DUI::MControl>("MPicture", 32, Rect{0, 0, w, 50}, "img_area_caption.png");
        Make<DUI::MControl>("MPicture", 33, Rect{0, h - 50, w, h}, "img_area_caption.png");
        Make<DUI::MControl>("MPicture", 47, Rect{1, 50, 201, h - 50}, "img_tab_bkg.png");
        Make<DUI::MControl>("MPicture", 34, Rect{10, 70, 270, 110}, "logo.png");
        auto* title = Make<DUI::MText>("MText", 35, Rect{w / 2 - 130, 10, w / 2 + 130, 40});
        title->SetTitle("Tarnwick Control Center");
        title->SetFont(18);
        title->SetAlignment(DUI::kAlignCenter);
        auto* version = Make<DUI::MText>("MText", 36, Rect{25, h - 38, 225, h - 12});
        version->SetTitle("Version 1.0.0");
        version->SetFont(13);
        version->SetTextColor(DUI::skin::kTextDim);
        auto* link =
            Make<DUI::CTextButton>("CTextButton", 37, Rect{w / 2 - 400, h - 38, w / 2 + 400, h - 12});
        link->SetTitle("www.tarnwick.example");
        link->SetAlignment(DUI::kAlignCenter);
        link->SetFont(13);
        const char* sys[] = {"sysbtn_close.png", "sysbtn_min.png", "sysbtn_setting.png",
                             "sysbtn_maximize.png"};
        // ids[i] goes with sys[i], so each button's id matches the image it shows.
        const int ids[] = {38, 39, 40, 41};
        // Buttons step 32 pixels leftwards from the right edge and are 30 wide. For w = 1300: i =
        // 0 spans x 1250..1280 and i = 1 spans 1218..1248, leaving a 2-pixel gap.
        for (int i = 0; i < 4; ++i) {
            auto* b = Make<DUI::MControl>("CImageButton", ids[i],
                                          Rect{w - 50 - 32 * i, 10, w - 20 - 32 * i, 40}, sys[i]);
            b->SetTooltip(sys[i]);
        }
        auto* state = Make<DUI::CDeviceState>("CDeviceState", 44, Rect{25, 11, 145, 38}, "img_area.png");
        state->SetTitle("Connected");
        state->SetState(1);
        auto* battery = Make<DUI::BatteryCtrl>("BatteryCtrl", 43, Rect{w - 130, 55, w - 35, 80},
                                               "icon\\icon_battery_bkg.png");
        // The same charge level, 76 with charging, is given to the second device in MakeDevices.
        battery->SetBattery(76);
        battery->SetCharging(true);
        auto* profile =
            Make<DUI::CIconButton>("CIconButton", 45, Rect{w - 170, h - 43, w - 20, h - 7}, "img_button.png");
        profile->SetIcon("icon\\icon_arrow_up.png");
        profile->SetTitle("Profile 1");
        auto* restore =
            Make<DUI::MButton>("MButton", 46, Rect{w - 300, h - 43, w - 180, h - 7}, "img_button.png");
        restore->SetTitle("Restore");
    }

    void MakeTabs() {
        auto* tabs = Make<DUI::MTabCtrl>("MTabCtrl", 48, Rect{6, 130, 196, 520}, "img_tabitem_bkg.png");
        const struct {
            const char* text;
            int item;
            const char* icon;
            int layout;
        } items[] = {{"Home", 1, "icon\\tab_home.png", 49},      {"Buttons", 2, "icon\\tab_key.png", 50},
                     {"DPI", 3, "icon\\tab_dpi.png", 52},        {"Macros", 4, "icon\\tab_macro.png", 53},
                     {"Lighting", 5, "icon\\tab_light.png", 54}, {"Device", 7, "icon\\tab_set.png", 55}};
        // Every page layout except kPageLayout is made inside the loop. kPageLayout is made only
        // after all items are added, so it is the last layout created.
        for (const auto& item : items) {
            if (item.layout != kPageLayout)
                Make<DUI::MControl>("MTabLayout", item.layout, Rect{210, 50, kWidth, kHeight - 50});
            tabs->AddItem(item.text, item.item, item.icon, item.layout);
        }
        Make<DUI::MControl>("MTabLayout", kPageLayout, Rect{210, 50, kWidth, kHeight - 50});
        // Index 2 is the third item, "DPI", whose layout is kPageLayout. The item numbers
        // themselves skip 6 and are independent of the index.
        tabs->SetCurSel(2);
        // The picture is 260 wide and ends 150 pixels from the right edge: x 890..1150 for a
        // 1300-pixel window.
        Make<DUI::MControl>("MPicture", 31, Rect{kWidth - 150 - 260, 110, kWidth - 150, 510},
                            "device\\tarnwick_m2_top.png");
    }

    void MakePage() {
        InPage<DUI::MControl>("MPicture", 62, Rect{224, 64, 704, 724}, "img_area_bkg.png");
        InPage<DUI::MControl>("MPicture", 63, Rect{224, 64, 704, 104}, "img_area_caption.png");
        Label(64, Rect{240, 64, 600, 104}, "Performance", 16, DUI::skin::kTextMain);

        Label(65, Rect{240, 116, 360, 146}, "DPI stages");
        auto* stages = InPage<DUI::MComboBox>("MComboBox", 120, Rect{370, 116, 530, 148}, "img_combobox.png");
        // Item numbers 1..6 equal the shown text; SetCurSel takes an index, not an item number.
        for (int n = 1; n <= 6; ++n) stages->AddItem(std::to_string(n), n);
        stages->SetCurSel(4);
        auto* action =
            InPage<DUI::MComboBox2>("MComboBox2", 73, Rect{240, 158, 530, 190}, "img_combobox.png");
        action->SetLabel("Mouse action", 130);
        action->AddItem("Left click", 1);
        action->SetCurSel(0);
        action->SetCheck(true);

        auto* apply = InPage<DUI::MButton>("MButton", 118, Rect{240, 202, 360, 238}, "img_button.png");
        apply->SetTitle("Apply");
        auto* combo_key = InPage<DUI::MButton2>("MButton2", 85, Rect{370, 202, 530, 238}, "img_button2.png");
        combo_key->SetTitle("Key combo");
        combo_key->SetCheck(true);
        InPage<DUI::MControl>("CImageButton", 115, Rect{548, 206, 576, 234}, "btn_reset.png")
            ->SetTooltip("Reset");
        InPage<DUI::MControl>("CImageButton", 133, Rect{588, 209, 610, 231}, "img_help.png")
            ->SetTooltip("Help");
        InPage<DUI::MControl>("CImageButton", 91, Rect{622, 208, 646, 232}, "btn_close.png");

        const char* mods[] = {"Ctrl", "Win", "Alt", "Shift"};
        // Toggles are 70 wide on a 78-pixel pitch (x 240, 318, 396, 474) with ids 94..97. Only
        // Ctrl and Shift start checked.
        for (int i = 0; i < 4; ++i) {
            auto* toggle = InPage<DUI::MButton3>(
                "MButton3", 94 + i, Rect{240 + i * 78, 250, 310 + i * 78, 282}, "img_button.png");
            toggle->SetTitle(mods[i]);
            toggle->SetCheck(i == 0 || i == 3);
        }
        auto* record =
            InPage<DUI::CIconButton>("CIconButton", 172, Rect{240, 296, 400, 332}, "img_button.png");
        record->SetIcon("icon\\icon_rec.png");
        record->SetTitle("Record");
        auto* more = InPage<DUI::CTextButton>("CTextButton", 149, Rect{420, 300, 680, 328});
        more->SetTitle("Pointer settings of the desktop");

        auto* snap = InPage<DUI::CCheckButton>("CCheckButton", 134, Rect{240, 344, 460, 368});
        snap->SetTitle("Angle snapping");
        snap->SetCheck(true);
        auto* ripple = InPage<DUI::CCheckButton>("CCheckButton", 135, Rect{470, 344, 690, 368});
        ripple->SetTitle("Ripple control");
        auto* lod1 = InPage<DUI::CRadioButton>("CRadioButton", 129, Rect{240, 378, 380, 402});
        // The shared group string ties the two radio buttons together. lod1 is checked only after
        // lod2 joins the group.
        lod1->SetGroup("IDC_PER_STC_LOD");
        lod1->SetTitle("1.0 mm");
        auto* lod2 = InPage<DUI::CRadioButton>("CRadioButton", 130, Rect{390, 378, 530, 402});
        lod2->SetGroup("IDC_PER_STC_LOD");
        lod2->SetTitle("2.0 mm");
        lod1->SetCheck(true);

        Label(177, Rect{240, 414, 310, 442}, "Delay");
        auto* delay = InPage<DUI::MEdit>("MEdit", 178, Rect{316, 414, 396, 442}, "img_edit.png");
        delay->SetTitle("10");
        delay->SetAlignment(DUI::kAlignCenter);
        Label(179, Rect{402, 414, 440, 442}, "ms");
        Label(138, Rect{460, 414, 560, 442}, "Response");
        auto* response = InPage<DUI::NumberEdit>("NumberEdit", 139, Rect{566, 414, 646, 442}, "img_edit.png");
        response->SetNumber(8);

        auto* bar = InPage<DUI::MProgress>("MProgress", 32, Rect{240, 458, 688, 474});
        bar->SetProgress(62);
        auto* run = InPage<DUI::MProgress2>("MProgress2", 33, Rect{240, 484, 688, 500});
        // The running bar is stepped twelve ticks at once by calling OnMTimer directly, without
        // waiting for the timer that main starts later.
        run->SetRun(true, -1);
        for (int i = 0; i < 12; ++i) run->OnMTimer();
        // One pixel high, so it shows as a rule under the two bars.
        InPage<DUI::CArea>("CArea", 283, Rect{240, 514, 688, 515});

        const DUI::ColorRef presets[] = {0x0000FF, 0xFF0000, 0x00FF00, 0x00FFFF,
                                         0xFF00FF, 0xFFFF00, 0xE8C818, 0xFFFFFF};
        // Swatches are 26 wide on a 35-pixel pitch with ids 209..216; they share the group
        // "DEFAULTCOLOR".
        for (int i = 0; i < 8; ++i) {
            auto* swatch = InPage<DUI::CColorButton>("CColorButton", 209 + i,
                                                     Rect{240 + i * 35, 528, 266 + i * 35, 554});
            swatch->SetGroup("DEFAULTCOLOR");
            swatch->SetColor(presets[i]);
        }
        // 215 is 209 + 6, the seventh swatch, whose preset is the same value the palette and
        // preview below are set to.
        dynamic_cast<DUI::CColorButton*>(GetControl(215))->SetCheck(true);

        auto* palette = InPage<DUI::MPalette>("MPalette", 226, Rect{240, 566, 410, 710});
        palette->SetSelectColor(0xE8C818);
        auto* preview = InPage<DUI::CArea>("CArea", 227, Rect{424, 566, 514, 616});
        preview->SetTransparent(0, 8, 0xE8C818);
        auto* card = InPage<DUI::CRoundArea>("CRoundArea", 228, Rect{424, 628, 688, 710});
        // Created with the card as its parent area, so the text sits inside the rounded card.
        auto* rgb = dynamic_cast<DUI::MText*>(CreateArea(card, "MText", 229, Rect{440, 640, 680, 700}));
        rgb->SetTitle("R 24   G 200   B 232");
        rgb->SetFont(15);
        rgb->SetAlignment(DUI::kAlignCenter);
    }

    void MakeDevices() {
        auto* list =
            InPage<DUI::CDeviceList>("CDeviceList", 57, Rect{716, 520, 1296, 730}, "area_device.png");
        list->SetTitle("Not connected");
        list->AddDevice("Tarnwick M1", 11, "device\\tarnwick_m1.png");
        list->AddDevice("Tarnwick M2", 12, "device\\tarnwick_m2.png");
        // Only device 12 is given a state and battery, and it is the one selected.
        list->SetDeviceState(12, 1, 1);
        list->SetDeviceBattery(12, 76, true);
        list->SetSelectDevice(12);
    }
};

// A question box as the program's message box draws it: layered, "bk_prompt.png" with 30-pixel
// corners kept, caption, text and two buttons.
class QuestionDlg : public DUI::MDialog {
  public:
    // Background image and mode are set in the constructor, so they are in place before Create
    // builds the window.
    QuestionDlg() {
        LoadBKImage("bk_prompt.png");
        SetBackMode(1, 30);
    }
    void InitUI() override {
        SetLayeredWindow(true);
        const DUI::Rect client = GetClientRect();
        // Layout follows the client size. For the 430×230 box used in main, c = 215: OK spans x
        // 95..195 and Cancel spans 235..335, both at y 180..216.
        const int w = client.Width(), h = client.Height(), c = w / 2;
        auto* caption = dynamic_cast<DUI::MText*>(CreateControl("MText", 31, Rect{20, 15, w - 20, 45}));
        caption->SetTitle("Delete macro");
        caption->SetFont(16);
        caption->SetAlignment(DUI::kAlignCenter);
        auto* text = dynamic_cast<DUI::MText*>(CreateControl("MText", 32, Rect{20, 50, w - 20, h - 50}));
        text->SetTitle("The selected macro is removed from every button that uses it. Continue?");
        text->SetFont(16);
        text->SetAlignment(DUI::kAlignCenter);
        text->SetVAlignment(DUI::kVAlignCenter);
        text->SetMultiLine(true);
        text->SetTextColor(DUI::kWhite);
        auto* ok = dynamic_cast<DUI::MButton*>(
            CreateControl("MButton", 33, Rect{c - 120, h - 50, c - 20, h - 14}, "img_button.png"));
        ok->SetTitle("OK");
        ok->SetFont(16);
        auto* cancel = dynamic_cast<DUI::MButton*>(
            CreateControl("MButton", 34, Rect{c + 20, h - 50, c + 120, h - 14}, "img_button.png"));
        cancel->SetTitle("Cancel");
        cancel->SetFont(16);
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The executable's directory is handed to the Manager before any window is created.
    DUI::Manager::SetInstance(QCoreApplication::applicationDirPath().toStdString());
    DUI::Manager::SetDeviceName("Tarnwick");
    const char* grab_path = nullptr;
    const char* message_path = nullptr;
    // Stopping at argc - 1 ignores a flag given last without a value. A repeated flag keeps its
    // last value.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--grab") == 0) grab_path = argv[i + 1];
        if (std::strcmp(argv[i], "--grab-message") == 0) message_path = argv[i + 1];
    }
    GalleryDlg gallery;
    // Without a window there is nothing to show or grab, so the program exits with 1.
    if (!gallery.Create(nullptr, "Tarnwick", DUI::kStyleDialogPopup, 0, Rect{0, 0, kWidth, kHeight}))
        return 1;
    gallery.SetIcon(DUI::MRender::LoadIconFromFile("DeviceDriver.ico"));
    gallery.CenterWindow();
    gallery.SetMTimer(16);
    // The message box is grabbed first and is destroyed at the end of this block. A later --grab
    // then pictures the gallery alone. With only --grab-message, the gallery still opens modally
    // afterwards.
    if (message_path != nullptr) {
        QuestionDlg question;
        question.Create(&gallery, "MessageBox", DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                        Rect{0, 0, 430, 230});
        question.CenterWindow();
        // Events are processed before Grab so that the box has been laid out and painted.
        DUI::Testing::ProcessEvents(300);
        if (!DUI::Testing::Grab(&question, message_path)) return 1;
        std::printf("saved %s\n", message_path);
    }
    if (grab_path != nullptr) {
        DUI::Testing::ProcessEvents(500);
        const bool saved = DUI::Testing::Grab(&gallery, grab_path);
        std::printf("%s %s\n", saved ? "saved" : "could not save", grab_path);
        // The exit status is 0 only when the picture was written.
        return saved ? 0 : 1;
    }
    return gallery.ShowModal() == DUI::kIdCancel ? 0 : 1;
}
