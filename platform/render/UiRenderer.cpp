/*
 * Draws the user interface as textured quads in two steps. Collect walks the canvases in sorting
 * order, then the GUI labels, and turns each image, text and caret into a pending quad with its
 * scissor, colour and texture; Flush uploads their vertices together, drops quads hidden under
 * opaque ones and draws the rest in the order collected. quads_ and vertices_ run in parallel,
 * quad i owning the four vertices from i * 4, so neither may be reordered or trimmed alone.
 * Between the two steps the caller can learn of a picture that fills the frame and tell Flush that
 * it is already there.
 */
#include "render/UiRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Transform.h"
#include "render/GpuTextureCache.h"
#include "render/Shaders.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RawImage.h"
#include "ui/RectMask2D.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace render {
namespace {

using engine::Color;
using engine::Vector3;

// Brightness and opacity are scaled apart: `k` leaves alpha alone, and `alpha` leaves the colour
// alone.
Color Times(Color c, float k, float alpha = 1.0f) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

HorizontalAlign Horizontal(ui::TextAlignment a) {
  switch (a) {
    case ui::TextAlignment::UpperCenter:
    case ui::TextAlignment::MiddleCenter:
    case ui::TextAlignment::LowerCenter: return HorizontalAlign::Center;
    case ui::TextAlignment::UpperRight:
    case ui::TextAlignment::MiddleRight:
    case ui::TextAlignment::LowerRight: return HorizontalAlign::Right;
    default: return HorizontalAlign::Left;
  }
}

VerticalAlign Vertical(ui::TextAlignment a) {
  switch (a) {
    case ui::TextAlignment::MiddleLeft:
    case ui::TextAlignment::MiddleCenter:
    case ui::TextAlignment::MiddleRight: return VerticalAlign::Middle;
    case ui::TextAlignment::LowerLeft:
    case ui::TextAlignment::LowerCenter:
    case ui::TextAlignment::LowerRight: return VerticalAlign::Bottom;
    default: return VerticalAlign::Top;
  }
}

// The element's rectangle as four screen corners (lower left, upper left,
// upper right, lower right), through every rotation and scale above it.
void Corners(const ui::RectTransform& rt, ui::Rect r, Vector3 out[4]) {
  const engine::Transform* t = rt.transform();
  out[0] = t->TransformPoint({r.xMin(), r.yMin(), 0});
  out[1] = t->TransformPoint({r.xMin(), r.yMax(), 0});
  out[2] = t->TransformPoint({r.xMax(), r.yMax(), 0});
  out[3] = t->TransformPoint({r.xMax(), r.yMin(), 0});
}

// Screen-space scale of the element along x (for text resolution).
float ScaleOf(const ui::RectTransform& rt) { return std::fabs(rt.transform()->lossyScale().x); }

// The text request for a UI text in its own rectangle.
TextRequest RequestFor(const ui::Text& text, const ui::Rect& r, float deviceScale, const engine::ScreenState& screen) {
  TextRequest request;
  request.text = text.text;
  request.fontSize = text.DrawnFontSize(screen);
  // At least one pixel, because a box width of 0 asks the rasteriser for unwrapped text at its own
  // size.
  request.boxWidth = std::max(1.0f, r.width);
  request.boxHeight = std::max(1.0f, r.height);
  request.horizontal = Horizontal(text.alignment);
  request.vertical = Vertical(text.alignment);
  // Rasterise at the device resolution, quantised so small scale tweens
  // (a dialog popping in) do not make a new texture every frame.
  request.scale = std::max(0.25f, std::round(deviceScale * 8.0f) / 8.0f);
  request.outline = text.outline;
  return request;
}

}  // namespace

