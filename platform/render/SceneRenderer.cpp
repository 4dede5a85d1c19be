/*
 * Draws the 3D part of a frame with OpenGL: the camera image, then what each app camera sees, with
 * shadows from one light. Prepare sorts the scene's components by kind and builds lists of
 * surfaces and labels for each camera; DrawCameras swaps those lists into the members that the
 * shadow, opaque and see-through passes read. The shadow map and the pictures of cameras that draw
 * into textures are reused while a hash of their inputs stays the same. EndFrame belongs after the
 * draws, because it drops batches and picture records that were not marked as used since its last
 * call.
 */
#include "render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <typeinfo>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/TextMesh.h"
#include "engine/Transform.h"
#include "render/CameraImage.h"
#include "render/GpuMeshCache.h"
#include "render/GpuTextureCache.h"
#include "render/Projection.h"
#include "render/Shaders.h"
#include "render/StaticBatches.h"
#include "render/TextRasterizer.h"

namespace render {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

// Mixes a value into a running hash (the 64-bit golden-ratio mix).
void Mix(size_t& hash, size_t value) { hash ^= value + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2); }
// Hashes bit patterns rather than values, so 0.0 and -0.0 count as different; the worst that
// brings is one redraw too many.
void MixFloats(size_t& hash, const float* values, int count) {
  for (int i = 0; i < count; ++i) {
    uint32_t bits;
    std::memcpy(&bits, &values[i], sizeof bits);
    Mix(hash, bits);
  }
}
void MixMatrix(size_t& hash, const Matrix4x4& m) { MixFloats(hash, &m.m[0][0], 16); }
void MixColor(size_t& hash, const engine::Color& c) {
  const float v[4] = {c.r, c.g, c.b, c.a};
  MixFloats(hash, v, 4);
}

// A box in the light's frame (x, y across the light, z along it).
struct LightBox {
  // Starts inside out, so the first corner or box replaces both ends, and growing by a box that
  // was never filled changes nothing.
  Vector3 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
  Vector3 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
             -std::numeric_limits<float>::max()};
  void Grow(const LightBox& o) {
    lo = {std::min(lo.x, o.lo.x), std::min(lo.y, o.lo.y), std::min(lo.z, o.lo.z)};
    hi = {std::max(hi.x, o.hi.x), std::max(hi.y, o.hi.y), std::max(hi.z, o.hi.z)};
  }
};

// Carries the eight corners of a mesh's box through the model matrix into the light's frame and
// boxes them again. Each bit of i picks one end of an axis: i = 5 is binary 101, which gives hi.x,
// lo.y, hi.z. The result encloses the turned box, so it may be larger than the mesh needs.
LightBox InLightFrame(const Matrix4x4& toLight, const Matrix4x4& model, Vector3 lo, Vector3 hi) {
  LightBox box;
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vector3 p = toLight.MultiplyPoint3x4(model.MultiplyPoint3x4(corner));
    box.lo = {std::min(box.lo.x, p.x), std::min(box.lo.y, p.y), std::min(box.lo.z, p.z)};
    box.hi = {std::max(box.hi.x, p.x), std::max(box.hi.y, p.y), std::max(box.hi.z, p.z)};
  }
  return box;
}

// A mesh with no thickness along one of its axes cannot shade itself.
bool Flat(const GpuMesh& mesh) {
  // Measured in the mesh's own units, before the model matrix scales it.
  constexpr float kThin = 1e-5f;
  return mesh.hi.x - mesh.lo.x < kThin || mesh.hi.y - mesh.lo.y < kThin || mesh.hi.z - mesh.lo.z < kThin;
}

// Shifting by a negative count or by 32 or more is undefined for an int of 32 bits, so the layer's
// range is tested first. A mask of 5 has bits 0 and 2 set and lets in layers 0 and 2.
bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0; }

// Corners of the world-space box around a local box.
void GrowBounds(const Matrix4x4& model, Vector3 lo, Vector3 hi, Vector3& outLo, Vector3& outHi) {
  // Only widens what the caller passes in, so outLo and outHi must start inside out or hold
  // earlier bounds. RenderShadows gathers its receivers and casters into one pair this way.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    const Vector3 w = model.MultiplyPoint3x4(corner);
    outLo = {std::min(outLo.x, w.x), std::min(outLo.y, w.y), std::min(outLo.z, w.z)};
    outHi = {std::max(outHi.x, w.x), std::max(outHi.y, w.y), std::max(outHi.z, w.z)};
  }
}

