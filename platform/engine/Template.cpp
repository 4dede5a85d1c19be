/*
 * Creates a template's root and fills it between BeginBuild and EndBuild, which bracket the whole
 * tree; an empty template creates nothing.
 */
#include "Template.h"

#include "Log.h"
#include "Runtime.h"

namespace engine {

GameObject* Instantiate(const Template& t, Transform* parent) {
  if (!t.build) {
    Log::Error("Instantiate: template '" + t.name + "' is empty");
    return nullptr;
  }
  Runtime& rt = Runtime::Current();
  rt.BeginBuild();
  GameObject* root = rt.CreateObject(t.name, parent);
  t.build(*root);
  rt.EndBuild();
  return root;
}

}  // namespace engine
