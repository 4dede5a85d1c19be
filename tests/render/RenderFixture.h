#pragma once
// One headless renderer for the whole test program (an EGL context is slow
// to make), small scenes built by hand, and pixel reads with tolerances so
// that another Mesa version does not break a test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Primitives.h"
#include "engine/Runtime.h"
#include "engine/Texture2D.h"
#include "engine/Transform.h"
#include "render/OffscreenRenderer.h"

namespace render_test {

// The shared renderer; nullptr (and the reason) when this machine has no EGL.
render::OffscreenRenderer* SharedRenderer(std::string& why);

// Skips the test, with the reason printed, when there is no EGL device.
#define REQUIRE_RENDERER(var)                                  \
  std::string why_;                                            \
  render::OffscreenRenderer* var = render_test::SharedRenderer(why_); \
  if (!var) GTEST_SKIP() << "no headless OpenGL ES: " << why_

struct Rgb {
  int r, g, b;
};
Rgb PixelAt(const engine::Texture2D& image, int x, int y);
// The pixel under a screen point (as Camera::WorldToScreenPoint gives it).
Rgb PixelAt(const engine::Texture2D& image, engine::Vector3 screen);
// Channels within `tolerance` (0..255).
bool Near(Rgb a, Rgb b, int tolerance = 12);
std::string ToString(Rgb c);
// Mean brightness (0..255) of a square of side 2r+1 around (x, y).
float Brightness(const engine::Texture2D& image, int x, int y, int r = 2);

// A tube along +Z of `radius` and `length`, `sides` quads wound like the
// measuring screen's segments, open at both ends.
std::shared_ptr<engine::Mesh> Tube(float radius, float length, int sides = 12);

// A scene of its own: a Runtime with a small screen and a camera at `eye`
// looking at `target`.
struct SmallScene {
  engine::Runtime rt;
  engine::Camera* camera = nullptr;
  explicit SmallScene(int width = 160, int height = 120, engine::Vector3 eye = {0, 1.5f, -4},
                      engine::Vector3 target = {0, 0, 0});
  // A cube of `size` at `position` with a plain colour.
  engine::GameObject* Cube(engine::Vector3 position, engine::Vector3 size, engine::Color color, int layer = 0);
  engine::Light* Sun(engine::Vector3 eulerDegrees, bool shadows, float intensity = 1.0f);
};

}  // namespace render_test
