// The program's registry values: decimal text under one key, kept in an INI-style file
// (see RegistryFile). Reads and writes are whole-file; a write goes through a temporary
// file and a rename, so a crash never leaves the file half-written. A file that cannot be
// parsed counts as a key that cannot be opened: it is never rewritten.
// Thread-safe: the window thread and the device worker both use it.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick {

inline constexpr char kRegLcid[] = "LCID";
inline constexpr char kRegDeviceType[] = "DeviceType";
inline constexpr char kRegExitMode[] = "exit_mode";
inline constexpr char kRegAutorunMinimize[] = "autorun_minimize";

class AppRegistry {
  public:
    // `file` is the key; `key_name` its section header ("SOFTWARE\<application name>").
    AppRegistry(std::filesystem::path file, std::string key_name);

    // The value as a leading decimal integer. A missing key is created and reads 0; a key
    // that cannot be opened, a missing value or text that is not a number reads 0.
    int ReadInt(std::string_view name);
    // "LCID": as ReadInt, except that a key that cannot be opened for another reason than
    // being missing, or that cannot be created, reads 2052.
    int ReadLcid();
    // "DeviceType": read without creating the key; a missing key reads 0.
    int ReadDeviceType();

    // Write to an existing key; nothing happens when the key cannot be opened.
    void WriteInt(std::string_view name, int value);
    void WriteText(std::string_view name, std::string_view text);

    const std::filesystem::path& file() const { return file_; }

  private:
    enum class Open { Ok, Missing, Failed };
    using Values = std::map<std::string, std::string, std::less<>>;

    Open Load(Values& values) const;
    bool CreateKey();
    bool Save(const Values& values) const;
    int ReadOrCreate(std::string_view name, int unopenable_value);

    std::filesystem::path file_;
    std::string key_name_;
    std::mutex mutex_;
};

}  // namespace tarnwick
