#pragma once
// Plug-in classes that live in the page: JavaScript classes registered by
// their Java class names (platform/web/js/plugins.js), reached through the
// bridge exactly as the phone's Java plug-ins are. Each method is declared
// here with its JNI signature, since the bridge looks methods up by
// signature; the page's method gets the arguments as numbers and strings
// and returns undefined, a boolean or a Uint8Array. What it throws reaches
// the caller as bridge::JavaException, its message starting with a Java
// exception class name (java.lang.RuntimeException when it has none).

#include <string>
#include <utility>
#include <vector>

#include "bridge/Registry.h"

namespace web {

struct PageMethod {
  std::string name;
  bridge::Signature signature;
};

class PagePluginClass {
 public:
  // Registers the page's class under javaName with these methods. Returns
  // false, registering nothing, when the page has no such class.
  static bool Register(bridge::Registry& registry, const std::string& javaName, const std::vector<PageMethod>& methods);
};

}  // namespace web
