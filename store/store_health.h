// Whether the configuration store can be used, as the front ends report it: fine, unusable
// (cannot be opened or written: no file access, a folder or pipe in its place, a full disk) or
// busy (another process held its lock past the wait). Plain values; no thread rules.
#pragma once

#include <string>

namespace tarnwick {

enum class StoreHealth : int {
    kOk,
    kUnavailable,
    kBusy,
};

// The health an SQLite result code stands for: kOk for success and for failures of a single
// statement (a missing table, a constraint), which leave the store itself usable.
StoreHealth ClassifyStoreResult(int sqlite_result);

// The first failure since the store was last opened: its kind and the library's words for it.
struct StoreFault {
    StoreHealth health = StoreHealth::kOk;
    std::string reason;

    // Keeps the first failure; later ones rarely add anything but noise.
    void Note(int sqlite_result);
    void Note(StoreHealth kind, std::string why);
    void Clear() { *this = StoreFault{}; }
};

}  // namespace tarnwick
