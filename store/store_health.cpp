/*
 * Maps SQLite result codes to a store health and keeps the first failure in a StoreFault.
 * Note(int) classifies the code and hands its library text to Note(kind, why), which ignores kOk
 * and keeps only the first non-kOk kind until Clear.
 */
#include "store/store_health.h"

#include <sqlite3.h>

#include <utility>

namespace tarnwick {

StoreHealth ClassifyStoreResult(int sqlite_result) {
    // For example SQLITE_BUSY_SNAPSHOT (517, 0x205) masks to 5, SQLITE_BUSY, and gives kBusy.
    switch (sqlite_result & 0xFF) {  // extended codes carry the primary code in their low byte
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return StoreHealth::kBusy;
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
            return StoreHealth::kUnavailable;
        default:
            // This covers SQLITE_OK, SQLITE_ROW, SQLITE_DONE and single-statement errors such as
            // SQLITE_ERROR or SQLITE_CONSTRAINT.
            return StoreHealth::kOk;
    }
}

void StoreFault::Note(int sqlite_result) {
    const StoreHealth kind = ClassifyStoreResult(sqlite_result);
    // sqlite3_errstr gives the generic text for the code, not the connection's last message.
    if (kind != StoreHealth::kOk) Note(kind, sqlite3_errstr(sqlite_result));
}

void StoreFault::Note(StoreHealth kind, std::string why) {
    // Once health is not kOk, later notes change nothing, and a kOk note never clears a fault.
    if (health != StoreHealth::kOk || kind == StoreHealth::kOk) return;
    health = kind;
    reason = std::move(why);
}

}  // namespace tarnwick
