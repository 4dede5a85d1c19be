/*
 * Writes signatures as JNI text and derives a call's signature from its actual values. Of relies
 * on KindOf, which casts the variant's index to ArgKind, so Value's alternatives must stay in that
 * enum's order.
 */
#include "bridge/Signature.h"

namespace bridge {

// Kinds String and Int with a Bytes result give "(Ljava/lang/String;I)[B".
std::string Signature::Jni() const {
  std::string s = "(";
  for (ArgKind k : args) {
    switch (k) {
      case ArgKind::Int: s += 'I'; break;
      case ArgKind::Float: s += 'F'; break;
      case ArgKind::String: s += "Ljava/lang/String;"; break;
    }
  }
  s += ')';
  switch (result) {
    case ReturnKind::Void: s += 'V'; break;
    case ReturnKind::Bool: s += 'Z'; break;
    case ReturnKind::Bytes: s += "[B"; break;
  }
  return s;
}

Signature Signature::Of(const std::vector<Value>& args, ReturnKind result) {
  Signature s;
  s.result = result;
  s.args.reserve(args.size());
  for (const Value& v : args) s.args.push_back(KindOf(v));
  return s;
}

std::string JniClassName(const std::string& javaName) {
  std::string s = "L";
  for (char c : javaName) s += (c == '.') ? '/' : c;
  s += ';';
  return s;
}

}  // namespace bridge