UiRenderer::UiRenderer(GpuTextureCache& textures)
    : textures_(textures), program_("ui", shaders::kUiVertex, shaders::kUiFragment) {
  uScreenSize_ = program_.Uniform("uScreenSize");
  uColor_ = program_.Uniform("uColor");
  uTexture_ = program_.Uniform("uTexture");
  uTextured_ = program_.Uniform("uTextured");
  // The vertex array remembers this buffer and layout, so Flush can refill the buffer without
  // describing it again. A vertex is x, y, u, v: 16 bytes, with the texture coordinate 8 bytes in.
  // Location 1, the normal, stays off.
  glGenVertexArrays(1, &vertexArray_);
  glGenBuffers(1, &vertexBuffer_);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_STREAM_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

UiRenderer::~UiRenderer() {
  glDeleteVertexArrays(1, &vertexArray_);
  glDeleteBuffers(1, &vertexBuffer_);
}

// Replaces what an earlier Collect left behind. With a failed program it leaves no quads, and
// Flush then has nothing to do.
void UiRenderer::Collect(const engine::Runtime& runtime, const Viewport& viewport) {
  quads_.clear();
  vertices_.clear();
  fullFramePicture_ = nullptr;
  if (!program_.ok()) return;
  auto& screen = const_cast<engine::Runtime&>(runtime).screen();
  // Kept as a member because Flush needs the same viewport and screen size as the quads were
  // worked out with.
  frame_ = {viewport, static_cast<float>(screen.width), static_cast<float>(screen.height), &screen};
  std::vector<std::pair<ui::Canvas*, engine::GameObject*>> canvases;
  for (engine::GameObject* root : runtime.roots())
    if (root->activeInHierarchy())
      if (auto* canvas = root->GetComponent<ui::Canvas>(); canvas && canvas->enabled()) canvases.emplace_back(canvas, root);
  // Stable, so canvases of equal sortingOrder keep the order of the roots; a higher one is drawn
  // later and lies on top.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const auto& a, const auto& b) { return a.first->sortingOrder < b.first->sortingOrder; });
  const ui::Rect whole(0, 0, frame_.screenWidth, frame_.screenHeight);
  for (auto& [canvas, root] : canvases) DrawTree(*root, whole, frame_);
  // After the canvases, so labels lie over them.
  DrawGuiLabels(runtime, frame_);
  FindFullFramePicture();
}

// Looks for a picture shown over the whole frame with plain white, which leaves its colours as
// they are. If several qualify the last one, lying on top, is taken. A second quad showing the
// same picture rules it out, since that quad still needs the picture as a texture.
void UiRenderer::FindFullFramePicture() {
  const PendingQuad* found = nullptr;
  for (const PendingQuad& q : quads_) {
    const Color c = q.color;
    if (q.picture && q.fullFrame && c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f) found = &q;
  }
  if (!found) return;
  for (const PendingQuad& q : quads_)
    if (&q != found && q.picture == found->picture) return;  // shown elsewhere too
  fullFramePicture_ = found->picture.get();
}

// `clip` is a copy: a mask narrows it for this object and its descendants, and siblings keep
// theirs. A clip from 0 to 100 under a mask from 60 to 200 leaves 60 to 100, and an empty result
// ends the walk of this branch.
void UiRenderer::DrawTree(engine::GameObject& object, ui::Rect clip, const Frame& frame) {
  if (!object.activeInHierarchy()) return;
  if (auto* mask = object.GetComponent<ui::RectMask2D>(); mask && mask->enabled())
    if (auto* rt = object.GetComponent<ui::RectTransform>()) clip = clip.Intersect(rt->screenRect());
  if (clip.width <= 0.0f || clip.height <= 0.0f) return;
  DrawGraphics(object, clip, frame);
  for (engine::Transform* child : object.transform()->children()) DrawTree(*child->gameObject(), clip, frame);
  // After the children, so that the caret is not covered by the field's own text or background.
  DrawCaret(object, clip, frame);
}

void UiRenderer::DrawGraphics(engine::GameObject& object, const ui::Rect& clip, const Frame& frame) {
  auto* rt = object.GetComponent<ui::RectTransform>();
  if (!rt) return;
  // Before rect() is read, so that the quads use the layout as it now stands.
  rt->SyncLayout();
  const ui::Rect r = rt->rect();
  // Several graphics on one object are layered in component order.
  for (const auto& component : object.components()) {
    auto* graphic = dynamic_cast<ui::Graphic*>(component.get());
    if (!graphic || !graphic->isActiveAndEnabled()) continue;
    Color color = graphic->drawnColor();
    if (color.a <= 0.0f) continue;
    Vector3 corners[4];
    if (auto* image = dynamic_cast<ui::Image*>(graphic)) {
      // The tint applies to an image on the button's own object; images and texts on its children
      // keep their colour. A button that cannot be used is darkened and made half as opaque, a
      // pressed one is darkened alone.
      if (auto* button = object.GetComponent<ui::Button>()) {
        if (!button->IsInteractable()) color = Times(color, 0.78f, 0.5f);
        else if (button->isPressed()) color = Times(color, 0.78f);
      }
      ui::Rect drawn = r;
      // Texture 0 means a plain coloured rectangle, which is what an image without a sprite
      // becomes.
      unsigned texture = 0;
      if (image->sprite && image->sprite->texture) {
        texture = textures_.Get(image->sprite->texture);
        if (image->preserveAspect && image->sprite->width() > 0 && image->sprite->height() > 0) {
          const float aspect = static_cast<float>(image->sprite->width()) / static_cast<float>(image->sprite->height());
          // Fits the sprite inside the rectangle and centres it: a square sprite in 200 by 100
          // gets w = min(200, 100) = 100 and h = 100, moved right by 50.
          const float w = std::min(r.width, r.height * aspect), h = w / aspect;
          drawn = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
        }
      }
      Corners(*rt, drawn, corners);
      Quad(corners, {0, 0, 1, 1}, color, texture, clip, frame);
    } else if (auto* raw = dynamic_cast<ui::RawImage*>(graphic)) {
      Corners(*rt, r, corners);
      // Passes texture 0 for now: Flush looks the texture up from `picture`, so the camera image
      // is fetched as late as the draw. Without a picture the quad stays a plain rectangle.
      Quad(corners, raw->uvRect, color, 0, clip, frame);
      // Quad has just added exactly one entry, so this is the raw image's. The reference must not
      // be used after another Quad call, which may move the vector.
      PendingQuad& q = quads_.back();
      q.picture = raw->texture();
      const ui::Rect uv = raw->uvRect;
      // Quad judged the place alone; a picture showing part of its texture, or repeating it, does
      // not count as full frame.
      q.fullFrame = q.fullFrame && uv.x == 0.0f && uv.y == 0.0f && uv.width == 1.0f && uv.height == 1.0f;
    } else if (auto* text = dynamic_cast<ui::Text*>(graphic)) {
      if (text->text.empty()) continue;
      // Device pixels per unit of the element: at scale 1, a viewport 960 wide for a screen of
      // 1920 gives 0.5.
      const float deviceScale = ScaleOf(*rt) * static_cast<float>(frame.viewport.width) / frame.screenWidth;
      const GpuText& drawn = textures_.GetText(RequestFor(*text, r, deviceScale, *frame.screen));
      if (!drawn.texture) continue;
      const TextBitmap& l = drawn.layout;
      // The quad takes the bitmap's own size and offset, not the element's rectangle, so text may
      // reach beyond its box; the clip alone bounds it.
      Corners(*rt, {r.x + l.x, r.y + l.y, l.drawnWidth, l.drawnHeight}, corners);
      Quad(corners, {0, 0, 1, 1}, color, drawn.texture, clip, frame);
    }
  }
}

// The caret is placed in the rectangle of the field's text component but cut by the clip of the
// field's object.
void UiRenderer::DrawCaret(engine::GameObject& object, const ui::Rect& clip, const Frame& frame) {
  auto* field = object.GetComponent<ui::InputField>();
  if (!field || !field->isFocused() || !field->textComponent) return;
  ui::Text& text = *field->textComponent;
  auto* rt = text.gameObject()->GetComponent<ui::RectTransform>();
  if (!rt || !text.gameObject()->activeInHierarchy()) return;
  const ui::Rect r = rt->rect();
  const float deviceScale = ScaleOf(*rt) * static_cast<float>(frame.viewport.width) / frame.screenWidth;
  TextRequest request = RequestFor(text, r, deviceScale, *frame.screen);
  float x, y, h;
  if (text.text.empty()) {
    // No text: the caret stands at the aligned start, a line high.
    h = request.fontSize * 1.2f;
    x = request.horizontal == HorizontalAlign::Left ? 0 : request.horizontal == HorizontalAlign::Center ? r.width / 2 : r.width;
    y = request.vertical == VerticalAlign::Top ? r.height - h : request.vertical == VerticalAlign::Middle ? (r.height - h) / 2 : 0;
  } else {
    // Built by the same RequestFor as the drawn text, so the caret comes from the layout of the
    // bitmap on screen.
    const TextBitmap& l = textures_.GetText(request).layout;
    x = l.caretX;
    y = l.caretY;
    h = l.caretHeight;
  }
  Vector3 corners[4];
  // Two units wide up to font size 32, then growing: 3 at size 48.
  const float w = std::max(2.0f, request.fontSize / 16.0f);
  Corners(*rt, {r.x + x, r.y + y, w, h}, corners);
  Quad(corners, {0, 0, 1, 1}, text.drawnColor(), 0, clip, frame);
}

void UiRenderer::DrawGuiLabels(const engine::Runtime& runtime, const Frame& frame) {
  const ui::Rect whole(0, 0, frame.screenWidth, frame.screenHeight);
  for (const engine::GuiLabel& label : runtime.guiLabels()) {
    TextRequest request;
    request.text = label.text;
    request.fontSize = static_cast<float>(label.fontSize);
    request.boxWidth = std::max(1.0f, label.width);
    request.boxHeight = std::max(1.0f, label.height);
    // Labels have no element scale, so the viewport's ratio alone sets the resolution, without the
    // rounding RequestFor does.
    request.scale = static_cast<float>(frame.viewport.width) / frame.screenWidth;
    const GpuText& drawn = textures_.GetText(request);
    if (!drawn.texture) continue;
    // Turns the label's top-down y into the lower edge of its box: on a screen 1080 high, y = 10
    // and height 30 give 1040.
    const float bottom = frame.screenHeight - label.y - label.height;  // labels count from the top
    QuadRect({label.x + drawn.layout.x, bottom + drawn.layout.y, drawn.layout.drawnWidth, drawn.layout.drawnHeight},
             {0, 0, 1, 1}, label.color, drawn.texture, whole, frame);
  }
}

void UiRenderer::QuadRect(ui::Rect rect, ui::Rect uv, Color color, unsigned texture, const ui::Rect& clip,
                          const Frame& frame) {
  const Vector3 corners[4] = {{rect.xMin(), rect.yMin(), 0}, {rect.xMin(), rect.yMax(), 0},
                              {rect.xMax(), rect.yMax(), 0}, {rect.xMax(), rect.yMin(), 0}};
  Quad(corners, uv, color, texture, clip, frame);
}

// Appends one quad and its four vertices. Corners come in as lower left, upper left, upper right,
// lower right, in screen units; the scissor and region are worked out in framebuffer pixels.
void UiRenderer::Quad(const Vector3 corners[4], ui::Rect uv, Color color, unsigned texture, const ui::Rect& clip,
                      const Frame& frame) {
  // Scissor in framebuffer pixels, rounded outwards.
  const float sx = static_cast<float>(frame.viewport.width) / frame.screenWidth;
  const float sy = static_cast<float>(frame.viewport.height) / frame.screenHeight;
  // With a scale of 0.5, a clip from 10.5 to 20.2 becomes 5.25 to 10.1 and is widened to pixels 5
  // to 11, so that no partly covered pixel is lost.
  const int x0 = frame.viewport.x + static_cast<int>(std::floor(clip.xMin() * sx));
  const int y0 = frame.viewport.y + static_cast<int>(std::floor(clip.yMin() * sy));
  const int x1 = frame.viewport.x + static_cast<int>(std::ceil(clip.xMax() * sx));
  const int y1 = frame.viewport.y + static_cast<int>(std::ceil(clip.yMax() * sy));
  // Triangle strip order: lower left, upper left, lower right, upper right.
  const float data[16] = {corners[0].x, corners[0].y, uv.xMin(), uv.yMin(), corners[1].x, corners[1].y, uv.xMin(), uv.yMax(),
                          corners[3].x, corners[3].y, uv.xMax(), uv.yMin(), corners[2].x, corners[2].y, uv.xMax(), uv.yMax()};
  vertices_.insert(vertices_.end(), data, data + 16);
  // Width and height are held at 0 or more, because glScissor rejects negative ones.
  PendingQuad q{{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)}, color, texture};
  // What it covers in framebuffer pixels, inside its scissor; only an
  // upright rectangle is judged (a turned one covers no box exactly).
  const auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
  q.upright = near(corners[0].x, corners[1].x) && near(corners[2].x, corners[3].x) && near(corners[0].y, corners[3].y) &&
              near(corners[1].y, corners[2].y);
  // Minimum and maximum, because a negative scale above the element can swap its sides.
  const float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
  const float bottom = std::min(corners[0].y, corners[2].y), top = std::max(corners[0].y, corners[2].y);
  // Cut to the scissor. A quad wholly outside it ends up with its left edge past its right, or its
  // bottom past its top, which SkipCovered reads as empty.
  q.region[0] = std::max(static_cast<float>(x0), frame.viewport.x + left * sx);
  q.region[1] = std::max(static_cast<float>(y0), frame.viewport.y + bottom * sy);
  q.region[2] = std::min(static_cast<float>(x1), frame.viewport.x + right * sx);
  q.region[3] = std::min(static_cast<float>(y1), frame.viewport.y + top * sy);
  const Viewport& v = frame.viewport;
  const float w = frame.screenWidth, h = frame.screenHeight;
  // Each corner must sit at its own place, so a mirrored picture does not pass, and the scissor
  // must be exactly the viewport, so a masked one does not either.
  q.fullFrame = near(corners[0].x, 0) && near(corners[0].y, 0) && near(corners[1].x, 0) && near(corners[1].y, h) &&
                near(corners[2].x, w) && near(corners[2].y, h) && near(corners[3].x, w) && near(corners[3].y, 0) &&
                x0 == v.x && y0 == v.y && x1 == v.x + v.width && y1 == v.y + v.height;
  quads_.push_back(q);
}

