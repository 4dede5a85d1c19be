#pragma once
// A linked GLSL ES 3.00 program with its uniform locations looked up once.
// Attribute locations are fixed in the shader sources (layout(location=N)).
// Needs a current context for its whole life.

#include <string>
#include <string_view>
#include <unordered_map>

namespace render {

class GlProgram {
 public:
  // Compiles and links; a failure is logged with the driver's message and
  // leaves ok() false (the renderer then draws nothing with it).
  GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  bool ok() const { return program_ != 0; }
  void Use() const;
  // Location of a uniform, -1 when the program has none of that name
  // (setting -1 is a no-op in GL).
  int Uniform(const char* name);

 private:
  unsigned program_ = 0;
  std::unordered_map<std::string, int> uniforms_;
};

}  // namespace render
