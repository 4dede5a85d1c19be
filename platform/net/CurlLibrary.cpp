/*
 * Opens libcurl at run time and fills a table of function pointers that the HTTP client calls
 * through. Get runs Load once and keeps its outcome, good or bad, for the life of the process.
 * Load binds the whole table first and runs the global set-up last, so a table is handed out only
 * when both have succeeded.
 */
#include "net/CurlLibrary.h"

#include <dlfcn.h>

namespace net {
namespace {

// The run-time name of the library the headers belong to (its ABI has kept
// this name since libcurl 7.16).
constexpr const char* kSoname = "libcurl.so.4";

// F is the exact function type from the curl header, so the cast restores the signature that dlsym
// loses. Only the first name not found is kept for the message.
template <class F>
bool Bind(void* handle, const char* name, F& f, std::string& missing) {
  f = reinterpret_cast<F>(::dlsym(handle, name));
  if (!f && missing.empty()) missing = name;
  return f != nullptr;
}

struct Loaded {
  CurlLibrary api{};
  std::string error;  // empty when api is usable
};

Loaded Load() {
  Loaded out;
  // RTLD_NOW resolves the library's symbols here, so an unresolved function shows up as a load
  // error and not in the middle of a request.
  void* handle = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    out.error = why ? why : std::string("cannot load ") + kSoname;
    return out;
  }
  CurlLibrary& a = out.api;
  std::string missing;
  decltype(&curl_global_init) global_init = nullptr;
  // The single & does not stop at a failure, so each pointer is looked up. A library without
  // curl_multi_poll gives "libcurl.so.4 has no curl_multi_poll".
  const bool all = Bind(handle, "curl_global_init", global_init, missing) &
                   Bind(handle, "curl_easy_init", a.easy_init, missing) &
                   Bind(handle, "curl_easy_setopt", a.easy_setopt, missing) &
                   Bind(handle, "curl_easy_getinfo", a.easy_getinfo, missing) &
                   Bind(handle, "curl_easy_strerror", a.easy_strerror, missing) &
                   Bind(handle, "curl_easy_cleanup", a.easy_cleanup, missing) &
                   Bind(handle, "curl_multi_init", a.multi_init, missing) &
                   Bind(handle, "curl_multi_add_handle", a.multi_add_handle, missing) &
                   Bind(handle, "curl_multi_remove_handle", a.multi_remove_handle, missing) &
                   Bind(handle, "curl_multi_perform", a.multi_perform, missing) &
                   Bind(handle, "curl_multi_poll", a.multi_poll, missing) &
                   Bind(handle, "curl_multi_info_read", a.multi_info_read, missing) &
                   Bind(handle, "curl_multi_strerror", a.multi_strerror, missing) &
                   Bind(handle, "curl_multi_cleanup", a.multi_cleanup, missing) &
                   Bind(handle, "curl_slist_append", a.slist_append, missing) &
                   Bind(handle, "curl_slist_free_all", a.slist_free_all, missing);
  if (!all) {
    out.error = std::string(kSoname) + " has no " + missing;
    return out;  // the handle stays open: the process may try nothing else with it
  }
  // Has to run before the first handle is made. The library is not closed afterwards, since the
  // table points into it.
  if (global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) out.error = "libcurl's global set-up failed";
  return out;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
  static const Loaded loaded = Load();
  // Overwritten on each call, so success also clears an old message in the caller's string.
  error = loaded.error;
  return loaded.error.empty() ? &loaded.api : nullptr;
}

}  // namespace net
