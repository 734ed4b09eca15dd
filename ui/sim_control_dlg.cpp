/*
 * Builds the simulator's control window. Open makes it only when the engine has a simulator,
 * places it beside the main window and hands ownership to the caller. InitUI creates a status
 * line, one button per kButtons entry and a state text, then attaches a MouseWatch, so the state
 * text is refreshed on the window thread whenever the simulated mouse changes. Each click is
 * routed by OnMessage to the simulator or the engine and then rewrites the status line. The dialog
 * keeps its own link_up_ and battery_, which feed the status line and the later plug and battery
 * actions.
 */
#include "ui/sim_control_dlg.h"

#include <QGuiApplication>
#include <QScreen>

#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/m_button.h"
#include "facette/m_text.h"
#include "facette/window_thread.h"
#include "sim/sim_backend.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/sim_state_text.h"

namespace tarnwick::ui {
namespace {

constexpr int kIdStatus = 30;
constexpr int kIdPlugCable = 31;
constexpr int kIdUnplugCable = 32;
constexpr int kIdPlugReceiver = 33;
constexpr int kIdUnplugReceiver = 34;
constexpr int kIdLinkUp = 35;
constexpr int kIdLinkDown = 36;
constexpr int kIdDpiButton = 37;
constexpr int kIdBattery = 38;
constexpr int kIdMouseState = 39;
constexpr int kMouseStateHeight = 300;
constexpr int kMouseStateFontSize = 12;
constexpr char kMouseStateName[] = "Simulated mouse state";
constexpr int kWidth = 260;
constexpr int kRowHeight = 40;
constexpr int kButtonHeight = 32;
constexpr int kTop = 60;
constexpr int kGap = 10;
// The levels NextBattery steps through, from 100 down to 5.
constexpr int kBatteryLevels[] = {100, 75, 50, 25, 5};

struct SimButton {
    int id;
    const char* label;
};
constexpr SimButton kButtons[] = {
    {kIdPlugCable, "Plug cable"},       {kIdUnplugCable, "Unplug cable"},
    {kIdPlugReceiver, "Plug receiver"}, {kIdUnplugReceiver, "Unplug receiver"},
    {kIdLinkUp, "Receiver link up"},    {kIdLinkDown, "Receiver link down"},
    {kIdDpiButton, "Press DPI button"}, {kIdBattery, "Next battery level"},
};
constexpr int kButtonCount = static_cast<int>(std::size(kButtons));

}  // namespace

// Hands each change of the shown mouse to the window thread, which reads the mouse anew: the
// text follows what the mouse takes and nothing runs while it is idle.
class SimControlDlg::MouseWatch final : public sim::SimListener {
  public:
    MouseWatch(sim::SimBackend& sim, sim::SimMouseId mouse, std::function<void()> show)
        : sim_(sim), mouse_(mouse), show_(std::move(show)) {
        // The listener is registered here and removed in the destructor, so it lives as long as
        // the dialog's watch_.
        sim_.AddSimListener(this);
    }
    // Waits for a call in progress; closures already posted find the window gone.
    ~MouseWatch() override {
        sim_.RemoveSimListener(this);
        *alive_ = false;
    }
    MouseWatch(const MouseWatch&) = delete;
    MouseWatch& operator=(const MouseWatch&) = delete;

    void OnMouseChanged(sim::SimMouseId mouse) override {
        // Changes to other simulated mice are ignored.
        if (mouse != mouse_) return;
        // The closure runs later on the window thread and holds its own share of alive_, so it can
        // still read the flag after the watch is destroyed, and it then skips show.
        DUI::PostToWindowThread([alive = alive_, show = show_] {
            if (*alive) show();
        });
    }

