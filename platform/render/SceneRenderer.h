#pragma once
// Draws the 3D part of a frame: the camera image first (when there is one),
// then every enabled camera in increasing depth, each showing the active
// MeshRenderers and TextMesh labels on the layers of its culling mask.
//
// Per camera: a background colour with alpha above 0 fills the picture
// (alpha 0 leaves what is below, the camera image); opaque surfaces are
// drawn first, nearest first (so that hidden fragments fail the depth test
// before they are shaded), then see-through ones (material alpha below 1)
// and 3D text (LabelPass.h) back to front without writing depth. Active
// directional lights (up to four) light the surfaces, with a soft ambient
// term so that faces turned away from the sun are not black; no light at
// all draws colours unlit. Each surface is drawn by the program variant it
// needs (textured or not, shadowed or not).
//
// The first active directional light asking for shadows gets a shadow map:
// casters are renderers with castShadows and an opaque material (glass
// casts none), and receivers those with receiveShadows. The map is drawn
// only when some caster can shade a receiver in view (a flat one cannot
// shade itself), fitted around those, and drawn again only when the light,
// the casters or the receivers' box moved.
//
// A camera drawing into a texture keeps its picture while nothing it shows
// changed (same view, lights, surfaces and labels), and draws it again
// only then. While the picture changes from frame to frame (a turning
// view: changed on this frame and the one before) and the UI shows it over
// the whole frame as it is, the camera draws straight onto the frame
// instead, after every other camera, which spares the UI's copy; on the
// first frame the picture stands still it goes into the texture again, to
// be kept from then on. A single change (a step of the sun) goes into the
// texture at once.

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Vector3.h"
#include "render/GlProgram.h"
#include "render/LabelPass.h"
#include "render/ShadowMap.h"
#include "render/StaticBatches.h"
#include "render/Viewport.h"

namespace engine {
class Camera;
class Light;
class Mesh;
class MeshRenderer;
class TextMesh;
class Runtime;
class Texture2D;
}  // namespace engine

namespace render {

class CameraImage;
struct CameraImageView;
class GpuMeshCache;
class GpuTextureCache;
struct GpuMesh;
class TextRasterizer;

class SceneRenderer {
 public:
  SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures, TextRasterizer& text);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  bool ok() const;

  // Onto a frame just cleared (depth, and colour to pose.background), as the
  // first thing drawn; `pose` is what image.View gave this frame.
  void DrawCameraImage(CameraImage& image, const CameraImageView& pose, const engine::Runtime& runtime,
                       const Viewport& viewport);
  // Walks the scene and gathers what each camera shows: the CPU's share of
  // drawing them, done before the frame's first draw call, while the GPU
  // (or a software rasteriser's threads) does not yet compete for the
  // processor. DrawCameras calls it when the frame has not.
  void Prepare(const engine::Runtime& runtime);
  // `fullFramePicture`: a camera texture the UI will show over the whole
  // frame, exactly and untinted (UiRenderer::FullFramePicture), or null.
  void DrawCameras(const engine::Runtime& runtime, const Viewport& viewport,
                   const engine::Texture2D* fullFramePicture = nullptr);
  // The texture whose picture the last DrawCameras drew onto the frame
  // instead of into it (the UI then leaves its quad out); null for none.
  const engine::Texture2D* pictureOnFrame() const { return pictureOnFrame_; }

  int drawCalls() const { return drawCalls_; }
  int labelsDrawn() const { return labelsDrawn_; }
  void ResetCounters() { drawCalls_ = labelsDrawn_ = 0; }
  // Releases the label pages no frame used since the previous call.
  void EndFrame();
  void Clear();
  size_t liveCount() const;
  long uploads() const;

 private:
  struct Item {
    const GpuMesh* mesh;
    engine::Matrix4x4 model;
    engine::Color color;
    unsigned texture;
    bool castShadows;
    bool receiveShadows;
    float distance = 0;   // from the camera, for sorting
    bool visible = true;  // inside the camera's view (else kept only to cast a shadow)
    int label = -1;       // a 3D text: its index in labels_ (mesh, texture unused)
    StaticBatches::Shape shape = StaticBatches::Shape::TwoSided;  // a batch's (StaticBatches.h)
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
  struct LitUniforms {
    int model, viewProjection, normalMatrix, shadowMatrix, color, texture, cameraPosition, ambient, lightCount,
        lightDirection, lightColor, shadowLight, shadowMap, shadowTexel;
  };
  struct CameraImageUniforms {
    int model, viewProjection, normalMatrix, color, texture, cameraPosition, ambient, lightDirection, lightColor;
  };
  // What a camera's target texture holds.
  struct Picture {
    size_t signature = 0;
    bool valid = false;  // holds the picture of `signature`
    bool drawn = false;  // its camera ran this frame
    size_t shown = 0;    // the signature of the picture last shown, in the texture or on the frame
    bool changedBefore = false;  // `shown` differed from the picture of the frame before it
  };