// Needs the quads' textures looked up first, since it asks whether the covering texture is opaque;
// Flush does so before calling it.
void UiRenderer::SkipCovered() {
  // A quad lying wholly under a later opaque one (the layout screen's
  // background under its 3D picture) would only be painted over.
  for (size_t j = quads_.size(); j-- > 0;) {
    // Tried even when it is itself marked as skipped: whatever covers it also covers what lies
    // inside it, so the marks stay right.
    const PendingQuad& top = quads_[j];
    // (A picture already on the frame counts too: its camera cleared it opaque.)
    const bool opaque = top.upright && top.color.a >= 1.0f && (top.texture == 0 || textures_.Opaque(top.texture));
    if (!opaque) continue;
    // Inside its box is enough: a pixel is drawn where its centre lies
    // inside, so the one on top draws every pixel the one below would.
    const float x0 = top.region[0], y0 = top.region[1], x1 = top.region[2], y1 = top.region[3];
    for (size_t i = 0; i < j; ++i) {
      PendingQuad& under = quads_[i];
      const float* r = under.region;
      const bool empty = r[0] >= r[2] || r[1] >= r[3];
      // Skipped quads are marked, not removed, to keep the vertex offsets of the others.
      if (empty || (r[0] >= x0 && r[1] >= y0 && r[2] <= x1 && r[3] <= y1)) under.skip = true;
    }
  }
}

