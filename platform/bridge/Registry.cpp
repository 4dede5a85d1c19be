/*
 * Maps Java names to shared class records, which objects hold on to independently of the map.
 */
#include "bridge/Registry.h"

namespace bridge {

Registry& Registry::Default() {
  static Registry registry;
  return registry;
}

void Registry::Add(std::shared_ptr<JavaClass> cls) {
  std::string name = cls->name();
  classes_[std::move(name)] = std::move(cls);
}

void Registry::Unregister(std::string_view javaName) {
  // Finding first lets a string_view serve as the key through std::less<>, and makes an unknown
  // name a no-op.
  if (auto it = classes_.find(javaName); it != classes_.end()) classes_.erase(it);
}

bool Registry::Has(std::string_view javaName) const { return classes_.find(javaName) != classes_.end(); }

std::shared_ptr<const JavaClass> Registry::Find(std::string_view javaName) const {
  auto it = classes_.find(javaName);
  return it == classes_.end() ? nullptr : it->second;
}

}  // namespace bridge