// False when the box [lo, hi] under `model` lies wholly outside one side of
// the view volume of `viewProjection` (clip space: -w..w on each axis).
bool InView(const Matrix4x4& viewProjection, const Matrix4x4& model, Vector3 lo, Vector3 hi) {
  // Comparing with w instead of dividing by it keeps corners behind the camera, where w is
  // negative, from flipping to the other side. A box is rejected when all eight corners lie beyond
  // the same side; one that passes a corner of the view diagonally may be kept although nothing of
  // it shows, which costs a draw but loses no picture.
  const Matrix4x4 m = viewProjection * model;
  int outside[6] = {};
  for (int i = 0; i < 8; ++i) {
    const Vector3 p{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    float clip[4];
    for (int r = 0; r < 4; ++r) clip[r] = m.m[r][0] * p.x + m.m[r][1] * p.y + m.m[r][2] * p.z + m.m[r][3];
    for (int axis = 0; axis < 3; ++axis) {
      outside[axis * 2] += clip[axis] < -clip[3];
      outside[axis * 2 + 1] += clip[axis] > clip[3];
    }
  }
  for (int side : outside)
    if (side == 8) return false;
  return true;
}

Matrix4x4 ProjectionFor(const engine::Camera& camera, float aspect) {
  return PerspectiveMatrix(camera.fieldOfView, aspect, camera.nearClipPlane, camera.farClipPlane);
}

// A screen without height gives 1 instead of a division by zero; 1920 x 1080 gives about 1.78.
float Aspect(const engine::Runtime& runtime) {
  const auto& screen = const_cast<engine::Runtime&>(runtime).screen();
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

// Sets one object's model matrix, normal matrix and colour in a program whose
// uniforms `u` names them.
template <typename Uniforms>
void SetObjectUniforms(const Uniforms& u, const engine::Matrix4x4& model, const engine::Color& color) {
  // glUniform calls write to the program in use, so the caller must already have selected the one
  // that `u` was looked up from.
  float m[16], n[9];
  ToColumnMajor(model, m);
  glUniformMatrix4fv(u.model, 1, GL_FALSE, m);
  NormalMatrix(model, n);
  glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, n);
  glUniform4f(u.color, color.r, color.g, color.b, color.a);
}

}  // namespace

SceneRenderer::SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures, TextRasterizer& text)
    : meshes_(meshes),
      textures_(textures),
      depth_("depth", shaders::kDepthVertex, shaders::kDepthFragment),
      labels_(text) {
  // The index is two flags, 1 for a texture and 2 for shadows, so 3 is both. Begin counts on this
  // order when it treats 2 and 3 as the shadowed programs.
  static const char* const kLitNames[4] = {"lit", "lit textured", "lit with shadows", "lit textured with shadows"};
  for (int v = 0; v < 4; ++v) {
    lit_[v] = std::make_unique<GlProgram>(kLitNames[v], shaders::LitVertex(v >= 2).c_str(),
                                          shaders::LitFragment(v >= 2, (v & 1) != 0).c_str());
    litUniforms_[v] = LookUp(*lit_[v]);
  }
  lit_[kTubeVariant] = std::make_unique<GlProgram>("lit tubes", shaders::kTubeVertex, shaders::TubeFragment().c_str());
  litUniforms_[kTubeVariant] = LookUp(*lit_[kTubeVariant]);
  for (int t = 0; t < 2; ++t) {
    cameraImage_[t] = std::make_unique<GlProgram>(t ? "camera image textured" : "camera image",
                                                  shaders::kCameraImageVertex, shaders::CameraImageFragment(t).c_str());
    GlProgram& p = *cameraImage_[t];
    cameraImageUniforms_[t] = {p.Uniform("uModel"),          p.Uniform("uViewProjection"), p.Uniform("uNormalMatrix"),
                               p.Uniform("uColor"),          p.Uniform("uTexture"),        p.Uniform("uCameraPosition"),
                               p.Uniform("uAmbient"),        p.Uniform("uLightDirection"), p.Uniform("uLightColor")};
  }
  d_ = {depth_.Uniform("uModel"), depth_.Uniform("uViewProjection")};
  // A depth map of one texel at the farthest depth (all bits set reads as 1.0), with comparison
  // switched on. Begin binds it when there is no shadow map, so the shadow sampler still finds a
  // depth texture of the right kind, and a reference depth up to 1 passes the comparison.
  glGenTextures(1, &noShadowTexture_);
  glBindTexture(GL_TEXTURE_2D, noShadowTexture_);
  const GLuint farthest = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farthest);
  // The default minifying filter expects mipmaps, and a texture with a single level would be
  // incomplete under it.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool SceneRenderer::ok() const {
  for (const auto& p : lit_)
    if (!p->ok()) return false;
  for (const auto& p : cameraImage_)
    if (!p->ok()) return false;
  return depth_.ok() && labels_.ok();
}

// The braces fill LitUniforms by position, so this order must follow the order of its members.
SceneRenderer::LitUniforms SceneRenderer::LookUp(GlProgram& p) {
  return {p.Uniform("uModel"),          p.Uniform("uViewProjection"), p.Uniform("uNormalMatrix"),
          p.Uniform("uShadowMatrix"),   p.Uniform("uColor"),          p.Uniform("uTexture"),
          p.Uniform("uCameraPosition"), p.Uniform("uAmbient"),        p.Uniform("uLightCount"),
          p.Uniform("uLightDirection"), p.Uniform("uLightColor"),     p.Uniform("uShadowLight"),
          p.Uniform("uShadowMap"),      p.Uniform("uShadowTexel")};
}