// `onFrame` names the picture whose pixels are already in the framebuffer; its quad is not drawn,
// though it still hides what lies below. Null draws each picture from its texture.
void UiRenderer::Flush(const engine::Texture2D* onFrame) {
  if (quads_.empty() || !program_.ok()) return;
  for (PendingQuad& q : quads_) {
    if (!q.picture) continue;
    q.onFrame = onFrame && q.picture.get() == onFrame;
    q.texture = textures_.Get(q.picture);
  }
  const Viewport& viewport = frame_.viewport;
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  // Order alone decides what lies on top, so depth is neither tested nor written.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha is blended apart so that an opaque frame stays opaque: source 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_SCISSOR_TEST);
  program_.Use();
  glUniform2f(uScreenSize_, frame_.screenWidth, frame_.screenHeight);
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  // The frame's quads go up in one buffer: rewriting a small one between
  // draws would make the driver wait for the draw before.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
               GL_STREAM_DRAW);
  SkipCovered();
  // The last quad actually drawn, whose values are the current GL state; skipped quads must not
  // update it. Null at first, so the first draw sets everything.
  const PendingQuad* last = nullptr;
  for (size_t i = 0; i < quads_.size(); ++i) {
    const PendingQuad& q = quads_[i];
    if (q.skip || q.onFrame) continue;
    if (!last || std::memcmp(last->scissor, q.scissor, sizeof q.scissor) != 0)
      glScissor(q.scissor[0], q.scissor[1], q.scissor[2], q.scissor[3]);
    if (!last || last->color.r != q.color.r || last->color.g != q.color.g || last->color.b != q.color.b ||
        last->color.a != q.color.a)
      glUniform4f(uColor_, q.color.r, q.color.g, q.color.b, q.color.a);
    if (!last || (last->texture != 0) != (q.texture != 0)) glUniform1i(uTextured_, q.texture != 0);
    if (!last || last->texture != q.texture) glBindTexture(GL_TEXTURE_2D, q.texture);  // 0 too: WebGL checks every sampler's texture
    // Indexed by the quad's place in the list, not by a count of draws, as skipped quads still
    // occupy their vertices.
    glDrawArrays(GL_TRIANGLE_STRIP, static_cast<GLint>(i * 4), 4);
    ++drawCalls_;
    last = &q;
  }
  // Emptied here, so a second Flush without a new Collect draws nothing and the quads let go of
  // their pictures.
  quads_.clear();
  vertices_.clear();
  // Left on, the scissor would also cut later clears, and with depth writes off a depth clear
  // would do nothing. The depth test stays disabled for what follows.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

}  // namespace render
