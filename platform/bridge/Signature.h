#pragma once
// What crosses the bridge: int, float and string arguments; nothing, a
// boolean or a byte array back. A method is found by its name and its
// signature, written in the JNI form, e.g. "(Ljava/lang/String;FFI)V".

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace bridge {

enum class ArgKind { Int, Float, String };
enum class ReturnKind { Void, Bool, Bytes };

using Value = std::variant<int, float, std::string>;  // index = ArgKind
using Bytes = std::vector<std::uint8_t>;
using Result = std::variant<std::monostate, bool, Bytes>;  // index = ReturnKind

struct Signature {
  std::vector<ArgKind> args;
  ReturnKind result = ReturnKind::Void;

  bool operator==(const Signature&) const = default;
  // "(IF)Z" and the like.
  std::string Jni() const;
  // The signature a call with these arguments asks for.
  static Signature Of(const std::vector<Value>& args, ReturnKind result);
};

inline ArgKind KindOf(const Value& v) { return static_cast<ArgKind>(v.index()); }

// "com.nimbrel.ads.BannerAd" -> "Lcom/nimbrel/ads/BannerAd;"
std::string JniClassName(const std::string& javaName);

}  // namespace bridge
