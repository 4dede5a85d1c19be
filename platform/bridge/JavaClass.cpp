/*
 * Keeps one class's methods in a flat list and finds them by exact name and signature. AddMethod
 * checks with the same lookup that calls use, so no two entries can match one call.
 */
#include "bridge/JavaClass.h"

#include <cstdlib>

#include "engine/Log.h"

namespace bridge {

JavaClass::JavaClass(std::string javaName, Factory factory) : name_(std::move(javaName)), factory_(std::move(factory)) {}

void JavaClass::AddMethod(std::string name, Signature signature, Method method) {
  if (FindMethod(name, signature)) {
    // A plug-in bug: the second one could never be called.
    engine::Log::Error("bridge: " + name_ + "." + name + signature.Jni() + " registered twice");
    std::abort();
  }
  methods_.push_back({std::move(name), std::move(signature), std::move(method)});
}

// The result points into methods_, so a later AddMethod may reallocate the vector and leave it
// dangling.
const JavaClass::Method* JavaClass::FindMethod(std::string_view name, const Signature& signature) const {
  for (const Entry& e : methods_)
    if (e.name == name && e.signature == signature) return &e.method;
  return nullptr;
}

std::vector<std::string> JavaClass::SignaturesOf(std::string_view name) const {
  std::vector<std::string> out;
  for (const Entry& e : methods_)
    if (e.name == name) out.push_back(e.signature.Jni());
  return out;
}

}  // namespace bridge
