// CurlLibrary: libcurl, opened when the first request needs it instead of when the program
// starts. libcurl brings its TLS, LDAP and SSH libraries along, and their start-up work would
// delay the first window of every run, though most runs fetch nothing for a while or at all.
//
// Thread rules: OpenCurl may be called from any thread; the library is opened once, started
// with curl_global_init, and stays open until the process ends.
#pragma once

#include <curl/curl.h>

namespace tarnwick {

struct CurlLibrary {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

// The started library; null when it cannot be opened, lacks a function or does not start (the
// reason is logged once).
const CurlLibrary* OpenCurl();

}  // namespace tarnwick