SceneRenderer::~SceneRenderer() { glDeleteTextures(1, &noShadowTexture_); }

void SceneRenderer::EndFrame() {
  labels_.EndFrame();
  // The batches of a camera that did not draw go with it.
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
    } else {
      // The count outlives the batches: uploads() is a running total and would drop if theirs
      // vanished with them.
      releasedBatchUploads_ += it->second.batches ? it->second.batches->uploads() : 0;
      it = batches_.erase(it);
    }
  }
  // A picture whose camera did not draw this frame lost its texture.
  for (auto it = pictures_.begin(); it != pictures_.end();) {
    if (it->second.drawn) {
      it->second.drawn = false;
      ++it;
    } else {
      it = pictures_.erase(it);
    }
  }
}

size_t SceneRenderer::liveCount() const {
  // Covers labels and batches; the shared mesh and texture caches count their own objects, and
  // Renderer adds the three up.
  size_t count = labels_.liveCount();
  for (const auto& [camera, b] : batches_) count += b.batches ? b.batches->liveCount() : 0;
  return count;
}

long SceneRenderer::uploads() const {
  long count = labels_.uploads() + releasedBatchUploads_;
  for (const auto& [camera, b] : batches_) count += b.batches ? b.batches->uploads() : 0;
  return count;
}

void SceneRenderer::Clear() {
  labels_.Clear();
  for (const auto& [camera, b] : batches_) releasedBatchUploads_ += b.batches ? b.batches->uploads() : 0;
  batches_.clear();
  pictures_.clear();
  // RenderShadows never stores 0 here, so the next map it needs is drawn afresh.
  shadowSignature_ = 0;
}

SceneRenderer::FoundKind SceneRenderer::KindOf(const std::type_info& type) {
  // By the type's address first: comparing type_info objects that differ
  // compares their names, a string compare for each of ten thousand
  // components a frame. A program has a handful of component types.
  for (const auto& [known, kind] : kinds_)
    if (known == &type) return kind;
  // The exact types: nothing derives from these four.
  const FoundKind kind = type == typeid(engine::MeshRenderer) ? FoundKind::Renderer
                         : type == typeid(engine::TextMesh)   ? FoundKind::Text
                         : type == typeid(engine::Camera)     ? FoundKind::Camera
                         : type == typeid(engine::Light)      ? FoundKind::Light
                                                              : FoundKind::Other;
  // Uninteresting types are remembered too, as Other, so the slow comparison above runs once for
  // each type_info address.
  kinds_.emplace_back(&type, kind);
  return kind;
}

void SceneRenderer::Find(const engine::Runtime& runtime) {
  found_.cameras.clear();
  found_.lights.clear();
  found_.renderers.clear();
  found_.texts.clear();
  for (engine::Component* c : runtime.FindObjectsOfType<engine::Component>()) {
    // typeid on the dereferenced pointer gives the component's actual class, and the match is
    // exact, which is what makes the static_casts below valid. The lists hold plain pointers into
    // the runtime, so they are filled again by each Prepare.
    switch (KindOf(typeid(*c))) {
      case FoundKind::Renderer: found_.renderers.push_back(static_cast<engine::MeshRenderer*>(c)); break;
      case FoundKind::Text: found_.texts.push_back(static_cast<engine::TextMesh*>(c)); break;
      case FoundKind::Camera: found_.cameras.push_back(static_cast<engine::Camera*>(c)); break;
      case FoundKind::Light: found_.lights.push_back(static_cast<engine::Light*>(c)); break;
      case FoundKind::Other: break;
    }
  }
}

SceneRenderer::Lights SceneRenderer::CollectLights() const {
  Lights lights;
  for (engine::Light* light : found_.lights) {
    // The arrays hold four lights of three floats each. Directional lights past the fourth, in the
    // order the runtime lists them, are left out.
    if (light->type != engine::LightType::Directional || lights.count >= 4) continue;
    // forward() is the way the light travels; the shading arrays hold the opposite, the way from a
    // surface to the light. shadowDirection below keeps the travelling direction, because
    // RenderShadows looks along it.
    const Vector3 toLight = light->transform()->forward() * -1.0f;
    const int i = lights.count++;
    lights.direction[i * 3 + 0] = toLight.x;
    lights.direction[i * 3 + 1] = toLight.y;
    lights.direction[i * 3 + 2] = toLight.z;
    lights.color[i * 3 + 0] = light->color.r * light->intensity;
    lights.color[i * 3 + 1] = light->color.g * light->intensity;
    lights.color[i * 3 + 2] = light->color.b * light->intensity;
    // There is one shadow map, so the first light that asks for shadows gets it and later ones
    // shine without.
    if (lights.shadowed < 0 && light->shadows != engine::LightShadows::None) {
      lights.shadowed = i;
      lights.shadowDirection = light->transform()->forward();
    }
  }
  return lights;
}

