/*
 * Builds and runs the modal prompt. The constructor keeps the caption, the message, the button set
 * and the text source. InitUI lays out a centred caption, a multi-line message and the buttons
 * that the set asks for. OnMessage turns clicks on OK and Cancel into DoOK and DoCancel.
 * ShowMessageBox creates the box on the stack, centres it, runs it modally and destroys its window
 * before returning, folding every outcome into OK or Cancel.
 */
#include "ui/message_box.h"

#include <QWidget>

#include "app/text_ids.h"
#include "facette/m_button.h"
#include "facette/m_text.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdCaption = 31;
constexpr int kIdText = 32;
constexpr int kIdOk = 33;
constexpr int kIdCancel = 34;
constexpr int kFontSize = 16;
constexpr int kMargin = 20;
constexpr int kButtonBottom = 14;
constexpr int kNoticeInset = 60;
constexpr int kPairGap = 20;  // each button of a pair keeps this far from the centre
constexpr int kPairWidth = 100;
constexpr int kBackBorder = 30;

void StyleButton(DUI::MControl* control, const std::string& title) {
    auto* button = dynamic_cast<DUI::MButton*>(control);
    if (!button) return;
    button->SetTitle(title);
    button->SetFont(kFontSize);
    button->SetTextColor(DUI::kWhite);
}

}  // namespace

CUIMessageBox::CUIMessageBox(std::string caption, std::string text, int buttons, TextSource texts)
    : caption_(std::move(caption)), text_(std::move(text)), buttons_(buttons), texts_(std::move(texts)) {
    LoadBKImage("bk_prompt.png");
    SetBackMode(1, kBackBorder);
}

CUIMessageBox::~CUIMessageBox() = default;

void CUIMessageBox::OnInitDialog() {
    SetTopMost(true);
}

void CUIMessageBox::InitUI() {
    SetLayeredWindow(true);
    // Screen readers announce the box by its caption and read its message.
    Widget()->setAccessibleName(QString::fromStdString(caption_));
    Widget()->setAccessibleDescription(QString::fromStdString(text_));
    // The caption takes y 15 to 45. The message runs from 50 down to 50 above the bottom, which is
    // exactly where the button row starts, so the text and the buttons never overlap.
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    auto* caption = dynamic_cast<DUI::MText*>(
        CreateControl("MText", kIdCaption, DUI::Rect{kMargin, 15, w - kMargin, 45}));
    if (caption) {
        caption->SetTitle(caption_);
        caption->SetFont(kFontSize);
        caption->SetAlignment(DUI::kAlignCenter);
        caption->SetTextColor(DUI::kWhite);
    }
    auto* text = dynamic_cast<DUI::MText*>(
        CreateControl("MText", kIdText, DUI::Rect{kMargin, 50, w - kMargin, h - 50}));
    if (text) {
        text->SetTitle(text_);
        text->SetFont(kFontSize);
        text->SetAlignment(DUI::kAlignCenter);
        text->SetVAlignment(DUI::kVAlignCenter);
        text->SetMultiLine(true);
        text->SetTextColor(DUI::kWhite);
    }
    const int top = h - 50;
    const int bottom = h - kButtonBottom;
    // Set 0 gets one wide OK button inset 60 pixels from each side; for a client 430 wide it spans
    // x 60 to 370. A set other than 0 or 4 gets no button at all.
    if (buttons_ == kButtonsNotice) {
        // Without a text source the button gets an empty title rather than a text lookup.
        StyleButton(CreateControl("MButton", kIdOk, DUI::Rect{kNoticeInset, top, w - kNoticeInset, bottom},
                                  "img_button.png"),
                    texts_ ? texts_(text::kNoticeOk) : std::string());
    } else if (buttons_ == kButtonsQuestion) {
        // The pair sits symmetric about the centre. For a client 430 wide, c is 215, so OK spans
        // 95 to 195 and Cancel spans 235 to 335, each 20 pixels clear of the centre.
        const int c = w / 2;
        StyleButton(
            CreateControl("MButton", kIdOk, DUI::Rect{c - kPairGap - kPairWidth, top, c - kPairGap, bottom},
                          "img_button.png"),
            texts_ ? texts_(text::kQuestionOk) : std::string());
        StyleButton(
            CreateControl("MButton", kIdCancel,
                          DUI::Rect{c + kPairGap, top, c + kPairGap + kPairWidth, bottom}, "img_button.png"),
            texts_ ? texts_(text::kQuestionCancel) : std::string());
    }
}

bool CUIMessageBox::OnMessage(int id, int code, std::intptr_t /*value*/) {
    // Only click notifications are handled here; anything else returns false so that the dialog
    // base can still process it.
    if (code != DUI::kNotifyClick) return false;
    if (id == kIdOk) {
        DoOK();
        return true;
    }
    if (id == kIdCancel) {
        DoCancel();
        return true;
    }
    return false;
}

int ShowMessageBox(DUI::MWindow* owner, const std::string& caption, const std::string& text, int buttons,
                   const TextSource& texts) {
    CUIMessageBox box(caption, text, buttons, texts);
    // If the window cannot be created, the box is never shown and the call reports Cancel.
    if (!box.Create(owner, kMessageBoxName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                    DUI::Rect{0, 0, kMessageBoxWidth, kMessageBoxHeight}))
        return DUI::kIdCancel;
    box.CenterWindow();
    const int result = box.ShowModal();
    // The window is torn down here, while box is still in scope, because the box object lives only
    // for this call.
    box.DestroyWindow();
    // Folds every modal result into exactly two values, so callers only ever test against kIdOk.
    return result == DUI::kIdOk ? DUI::kIdOk : DUI::kIdCancel;
}

}  // namespace tarnwick::ui
