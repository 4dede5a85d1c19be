#pragma once
// Draws the UI over the 3D picture: every active root canvas in increasing
// sortingOrder (scene order among equals), each depth first in sibling
// order, later siblings on top, then the immediate-mode GUI labels.
//
// Image: its sprite (or a plain rectangle) tinted by the drawn colour
// (CanvasGroup alphas included), fitted inside its rectangle when
// preserveAspect is set; a Button on the same object darkens it while
// pressed and greys it out while not interactable. RawImage: the part
// uvRect picks of its texture. Text: through the text service, laid out in
// the element's rectangle by its alignment, wrapping at its width. A
// focused InputField gets a caret after its text. Enabled RectMask2D
// components clip everything below them (scissor rectangles).

#include <memory>
#include <vector>

#include "engine/Color.h"
#include "engine/Texture2D.h"
#include "engine/Vector3.h"
#include "render/GlProgram.h"
#include "render/Viewport.h"
#include "ui/Rect.h"

namespace engine {
class GameObject;
class Runtime;
struct ScreenState;
}  // namespace engine

namespace render {

class GpuTextureCache;

class UiRenderer {
 public:
  explicit UiRenderer(GpuTextureCache& textures);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;
  bool ok() const { return program_.ok(); }

  // A frame's UI in two steps: Collect walks the canvases and queues their
  // quads (texts rasterised, images uploaded) without drawing; Flush draws
  // the queue. Between the two the cameras draw, so that a camera picture
  // the UI shows over the whole frame can go straight onto the frame.
  void Collect(const engine::Runtime& runtime, const Viewport& viewport);
  // The texture of the queued RawImage that fills the frame exactly (its
  // rectangle the whole screen, unclipped, unturned, not mirrored, the whole
  // texture, untinted and fully opaque), when no other quad shows that
  // texture: drawing its picture onto the frame then gives the same pixels
  // as this quad would copy. Null for none.
  const engine::Texture2D* FullFramePicture() const { return fullFramePicture_; }
  // `onFrame`: a picture already drawn onto the frame (FullFramePicture()'s
  // texture, or null); its quad is left out but still hides what lies under it.
  void Flush(const engine::Texture2D* onFrame);
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Frame {
    Viewport viewport;
    float screenWidth;
    float screenHeight;
    const engine::ScreenState* screen;  // for the texts' least size
  };
  void DrawTree(engine::GameObject& object, ui::Rect clip, const Frame& frame);
  void DrawGraphics(engine::GameObject& object, const ui::Rect& clip, const Frame& frame);
  void DrawCaret(engine::GameObject& object, const ui::Rect& clip, const Frame& frame);
  void DrawGuiLabels(const engine::Runtime& runtime, const Frame& frame);
  // A textured (texture 0: plain) quad with corners in screen pixels, lower
  // left, upper left, upper right, lower right; uv from the rectangle.
  // Queued: Flush draws the queue in order.
  void Quad(const engine::Vector3 corners[4], ui::Rect uv, engine::Color color, unsigned texture,
            const ui::Rect& clip, const Frame& frame);
  void QuadRect(ui::Rect rect, ui::Rect uv, engine::Color color, unsigned texture, const ui::Rect& clip,
                const Frame& frame);

  GpuTextureCache& textures_;
  GlProgram program_;
  unsigned vertexArray_ = 0;
  unsigned vertexBuffer_ = 0;
  int drawCalls_ = 0;
  struct PendingQuad {
    int scissor[4];  // framebuffer pixels
    engine::Color color;
    unsigned texture;
    float region[4] = {};  // x0, y0, x1, y1 it covers, framebuffer pixels
    bool upright = false;  // an axis-aligned rectangle
    bool skip = false;     // hidden under a later opaque quad
    bool fullFrame = false;  // its corners are the screen's, lower left first, and nothing clips it
    // A RawImage's texture, looked up at Flush (a camera drawing into it may
    // make its GPU texture only after Collect).
    std::shared_ptr<engine::Texture2D> picture{};
    bool onFrame = false;  // its picture is already on the frame: not drawn
  };
  void SkipCovered();
  void FindFullFramePicture();
  Frame frame_{};
  const engine::Texture2D* fullFramePicture_ = nullptr;
  std::vector<PendingQuad> quads_;
  std::vector<float> vertices_;  // four vertices of x, y, u, v per quad
  int uScreenSize_, uColor_, uTexture_, uTextured_;
};

}  // namespace render
