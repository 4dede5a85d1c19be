/*
 * Makes a class implemented in the page callable through the bridge under its Java name. Register
 * binds each method to Call, which sends the arguments as JSON and turns the answer into a bridge
 * result or a JavaException. Each bridge instance owns one page handle and releases it when
 * destroyed.
 */
#include "web/PagePluginClass.h"

#include <cstdlib>
#include <memory>

#include <nlohmann/json.hpp>

#include "bridge/JavaException.h"
#include "web/PageCalls.h"

namespace web {
namespace {

// One instance of the page's class; dropped in the page with the last reference.
struct PageInstance {
  int handle = 0;
  explicit PageInstance(int h) : handle(h) {}
  // A copy would delete the same page handle twice.
  PageInstance(const PageInstance&) = delete;
  PageInstance& operator=(const PageInstance&) = delete;
  ~PageInstance() {
    if (handle) halvorn_page_plugin_delete(handle);
  }
};

// Gathers six bits per character and emits a byte whenever eight are ready. "TWE=" supplies 18
// bits, giving bytes 77 and 97; the two spare bits are dropped.
bridge::Bytes FromBase64(const std::string& text) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  bridge::Bytes out;
  out.reserve(text.size() / 4 * 3);
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const size_t v = alphabet.find(c);
    if (v == std::string::npos) continue;  // padding
    bits = (bits << 6) | static_cast<unsigned>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return out;
}

nlohmann::json ArgsJson(const std::vector<bridge::Value>& args) {
  nlohmann::json list = nlohmann::json::array();
  for (const bridge::Value& v : args) {
    switch (bridge::KindOf(v)) {
      case bridge::ArgKind::Int: list.push_back(std::get<int>(v)); break;
      case bridge::ArgKind::Float: list.push_back(std::get<float>(v)); break;
      case bridge::ArgKind::String: list.push_back(std::get<std::string>(v)); break;
    }
  }
  return list;
}

bridge::Result Call(const PageInstance& instance, const std::string& method, bridge::ReturnKind kind,
                    const std::vector<bridge::Value>& args) {
  char* raw = halvorn_page_plugin_call(instance.handle, method.c_str(), ArgsJson(args).dump().c_str());
  // Copied so that the page's buffer can be freed before anything below throws.
  const std::string text = raw ? raw : "";
  std::free(raw);
  // Parsing without exceptions yields a discarded value for empty or malformed text, which the
  // object check then reports as no answer.
  const nlohmann::json answer = nlohmann::json::parse(text, nullptr, false);
  if (!answer.is_object()) throw bridge::JavaException("java.lang.RuntimeException: " + method + ": no answer");
  if (answer.contains("exception")) {
    const nlohmann::json& e = answer["exception"];
    throw bridge::JavaException(e.is_string() ? e.get<std::string>() : "java.lang.RuntimeException");
  }
  // A missing result counts as null, and a result of the wrong type becomes false or empty bytes
  // rather than an error.
  const nlohmann::json result = answer.value("result", nlohmann::json());
  switch (kind) {
    case bridge::ReturnKind::Void: return std::monostate{};
    case bridge::ReturnKind::Bool: return result.is_boolean() && result.get<bool>();
    case bridge::ReturnKind::Bytes: return result.is_string() ? FromBase64(result.get<std::string>()) : bridge::Bytes{};
  }
  return std::monostate{};
}

}  // namespace

bool PagePluginClass::Register(bridge::Registry& registry, const std::string& javaName,
                               const std::vector<PageMethod>& methods) {
  // Returning before Unregister leaves an existing registration of that name in place when the
  // page lacks the class.
  if (!halvorn_page_plugin_has(javaName.c_str())) return false;
  registry.Unregister(javaName);
  // The name is captured by value because instances are made after this call has returned.
  auto cls = registry.Register<PageInstance>(
      javaName, [javaName] { return std::make_unique<PageInstance>(halvorn_page_plugin_new(javaName.c_str())); });
  for (const PageMethod& m : methods) {
    const bridge::ReturnKind kind = m.signature.result;
    cls.RawMethod(m.name, m.signature, [name = m.name, kind](void* self, std::vector<bridge::Value>& args) {
      return Call(*static_cast<PageInstance*>(self), name, kind, args);
    });
  }
  return true;
}

}  // namespace web
