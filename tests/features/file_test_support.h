// Helpers for the profile and macro file tests: a store in a scratch folder, a dump of every table
// read over a second connection, a SQLite trigger to make the store refuse a row, a recording task
// queue and the independent XML checker.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "features/task_queue.h"
#include "store/config_store.h"

namespace tarnwick::testing {

class RecordingTaskQueue : public TaskQueue {
  public:
    void Queue(int task) override { tasks.push_back(task); }
    std::vector<int> tasks;
};

// Opens `store` on "<folder>/db/<model>_data.db"; false when it cannot.
bool OpenStore(ConfigStore& store, const std::filesystem::path& folder, const std::string& model = "model");

// Every row of every table of the database file, as text, read over a connection of its own.
std::string DumpDatabase(const std::filesystem::path& database);

// Runs SQL on the database file over a connection of its own; true when it succeeded.
bool RunSql(const std::filesystem::path& database, const std::string& sql);

// Runs /usr/bin/xmllint with `arguments`; its exit code, with standard output in `output`.
int RunXmllint(const std::string& arguments, std::string& output);

// The shell-quoted form of `path` for RunXmllint.
std::string ShellQuoted(const std::filesystem::path& path);

}  // namespace tarnwick::testing