void SceneRenderer::Collect(const engine::Camera& camera, const Matrix4x4& viewProjection, std::vector<Item>& opaque,
                            std::vector<Item>& transparent) {
  const Vector3 eye = camera.transform()->position();
  // Batches are kept per camera and between frames. Marking them used here is what saves them from
  // the next EndFrame.
  CameraBatches& cameraBatches = batches_[&camera];
  if (!cameraBatches.batches) cameraBatches.batches = std::make_unique<StaticBatches>();
  cameraBatches.used = true;
  StaticBatches& batches = *cameraBatches.batches;
  // Each renderer's objects lie scattered over the heap: the next ones are
  // asked for while this one is worked on.
  const std::vector<engine::MeshRenderer*>& renderers = found_.renderers;
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < renderers.size(); ++i) {
    // Two stages, because gameObject() must read the renderer itself: the renderer is requested 16
    // places ahead, and by the time it is 8 places ahead it should be in the cache, so that asking
    // it for its object does not stall.
    if (i + 2 * kAhead < renderers.size()) __builtin_prefetch(renderers[i + 2 * kAhead]);
    if (i + kAhead < renderers.size()) __builtin_prefetch(renderers[i + kAhead]->gameObject());
    engine::MeshRenderer* renderer = renderers[i];
    engine::GameObject* object = renderer->gameObject();
    if (!InMask(camera.cullingMask, object->layer())) continue;
    auto* filter = object->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) continue;
    static const engine::Material kDefault;
    const engine::Material& material = renderer->sharedMaterial ? *renderer->sharedMaterial : kDefault;
    const Matrix4x4 model = object->transform()->localToWorldMatrix();
    const bool seeThrough = material.color.a < 1.0f;
    unsigned texture = 0;
    if (!material.texture.empty()) texture = MaterialTexture(material.texture);
    // A settled surface is drawn from its batch, with no copy of its own.
    if (!seeThrough && batches.Offer({renderer, &filter->mesh, model,
                                      {material.color, texture, renderer->castShadows, renderer->receiveShadows,
                                       object->layer()}}))
      continue;
    const GpuMesh* mesh = meshes_.Get(filter->mesh);
    if (!mesh) continue;
    const bool visible = InView(viewProjection, model, mesh->lo, mesh->hi);
    // An opaque caster out of view stays in the list, since its shadow may fall on something in
    // view. See-through surfaces cast none, so out of view they can go at once.
    if (!visible && (seeThrough || !renderer->castShadows)) continue;
    Item item{mesh, model, material.color, texture, renderer->castShadows, renderer->receiveShadows};
    item.visible = visible;
    // Measured to the middle of the mesh's box in world space. The opaque pass sorts by it nearest
    // first, the see-through pass farthest first.
    item.distance = Vector3::Distance(eye, item.model.MultiplyPoint3x4((mesh->lo + mesh->hi) * 0.5f));
    if (seeThrough) {
      item.castShadows = false;  // see-through glass lets the light pass
      transparent.push_back(item);
    } else {
      opaque.push_back(item);
    }
  }
  for (const StaticBatches::Batch* batch : batches.Finish()) {
    // A batch's vertices and box are already in world space, so it is drawn and tested with no
    // model matrix of its own.
    const Matrix4x4 identity = Matrix4x4::identity();
    const bool visible = InView(viewProjection, identity, batch->gpu.lo, batch->gpu.hi);
    const StaticBatches::Look& look = batch->look;
    if (!visible && !look.castShadows) continue;
    Item item{&batch->gpu, identity, look.color, look.texture, look.castShadows, look.receiveShadows};
    item.visible = visible;
    item.shape = batch->shape;
    item.distance = Vector3::Distance(eye, (batch->gpu.lo + batch->gpu.hi) * 0.5f);
    opaque.push_back(item);
  }
}

unsigned SceneRenderer::MaterialTexture(const std::string& path) {
  // A path that failed to load is not tried again, which spares a failing load per renderer and
  // frame. The 0 returned means untextured, and Draw picks its program by it.
  if (missingTextures_.count(path)) return 0;
  auto texture = engine::Resources::LoadTexture(path);
  if (!texture) {
    missingTextures_.insert(path);
    return 0;
  }
  return textures_.Get(texture);
}

