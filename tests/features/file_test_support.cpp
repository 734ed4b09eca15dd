/*
 * Gives the file tests direct access to what they check. OpenStore makes the db subfolder before
 * opening a ConfigStore. DumpDatabase and RunSql each reach a database file over a SQLite
 * connection of their own, which they close before returning. RunXmllint runs xmllint through a
 * shell and gathers its text, and ShellQuoted builds paths for its argument string.
 */
#include "features/file_test_support.h"

#include <sqlite3.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>

namespace tarnwick::testing {

bool OpenStore(ConfigStore& store, const std::filesystem::path& folder, const std::string& model) {
    // Errors go into an error_code that is never read, so this call never throws and only
    // OpenForDevice decides the result.
    std::error_code ignored;
    std::filesystem::create_directories(folder / "db", ignored);
    return store.OpenForDevice(folder.string(), model);
}

namespace {

// sqlite3_exec calls this once per row. Each column is followed by '|', NULL shows as "<null>",
// and the row ends in a newline, so a row (1, NULL) becomes "1|<null>|\n". Returning 0 lets
// sqlite3_exec go on to the next row.
int AppendRow(void* text, int columns, char** values, char** /*names*/) {
    auto* dump = static_cast<std::string*>(text);
    for (int i = 0; i < columns; ++i) {
        *dump += values[i] != nullptr ? values[i] : "<null>";
        *dump += '|';
    }
    *dump += '\n';
    return 0;
}

}  // namespace

std::string DumpDatabase(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    std::string dump;
    // The file is opened read-only so dumping never writes to it. If opening fails, the dump stays
    // empty.
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        std::vector<std::string> tables;
        // Table names are gathered first and sorted, so the dump order does not depend on the
        // order the tables were created in.
        sqlite3_exec(
            db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name",
            [](void* list, int, char** values, char**) {
                static_cast<std::vector<std::string>*>(list)->push_back(values[0]);
                return 0;
            },
            &tables, nullptr);
        for (const std::string& table : tables) {
            dump += "== " + table + "\n";
            // The "== name" headers and the rowid order make two dumps of equal data compare equal
            // as text.
            sqlite3_exec(db, ("SELECT * FROM " + table + " ORDER BY rowid").c_str(), AppendRow, &dump,
                         nullptr);
        }
    }
    sqlite3_close(db);
    return dump;
}

bool RunSql(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    // Because of &&, the SQL runs only when opening worked. Without SQLITE_OPEN_CREATE, a missing
    // file makes this false.
    bool ok = sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

int RunXmllint(const std::string& arguments, std::string& output) {
    output.clear();
    // With 2>&1, xmllint's error stream also goes into the pipe, so output holds both streams.
    FILE* pipe = popen(("/usr/bin/xmllint " + arguments + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return -1;
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), read);
    const int status = pclose(pipe);
    // pclose returns a wait status. A normal exit gives its exit code, and anything else gives -1,
    // the same value as a popen failure.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ShellQuoted(const std::filesystem::path& path) {
    // Each embedded single quote becomes '\'' (close, escaped quote, reopen), so it's becomes
    // 'it'\''s'.
    std::string quoted = "'";
    for (const char c : path.string()) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

}  // namespace tarnwick::testing