  // This frame's active cameras, lights, mesh renderers and texts, found in
  // one walk over the runtime's components (four walks cost four times the
  // cache misses over every component of a big scene).
  struct Found {
    std::vector<engine::Camera*> cameras;
    std::vector<engine::Light*> lights;
    std::vector<engine::MeshRenderer*> renderers;
    std::vector<engine::TextMesh*> texts;
  };
  void Find(const engine::Runtime& runtime);
  enum class FoundKind { Other, Renderer, Text, Camera, Light };
  FoundKind KindOf(const std::type_info& type);
  // What the camera shows; items outside its view (`viewProjection`) are
  // left out, but an opaque one casting a shadow stays, marked not visible.
  // Settled opaque surfaces come as their batches (StaticBatches.h).
  void Collect(const engine::Camera& camera, const engine::Matrix4x4& viewProjection, std::vector<Item>& opaque,
               std::vector<Item>& transparent);
  Lights CollectLights() const;
  // The shadow map for this view: false when nothing in view can be shaded.
  bool RenderShadows(const Lights& lights, const std::vector<Item>& opaque, const std::vector<Item>& transparent);
  // Everything the picture of one camera depends on, hashed.
  size_t Signature(const View& view, const Lights& lights, bool shadows, const engine::Color& background) const;
  void Begin(const View& view, const Lights& lights, bool shadows);
  void Draw(const Item& item, bool shadows);
  void CullBackFaces(bool on);
  void DrawTransparent(const View& view, bool shadows);
  // The material's texture by resource path; 0 for none. A path that does
  // not load is logged once (by Resources) and not asked for again.
  unsigned MaterialTexture(const std::string& path);
  static LitUniforms LookUp(GlProgram& program);
  static int Variant(bool shadows, bool textured) { return (shadows ? 2 : 0) + (textured ? 1 : 0); }
  static constexpr int kTubeVariant = 4;

  GpuMeshCache& meshes_;
  GpuTextureCache& textures_;
  // Lit programs by Variant(): without and with shadows, untextured and
  // textured; then the one for batches of thin tubes (kTubeVariant).
  std::unique_ptr<GlProgram> lit_[5];
  LitUniforms litUniforms_[5]{};
  int current_ = -1;  // the lit variant in use
  bool cullingBack_ = false;  // GL_CULL_FACE is on
  std::unique_ptr<GlProgram> cameraImage_[2];  // untextured, textured
  CameraImageUniforms cameraImageUniforms_[2]{};
  GlProgram depth_;
  struct DepthUniforms {
    int model, viewProjection;
  } d_{};
  LabelPass labels_;
  std::unique_ptr<ShadowMap> shadowMap_;  // made when a light first asks for shadows
  size_t shadowSignature_ = 0;            // of what the map holds; 0 for nothing
  std::vector<const Item*> shadowCasters_;
  // A 1 x 1 depth texture for the shadow sampler of frames without shadows:
  // WebGL refuses to draw when a shadow sampler has no depth texture.
  unsigned noShadowTexture_ = 0;
  int drawCalls_ = 0;
  int labelsDrawn_ = 0;
  std::set<std::string> missingTextures_;
  unsigned framebuffer_ = 0;  // the caller's, bound again after the shadow pass
  // What Prepare gathered for one camera.
  struct Shown {
    engine::Camera* camera = nullptr;
    View view;
    std::vector<Item> opaque, transparent;
    std::vector<LabelPass::Label> labels;
  };
  std::vector<Shown> shown_;  // this frame's first shownCount_, kept to spare allocations
  size_t shownCount_ = 0;
  bool prepared_ = false;
  std::vector<Shown*> drawOrder_;
  // This frame's lists, kept to spare allocations.
  Found found_;
  std::vector<std::pair<const std::type_info*, FoundKind>> kinds_;  // the component types met so far
  std::vector<Item> opaque_, transparent_;
  std::vector<LabelPass::Label> labelList_;
  std::vector<LabelPass::Label> labelRun_;
  std::unordered_map<const engine::Texture2D*, Picture> pictures_;  // by camera target
  const engine::Texture2D* pictureOnFrame_ = nullptr;
  struct CameraBatches {
    std::unique_ptr<StaticBatches> batches;
    bool used = false;  // its camera drew this frame
  };
  std::unordered_map<const engine::Camera*, CameraBatches> batches_;
  long releasedBatchUploads_ = 0;  // of batches already dropped, so that uploads() only grows
};

}  // namespace render
