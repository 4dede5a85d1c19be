#pragma once
// Registers the methods of a native plug-in class T with their signatures,
// deduced from member function pointers:
//
//   registry.Register<LightManager>("com.nimbrel.flashlight.LightManager", factory)
//       .Method("init", &LightManager::init)              // ()Z
//       .Method("isSupportFlash", &LightManager::isSupportFlash);
//
// Parameters may be int, float and std::string (by value or const
// reference); results void, bool or bridge::Bytes. Anything else does not
// compile. Overloads are separate Method() calls with the same name.

#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

#include "bridge/JavaClass.h"

namespace bridge {

namespace detail {

template <class A>
struct ArgOf {
  static_assert(sizeof(A) == 0, "bridge methods take int, float or std::string parameters only");
};
template <>
struct ArgOf<int> {
  static constexpr ArgKind kind = ArgKind::Int;
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
};

template <class R>
struct ResultOf {
  static_assert(sizeof(R) == 0, "bridge methods return void, bool or bridge::Bytes only");
};
template <>
struct ResultOf<void> {
  static constexpr ReturnKind kind = ReturnKind::Void;
};
template <>
struct ResultOf<bool> {
  static constexpr ReturnKind kind = ReturnKind::Bool;
};
template <>
struct ResultOf<Bytes> {
  static constexpr ReturnKind kind = ReturnKind::Bytes;
};

template <class A>
using Plain = std::remove_cvref_t<A>;

template <class T, class R, class... A>
Signature SignatureOf() {
  return Signature{{ArgOf<Plain<A>>::kind...}, ResultOf<R>::kind};
}

template <class R, class... A>
struct Invoker {
  // args have been checked against the signature: each holds its parameter's kind.
  template <class Fn, std::size_t... I>
  static Result Run(Fn&& call, std::vector<Value>& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
      call(std::move(std::get<Plain<A>>(args[I]))...);
      return std::monostate{};
    } else {
      return Result{call(std::move(std::get<Plain<A>>(args[I]))...)};
    }
  }
};

}  // namespace detail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(std::shared_ptr<JavaClass> cls) : class_(std::move(cls)) {}

  template <class R, class... A>
  ClassBuilder& Method(std::string name, R (T::*fn)(A...)) {
    class_->AddMethod(std::move(name), detail::SignatureOf<T, R, A...>(),
                      [fn](void* self, std::vector<Value>& args) -> Result {
                        auto call = [&](auto&&... a) -> decltype(auto) {
                          return (static_cast<T*>(self)->*fn)(std::forward<decltype(a)>(a)...);
                        };
                        return detail::Invoker<R, A...>::Run(call, args, std::index_sequence_for<A...>{});
                      });
    return *this;
  }
  template <class R, class... A>
  ClassBuilder& Method(std::string name, R (T::*fn)(A...) const) {
    class_->AddMethod(std::move(name), detail::SignatureOf<T, R, A...>(),
                      [fn](void* self, std::vector<Value>& args) -> Result {
                        auto call = [&](auto&&... a) -> decltype(auto) {
                          return (static_cast<const T*>(self)->*fn)(std::forward<decltype(a)>(a)...);
                        };
                        return detail::Invoker<R, A...>::Run(call, args, std::index_sequence_for<A...>{});
                      });
    return *this;
  }
  // A method that is no member function of T (the browser's plug-ins, whose
  // methods live in JavaScript): the signature is given, self is the T.
  ClassBuilder& RawMethod(std::string name, Signature signature, JavaClass::Method method) {
    class_->AddMethod(std::move(name), std::move(signature), std::move(method));
    return *this;
  }

 private:
  std::shared_ptr<JavaClass> class_;
};

}  // namespace bridge
