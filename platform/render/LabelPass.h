#pragma once
// The 3D text labels of one camera's picture: placed from their TextMesh
// components, thinned out, and drawn from the label atlas, unlit, one
// instanced draw per run of labels on the same page.
//
// Thinning: a label whose text is less than kMinTextPixels high on the
// screen cannot be read and is left out, and so is one partly behind
// nearer labels (more than kHiddenShare of its screen box already under
// theirs: text crossed by other text does not read): over a thousand
// segments the labels otherwise cover the screen almost twice. The live label, one that is new or changed its text since
// the previous frame (the one that follows the reticle), is always drawn.
//
// Needs the renderer's context current.

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "render/GlProgram.h"
#include "render/LabelAtlas.h"

namespace engine {
class Camera;
class Runtime;
class TextMesh;
}  // namespace engine

namespace render {

class LabelPass {
 public:
  static constexpr float kMinTextPixels = 6.0f;
  static constexpr float kHiddenShare = 0.3f;

  struct Label {
    engine::Matrix4x4 model;  // the unit square to the label's place in the world
    engine::Color color;
    const AtlasLabel* atlas = nullptr;
    float distance = 0;       // from the camera, for drawing back to front
  };

  explicit LabelPass(TextRasterizer& text);
  ~LabelPass();
  LabelPass(const LabelPass&) = delete;
  LabelPass& operator=(const LabelPass&) = delete;
  bool ok() const { return program_.ok(); }

  // The labels `camera` shows of `texts` (active ones, in registration
  // order), in no particular order; screen is the runtime's screen in pixels.
  void Collect(const std::vector<engine::TextMesh*>& texts, const engine::Camera& camera, const engine::Matrix4x4& viewProjection,
               float screenWidth, float screenHeight, std::vector<Label>& out);
  // Draws labels [first, last) in that order, blending on, depth as set by
  // the caller. Returns the number of draw calls.
  int Draw(const engine::Matrix4x4& viewProjection, const Label* first, const Label* last);
  void EndFrame();
  void Clear() { atlas_.Clear(); }
  size_t liveCount() const { return atlas_.pageCount(); }
  long uploads() const { return atlas_.uploads(); }

 private:
  struct Candidate {
    Label label;
    bool live = false;
    bool hasBox = false;    // every corner in front of the camera
    bool tooSmall = false;
    float box[4] = {};      // screen box: x0, y0, x1, y1, pixels
  };
  bool Hidden(const Candidate& c);

  LabelAtlas atlas_;
  GlProgram program_;
  int uViewProjection_ = -1, uAtlas_ = -1;
  unsigned vertexArray_ = 0, cornerBuffer_ = 0, instanceBuffer_ = 0;
  std::vector<float> instances_;
  std::vector<Candidate> candidates_;
  std::vector<unsigned> order_;  // of candidates_, nearest first
  // What each label showed when last drawn: to know the live one, and to
  // find its bitmap without asking the atlas again.
  struct Known {
    std::string text;
    int fontSize = 0;
    const AtlasLabel* atlas = nullptr;  // null: draws nothing
    unsigned generation = 0;            // the atlas's, when `atlas` was found
    long frame = -10;  // when last seen
  };
  std::unordered_map<const engine::TextMesh*, Known> known_;
  // This frame's look-ups in order, and the last frame's, tried first.
  std::vector<std::pair<const engine::TextMesh*, Known*>> looked_, lastLooked_;
  size_t seenThisFrame_ = 0;  // labels looked up this frame
  long frame_ = 1;
  // Coarse screen cells already under a drawn label.
  std::vector<unsigned char> covered_;
  int cellsX_ = 0, cellsY_ = 0;
};

}  // namespace render
