/*
 * Opens libcurl at run time with dlopen and binds each needed function by name into one static
 * CurlLibrary table, then starts it with curl_global_init. OpenCurl keeps the result of a single
 * Load, so the first caller pays for opening and every later caller gets the same table or the
 * same null.
 */
#include "update/curl_library.h"

#include <dlfcn.h>

#include "base/diag_log.h"

namespace tarnwick {
namespace {

// The run-time name of the library the headers describe (soname version 4).
constexpr char kCurlLibraryName[] = "libcurl.so.4";

template <class F>
bool Bind(void* library, const char* name, F& function) {
    // The field's type comes from the curl.h declaration, so each bound pointer is called with the
    // signature the headers give.
    function = reinterpret_cast<F>(dlsym(library, name));
    if (function == nullptr) DiagLog(kLogError, "update: %s lacks %s", kCurlLibraryName, name);
    return function != nullptr;
}

const CurlLibrary* Load() {
    void* library = dlopen(kCurlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        DiagLog(kLogError, "update: cannot open %s: %s", kCurlLibraryName, reason ? reason : "");
        return nullptr;
    }
    // Kept for the life of the process, like the library it describes.
    static CurlLibrary curl;
    // The && chain stops at the first missing name, so only that name is logged, later fields stay
    // null, and the table is not returned.
    const bool bound = Bind(library, "curl_global_init", curl.global_init) &&
                       Bind(library, "curl_easy_init", curl.easy_init) &&
                       Bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                       Bind(library, "curl_easy_setopt", curl.easy_setopt) &&
                       Bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                       Bind(library, "curl_easy_strerror", curl.easy_strerror) &&
                       Bind(library, "curl_slist_append", curl.slist_append) &&
                       Bind(library, "curl_slist_free_all", curl.slist_free_all) &&
                       Bind(library, "curl_multi_init", curl.multi_init) &&
                       Bind(library, "curl_multi_cleanup", curl.multi_cleanup) &&
                       Bind(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                       Bind(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                       Bind(library, "curl_multi_perform", curl.multi_perform) &&
                       Bind(library, "curl_multi_poll", curl.multi_poll) &&
                       Bind(library, "curl_multi_info_read", curl.multi_info_read);
    if (!bound) return nullptr;
    // Reached only once every function, global_init included, is bound.
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        DiagLog(kLogError, "update: %s did not start", kCurlLibraryName);
        return nullptr;
    }
    return &curl;
}

}  // namespace

const CurlLibrary* OpenCurl() {
    // The language makes this initialisation run once even with concurrent callers; a failed Load
    // is never retried in this process.
    static const CurlLibrary* const opened = Load();
    return opened;
}

}  // namespace tarnwick
