// The start-up decisions that come before any window: where the program's files are, the
// application name and languages from config.xml, the interface language, the per-user
// folders and the "-hide" switch. The windowed program and the command-line tool share it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "app/app_registry.h"
#include "app/language_choice.h"
#include "base/variant.h"

namespace tarnwick {

// Points the program folder elsewhere, for development and tests.
inline constexpr char kProgramFolderVariable[] = "TARNWICK_PROGRAM_DIR";

struct StartupOptions {
    Variant variant = Variant::A;
    std::string command_line;
    std::filesystem::path program_folder;  // empty: the variable above, then the executable's folder
};

struct StartupContext {
    Variant variant = Variant::A;
    std::filesystem::path program_folder;
    std::string app_name;  // config.xml's software caption; empty without config.xml
    LanguageSet languages;
    int lcid = kLcidEnglish;
    std::filesystem::path user_data_folder;  // "<app name> Files"
    bool data_folder_ready = false;          // its "db" subfolder exists
    bool hidden = false;                     // "-hide"
    std::unique_ptr<AppRegistry> registry;
};

// The program folder for `requested` (may be empty): requested, then $TARNWICK_PROGRAM_DIR,
// then ProgramFolderOf(the executable's folder).
std::filesystem::path ResolveProgramFolder(const std::filesystem::path& requested);
// The executable's folder when config.xml is beside the program (the build tree), else the
// installed data folder share/tarnwick/ reached from bin/ when it holds config.xml, else the
// executable's folder.
std::filesystem::path ProgramFolderOf(const std::filesystem::path& executable_folder);

// Reads config.xml's start-up part, settles the language and creates "<data folder>/db".
StartupContext PrepareStartup(const StartupOptions& options);

// "<program folder>/skins/<theme>".
std::filesystem::path SkinFolder(const std::filesystem::path& program_folder, const std::string& theme);

}  // namespace tarnwick
