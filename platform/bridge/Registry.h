#pragma once
// The classes the bridge can make, by Java class name. On the phone this is
// the class path of the app; here every native plug-in registers its classes
// through an explicit RegisterXxxPlugin(bridge::Registry&) call at start-up
// (no static-initialisation tricks, which the linker may drop).
//
// Registering a name again replaces the class for objects made afterwards;
// objects made before keep the class they were made with. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "bridge/ClassBuilder.h"
#include "bridge/JavaClass.h"

namespace bridge {

class Registry {
 public:
  // The process-wide registry that JavaObject(className) uses.
  static Registry& Default();

  template <class T>
  ClassBuilder<T> Register(std::string javaName, std::function<std::unique_ptr<T>()> factory) {
    auto cls = std::make_shared<JavaClass>(javaName, [factory = std::move(factory)]() -> JavaClass::Instance {
      return std::shared_ptr<T>(factory());
    });
    Add(cls);
    return ClassBuilder<T>(std::move(cls));
  }
  // A class whose native object is default-constructed.
  template <class T>
  ClassBuilder<T> Register(std::string javaName) {
    return Register<T>(std::move(javaName), [] { return std::make_unique<T>(); });
  }

  void Unregister(std::string_view javaName);
  bool Has(std::string_view javaName) const;
  // Null when no class has that name.
  std::shared_ptr<const JavaClass> Find(std::string_view javaName) const;

 private:
  void Add(std::shared_ptr<JavaClass> cls);
  std::map<std::string, std::shared_ptr<JavaClass>, std::less<>> classes_;
};

}  // namespace bridge
