#pragma once
#include <curl/curl.h>

namespace platform::network {

// libcurl's functions, looked up when the first transfer starts instead of when the program starts:
// the library brings some thirty others with it (TLS, Kerberos, LDAP, SSH, ...), and loading them
// and resolving their symbols would lengthen every start, also of the many runs that never go
// online. The names differ from curl's own because curl.h defines some of those as macros.
struct CurlLibrary {
  decltype(&::curl_global_init) globalInit;
  decltype(&::curl_global_cleanup) globalCleanup;
  decltype(&::curl_easy_init) easyInit;
  decltype(&::curl_easy_cleanup) easyCleanup;
  decltype(&::curl_easy_setopt) easySetopt;
  decltype(&::curl_easy_getinfo) easyGetinfo;
  decltype(&::curl_easy_strerror) easyStrerror;
  decltype(&::curl_slist_append) slistAppend;
  decltype(&::curl_slist_free_all) slistFreeAll;
  decltype(&::curl_multi_init) multiInit;
  decltype(&::curl_multi_cleanup) multiCleanup;
  decltype(&::curl_multi_add_handle) multiAddHandle;
  decltype(&::curl_multi_remove_handle) multiRemoveHandle;
  decltype(&::curl_multi_perform) multiPerform;
  decltype(&::curl_multi_poll) multiPoll;
  decltype(&::curl_multi_wakeup) multiWakeup;
  decltype(&::curl_multi_info_read) multiInfoRead;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) urlCleanup;
  decltype(&::curl_url_set) urlSet;
  decltype(&::curl_url_get) urlGet;
  decltype(&::curl_free) free;
};

// Any thread. The library, opened once; nullptr, after one log line, when it cannot be opened or
// lacks a function.
const CurlLibrary* curlLibrary();

}  // namespace platform::network
