#pragma once
// A reference to an instance of a Java class, made by class name with its
// no-argument constructor, as the phone's bridge makes one:
//
//   bridge::JavaObject light("com.nimbrel.flashlight.LightManager");
//   light.CallBool("init");
//   light.Call("addPoint", name, x, y, groupId);   // (Ljava/lang/String;FFI)V
//
// Arguments are int, float or strings (std::string, std::string_view, const
// char*); any other C++ type does not compile, so pass 1.0f, not 1.0. The
// method is looked up by name and by the signature the arguments and the
// call form give: Call -> V, CallBool -> Z, CallBytes -> [B.
//
// Failures throw bridge::JavaException: an unknown class (constructor), an
// unknown method or a signature the class does not have (wrong argument
// kinds, count or result kind), a call on a null object, and whatever the
// Java side throws (other native exceptions arrive as
// java.lang.RuntimeException).
//
// Copies share the instance, like Java references. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "bridge/JavaClass.h"
#include "bridge/JavaException.h"
#include "bridge/Signature.h"

namespace bridge {

class Registry;

class JavaObject {
 public:
  // A null reference; every call on it throws.
  JavaObject() = default;
  // Uses Registry::Default().
  explicit JavaObject(std::string_view className);
  JavaObject(const Registry& registry, std::string_view className);

  bool valid() const { return instance_ != nullptr; }
  explicit operator bool() const { return valid(); }
  // Empty for a null reference.
  std::string className() const;

  template <class... A>
  void Call(std::string_view method, const A&... args) const {
    Invoke(method, ReturnKind::Void, {ToValue(args)...});
  }
  template <class... A>
  bool CallBool(std::string_view method, const A&... args) const {
    return std::get<bool>(Invoke(method, ReturnKind::Bool, {ToValue(args)...}));
  }
  template <class... A>
  Bytes CallBytes(std::string_view method, const A&... args) const {
    return std::get<Bytes>(Invoke(method, ReturnKind::Bytes, {ToValue(args)...}));
  }

  // The untyped form of the three above.
  Result Invoke(std::string_view method, ReturnKind result, std::vector<Value> args) const;

  template <class T>
  static Value ToValue(const T& v) {
    using P = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<P, int>) {
      return Value{std::in_place_index<0>, v};
    } else if constexpr (std::is_same_v<P, float>) {
      return Value{std::in_place_index<1>, v};
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return Value{std::in_place_index<2>, std::string(std::string_view(v))};
    } else {
      static_assert(sizeof(T) == 0, "bridge arguments are int, float or strings");
      return {};
    }
  }

 private:
  std::shared_ptr<const JavaClass> class_;
  JavaClass::Instance instance_;
};

}  // namespace bridge
