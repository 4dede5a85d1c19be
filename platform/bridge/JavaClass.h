#pragma once
// One class registered with the bridge under its Java name: a factory for
// its no-argument constructor and its methods by name and signature
// (overloads allowed). Instances are type-erased native objects; the
// methods receive them back as void* and arguments already checked against
// their signature. Built by Registry/ClassBuilder, then read-only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/Signature.h"

namespace bridge {

class JavaClass {
 public:
  using Instance = std::shared_ptr<void>;
  using Factory = std::function<Instance()>;
  // args match the method's signature when this is called.
  using Method = std::function<Result(void* self, std::vector<Value>& args)>;

  JavaClass(std::string javaName, Factory factory);

  const std::string& name() const { return name_; }
  Instance Construct() const { return factory_(); }

  // Precondition: no method with the same name and signature yet.
  void AddMethod(std::string name, Signature signature, Method method);
  const Method* FindMethod(std::string_view name, const Signature& signature) const;
  // Every signature registered under the name, JNI form ("(I)V"), for messages.
  std::vector<std::string> SignaturesOf(std::string_view name) const;

 private:
  struct Entry {
    std::string name;
    Signature signature;
    Method method;
  };
  std::string name_;
  Factory factory_;
  std::vector<Entry> methods_;
};

}  // namespace bridge
