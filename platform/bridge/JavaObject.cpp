/*
 * Creates an instance through a registry's class and dispatches calls to it. The constructor fills
 * class_ and instance_; Invoke derives a signature from the arguments, looks the method up in
 * class_ and runs it on instance_.
 */
#include "bridge/JavaObject.h"

#include <exception>

#include "bridge/Registry.h"

namespace bridge {

JavaObject::JavaObject(std::string_view className) : JavaObject(Registry::Default(), className) {}

JavaObject::JavaObject(const Registry& registry, std::string_view className) {
  // Shared ownership keeps the class usable here after the registry replaces or drops the name.
  class_ = registry.Find(className);
  if (!class_) throw JavaException("java.lang.ClassNotFoundException: " + std::string(className));
  try {
    instance_ = class_->Construct();
  } catch (const JavaException&) {
    // JavaException is itself a std::exception, so it is caught first; otherwise the handler below
    // would wrap it and bury its Java class name behind RuntimeException.
    throw;
  } catch (const std::exception& e) {
    throw JavaException("java.lang.RuntimeException: constructing " + class_->name() + ": " + e.what());
  }
  if (!instance_) throw JavaException("java.lang.InstantiationException: " + class_->name());
}

std::string JavaObject::className() const { return class_ ? class_->name() : std::string(); }

Result JavaObject::Invoke(std::string_view method, ReturnKind result, std::vector<Value> args) const {
  const Signature wanted = Signature::Of(args, result);
  // This comes before the lookup because a null reference has no class_ to search either.
  if (!instance_)
    throw JavaException("java.lang.NullPointerException: call of " + std::string(method) + wanted.Jni() +
                        " on a null object");
  const JavaClass::Method* fn = class_->FindMethod(method, wanted);
  if (!fn) {
    std::string message = "java.lang.NoSuchMethodError: no non-static method \"" + JniClassName(class_->name()) +
                          "." + std::string(method) + wanted.Jni() + "\"";
    const std::vector<std::string> known = class_->SignaturesOf(method);
    if (known.empty()) {
      message += " (the class has no method of that name)";
    } else {
      message += " (the class has ";
      // For a method foo with overloads (I)V and (F)V, the message ends "(the class has foo(I)V,
      // foo(F)V)".
      for (size_t i = 0; i < known.size(); ++i) message += (i ? ", " : "") + std::string(method) + known[i];
      message += ")";
    }
    throw JavaException(message);
  }
  try {
    return (*fn)(instance_.get(), args);
  } catch (const JavaException&) {
    throw;
  } catch (const std::exception& e) {
    throw JavaException("java.lang.RuntimeException: " + class_->name() + "." + std::string(method) + ": " +
                        e.what());
  }
}

}  // namespace bridge