  private:
    sim::SimBackend& sim_;
    sim::SimMouseId mouse_;
    std::function<void()> show_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

SimControlDlg::SimControlDlg(DeviceMainDlg& main) : main_(main), engine_(main.engine()) {}
SimControlDlg::~SimControlDlg() = default;

std::unique_ptr<SimControlDlg> SimControlDlg::Open(DeviceMainDlg& main) {
    // Without a simulator there is no window, and the caller gets null.
    if (!main.engine().simulator()) return nullptr;
    auto dialog = std::make_unique<SimControlDlg>(main);
    // With eight buttons: 60 + 8 × 40 + 300 + 10 = 690.
    const int height = kTop + kButtonCount * kRowHeight + kMouseStateHeight + kGap;
    const DUI::Rect main_rect = main.GetWindowRect();
    // Beside the main window where the screen has room, else at the screen's right edge.
    int screen_right = main_rect.right + kGap + kWidth;
    // screen_right starts at just enough room right of the main window and is replaced by the
    // available right edge of the primary screen when one exists.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen_right = screen->availableGeometry().x() + screen->availableGeometry().width();
    int left = main_rect.right + kGap;
    // A main window whose left edge is at 270 or more gets the dialog on its left (left edge at
    // 400 gives 130). Otherwise the dialog goes 10 right of the main window, pulled back to
    // screen_right − 260 when it would pass that edge.
    if (main_rect.left >= kWidth + kGap)
        left = main_rect.left - kWidth - kGap;
    else if (left + kWidth > screen_right)
        left = screen_right - kWidth;
    // Created at the origin with its final size and no owner, then moved; a failed Create gives
    // null.
    if (!dialog->Create(nullptr, kSimControlName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                        DUI::Rect{0, 0, kWidth, height}))
        return nullptr;
    dialog->MoveWindow(DUI::Rect{left, main_rect.top, left + kWidth, main_rect.top + height});
    return dialog;
}

void SimControlDlg::InitUI() {
    GetPaintManager().SetBackColor(0x1A1A1A, 0x969696);
    if (auto* status = dynamic_cast<DUI::MText*>(
            CreateControl("MText", kIdStatus, DUI::Rect{kGap, 10, kWidth - kGap, 50}))) {
        status->SetTextColor(DUI::kWhite);
        status->SetMultiLine(true);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        const int top = kTop + i * kRowHeight;
        if (auto* button = dynamic_cast<DUI::MButton*>(
                CreateControl("MButton", kButtons[i].id,
                              DUI::Rect{kGap, top, kWidth - kGap, top + kButtonHeight}, "img_button.png"))) {
            button->SetTitle(kButtons[i].label);
            button->SetTextColor(DUI::kWhite);
        }
    }
    const int state_top = kTop + kButtonCount * kRowHeight;
    if (auto* state = dynamic_cast<DUI::MText*>(
            CreateControl("MText", kIdMouseState,
                          DUI::Rect{kGap, state_top, kWidth - kGap, state_top + kMouseStateHeight}))) {
        state->SetTextColor(DUI::kWhite);
        state->SetFont(kMouseStateFontSize, false);
        state->SetMultiLine(true);
        state->SetAccessibleName(kMouseStateName);
    }
    ShowStatus();
    // The watch is attached only once the state control exists, because its callback writes into
    // it; the call below fills the text without waiting for a change.
    watch_ =
        std::make_unique<MouseWatch>(*engine_.simulator(), engine_.sim_mouse(), [this] { ShowMouseState(); });
    ShowMouseState();
}

bool SimControlDlg::OnMessage(int id, int code, std::intptr_t /*value*/) {
    // Only clicks are handled, and every known button ends with a fresh status line.
    if (code != DUI::kNotifyClick) return false;
    switch (id) {
        case kIdPlugCable:
            PlugCable();
            break;
        case kIdUnplugCable:
            UnplugCable();
            break;
        case kIdPlugReceiver:
            PlugReceiver();
            break;
        case kIdUnplugReceiver:
            UnplugReceiver();
            break;
        case kIdLinkUp:
            SetLink(true);
            break;
        case kIdLinkDown:
            SetLink(false);
            break;
        case kIdDpiButton:
            PressDpiButton();
            break;
        case kIdBattery:
            NextBattery();
            break;
        default:
            return false;
    }
    ShowStatus();
    return true;
}

void SimControlDlg::PlugCable() {
    engine_.PlugSimCable();
}

void SimControlDlg::UnplugCable() {
    engine_.simulator()->Unplug(engine_.sim_cable());
}

void SimControlDlg::PlugReceiver() {
    // The receiver is plugged with the link state last chosen here, so a link choice made before
    // plugging takes effect at plug time.
    engine_.PlugSimReceiver(link_up_);
}

void SimControlDlg::UnplugReceiver() {
    // Only a receiver id of 0 or more reaches the simulator.
    if (engine_.sim_receiver() >= 0) engine_.simulator()->Unplug(engine_.sim_receiver());
}

void SimControlDlg::SetLink(bool up) {
    // link_up_ is kept even without a receiver, for the next PlugReceiver and for the status line.
    link_up_ = up;
    if (engine_.sim_receiver() >= 0) engine_.simulator()->SetLink(engine_.sim_receiver(), up);
}

void SimControlDlg::PressDpiButton() {
    engine_.simulator()->PressDpiButton(engine_.sim_mouse());
}

void SimControlDlg::NextBattery() {
    // Finds the current level and takes the next one: 100 gives 75 and 25 gives 5. The last level,
    // 5, matches no step and wraps to 100, as does any unlisted value.
    int next = kBatteryLevels[0];
    for (std::size_t i = 0; i + 1 < std::size(kBatteryLevels); ++i)
        if (battery_ == kBatteryLevels[i]) next = kBatteryLevels[i + 1];
    battery_ = next;
    sim::SimBackend* sim = engine_.simulator();
    sim->SetBattery(engine_.sim_mouse(), static_cast<std::uint8_t>(battery_), 0);
    // The mouse reports its battery with a link notification or when it is read.
    if (engine_.sim_receiver() >= 0 && sim->IsPlugged(engine_.sim_receiver()) && link_up_)
        sim->SetLink(engine_.sim_receiver(), true);
    else
        engine_.worker().Queue(task::kPickedRead);
}

void SimControlDlg::ShowMouseState() {
    sim::SimBackend* sim = engine_.simulator();
    const auto state = sim->MouseState(engine_.sim_mouse());
    const auto config = sim->MouseConfig(engine_.sim_mouse());
    // If the simulator has no state or config for the mouse, the text stays as it was.
    if (!state || !config) return;
    const std::string text = SimStateText(*state, config->sensor_code, main_.variant());
    auto* control = GetControlAs<DUI::MText>(kIdMouseState);
    // The title is written only when it differs, so a repeated change notice leaves an unchanged
    // text alone.
    if (control != nullptr && control->GetTitle() != text) control->SetTitle(text);
}

// Refreshes from the simulator first, so the text is current even when a posted refresh has not
// run yet.
std::string SimControlDlg::MouseStateText() {
    ShowMouseState();
    auto* control = GetControlAs<DUI::MText>(kIdMouseState);
    return control != nullptr ? control->GetTitle() : std::string();
}

void SimControlDlg::ShowStatus() {
    sim::SimBackend* sim = engine_.simulator();
    const bool cable = sim->IsPlugged(engine_.sim_cable());
    // A negative receiver id counts as unplugged.
    const bool receiver = engine_.sim_receiver() >= 0 && sim->IsPlugged(engine_.sim_receiver());
    // Example: cable plugged, receiver plugged with link_up_ false and battery 50 give "Cable:
    // plugged, receiver: no link", then "Battery: 50%" on a second line.
    std::string status = std::string("Cable: ") + (cable ? "plugged" : "unplugged") +
                         ", receiver: " + (receiver ? (link_up_ ? "linked" : "no link") : "unplugged") +
                         "\nBattery: " + std::to_string(battery_) + "%";
    if (auto* text = GetControlAs<DUI::MText>(kIdStatus)) text->SetTitle(status);
}

}  // namespace tarnwick::ui
