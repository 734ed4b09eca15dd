// Entry point of the windowed program: the start-up decisions, the single-instance gate, the
// main window and its event loop. "--simulate" runs it with a simulated mouse and a small window
// to plug, unplug and work that mouse.
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_registry.h"
#include "app/autorun_entry.h"
#include "app/command_line.h"
#include "app/program_info.h"
#include "app/shell/single_instance.h"
#include "app/startup.h"
#include "catalog/device_catalog.h"
#include "facette/manager.h"
#include "platform/user_folders.h"
#include "ui/device_main_dlg.h"
#include "ui/sim_control_dlg.h"
#include "ui/simulated_devices.h"

namespace {

constexpr char kSimulateSwitch[] = "--simulate";
// Set by the start-up measurement script: the first paint of the main window is reported on
// standard error as "first-paint <wall clock in ns>".
constexpr char kFirstPaintVariable[] = "TARNWICK_REPORT_FIRST_PAINT";
constexpr int kAlreadyRunning = 0;
constexpr int kStartFailed = 1;

bool HasSwitch(int argc, char** argv, std::string_view name) {
    for (int i = 1; i < argc; ++i)
        if (name == argv[i]) return true;
    return false;
}

class FirstPaintReporter final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(
                stderr, "first-paint %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stderr);
            watched->removeEventFilter(this);
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    // Answered before the display is opened and before the single-instance hand-over.
    const std::string program = std::filesystem::path(argv[0]).filename().string();
    if (const std::optional<std::string> reply = tarnwick::WindowInformationReply(argc, argv, program)) {
        std::fputs(reply->c_str(), stdout);
        return 0;
    }
    QApplication application(argc, argv);
    // Hidden in the tray is still running: only the program's own exits end it.
    QApplication::setQuitOnLastWindowClosed(false);

    tarnwick::StartupOptions options;
    options.variant = tarnwick::Variant::TARNWICK_VARIANT;
    options.command_line = tarnwick::JoinCommandLine(argc, argv);
    const std::filesystem::path program_folder = tarnwick::ResolveProgramFolder({});
    const tarnwick::StartupConfig config = tarnwick::ReadStartupConfig(program_folder);

    tarnwick::SingleInstance instance(config.caption);
    if (instance.NotifyRunning()) return kAlreadyRunning;
    // Requests are answered from the event loop, when the window exists.
    std::unique_ptr<tarnwick::ui::DeviceMainDlg> window;
    const auto listening = instance.Listen([&window] {
        if (window) window->Restore();
    });
    if (listening == tarnwick::SingleInstance::ListenResult::kOtherRunning && instance.NotifyRunning())
        return kAlreadyRunning;

    options.program_folder = program_folder;
    tarnwick::StartupContext context = tarnwick::PrepareStartup(options);
    DUI::Manager::SetInstance(context.program_folder.string() + "/");
    DUI::Manager::SetDeviceName(context.app_name);
    DUI::Manager::SetFontName(tarnwick::ui::kInterfaceFont);

    tarnwick::ui::MainWindowOptions window_options;
    window_options.variant = context.variant;
    window_options.program_folder = context.program_folder;
    window_options.app_name = context.app_name;
    window_options.languages = context.languages;
    window_options.lcid = context.lcid;
    window_options.user_data_folder = context.user_data_folder;
    window_options.registry = context.registry.get();
    window_options.simulate = HasSwitch(argc, argv, kSimulateSwitch);
    window_options.simulation = tarnwick::ui::MakeSimulatedDevices;
    window_options.autostart_file = tarnwick::AutostartFile(context.app_name);
    window_options.executable = QCoreApplication::applicationFilePath().toStdString();

    const bool hidden = tarnwick::StartsHidden(options.command_line,
                                               context.registry->ReadInt(tarnwick::kRegAutorunMinimize));
    window = std::make_unique<tarnwick::ui::DeviceMainDlg>(std::move(window_options));
    if (!window->CreateMainWindow(hidden)) return kStartFailed;
    FirstPaintReporter first_paint;
    if (std::getenv(kFirstPaintVariable) != nullptr && window->Widget())
        window->Widget()->installEventFilter(&first_paint);

    std::unique_ptr<tarnwick::ui::SimControlDlg> simulator = tarnwick::ui::SimControlDlg::Open(*window);

    const int code = QApplication::exec();
    simulator.reset();
    window.reset();
    return code;
}
