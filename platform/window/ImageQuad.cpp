/*
 * Draws one RGBA picture as a textured rectangle, with no vertex buffer. The constructor builds
 * the program and the texture, Upload fills the texture, and Draw turns a pixel rectangle into
 * clip space for the vertex shader. If the shaders fail, program_ stays 0 and Upload and Draw
 * return without touching GL.
 */
#include "window/ImageQuad.h"

#include <GLES3/gl3.h>

#include "engine/Log.h"

namespace window {
namespace {

// The quad's corners come from gl_VertexID; uRect is (left, bottom, right,
// top) in clip space.
const char* kVertex = R"(#version 300 es
uniform vec4 uRect;
out vec2 vUv;
void main() {
  vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1));
  vUv = vec2(corner.x, 1.0 - corner.y);
  gl_Position = vec4(mix(uRect.xy, uRect.zw, corner), 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uImage;
in vec2 vUv;
out vec4 colour;
void main() { colour = texture(uImage, vUv); }
)";

// Gives 0 after logging a failed compile; GL never uses 0 as a shader name, so the constructor can
// test for it.
unsigned Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[512] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    engine::Log::Error(std::string("window: panel shader did not compile: ") + log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ImageQuad::ImageQuad() {
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  if (vs && fs) {
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) {
      engine::Log::Error("window: panel shader did not link");
      glDeleteProgram(program_);
      program_ = 0;
    }
  }
  // A shader attached to a program is only marked here and goes away with the program.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program_) return;
  rectLocation_ = glGetUniformLocation(program_, "uRect");
  glGenVertexArrays(1, &vertexArray_);
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The default minifying filter reads mipmaps, and Upload supplies level 0 alone, so the texture
  // would be incomplete without this.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

ImageQuad::~ImageQuad() {
  if (texture_) glDeleteTextures(1, &texture_);
  if (vertexArray_) glDeleteVertexArrays(1, &vertexArray_);
  if (program_) glDeleteProgram(program_);
}

void ImageQuad::Upload(const std::vector<std::uint8_t>& rgba, int width, int height) {
  // A buffer too short for the size would be read past its end: 300 x 640 needs 768000 bytes.
  if (!program_ || rgba.size() < static_cast<size_t>(width) * height * 4) return;
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void ImageQuad::Draw(int x, int y, int width, int height, int fbWidth, int fbHeight) const {
  if (!program_ || fbWidth <= 0 || fbHeight <= 0) return;
  glViewport(0, 0, fbWidth, fbHeight);
  // These switches may be left on by whatever drew before, and could hide, blend or cut the quad.
  // They are not restored afterwards.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glUseProgram(program_);
  // Pixel 0 maps to -1 and the far edge to 1, so 600 of 1200 gives 0.
  auto clipX = [&](int px) { return 2.0f * static_cast<float>(px) / static_cast<float>(fbWidth) - 1.0f; };
  auto clipY = [&](int py) { return 2.0f * static_cast<float>(py) / static_cast<float>(fbHeight) - 1.0f; };
  glUniform4f(rectLocation_, clipX(x), clipY(y), clipX(x + width), clipY(y + height));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glUniform1i(glGetUniformLocation(program_, "uImage"), 0);
  glBindVertexArray(vertexArray_);
  // Vertex ids 0 to 3 give the corners (0,0), (1,0), (0,1) and (1,1), which the strip joins into
  // two triangles.
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  glBindVertexArray(0);
}

}  // namespace window
