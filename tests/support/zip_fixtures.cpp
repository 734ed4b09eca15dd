/*
 * Builds zip fixtures by running external programs. MakeZipWithPython writes an embedded zipfile
 * script and a manifest next to the target, runs the interpreter, and deletes both helper files
 * whatever the result. MakeZipWithTool runs the zip program inside the source folder, so the
 * stored names stay relative. Names and contents travel to Python as hex, so spaces, newlines and
 * any bytes survive a manifest that is split on whitespace, and every shell argument is
 * single-quoted. PythonEntryTime rebuilds the script's fixed entry time as a local time stamp for
 * comparison.
 */
#include "support/zip_fixtures.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>

namespace tarnwick::testing {
namespace {

// Each manifest line holds a name, a content and a kind separated by whitespace. The leading x of
// each hex column is dropped before decoding, and the fixed date_time gives every entry the same
// stamp.
constexpr char kZipScript[] = R"(import sys, zipfile
kinds = {"deflated": zipfile.ZIP_DEFLATED, "stored": zipfile.ZIP_STORED, "symlink": zipfile.ZIP_STORED}
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    for line in open(sys.argv[2]):
        name, content, kind = line.split()
        info = zipfile.ZipInfo(bytes.fromhex(name[1:]).decode("utf-8"), date_time=(2020, 5, 17, 10, 20, 30))
        info.compress_type = kinds[kind]
        if kind == "symlink":
            info.create_system = 3
            info.external_attr = 0o120777 << 16
        archive.writestr(info, bytes.fromhex(content[1:]))
)";

// "x" and the bytes in hex: never empty, so the columns of a manifest line stay apart.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string hex = "x";
    for (const unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 0xF];
    }
    return hex;
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        // A shell cannot have a single quote inside single quotes, so the quote is closed, an
        // escaped quote is added, and the quote is reopened: it's becomes 'it'\''s'.
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

const char* KindName(ZipEntrySpec::Kind kind) {
    switch (kind) {
        case ZipEntrySpec::Kind::kStored:
            return "stored";
        case ZipEntrySpec::Kind::kSymlink:
            return "symlink";
        default:
            return "deflated";
    }
}

}  // namespace

bool MakeZipWithPython(const std::filesystem::path& zip, const std::vector<ZipEntrySpec>& entries) {
    const std::filesystem::path script = zip.string() + ".py";
    const std::filesystem::path manifest = zip.string() + ".list";
    std::ofstream(script) << kZipScript;
    {
        std::ofstream list(manifest);
        for (const ZipEntrySpec& entry : entries) {
            list << Hex(entry.name) << ' ' << Hex(entry.content) << ' ' << KindName(entry.kind) << '\n';
        }
    }
    // The system interpreter starts much faster than a version manager's shim.
    const char* python = std::filesystem::exists("/usr/bin/python3") ? "/usr/bin/python3 " : "python3 ";
    const std::string command =
        python + Quote(script.string()) + " " + Quote(zip.string()) + " " + Quote(manifest.string());
    const bool ok = std::system(command.c_str()) == 0;
    std::filesystem::remove(script);
    std::filesystem::remove(manifest);
    return ok;
}

bool MakeZipWithTool(const std::filesystem::path& zip, const std::filesystem::path& folder,
                     const std::vector<std::string>& relative_paths) {
    std::string command = "cd " + Quote(folder.string()) + " && /usr/bin/zip -q -r " + Quote(zip.string());
    for (const std::string& path : relative_paths) command += " " + Quote(path);
    return std::system(command.c_str()) == 0;
}

std::time_t PythonEntryTime() {
    std::tm local{};
    local.tm_year = 2020 - 1900;
    local.tm_mon = 4;
    local.tm_mday = 17;
    local.tm_hour = 10;
    local.tm_min = 20;
    local.tm_sec = 30;
    // A tm_isdst of -1 lets mktime decide whether daylight saving applies on that date.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

}  // namespace tarnwick::testing
