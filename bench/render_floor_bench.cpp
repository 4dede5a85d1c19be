// The least a 1080 x 2340 frame costs on this machine's OpenGL ES (llvmpipe
// without a GPU), measured in the same run as render_bench's frames so that
// theirs can be read against it on a loaded machine:
//  - a clear of colour and depth;
//  - a clear and one full-screen textured quad (what a camera image, or a
//    picture copied from a texture, costs at the least).
// Each iteration waits for the GPU (manual time); "fastestMs" is the
// quickest frame.

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "render/EglHeadlessContext.h"
#include "render/GlProgram.h"
#include "render/RenderTarget.h"

namespace {

constexpr int kWidth = 1080, kHeight = 2340;

const char* const kVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
out vec2 vUv;
void main() {
  vUv = aCorner * 0.5 + 0.5;
  gl_Position = vec4(aCorner, 0.0, 1.0);
}
)";
const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv); }
)";

struct Floor {
  std::unique_ptr<render::EglHeadlessContext> context;
  std::unique_ptr<render::RenderTarget> target;
  std::unique_ptr<render::GlProgram> program;
  unsigned vertexArray = 0, buffer = 0, texture = 0;
};

Floor* Shared(benchmark::State& state) {
  static std::string why;
  static std::unique_ptr<Floor> floor = [] {
    auto f = std::make_unique<Floor>();
    f->context = render::EglHeadlessContext::Create(why);
    if (!f->context) return std::unique_ptr<Floor>();
    f->target = std::make_unique<render::RenderTarget>(kWidth, kHeight);
    f->program = std::make_unique<render::GlProgram>("floor quad", kVertex, kFragment);
    const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &f->vertexArray);
    glBindVertexArray(f->vertexArray);
    glGenBuffers(1, &f->buffer);
    glBindBuffer(GL_ARRAY_BUFFER, f->buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // A camera-sized picture with some pattern in it.
    std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<unsigned char>((i * 37) >> 5);
    glGenTextures(1, &f->texture);
    glBindTexture(GL_TEXTURE_2D, f->texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return f;
  }();
  if (!floor) state.SkipWithError(("no headless OpenGL ES: " + why).c_str());
  return floor.get();
}

template <typename DrawFn>
void TimeFrames(benchmark::State& state, Floor& f, DrawFn draw) {
  f.context->MakeCurrent();
  f.target->Bind();
  double fastest = 1e300;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    fastest = std::min(fastest, seconds * 1e3);
    state.SetIterationTime(seconds);
  }
  state.counters["fastestMs"] = fastest;
}

}  // namespace

static void BM_FloorClearOnly(benchmark::State& state) {
  if (Floor* f = Shared(state)) TimeFrames(state, *f, [] {});
}
BENCHMARK(BM_FloorClearOnly)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_FloorFullScreenTexturedQuad(benchmark::State& state) {
  Floor* f = Shared(state);
  if (!f) return;
  TimeFrames(state, *f, [f] {
    f->program->Use();
    glBindTexture(GL_TEXTURE_2D, f->texture);
    glBindVertexArray(f->vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  });
}
BENCHMARK(BM_FloorFullScreenTexturedQuad)->UseManualTime()->Unit(benchmark::kMillisecond);
