/*
 * Gives the render tests their shared renderer, small scenes and pixel checks. A test asks for the
 * renderer first, builds a scene whose runtime it hands to that renderer, then reads the captured
 * image back as 0..255 channels. The renderer outlives each scene, so whatever it keeps between
 * frames carries over from one test to the next.
 */
#include "RenderFixture.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace render_test {

// The statics are set up on the first call only, so a failed creation is not retried and later
// callers get the same reason. `reason` must stay declared before `renderer`, whose initialiser
// writes to it. The static keeps ownership; callers must not delete the pointer.
render::OffscreenRenderer* SharedRenderer(std::string& why) {
  static std::string reason;
  static std::unique_ptr<render::OffscreenRenderer> renderer = render::OffscreenRenderer::Create(reason);
  why = reason;
  return renderer.get();
}

// Rounds to the nearest step, so 0.5 gives 128 where a plain cast would give 127.
Rgb PixelAt(const engine::Texture2D& image, int x, int y) {
  const engine::Color c = image.GetPixel(x, y);
  return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
          static_cast<int>(std::lround(c.b * 255))};
}

// Drops the fraction and ignores z: x = 80.9 reads column 80.
Rgb PixelAt(const engine::Texture2D& image, engine::Vector3 screen) {
  return PixelAt(image, static_cast<int>(screen.x), static_cast<int>(screen.y));
}

bool Near(Rgb a, Rgb b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

std::string ToString(Rgb c) {
  char text[48];
  std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
  return text;
}

// Pixels outside the image are left out of the mean, not counted as black: at corner (0, 0) with r
// = 2, nine of the 25 count. A square wholly outside gives 0.
float Brightness(const engine::Texture2D& image, int x, int y, int r) {
  float sum = 0;
  int n = 0;
  for (int dy = -r; dy <= r; ++dy)
    for (int dx = -r; dx <= r; ++dx) {
      const int px = x + dx, py = y + dy;
      if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
      const Rgb c = PixelAt(image, px, py);
      sum += (c.r + c.g + c.b) / 3.0f;
      ++n;
    }
  return n ? sum / static_cast<float>(n) : 0.0f;
}

std::shared_ptr<engine::Mesh> Tube(float radius, float length, int sides) {
  auto m = std::make_shared<engine::Mesh>();
  for (int i = 0; i < sides; ++i) {
    const float a = static_cast<float>(i) * 6.2831855f / static_cast<float>(sides);
    const engine::Vector3 r{std::cos(a) * radius, std::sin(a) * radius, 0};
    m->vertices.push_back(r);
    m->vertices.push_back(r + engine::Vector3{0, 0, length});
    // `n` is taken after the push, so it names the next pair of vertices. With 12 sides, i = 10
    // gives n = 22, and the modulo wraps 24 and 25 to 0 and 1, closing the ring.
    const int n = static_cast<int>(m->vertices.size()), all = 2 * sides;
    for (int index : {n, n + 2, n + 1, n + 2, n + 3, n + 1}) m->triangles.push_back(index % all);
  }
  m->RecalculateNormals();
  m->RecalculateBounds();
  return m;
}

SmallScene::SmallScene(int width, int height, engine::Vector3 eye, engine::Vector3 target) {
  rt.screen().width = width;
  rt.screen().height = height;
  engine::GameObject* g = rt.CreateObject("Camera");
  g->SetTag("MainCamera");
  camera = g->AddComponent<engine::Camera>();
  // Tests compare against this blue to tell that no surface covers a pixel.
  camera->backgroundColor = {0, 0, 1, 1};
  g->transform()->SetPosition(eye);
  // Aims from the position just set, so it has to come after it.
  g->transform()->LookAt(target);
}

engine::GameObject* SmallScene::Cube(engine::Vector3 position, engine::Vector3 size, engine::Color color, int layer) {
  engine::GameObject* cube = engine::Primitives::CreatePrimitive(engine::PrimitiveType::Cube);
  cube->transform()->SetPosition(position);
  cube->transform()->SetLocalScale(size);
  cube->GetComponent<engine::MeshRenderer>()->material().color = color;
  cube->SetLayer(layer);
  return cube;
}

// Pitch then yaw in degrees: {45, -90, 0} shines down from +X, throwing shadows towards -X.
engine::Light* SmallScene::Sun(engine::Vector3 eulerDegrees, bool shadows, float intensity) {
  engine::GameObject* g = rt.CreateObject("Sun");
  g->transform()->SetEulerAngles(eulerDegrees);
  auto* light = g->AddComponent<engine::Light>();
  light->intensity = intensity;
  light->shadows = shadows ? engine::LightShadows::Hard : engine::LightShadows::None;
  return light;
}

}  // namespace render_test
