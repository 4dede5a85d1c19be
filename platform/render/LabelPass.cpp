#include "render/LabelPass.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Runtime.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "render/Projection.h"
#include "render/Shaders.h"

namespace render {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

constexpr float kMetresPerTextPixel = engine::TextMesh::kMetresPerTextPixel;  // times characterSize
constexpr int kCell = 16;                    // screen pixels per coverage cell
constexpr int kFloatsPerInstance = 20;       // three matrix rows, atlas rectangle, colour

bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0; }

}  // namespace

LabelPass::LabelPass(TextRasterizer& text) : atlas_(text), program_("label", shaders::kLabelVertex, shaders::kLabelFragment) {
  uViewProjection_ = program_.Uniform("uViewProjection");
  uAtlas_ = program_.Uniform("uAtlas");
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &cornerBuffer_);
  glGenBuffers(1, &instanceBuffer_);
  glBindVertexArray(vertexArray_);
  // Triangle strip over the unit square: (0,0) (0,1) (1,0) (1,1).
  const float corners[8] = {0, 0, 0, 1, 1, 0, 1, 1};
  glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  for (int a = 3; a <= 7; ++a) {
    glEnableVertexAttribArray(static_cast<GLuint>(a));
    glVertexAttribDivisor(static_cast<GLuint>(a), 1);
  }
  glBindVertexArray(0);
}

LabelPass::~LabelPass() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &cornerBuffer_);
  glDeleteBuffers(1, &instanceBuffer_);
}

void LabelPass::Collect(const std::vector<engine::TextMesh*>& texts, const engine::Camera& camera, const Matrix4x4& viewProjection,
                        float screenWidth, float screenHeight, std::vector<Label>& out) {
  candidates_.clear();
  const Vector3 eye = camera.transform()->position();
  constexpr size_t kAhead = 8;  // labels asked for from memory ahead of their turn
  for (size_t i = 0; i < texts.size(); ++i) {
    if (i + 2 * kAhead < texts.size()) __builtin_prefetch(texts[i + 2 * kAhead]);
    if (i + kAhead < texts.size()) __builtin_prefetch(texts[i + kAhead]->gameObject());
    engine::TextMesh* label = texts[i];
    engine::GameObject* object = label->gameObject();
    if (label->text.empty() || !InMask(camera.cullingMask, object->layer())) continue;
    const int fontSize = label->fontSize > 0 ? label->fontSize : 13;
    const size_t at = looked_.size();
    Known& known = at < lastLooked_.size() && lastLooked_[at].first == label ? *lastLooked_[at].second : known_[label];
    looked_.emplace_back(label, &known);
    // Live: new, or showing another text than when last drawn.
    const bool live = known.frame < frame_ - 1 || known.text != label->text || known.fontSize != fontSize;
    if (known.text != label->text || known.fontSize != fontSize || known.generation != atlas_.generation()) {
      TextRequest request;
      request.text = label->text;
      request.fontSize = static_cast<float>(fontSize);
      // Labels are seen close up over the camera picture: sharper than their
      // font size, with a dark edge so that they read on a white wall.
      request.scale = 3.0f;
      request.outline = true;
      known.text = label->text;
      known.fontSize = fontSize;
      known.atlas = atlas_.Find(request);
      known.generation = atlas_.generation();
    } else if (known.atlas) {
      atlas_.Touch(*known.atlas);
    }
    if (known.frame != frame_) ++seenThisFrame_;
    known.frame = frame_;
    const AtlasLabel* atlas = known.atlas;
    if (!atlas) continue;
    const float metres = label->characterSize * kMetresPerTextPixel;
    const float w = atlas->drawnWidth * metres, h = atlas->drawnHeight * metres;
    float x = -w * 0.5f, y = 0.0f;
    switch (label->anchor) {
      case engine::TextAnchor::UpperLeft: x = 0; y = -h; break;
      case engine::TextAnchor::UpperCenter: y = -h; break;
      case engine::TextAnchor::MiddleLeft: x = 0; y = -h * 0.5f; break;
      case engine::TextAnchor::MiddleCenter: y = -h * 0.5f; break;
      case engine::TextAnchor::LowerCenter: break;
    }
    // The object's matrix times a move by (x, y) and a scale by (w, h),
    // written out: its first two columns scaled, its last one moved.
    Matrix4x4 model = object->transform()->localToWorldMatrix();
    for (int r = 0; r < 4; ++r) {
      model.m[r][3] += model.m[r][0] * x + model.m[r][1] * y;
      model.m[r][0] *= w;
      model.m[r][1] *= h;
    }
    // The square's corners in clip space: outside the view on one side, the
    // label is not drawn; in front of the camera, its screen box.
    const Matrix4x4 m = viewProjection * model;
    float clip[4][4];
    int outside[6] = {};
    for (int i = 0; i < 4; ++i) {
      const float cx = (i & 1) ? 1.0f : 0.0f, cy = (i & 2) ? 1.0f : 0.0f;
      for (int r = 0; r < 4; ++r) clip[i][r] = m.m[r][0] * cx + m.m[r][1] * cy + m.m[r][3];
      for (int axis = 0; axis < 3; ++axis) {
        outside[axis * 2] += clip[i][axis] < -clip[i][3];
        outside[axis * 2 + 1] += clip[i][axis] > clip[i][3];
      }
    }
    if (std::any_of(std::begin(outside), std::end(outside), [](int n) { return n == 4; })) continue;

    Candidate c;
    c.label = {model, label->color, atlas, Vector3::Distance(eye, model.MultiplyPoint3x4({0.5f, 0.5f, 0}))};
    if (std::all_of(std::begin(clip), std::end(clip), [](const float* p) { return p[3] > 1e-6f; })) {
      float sx[4], sy[4];
      for (int i = 0; i < 4; ++i) {
        sx[i] = (clip[i][0] / clip[i][3] * 0.5f + 0.5f) * screenWidth;
        sy[i] = (clip[i][1] / clip[i][3] * 0.5f + 0.5f) * screenHeight;
      }
      c.hasBox = true;
      c.box[0] = *std::min_element(sx, sx + 4), c.box[2] = *std::max_element(sx, sx + 4);
      c.box[1] = *std::min_element(sy, sy + 4), c.box[3] = *std::max_element(sy, sy + 4);
      // The text's height on the screen: the square's left and right edges
      // (corners 0 to 2 and 1 to 3).
      const float left = std::hypot(sx[2] - sx[0], sy[2] - sy[0]), right = std::hypot(sx[3] - sx[1], sy[3] - sy[1]);
      c.tooSmall = std::max(left, right) < kMinTextPixels;
    }
    c.live = live;
    candidates_.push_back(c);
  }

  // Nearest first, the live label before all: each claims its screen cells.
  order_.resize(candidates_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<unsigned>(i);
  std::sort(order_.begin(), order_.end(), [this](unsigned a, unsigned b) {
    const Candidate &ca = candidates_[a], &cb = candidates_[b];
    if (ca.live != cb.live) return ca.live;
    return ca.label.distance != cb.label.distance ? ca.label.distance < cb.label.distance : a < b;
  });
  cellsX_ = std::max(1, static_cast<int>(std::ceil(screenWidth / kCell)));
  cellsY_ = std::max(1, static_cast<int>(std::ceil(screenHeight / kCell)));
  covered_.assign(static_cast<size_t>(cellsX_) * cellsY_, 0);
  for (unsigned i : order_) {
    const Candidate& c = candidates_[i];
    if (c.live || !Hidden(c)) out.push_back(c.label);
  }
}

bool LabelPass::Hidden(const Candidate& c) {
  if (c.tooSmall) return true;
  if (!c.hasBox) return false;  // partly behind the camera: nothing to judge by
  const int x0 = std::clamp(static_cast<int>(c.box[0]) / kCell, 0, cellsX_ - 1);
  const int x1 = std::clamp(static_cast<int>(c.box[2]) / kCell, 0, cellsX_ - 1);
  const int y0 = std::clamp(static_cast<int>(c.box[1]) / kCell, 0, cellsY_ - 1);
  const int y1 = std::clamp(static_cast<int>(c.box[3]) / kCell, 0, cellsY_ - 1);
  int total = 0, under = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      ++total;
      under += covered_[static_cast<size_t>(y) * cellsX_ + x];
    }
  if (static_cast<float>(under) >= kHiddenShare * static_cast<float>(total)) return true;
  for (int y = y0; y <= y1; ++y) std::fill_n(&covered_[static_cast<size_t>(y) * cellsX_ + x0], x1 - x0 + 1, 1);
  return false;
}

