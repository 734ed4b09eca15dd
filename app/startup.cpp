/*
 * Settles where the program's files are and prepares the start-up context in a fixed order. The
 * program folder comes first, because config.xml there gives the application name. The name names
 * the registry file and key, and the registry holds the language. The per-user data folder is then
 * created.
 */
#include "app/startup.h"

#include <cstdlib>

#include "app/command_line.h"
#include "app/ensure_folder.h"
#include "catalog/device_catalog.h"
#include "platform/user_folders.h"

namespace tarnwick {
namespace {

#ifdef TARNWICK_DATA_FROM_BIN
constexpr char kDataFromBin[] = TARNWICK_DATA_FROM_BIN;
#else
// A path relative to the executable's folder, used when config.xml is not beside the executable.
constexpr char kDataFromBin[] = "../share/tarnwick";
#endif

bool HoldsConfig(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / kConfigFileName, error);
}

}  // namespace

std::filesystem::path ProgramFolderOf(const std::filesystem::path& executable_folder) {
    // An empty folder is returned as it is, with no search.
    if (executable_folder.empty() || HoldsConfig(executable_folder)) return executable_folder;
    // For example, "/usr/bin" joined with "../share/tarnwick" normalises to "/usr/share/tarnwick".
    const std::filesystem::path installed = (executable_folder / kDataFromBin).lexically_normal();
    return HoldsConfig(installed) ? installed : executable_folder;
}

std::filesystem::path ResolveProgramFolder(const std::filesystem::path& requested) {
    if (!requested.empty()) return requested;
    // An empty variable counts as unset.
    if (const char* folder = std::getenv(kProgramFolderVariable); folder != nullptr && folder[0] != '\0')
        return folder;
    return ProgramFolderOf(ExecutableFolder());
}

StartupContext PrepareStartup(const StartupOptions& options) {
    StartupContext context;
    context.variant = options.variant;
    context.program_folder = ResolveProgramFolder(options.program_folder);

    StartupConfig config = ReadStartupConfig(context.program_folder);
    context.app_name = config.caption;
    context.languages = std::move(config.languages);

    // The key name is "SOFTWARE\" followed by the application name.
    context.registry =
        std::make_unique<AppRegistry>(RegistryFile(context.app_name), "SOFTWARE\\" + context.app_name);
    context.lcid =
        ChooseStartLanguage(*context.registry, context.languages, context.variant, UserDefaultUiLanguage());

    context.user_data_folder = UserDataFolder(context.app_name);
    // A failure is only recorded; start-up goes on.
    context.data_folder_ready = EnsureFolder(context.user_data_folder / "db");
    // Only "-hide" is looked at here; "-autorun" is not.
    context.hidden = HasHideSwitch(options.command_line);
    return context;
}

std::filesystem::path SkinFolder(const std::filesystem::path& program_folder, const std::string& theme) {
    return program_folder / "skins" / theme;
}

}  // namespace tarnwick
