#include "ui/input/x11_key_capture.h"

#include <utility>

#include "features/keys/key_decoder.h"

namespace tarnwick::ui {
namespace {

// A failed request for raw keys is made once more; after that the capture runs without keys.
constexpr int kRegisterAttempts = 2;

}  // namespace

keys::LayoutNames ToLayoutNames(const platform::XkbRuleNames& names) {
    return {names.rules, names.model, names.layout, names.variant, names.options};
}

X11KeyCapture::X11KeyCapture(std::unique_ptr<platform::X11RawKeys> keys, Registrar registrar)
    : keys_(std::move(keys)), registrar_(std::move(registrar)) {
    if (!registrar_) registrar_ = [](platform::X11RawKeys& raw_keys) { return raw_keys.SelectRawKeys(); };
    notifier_ = std::make_unique<QSocketNotifier>(keys_->Fd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { Pump(); });
    repeat_timer_.setSingleShot(true);
    QObject::connect(&repeat_timer_, &QTimer::timeout, [this] { OnRepeatTimer(); });
}

X11KeyCapture::~X11KeyCapture() = default;

void X11KeyCapture::Start(DUI::MWindow* owner, int mode, Sink sink) {
    End(owner_);
    if (!registered_) Register();
    repeat_ = keys_->AutoRepeat();
    RefreshLayout();
    // Keys that arrived before the capture started are not its keys.
    keys_->TakeReports();
    owner_ = owner;
    mode_ = mode;
    sink_ = std::move(sink);
    active_ = true;
}

void X11KeyCapture::End(DUI::MWindow* owner) {
    if (!active_ || owner != owner_ || draining_) return;
    // Keys the server sent before the end was asked for still belong to this capture: the
    // window's own key events come over another connection and may overtake them.
    draining_ = true;
    if (registered_) Pump();
    draining_ = false;
    // The registration stays: the next capture starts without a round of requests.
    active_ = false;
    owner_ = nullptr;
    mode_ = 0;
    sink_ = nullptr;
    StopRepeat();
}

void X11KeyCapture::Register() {
    for (int attempt = 0; attempt < kRegisterAttempts && !registered_; ++attempt)
        registered_ = registrar_(*keys_);
}

void X11KeyCapture::RefreshLayout() {
    keys::LayoutNames names = ToLayoutNames(keys_->RuleNames());
    if (labels_ && names == layout_names_) return;
    labels_ = keys::XkbLayoutLabels::Create(names);
    layout_names_ = std::move(names);
}

void X11KeyCapture::Pump() {
    // Reports that arrive while one is handled (the round trips of the decoder) are taken too.
    for (std::vector<platform::X11KeyReport> reports = keys_->TakeReports(); !reports.empty();
         reports = keys_->TakeReports()) {
        for (const platform::X11KeyReport& report : reports) Handle(report);
    }
}

void X11KeyCapture::Handle(const platform::X11KeyReport& report) {
    if (!active_) return;
    if (report.press) {
        StopRepeat();
        if (repeat_.Repeats(report.evdev_code)) {
            repeat_key_ = report.evdev_code;
            repeat_timer_.start(repeat_.delay_ms);
        }
    } else if (report.evdev_code == repeat_key_) {
        StopRepeat();
    }
    Deliver(report.evdev_code, report.press ? keys::kRawActionPress : keys::kRawActionRelease);
}

void X11KeyCapture::Deliver(int evdev_code, int action) {
    // Num Lock and the layout in use are asked at the key, as they may change at any time.
    const platform::KeyboardFacts facts = keys_->Facts();
    if (labels_) labels_->SetGroup(facts.group);
    const keys::KeyStroke stroke{evdev_code, action, facts.num_lock};
    const keys::RawKeyEvent event =
        keys::DecodeKeyStroke(stroke, keys::ProcessModifierState(), labels_.get());
    if (event.name.empty()) return;
    // The sink may end or restart the capture; it runs from a copy.
    const Sink sink = sink_;
    if (sink) sink(event);
}

void X11KeyCapture::OnRepeatTimer() {
    if (!active_ || repeat_key_ < 0) return;
    repeat_timer_.start(repeat_.interval_ms);
    Deliver(repeat_key_, keys::kRawActionPress);
    Pump();
}

void X11KeyCapture::StopRepeat() {
    repeat_key_ = -1;
    repeat_timer_.stop();
}

}  // namespace tarnwick::ui
