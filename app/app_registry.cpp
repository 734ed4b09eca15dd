/*
 * Keeps named values in one INI-style file, loading the whole file on every read and rewriting it
 * whole on every write. Load sorts the file into three cases: missing, unusable (unreadable, not a
 * regular file or not strict INI), or loaded. Each public read and write holds mutex_ across its
 * whole load, create or save sequence, so two threads cannot interleave their rewrites. Save
 * writes a temporary file named with the process id and then renames it over the real one.
 */
#include "app/app_registry.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

#include "base/number_text.h"
#include "platform/ini_text.h"

namespace tarnwick {

AppRegistry::AppRegistry(std::filesystem::path file, std::string key_name)
    : file_(std::move(file)), key_name_(std::move(key_name)) {}

AppRegistry::Open AppRegistry::Load(Values& values) const {
    std::error_code ec;
    const auto status = std::filesystem::status(file_, ec);
    // Not-found is tested before the error code, so a missing file gives Missing while any other
    // status problem gives Failed.
    if (status.type() == std::filesystem::file_type::not_found) return Open::Missing;
    if (ec || status.type() != std::filesystem::file_type::regular) return Open::Failed;
    std::ifstream in(file_, std::ios::binary);
    std::ostringstream bytes;
    if (!in) return Open::Failed;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    // Writes need Ok, so a file that fails this check is never overwritten.
    if (!IsStrictIni(text)) return Open::Failed;
    // emplace does not overwrite, so of duplicate names the first one in the file wins.
    for (const IniEntry& entry : ParseIni(text)) values.emplace(entry.key, entry.value);
    return Open::Ok;
}

bool AppRegistry::Save(const Values& values) const {
    std::ostringstream text;
    text << '[' << key_name_ << "]\n";
    // The map is ordered, so names are written sorted.
    for (const auto& [name, value] : values) text << name << '=' << value << '\n';
    const std::string content = text.str();

    std::filesystem::path temp = file_;
    // The process id keeps two processes from sharing one temporary file.
    temp += ".tmp-" + std::to_string(::getpid());
    {
        // The stream closes at the end of this block, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(content.data(), static_cast<std::streamsize>(content.size())) ||
            !out.flush()) {
            std::error_code ignored;
            std::filesystem::remove(temp, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec) std::filesystem::remove(temp, ec);
    return !ec;
}

bool AppRegistry::CreateKey() {
    std::error_code ec;
    // The error is ignored here; a missing folder shows up as Save failing.
    std::filesystem::create_directories(file_.parent_path(), ec);
    return Save({});
}

int AppRegistry::ReadOrCreate(std::string_view name, int unopenable_value) {
    // Holding the lock across Load and CreateKey stops two callers from both creating the file.
    std::lock_guard lock(mutex_);
    Values values;
    switch (Load(values)) {
        case Open::Missing:
            return CreateKey() ? 0 : unopenable_value;
        case Open::Failed:
            return unopenable_value;
        case Open::Ok:
            break;
    }
    // The transparent comparator lets find take the string_view without building a std::string.
    const auto it = values.find(name);
    return it == values.end() ? 0 : ParseLeadingInt(it->second);
}

int AppRegistry::ReadInt(std::string_view name) {
    return ReadOrCreate(name, 0);
}

int AppRegistry::ReadLcid() {
    constexpr int kUnopenableLcid = 2052;
    return ReadOrCreate(kRegLcid, kUnopenableLcid);
}

int AppRegistry::ReadDeviceType() {
    std::lock_guard lock(mutex_);
    Values values;
    if (Load(values) != Open::Ok) return 0;
    const auto it = values.find(std::string_view(kRegDeviceType));
    return it == values.end() ? 0 : ParseLeadingInt(it->second);
}

void AppRegistry::WriteInt(std::string_view name, int value) {
    WriteText(name, DecimalText(value));
}

void AppRegistry::WriteText(std::string_view name, std::string_view text) {
    // A line break would split the entry; such text cannot be a value of this key.
    if (text.find_first_of("\r\n") != std::string_view::npos ||
        name.find_first_of("=[]\r\n") != std::string_view::npos)
        return;
    std::lock_guard lock(mutex_);
    Values values;
    // A missing file is not created by a write; only ReadOrCreate creates it.
    if (Load(values) != Open::Ok) return;
    values[std::string(name)] = std::string(text);
    Save(values);
}

}  // namespace tarnwick
