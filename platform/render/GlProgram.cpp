/*
 * Compiles a vertex and a fragment shader, links them and keeps the program's GL name, where 0
 * stands for a failure at either stage. The constructor does all the building and logs what went
 * wrong. Uniform fills a cache of locations as names are asked for, so repeated lookups stay out
 * of the driver.
 */
#include "render/GlProgram.h"

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace render {
namespace {

std::string InfoLog(unsigned object, bool program) {
  GLint length = 0;
  if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating zero and is 0 without a log, so at least one zeroed
  // byte is kept to give an empty string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1));
  if (program) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

unsigned Compile(std::string_view name, unsigned kind, const char* source) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("renderer: shader " + std::string(name) + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                       " does not compile: " + InfoLog(shader, false));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::GlProgram(std::string_view name, const char* vertexSource, const char* fragmentSource) {
  const unsigned vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  // Compiled even when the vertex shader failed, so that one run logs the errors of both.
  const unsigned fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // GL defers this deletion while the shaders are attached, so they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::Log::Error("renderer: program " + std::string(name) + " does not link: " + InfoLog(program_, true));
    glDeleteProgram(program_);
    program_ = 0;
  }
}

GlProgram::~GlProgram() {
  if (program_) glDeleteProgram(program_);
}

void GlProgram::Use() const { glUseProgram(program_); }

int GlProgram::Uniform(const char* name) {
  auto it = uniforms_.find(name);
  if (it != uniforms_.end()) return it->second;
  // A miss is stored as -1 too, so an absent name is also looked up just once.
  const int location = program_ ? glGetUniformLocation(program_, name) : -1;
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace render
