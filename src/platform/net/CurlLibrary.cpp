/*
 * Loads libcurl at run time and hands out a table of its functions. The first call to
 * curlLibrary() runs open(), which loads the library and has bind() fill the table one entry at a
 * time. Callers get a pointer to a complete table or nullptr, so a non-null result means that
 * every entry can be called without a further check.
 */
#include "platform/net/CurlLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "platform/core/Log.h"

namespace platform::network {
namespace {

// The soname every libcurl since 7.16 carries.
constexpr const char* kSoname = "libcurl.so.4";

// F is deduced from the table's member, so the symbol is cast to the type curl.h declares. The
// compiler cannot check that name belongs to that member; a mismatched pair would only show when
// it is called.
template <class F>
bool bind(void* library, F& function, const char* name) {
  function = reinterpret_cast<F>(dlsym(library, name));
  if (!function) logLine(std::string("network: ") + kSoname + " has no " + name);
  return function != nullptr;
}

std::optional<CurlLibrary> open() {
  // RTLD_NOW resolves the library's own symbols here, so a broken dependency fails this call and
  // not a later transfer. RTLD_LOCAL keeps its symbols from satisfying other libraries' lookups.
  void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    logLine(std::string("network: cannot load ") + kSoname + ": " + (why ? why : "unknown reason"));
    return std::nullopt;
  }
  CurlLibrary c{};
  // The && chain stops at the first missing function, so an incomplete library logs one name and
  // not a list.
  const bool complete =
      bind(library, c.globalInit, "curl_global_init") &&
      bind(library, c.globalCleanup, "curl_global_cleanup") && bind(library, c.easyInit, "curl_easy_init") &&
      bind(library, c.easyCleanup, "curl_easy_cleanup") && bind(library, c.easySetopt, "curl_easy_setopt") &&
      bind(library, c.easyGetinfo, "curl_easy_getinfo") &&
      bind(library, c.easyStrerror, "curl_easy_strerror") &&
      bind(library, c.slistAppend, "curl_slist_append") &&
      bind(library, c.slistFreeAll, "curl_slist_free_all") && bind(library, c.multiInit, "curl_multi_init") &&
      bind(library, c.multiCleanup, "curl_multi_cleanup") &&
      bind(library, c.multiAddHandle, "curl_multi_add_handle") &&
      bind(library, c.multiRemoveHandle, "curl_multi_remove_handle") &&
      bind(library, c.multiPerform, "curl_multi_perform") && bind(library, c.multiPoll, "curl_multi_poll") &&
      bind(library, c.multiWakeup, "curl_multi_wakeup") &&
      bind(library, c.multiInfoRead, "curl_multi_info_read") && bind(library, c.url, "curl_url") &&
      bind(library, c.urlCleanup, "curl_url_cleanup") && bind(library, c.urlSet, "curl_url_set") &&
      bind(library, c.urlGet, "curl_url_get") && bind(library, c.free, "curl_free");
  // Kept open for the rest of the process: the transfer worker uses it until the very end.
  if (!complete) return std::nullopt;
  return c;
}

}  // namespace

const CurlLibrary* curlLibrary() {
  // Initialising a local static is thread-safe and happens once. A failed open is remembered too:
  // later calls return nullptr without trying or logging again.
  static const std::optional<CurlLibrary> library = open();
  return library ? &*library : nullptr;
}

}  // namespace platform::network