// Returns true when the map is ready for this camera's draw, newly drawn or reused. A false return
// leaves the map and its signature as they were, so a later camera or frame can still reuse them.
bool SceneRenderer::RenderShadows(const Lights& lights, const std::vector<Item>& opaque,
                                  const std::vector<Item>& transparent) {
  if (lights.shadowed < 0 || !depth_.ok()) return false;
  // Boxes in the light's frame: what receives in view decides whether the
  // map is needed at all (some caster stands between the light and it).
  // The map itself covers every receiver the lists hold, in view or not,
  // with the casters that can shade them: so it stays the same while only
  // the camera moves, and is drawn again only when the light or they do.
  const Vector3 forward = lights.shadowDirection.normalized();
  // A light within about 8 degrees of vertical runs nearly parallel to the usual up vector, which
  // would leave the rotation undefined. A sun straight overhead, forward (0, -1, 0), therefore
  // takes +Z as its up.
  const Vector3 up = std::fabs(forward.y) > 0.99f ? Vector3{0, 0, 1} : Vector3::up();
  // The origin serves as well as any other position, because these boxes are only compared with
  // one another.
  const Matrix4x4 toLight = ViewMatrix({0, 0, 0}, engine::Quaternion::LookRotation(forward, up));
  LightBox inView, all;
  int receiverCount = 0;
  const Item* onlyReceiver = nullptr;
  constexpr float kBig = std::numeric_limits<float>::max();
  Vector3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  for (const auto* list : {&opaque, &transparent})
    for (const Item& item : *list) {
      // Label items carry a null mesh and must be passed over before the mesh is read.
      if (!item.receiveShadows || item.label >= 0) continue;
      const LightBox box = InLightFrame(toLight, item.model, item.mesh->lo, item.mesh->hi);
      all.Grow(box);
      GrowBounds(item.model, item.mesh->lo, item.mesh->hi, lo, hi);
      if (!item.visible) continue;
      inView.Grow(box);
      ++receiverCount;
      onlyReceiver = &item;
    }
  if (receiverCount == 0) return false;
  // Beside the receivers across the light, or wholly behind them along it: no shade on them.
  const auto shades = [](const LightBox& caster, const LightBox& on) {
    // z grows along the light. For receivers at z 1 to 4, a caster at 5 to 6 lies beyond them and
    // cannot shade them, while one at 0 to 1 can, if the two overlap in x and y.
    return !(caster.hi.x < on.lo.x || caster.lo.x > on.hi.x || caster.hi.y < on.lo.y || caster.lo.y > on.hi.y ||
             caster.lo.z > on.hi.z);
  };
  size_t signature = 0;
  bool anyCaster = false;
  std::vector<const Item*>& casters = shadowCasters_;
  casters.clear();
  for (const Item& item : opaque) {
    if (!item.castShadows) continue;
    const LightBox box = InLightFrame(toLight, item.model, item.mesh->lo, item.mesh->hi);
    if (!shades(box, all)) continue;
    // A lone flat floor in view is both caster and receiver, yet cannot shade itself; without this
    // test it would ask for a map that shows nothing.
    const bool onlyItself = receiverCount == 1 && &item == onlyReceiver && Flat(*item.mesh);
    anyCaster = anyCaster || (!onlyItself && shades(box, inView));
    // Kept even when it shades nothing in view. If the casters followed the view, the signature
    // would change with each camera move and the map would be redrawn.
    casters.push_back(&item);
    GrowBounds(item.model, item.mesh->lo, item.mesh->hi, lo, hi);
    Mix(signature, reinterpret_cast<size_t>(item.mesh));
    // The address alone cannot tell that a mesh's contents were refreshed, so its upload number
    // goes in beside it.
    Mix(signature, static_cast<size_t>(item.mesh->upload));
    MixMatrix(signature, item.model);
  }
  if (!anyCaster) return false;
  const float frame[9] = {forward.x, forward.y, forward.z, lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
  // The map is set up from these nine numbers, so a changed direction or changed bounds must count
  // as a changed map.
  MixFloats(signature, frame, 9);
  // Zero is kept for "no map drawn", the value Clear sets.
  if (signature == 0) signature = 1;
  if (!shadowMap_) shadowMap_ = std::make_unique<ShadowMap>();
  if (signature == shadowSignature_) return true;  // the light and what it falls on are as in the map
  shadowSignature_ = signature;
  shadowMap_->Begin(forward, lo, hi);
  depth_.Use();
  float m[16];
  ToColumnMajor(shadowMap_->lightMatrix(), m);
  glUniformMatrix4fv(d_.viewProjection, 1, GL_FALSE, m);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more on surfaces that slope steeply to it, so
  // that rounding does not make a lit surface shade itself. It has to be switched off after the
  // loop, or the scene's own depths would shift as well.
  glPolygonOffset(2.0f, 4.0f);
  for (const Item* item : casters) {
    ToColumnMajor(item->model, m);
    glUniformMatrix4fv(d_.model, 1, GL_FALSE, m);
    glBindVertexArray(item->mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  return true;
}

// Reduces what shows in a camera's picture to one number, so that DrawCameras can tell whether the
// texture already holds it. The hash depends on the order of the items, so it is taken while the
// lists are still in the order they were collected, before the passes sort them.
size_t SceneRenderer::Signature(const View& view, const Lights& lights, bool shadows,
                                const engine::Color& background) const {
  size_t hash = 0;
  MixMatrix(hash, view.viewProjection);
  MixFloats(hash, &view.position.x, 3);
  MixColor(hash, background);
  Mix(hash, static_cast<size_t>(lights.count));
  MixFloats(hash, lights.direction, 12);
  MixFloats(hash, lights.color, 12);
  // Takes in the shadow casters, including those out of view that the loop below passes over.
  Mix(hash, shadows ? shadowSignature_ : 0);
  for (const auto* list : {&opaque_, &transparent_})
    for (const Item& item : *list) {
      // A surface out of view can change the picture through its shadow, and the shadow signature
      // above stands for that.
      if (!item.visible) continue;
      if (item.label >= 0) {
        const LabelPass::Label& l = labelList_[static_cast<size_t>(item.label)];
        MixMatrix(hash, l.model);
        MixColor(hash, l.color);
        Mix(hash, reinterpret_cast<size_t>(l.atlas));
        MixFloats(hash, l.atlas->uv, 4);
        continue;
      }
      Mix(hash, reinterpret_cast<size_t>(item.mesh));
      Mix(hash, static_cast<size_t>(item.mesh->upload));
      MixMatrix(hash, item.model);
      MixColor(hash, item.color);
      Mix(hash, item.texture);
      Mix(hash, item.receiveShadows);
    }
  // This is a total for the whole cache, so an upload to an unrelated texture also causes a
  // redraw: more work than needed, but no stale picture.
  Mix(hash, static_cast<size_t>(textures_.uploads()));  // a texture's pixels changed
  return hash;
}

void SceneRenderer::Begin(const View& view, const Lights& lights, bool shadows) {
  float vp[16], sm[16];
  ToColumnMajor(view.viewProjection, vp);
  if (shadows) ToColumnMajor(shadowMap_->lightMatrix(), sm);
  for (int v = 0; v <= kTubeVariant; ++v) {
    const bool shadowed = v >= 2 && v < kTubeVariant;
    // Without a map Draw does not choose these programs, since it combines `shadows` with the
    // item's own flag, so their uniforms may stay stale.
    if (shadowed && !shadows) continue;
    const LitUniforms& u = litUniforms_[v];
    lit_[v]->Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, vp);
    glUniform3f(u.cameraPosition, view.position.x, view.position.y, view.position.z);
    // A scene without directional lights gets full ambient, so that its surfaces are not left dim.
    glUniform1f(u.ambient, lights.count > 0 ? view.ambient : 1.0f);
    glUniform1i(u.lightCount, lights.count);
    if (lights.count > 0) {
      glUniform3fv(u.lightDirection, lights.count, lights.direction);
      glUniform3fv(u.lightColor, lights.count, lights.color);
    }
    // Samplers take unit numbers, not texture names: unit 0 is the surface's colour texture, unit
    // 1 the shadow map bound below.
    glUniform1i(u.texture, 0);
    glUniform1i(u.shadowMap, 1);
    glUniform1i(u.shadowLight, shadowed ? lights.shadowed : -1);
    if (shadowed) {
      glUniformMatrix4fv(u.shadowMatrix, 1, GL_FALSE, sm);
      glUniform2f(u.shadowTexel, 1.0f / ShadowMap::kSize, 1.0f / ShadowMap::kSize);
    }
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_->texture() : noShadowTexture_);
  // Draw binds colour textures without choosing a unit, so unit 0 must be active again.
  glActiveTexture(GL_TEXTURE0);
  // The loop left its last program in use. Forgetting the current variant makes the first Draw
  // select its own.
  current_ = -1;
}

void SceneRenderer::CullBackFaces(bool on) {
  // The flag mirrors the OpenGL state and saves repeated calls. Code that changes culling directly
  // would put the two out of step.
  if (on == cullingBack_) return;
  cullingBack_ = on;
  if (on) {
    glFrontFace(GL_CW);  // the scene's front faces turn clockwise on screen
    glEnable(GL_CULL_FACE);
  } else {
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
  }
}

void SceneRenderer::Draw(const Item& item, bool shadows) {
  CullBackFaces(item.shape == StaticBatches::Shape::OneSided);
  // The tube shape decides before shadows and texture do: a batch of tubes is drawn with the tube
  // program, for which Begin sets no shadow light.
  const int variant = item.shape == StaticBatches::Shape::Tubes
                          ? kTubeVariant
                          : Variant(shadows && item.receiveShadows, item.texture != 0);
  if (variant != current_) {
    lit_[variant]->Use();
    current_ = variant;
  }
  SetObjectUniforms(litUniforms_[variant], item.model, item.color);
  // Untextured items unbind too: the colour sampler must never see a texture
  // left bound by earlier work (WebGL refuses a depth texture there).
  glBindTexture(GL_TEXTURE_2D, item.texture);
  glBindVertexArray(item.mesh->vertexArray);
  glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void SceneRenderer::DrawTransparent(const View& view, bool shadows) {
  // Blending needs the farthest surface first. The stable sort keeps items at equal distance in
  // the order they were collected, so they do not swap places from frame to frame.
  std::stable_sort(transparent_.begin(), transparent_.end(),
                   [](const Item& a, const Item& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up properly: a surface of alpha 0.5 over an
  // empty pixel leaves 0.5, where the colour factors would leave 0.5 x 0.5 = 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces are still tested against the opaque depths but write none, so one does
  // not cut away another behind it.
  glDepthMask(GL_FALSE);
  // Sorted as glass, label, label, glass, the list takes three steps: a surface, one run of two
  // labels, a surface.
  for (size_t i = 0; i < transparent_.size();) {
    if (transparent_[i].label < 0) {
      Draw(transparent_[i++], shadows);
      continue;
    }
    // A run of labels between two see-through surfaces: drawn together.
    labelRun_.clear();
    for (; i < transparent_.size() && transparent_[i].label >= 0; ++i)
      labelRun_.push_back(labelList_[static_cast<size_t>(transparent_[i].label)]);
    drawCalls_ += labels_.Draw(view.viewProjection, labelRun_.data(), labelRun_.data() + labelRun_.size());
    labelsDrawn_ += static_cast<int>(labelRun_.size());
    // The label pass may have changed the program, so the next surface must select its own again.
    current_ = -1;
  }
  // The next camera clears its depth buffer before it turns depth writes on, and glClear obeys
  // this mask; left off here, the old depths would survive that clear.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void SceneRenderer::DrawCameraImage(CameraImage& image, const CameraImageView& pose, const engine::Runtime& runtime,
                                    const Viewport& viewport) {
  if (!ok()) return;
  const Matrix4x4 viewProjection = PerspectiveMatrix(pose.fieldOfView, Aspect(runtime), 0.05f, 100.0f) *
                                   ViewMatrix(pose.position, pose.rotation);
  // A soft light from above and behind the phone, as a room's ceiling
  // lights would give; it fills 1.1 x (1 - ambient): a floor near full
  // brightness.
  const float ambient = 0.62f, lightColor = 1.1f;
  // The vector's length is about 1.118, which leaves y at 0.894. By the sum above, an
  // upward-facing floor gets 0.62 + 1.1 x 0.38 x 0.894, about 0.99 of its colour.
  const Vector3 toLight = (Vector3{0.3f, 1.0f, -0.4f}).normalized();
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  float vp[16];
  ToColumnMajor(viewProjection, vp);
  // Uniform values belong to a program, so both get the frame's values up front and the item loop
  // can switch freely between them.
  for (int t = 0; t < 2; ++t) {
    const CameraImageUniforms& u = cameraImageUniforms_[t];
    cameraImage_[t]->Use();
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, vp);
    glUniform3f(u.cameraPosition, pose.position.x, pose.position.y, pose.position.z);
    glUniform1f(u.ambient, ambient);
    glUniform3f(u.lightDirection, toLight.x, toLight.y, toLight.z);
    glUniform3f(u.lightColor, lightColor, lightColor, lightColor);
    glUniform1i(u.texture, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  int current = -1;
  for (const CameraImageItem& source : image.items()) {
    const GpuMesh* mesh = meshes_.Get(source.mesh);
    if (!mesh) continue;
    const unsigned texture = textures_.Get(source.texture);
    const int t = texture != 0 ? 1 : 0;
    if (t != current) {
      cameraImage_[t]->Use();
      current = t;
    }
    SetObjectUniforms(cameraImageUniforms_[t], source.model, source.color);
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindVertexArray(mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

void SceneRenderer::Prepare(const engine::Runtime& runtime) {
  shownCount_ = 0;
  prepared_ = false;
  if (!ok()) return;
  Find(runtime);
  const float aspect = Aspect(runtime);
  const auto& screen = const_cast<engine::Runtime&>(runtime).screen();
  for (engine::Camera* camera : found_.cameras) {
    // Entries are reused from frame to frame so that their lists keep their memory. shownCount_,
    // not the vector's size, tells how many are valid in this frame.
    if (shownCount_ == shown_.size()) shown_.emplace_back();
    Shown& shown = shown_[shownCount_++];
    shown.camera = camera;
    shown.view = View{};
    shown.view.position = camera->transform()->position();
    shown.view.viewProjection =
        ProjectionFor(*camera, aspect) * ViewMatrix(shown.view.position, camera->transform()->rotation());
    shown.opaque.clear();
    shown.transparent.clear();
    shown.labels.clear();
    Collect(*camera, shown.view.viewProjection, shown.opaque, shown.transparent);
    labels_.Collect(found_.texts, *camera, shown.view.viewProjection, static_cast<float>(screen.width),
                    static_cast<float>(screen.height), shown.labels);
    for (size_t i = 0; i < shown.labels.size(); ++i) {
      const LabelPass::Label& l = shown.labels[i];
      // A label joins the see-through list so that it is sorted by distance among the glass
      // surfaces. It has no mesh; its `label` is an index into this camera's own label list.
      Item item{nullptr, l.model, l.color, 0, false, false, l.distance};
      item.label = static_cast<int>(i);
      shown.transparent.push_back(item);
    }
  }
  prepared_ = true;
}

void SceneRenderer::DrawCameras(const engine::Runtime& runtime, const Viewport& viewport,
                                const engine::Texture2D* fullFramePicture) {
  pictureOnFrame_ = nullptr;
  if (!ok()) return;
  if (!prepared_) Prepare(runtime);
  // Drawing uses the lists up, so the next frame has to prepare again.
  prepared_ = false;
  // Cameras with target textures bind other framebuffers, so the caller's is remembered here, used
  // for the screen cameras and bound again at the end.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  framebuffer_ = static_cast<unsigned>(bound);
  drawOrder_.clear();
  for (size_t i = 0; i < shownCount_; ++i) drawOrder_.push_back(&shown_[i]);
  // Only a picture that one camera alone draws can go onto the frame.
  if (fullFramePicture && std::count_if(drawOrder_.begin(), drawOrder_.end(), [&](const Shown* s) {
                            return s->camera->targetTexture.get() == fullFramePicture;
                          }) != 1)
    fullFramePicture = nullptr;
  // Cameras drawing into textures first, so that the screen's UI can show
  // their pictures, then those drawing onto the screen, each group in depth
  // order; last the one whose picture may go onto the frame over them all.
  const auto group = [fullFramePicture](const engine::Camera* c) {
    if (fullFramePicture && c->targetTexture.get() == fullFramePicture) return 2;
    return c->targetTexture ? 0 : 1;
  };
  // A texture camera of depth 5 thus still draws before screen cameras of depth 0 and 1. Cameras
  // of equal group and depth stay in the order they were found.
  std::stable_sort(drawOrder_.begin(), drawOrder_.end(), [&](const Shown* a, const Shown* b) {
    return group(a->camera) != group(b->camera) ? group(a->camera) < group(b->camera)
                                                : a->camera->depth < b->camera->depth;
  });
  const Lights lights = CollectLights();
  for (Shown* shown : drawOrder_) {
    engine::Camera* camera = shown->camera;
    unsigned target = framebuffer_;
    Viewport area = viewport;
    Picture* picture = nullptr;
    if (camera->targetTexture) {
      const GpuRenderTexture* gpu = textures_.RenderTexture(camera->targetTexture, viewport.width, viewport.height);
      // The picture record is not marked as drawn on this path, so EndFrame forgets it.
      if (!gpu) continue;
      target = gpu->framebuffer;
      area = {0, 0, gpu->width, gpu->height};
      textures_.SetPictureOpaque(*gpu, camera->backgroundColor.a > 0.0f);
      picture = &pictures_[camera->targetTexture.get()];
    }
    const View& view = shown->view;
    // This camera's lists become the ones the passes below read.
    opaque_.swap(shown->opaque);
    transparent_.swap(shown->transparent);
    // Must move together with transparent_, whose label items are indices into it. The swaps copy
    // nothing, and the lists left behind in `shown` are cleared by the next Prepare.
    labelList_.swap(shown->labels);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    // Comes before Signature, which mixes in the shadow signature this call may have just changed.
    const bool shadows = RenderShadows(lights, opaque_, transparent_);
    if (picture) {
      size_t signature = Signature(view, lights, shadows, camera->backgroundColor);
      const int size[2] = {area.width, area.height};
      // The size is part of the picture: 1280 x 720 becomes 1280 x 65536 + 720 = 83886800, a
      // number that stays distinct while heights are below 65536.
      Mix(signature, static_cast<size_t>(size[0]) * 65536 + static_cast<size_t>(size[1]));
      picture->drawn = true;
      // Changed on this frame and on the one before: turning, not one step
      // (of the sun, say) that the texture can keep.
      const bool changed = picture->shown != signature;
      // With signatures A, A, B, C on successive frames, B is a first change and goes into the
      // texture; C is a second change in a row and may go onto the frame.
      const bool turning = changed && picture->changedBefore;
      // `shown` is what the camera last produced, `signature` what the texture holds. They part
      // while the picture goes straight onto the frame.
      picture->shown = signature;
      picture->changedBefore = changed;
      if (picture->valid && picture->signature == signature) continue;  // the texture holds this very picture
      // Cleared to an opaque colour, the picture covers the frame as the
      // UI's copy would: drawn there, it saves the copy.
      if (turning && camera->targetTexture.get() == fullFramePicture && camera->backgroundColor.a > 0.0f) {
        target = framebuffer_;
        area = viewport;
        // The texture has missed this picture. Marking it invalid makes the first frame on which
        // nothing changes draw into it, even though the signature has settled.
        picture->valid = false;
        pictureOnFrame_ = fullFramePicture;
      } else {
        picture->signature = signature;
        picture->valid = true;
      }
    }

    // RenderShadows may have bound the map's framebuffer since the bind above, and `target` may
    // have become the frame.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(area.x, area.y, area.width, area.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    const engine::Color bg = camera->backgroundColor;
    // An alpha of 0 keeps the colours already there, such as the camera image, and clears the
    // depth alone, so that this camera draws over them.
    if (bg.a > 0.0f) {
      glClearColor(bg.r, bg.g, bg.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    Begin(view, lights, shadows);
    // Nearest first: what they hide then fails the depth test unshaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item& a, const Item& b) { return a.distance < b.distance; });
    // Items out of view were kept for the shadow map alone.
    for (const Item& item : opaque_)
      if (item.visible) Draw(item, shadows);
    // Restores the default culling state before the see-through pass, whose label draws do not go
    // through Draw and so would not set it.
    CullBackFaces(false);
    DrawTransparent(view, shadows);
  }
  // The canvases are drawn next, into the framebuffer and viewport the caller set up.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glBindVertexArray(0);
}

}  // namespace render
