#pragma once
// libcurl, loaded with dlopen on the first request instead of at start-up.
// It brings some thirty shared libraries (TLS, Kerberos, LDAP, SSH), whose
// loading and relocation cost every command about 10 ms, though only the
// commands that make a lookup use them. The header gives the types; the
// functions are reached through this table, filled once per process.

#include <curl/curl.h>

#include <string>

namespace net {

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_strerror) multi_strerror;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;

  // The loaded library, its global set-up done; nullptr when it cannot be
  // loaded (why in `error`; every later call gives the same answer).
  // Main thread only.
  static const CurlLibrary* Get(std::string& error);
};

}  // namespace net
