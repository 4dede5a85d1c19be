#pragma once
// Draws the 3D part of a frame: the camera image first (when there is one),
// then every enabled camera in increasing depth, each showing the active
// MeshRenderers and TextMesh labels on the layers of its culling mask.
//
// Per camera: a background colour with alpha above 0 fills the picture
// (alpha 0 leaves what is below, the camera image); opaque surfaces are
// drawn first, then see-through ones (material alpha below 1) and 3D text
// back to front without writing depth. Active directional lights (up to
// four) light the surfaces, with a soft ambient term so that faces turned
// away from the sun are not black; no light at all draws colours unlit.
// The first active directional light asking for shadows gets a shadow map:
// casters are renderers with castShadows and an opaque material (glass
// casts none), and receivers those with receiveShadows.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"
#include "render/GlProgram.h"
#include "render/ShadowMap.h"
#include "render/Viewport.h"

namespace engine {
class Camera;
class Light;
class Mesh;
class Runtime;
}  // namespace engine

namespace render {

class CameraImage;
class GpuMeshCache;
class GpuTextureCache;
struct GpuMesh;

class SceneRenderer {
 public:
  SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  bool ok() const { return lit_.ok() && litWithoutShadows_.ok() && depth_.ok(); }

  void DrawCameraImage(CameraImage& image, const engine::Runtime& runtime, const Viewport& viewport);
  void DrawCameras(const engine::Runtime& runtime, const Viewport& viewport);

  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }

 private:
  struct Item {
    const GpuMesh* mesh;
    engine::Matrix4x4 model;
    engine::Color color;
    unsigned texture;
    bool castShadows;
    bool receiveShadows;
    bool lit;
    float distance;  // from the camera, for sorting see-through items
    bool visible = true;  // inside the camera's view (else kept only to cast a shadow)
  };
  struct Lights {
    int count = 0;
    float direction[12] = {};
    float color[12] = {};
    int shadowed = -1;
    engine::Vector3 shadowDirection;
  };
  struct View {
    engine::Vector3 position;
    engine::Matrix4x4 viewProjection;
    float ambient = 0.6f;
  };

  // What the camera shows; items outside its view (`viewProjection`) are
  // left out, but an opaque one casting a shadow stays, marked not visible.
  void Collect(const engine::Runtime& runtime, const engine::Camera& camera, const engine::Matrix4x4& viewProjection,
               std::vector<Item>& opaque, std::vector<Item>& transparent);
  void CollectTexts(const engine::Runtime& runtime, const engine::Camera& camera,
                    const engine::Matrix4x4& viewProjection, std::vector<Item>& transparent);
  static Lights CollectLights(const engine::Runtime& runtime);
  bool RenderShadows(const Lights& lights, const std::vector<Item>& opaque, const std::vector<Item>& transparent,
                     const Viewport& viewport);
  void Begin(const View& view, const Lights& lights, bool shadows);
  void Draw(const Item& item);
  // The material's texture by resource path; 0 for none. A path that does
  // not load is logged once (by Resources) and not asked for again.
  unsigned MaterialTexture(const std::string& path);

  GpuMeshCache& meshes_;
  GpuTextureCache& textures_;
  GlProgram lit_;
  GlProgram litWithoutShadows_;  // the same lighting, for frames without a shadowed light
  GlProgram depth_;
  std::unique_ptr<ShadowMap> shadowMap_;  // made when a light first asks for shadows
  // A 1 x 1 depth texture for the shadow sampler of frames without shadows:
  // WebGL refuses to draw when a shadow sampler has no depth texture.
  unsigned noShadowTexture_ = 0;
  std::shared_ptr<engine::Mesh> quad_;    // unit square for 3D text
  int drawCalls_ = 0;
  std::set<std::string> missingTextures_;
  unsigned framebuffer_ = 0;  // the caller's, bound again after the shadow pass

  struct LitUniforms {
    int model, viewProjection, normalMatrix, shadowMatrix, color, texture, textured, lit, cameraPosition, ambient,
        lightCount, lightDirection, lightColor, shadowLight, receiveShadows, shadowMap, shadowTexel;
  };
  static LitUniforms LookUp(GlProgram& program);
  LitUniforms shadowedUniforms_{}, unshadowedUniforms_{};
  LitUniforms u_{};  // those of the program Begin chose
  struct DepthUniforms {
    int model, viewProjection;
  } d_{};
};

}  // namespace render
