/*
 * A modal dialog that sets a key by having the user press it. Run creates, centres and shows the
 * dialog, then returns true only when it closed with OK. When the key field gains focus, the key
 * capture starts; each named keyboard event replaces the kept code and name and shows the name in
 * the field. Edit-done ends the capture, as do Run after the modal loop and the destructor.
 */
#include "ui/pages/record_edit_dlg.h"

#include "app/text_ids.h"
#include "facette/m_edit.h"
#include "facette/m_text.h"
#include "ui/input/key_capture.h"

namespace tarnwick::ui {
namespace {

constexpr int kKeyFieldChars = 10;
constexpr int kTitleHalfWidth = 100;
constexpr int kOkWidth = 120;
constexpr char kKeyLabel[] = "按键";

}  // namespace

// A null capture still shows the dialog, but then no key is recorded.
RecordEditDlg::RecordEditDlg(KeyCapture* capture, TextSource texts)
    : capture_(capture), texts_(std::move(texts)) {}

RecordEditDlg::~RecordEditDlg() {
    EndCapture();
}

bool RecordEditDlg::Run(DUI::MWindow* owner) {
    if (!Create(owner, kRecordEditName, DUI::kStyleDialogPopup, 0,
                DUI::Rect{0, 0, kRecordEditWidth, kRecordEditHeight}))
        return false;
    CenterWindow();
    const int result = ShowModal();
    EndCapture();
    DestroyWindow();
    return result == DUI::kIdOk;
}

// Controls are created with empty rectangles and placed afterwards by UISize. Without a text
// source, the close tooltip and the OK title stay empty.
void RecordEditDlg::InitUI() {
    if (auto* title = dynamic_cast<DUI::MText*>(CreateControl("MText", kIdTitle, DUI::Rect{}))) {
        title->SetAlignment(DUI::kAlignCenter);
        title->SetTitle(title_);
    }
    if (DUI::MControl* close = CreateControl("CImageButton", kIdClose, DUI::Rect{}, "sysbtn_close.png"))
        close->SetTooltip(texts_ ? texts_(text::kCloseTooltip) : std::string());
    if (auto* label = dynamic_cast<DUI::MText*>(CreateControl("MText", kIdKeyLabel, DUI::Rect{})))
        label->SetTitle(kKeyLabel);
    if (auto* field =
            dynamic_cast<DUI::MEdit*>(CreateControl("MEdit", kIdKeyField, DUI::Rect{}, "img_edit.png"))) {
        field->SetAlignment(DUI::kAlignCenter);
        field->SetLimitText(kKeyFieldChars);
        // Keys arrive through the capture; typed characters would only disagree with it.
        field->SetKeyField(true);
    }
    if (auto* ok =
            dynamic_cast<DUI::MControlFont*>(CreateControl("MButton", kIdOk, DUI::Rect{}, "img_button.png")))
        ok->SetTitle(texts_ ? texts_(text::kKeyDialogOk) : std::string());
    UISize();
}

void RecordEditDlg::UISize() {
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = GetControl(id)) control->SetRect(rect);
    };
    // With a client width of 400, the title spans 100 to 300. The OK button gets x = (400 - 120) /
    // 2 = 140 and spans 180 to 300, at 50 to 20 pixels above the bottom.
    place(kIdTitle, DUI::Rect{w / 2 - kTitleHalfWidth, 10, w / 2 + kTitleHalfWidth, 40});
    place(kIdClose, DUI::Rect{w - 40, 15, w - 10, 45});
    place(kIdKeyLabel, DUI::Rect{25, 60, 125, 90});
    place(kIdKeyField, DUI::Rect{125, 60, 325, 90});
    const int x = (w - kOkWidth) / 2;
    place(kIdOk, DUI::Rect{x + 40, h - 50, x + 160, h - 20});
}

void RecordEditDlg::OnInitDialog() {
    if (auto* field = GetControlAs<DUI::MEdit>(kIdKeyField)) {
        field->OnFocus(true);
        // The field is focused and shows the name the dialog was opened with.
        field->SetTitle(initial_name_);
    }
}

bool RecordEditDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    // Every key-field notification is consumed, including those that neither start nor end the
    // capture.
    if (id == kIdKeyField) {
        if (code == DUI::kNotifyFocusGained) StartCapture();
        if (code == DUI::kNotifyEditDone) EndCapture();
        return true;
    }
    if (id == kIdClose && code == DUI::kNotifyClick) {
        DoCancel();
        return true;
    }
    if (id == kIdOk && code == DUI::kNotifyClick) {
        DoOK();
        return true;
    }
    return false;
}

void RecordEditDlg::StartCapture() {
    // The field is cleared first, so it only ever shows a newly captured key.
    if (auto* field = GetControlAs<DUI::MEdit>(kIdKeyField)) field->SetTitle(std::string());
    if (!capture_) return;
    capture_->Start(this, KeyCapture::kModeEventKeyEdit, [this](const keys::RawKeyEvent& event) {
        // Mouse events and keys without a name are ignored; the previous code and name stay.
        if (event.kind != keys::kRawKindKeyboard || event.name.empty()) return;
        code_ = event.code;
        name_ = event.name;
        if (auto* field = GetControlAs<DUI::MEdit>(kIdKeyField)) field->SetTitle(name_);
    });
}

void RecordEditDlg::EndCapture() {
    if (capture_) capture_->End(this);
}

}  // namespace tarnwick::ui