int LabelPass::Draw(const Matrix4x4& viewProjection, const Label* first, const Label* last) {
  if (first == last || !program_.ok()) return 0;
  const size_t count = static_cast<size_t>(last - first);
  instances_.resize(count * kFloatsPerInstance);
  float* p = instances_.data();
  for (const Label* l = first; l != last; ++l) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) *p++ = l->model.m[r][c];
    for (float v : l->atlas->uv) *p++ = v;
    *p++ = l->color.r, *p++ = l->color.g, *p++ = l->color.b, *p++ = l->color.a;
  }
  program_.Use();
  float vp[16];
  ToColumnMajor(viewProjection, vp);
  glUniformMatrix4fv(uViewProjection_, 1, GL_FALSE, vp);
  glUniform1i(uAtlas_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const size_t bytes = instances_.size() * sizeof(float);
  // A new store each time: writing into the one an earlier draw still
  // reads would make the driver wait for it.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), instances_.data(), GL_STREAM_DRAW);
  int draws = 0;
  // One draw per run on the same page, keeping the order.
  for (size_t begin = 0; begin < count;) {
    size_t end = begin + 1;
    while (end < count && first[end].atlas->page == first[begin].atlas->page) ++end;
    const size_t stride = kFloatsPerInstance * sizeof(float);
    // Offsets into the bound buffer, made pointers as the call wants them
    // (arithmetic on a null pointer would be undefined).
    for (int a = 0; a < 5; ++a) {
      const std::uintptr_t offset = begin * stride + static_cast<std::uintptr_t>(a) * 4 * sizeof(float);
      glVertexAttribPointer(static_cast<GLuint>(3 + a), 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                            reinterpret_cast<const void*>(offset));
    }
    glBindTexture(GL_TEXTURE_2D, atlas_.PageTexture(first[begin].atlas->page));
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(end - begin));
    ++draws;
    begin = end;
  }
  glBindVertexArray(0);
  return draws;
}

void LabelPass::EndFrame() {
  atlas_.EndFrame();
  // Labels not seen this frame are forgotten (their component may be
  // gone); when every one was, there are none to look for.
  if (seenThisFrame_ != known_.size())
    for (auto it = known_.begin(); it != known_.end();) it = it->second.frame == frame_ ? std::next(it) : known_.erase(it);
  seenThisFrame_ = 0;
  lastLooked_.swap(looked_);
  looked_.clear();
  ++frame_;
}

}  // namespace render
