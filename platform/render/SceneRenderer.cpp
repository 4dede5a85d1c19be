#include "render/SceneRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <limits>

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

namespace render {
namespace {

using engine::Matrix4x4;
using engine::Vector3;

constexpr float kMetresPerTextPixel = engine::TextMesh::kMetresPerTextPixel;

std::shared_ptr<engine::Mesh> UnitQuad() {
  auto quad = std::make_shared<engine::Mesh>();
  quad->name = "TextQuad";
  quad->vertices = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
  quad->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  quad->normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
  quad->triangles = {0, 1, 2, 0, 2, 3};
  quad->MarkChanged();
  return quad;
}

bool InMask(int mask, int layer) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1) != 0; }

// Corners of the world-space box around a local box.
void GrowBounds(const Matrix4x4& model, Vector3 lo, Vector3 hi, Vector3& outLo, Vector3& outHi) {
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

float Aspect(const engine::Runtime& runtime) {
  const auto& screen = const_cast<engine::Runtime&>(runtime).screen();
  return screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height) : 1.0f;
}

}  // namespace

SceneRenderer::SceneRenderer(GpuMeshCache& meshes, GpuTextureCache& textures)
    : meshes_(meshes),
      textures_(textures),
      lit_("lit", shaders::kLitVertex, shaders::LitFragment(true).c_str()),
      litWithoutShadows_("lit without shadows", shaders::kLitVertex, shaders::LitFragment(false).c_str()),
      depth_("depth", shaders::kDepthVertex, shaders::kDepthFragment),
      quad_(UnitQuad()) {
  shadowedUniforms_ = LookUp(lit_);
  unshadowedUniforms_ = LookUp(litWithoutShadows_);
  u_ = unshadowedUniforms_;
  d_ = {depth_.Uniform("uModel"), depth_.Uniform("uViewProjection")};
  glGenTextures(1, &noShadowTexture_);
  glBindTexture(GL_TEXTURE_2D, noShadowTexture_);
  const GLuint farthest = 0xFFFFFFFFu;
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1, 1, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, &farthest);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindTexture(GL_TEXTURE_2D, 0);
}

SceneRenderer::LitUniforms SceneRenderer::LookUp(GlProgram& p) {
  return {p.Uniform("uModel"),          p.Uniform("uViewProjection"), p.Uniform("uNormalMatrix"),
          p.Uniform("uShadowMatrix"),   p.Uniform("uColor"),          p.Uniform("uTexture"),
          p.Uniform("uTextured"),       p.Uniform("uLit"),            p.Uniform("uCameraPosition"),
          p.Uniform("uAmbient"),        p.Uniform("uLightCount"),     p.Uniform("uLightDirection"),
          p.Uniform("uLightColor"),     p.Uniform("uShadowLight"),    p.Uniform("uReceiveShadows"),
          p.Uniform("uShadowMap"),      p.Uniform("uShadowTexel")};
}

SceneRenderer::~SceneRenderer() { glDeleteTextures(1, &noShadowTexture_); }

SceneRenderer::Lights SceneRenderer::CollectLights(const engine::Runtime& runtime) {
  Lights lights;
  for (engine::Light* light : runtime.FindObjectsOfType<engine::Light>()) {
    if (light->type != engine::LightType::Directional || lights.count >= 4) continue;
    const Vector3 toLight = light->transform()->forward() * -1.0f;
    const int i = lights.count++;
    lights.direction[i * 3 + 0] = toLight.x;
    lights.direction[i * 3 + 1] = toLight.y;
    lights.direction[i * 3 + 2] = toLight.z;
    lights.color[i * 3 + 0] = light->color.r * light->intensity;
    lights.color[i * 3 + 1] = light->color.g * light->intensity;
    lights.color[i * 3 + 2] = light->color.b * light->intensity;
    if (lights.shadowed < 0 && light->shadows != engine::LightShadows::None) {
      lights.shadowed = i;
      lights.shadowDirection = light->transform()->forward();
    }
  }
  return lights;
}

void SceneRenderer::Collect(const engine::Runtime& runtime, const engine::Camera& camera,
                            const Matrix4x4& viewProjection, std::vector<Item>& opaque,
                            std::vector<Item>& transparent) {
  const Vector3 eye = camera.transform()->position();
  for (engine::MeshRenderer* renderer : runtime.FindObjectsOfType<engine::MeshRenderer>()) {
    engine::GameObject* object = renderer->gameObject();
    if (!InMask(camera.cullingMask, object->layer())) continue;
    auto* filter = object->GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) continue;
    const GpuMesh* mesh = meshes_.Get(filter->mesh);
    if (!mesh) continue;
    static const engine::Material kDefault;
    const engine::Material& material = renderer->sharedMaterial ? *renderer->sharedMaterial : kDefault;
    const Matrix4x4 model = object->transform()->localToWorldMatrix();
    const bool visible = InView(viewProjection, model, mesh->lo, mesh->hi);
    const bool seeThrough = material.color.a < 1.0f;
    if (!visible && (seeThrough || !renderer->castShadows)) continue;
    unsigned texture = 0;
    if (!material.texture.empty()) texture = MaterialTexture(material.texture);
    Item item{mesh, model, material.color, texture, renderer->castShadows, renderer->receiveShadows, true, 0.0f};
    item.visible = visible;
    if (seeThrough) {
      item.castShadows = false;  // see-through glass lets the light pass
      item.distance = Vector3::Distance(eye, item.model.MultiplyPoint3x4((mesh->lo + mesh->hi) * 0.5f));
      transparent.push_back(item);
    } else {
      opaque.push_back(item);
    }
  }
}

void SceneRenderer::CollectTexts(const engine::Runtime& runtime, const engine::Camera& camera,
                                 const Matrix4x4& viewProjection, std::vector<Item>& transparent) {
  const GpuMesh* quad = meshes_.Get(quad_);
  if (!quad) return;
  const Vector3 eye = camera.transform()->position();
  for (engine::TextMesh* label : runtime.FindObjectsOfType<engine::TextMesh>()) {
    engine::GameObject* object = label->gameObject();
    if (label->text.empty() || !InMask(camera.cullingMask, object->layer())) continue;
    TextRequest request;
    request.text = label->text;
    request.fontSize = static_cast<float>(label->fontSize > 0 ? label->fontSize : 13);
    // Labels are seen close up over the camera picture: sharper than their
    // font size, with a dark edge so that they read on a white wall.
    request.scale = 3.0f;
    request.outline = true;
    const GpuText& text = textures_.GetText(request);
    if (!text.texture) continue;
    const float metres = label->characterSize * kMetresPerTextPixel;
    const float w = text.layout.drawnWidth * metres, h = text.layout.drawnHeight * metres;
    float x = -w * 0.5f, y = 0.0f;
    switch (label->anchor) {
      case engine::TextAnchor::UpperLeft: x = 0; y = -h; break;
      case engine::TextAnchor::UpperCenter: y = -h; break;
      case engine::TextAnchor::MiddleLeft: x = 0; y = -h * 0.5f; break;
      case engine::TextAnchor::MiddleCenter: y = -h * 0.5f; break;
      case engine::TextAnchor::LowerCenter: break;
    }
    const Matrix4x4 model = object->transform()->localToWorldMatrix() * Matrix4x4::Translate({x, y, 0}) *
                            Matrix4x4::Scale({w, h, 1});
    if (!InView(viewProjection, model, {0, 0, 0}, {1, 1, 0})) continue;
    Item item{quad, model, label->color, text.texture, false, false, false, 0.0f};
    item.distance = Vector3::Distance(eye, model.MultiplyPoint3x4({0.5f, 0.5f, 0}));
    transparent.push_back(item);
  }
}

unsigned SceneRenderer::MaterialTexture(const std::string& path) {
  if (missingTextures_.count(path)) return 0;
  auto texture = engine::Resources::LoadTexture(path);
  if (!texture) {
    missingTextures_.insert(path);
    return 0;
  }
  return textures_.Get(texture);
}

bool SceneRenderer::RenderShadows(const Lights& lights, const std::vector<Item>& opaque,
                                  const std::vector<Item>& transparent, const Viewport& viewport) {
  if (lights.shadowed < 0 || !depth_.ok()) return false;
  constexpr float kBig = std::numeric_limits<float>::max();
  Vector3 lo{kBig, kBig, kBig}, hi{-kBig, -kBig, -kBig};
  bool anyCaster = false;
  for (const auto* list : {&opaque, &transparent})
    for (const Item& item : *list) {
      if (!item.lit) continue;
      GrowBounds(item.model, item.mesh->lo, item.mesh->hi, lo, hi);
      anyCaster = anyCaster || item.castShadows;
    }
  if (!anyCaster) return false;
  if (!shadowMap_) shadowMap_ = std::make_unique<ShadowMap>();
  shadowMap_->Begin(lights.shadowDirection, lo, hi);
  depth_.Use();
  float m[16];
  ToColumnMajor(shadowMap_->lightMatrix(), m);
  glUniformMatrix4fv(d_.viewProjection, 1, GL_FALSE, m);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  for (const Item& item : opaque) {
    if (!item.castShadows) continue;
    ToColumnMajor(item.model, m);
    glUniformMatrix4fv(d_.model, 1, GL_FALSE, m);
    glBindVertexArray(item.mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  (void)viewport;
  return true;
}

void SceneRenderer::Begin(const View& view, const Lights& lights, bool shadows) {
  (shadows ? lit_ : litWithoutShadows_).Use();
  u_ = shadows ? shadowedUniforms_ : unshadowedUniforms_;
  float m[16];
  ToColumnMajor(view.viewProjection, m);
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, m);
  glUniform3f(u_.cameraPosition, view.position.x, view.position.y, view.position.z);
  glUniform1f(u_.ambient, lights.count > 0 ? view.ambient : 1.0f);
  glUniform1i(u_.lightCount, lights.count);
  if (lights.count > 0) {
    glUniform3fv(u_.lightDirection, lights.count, lights.direction);
    glUniform3fv(u_.lightColor, lights.count, lights.color);
  }
  glUniform1i(u_.texture, 0);
  glUniform1i(u_.shadowMap, 1);
  glUniform1i(u_.shadowLight, shadows ? lights.shadowed : -1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows ? shadowMap_->texture() : noShadowTexture_);
  glActiveTexture(GL_TEXTURE0);
  if (shadows) {
    ToColumnMajor(shadowMap_->lightMatrix(), m);
    glUniformMatrix4fv(u_.shadowMatrix, 1, GL_FALSE, m);
    glUniform2f(u_.shadowTexel, 1.0f / ShadowMap::kSize, 1.0f / ShadowMap::kSize);
  }
}

void SceneRenderer::Draw(const Item& item) {
  float m[16], n[9];
  ToColumnMajor(item.model, m);
  glUniformMatrix4fv(u_.model, 1, GL_FALSE, m);
  NormalMatrix(item.model, n);
  glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, n);
  glUniform4f(u_.color, item.color.r, item.color.g, item.color.b, item.color.a);
  glUniform1i(u_.textured, item.texture != 0);
  glUniform1i(u_.lit, item.lit);
  glUniform1i(u_.receiveShadows, item.receiveShadows);
  // Untextured items unbind too: the colour sampler must never see a texture
  // left bound by earlier work (WebGL refuses a depth texture there).
  glBindTexture(GL_TEXTURE_2D, item.texture);
  glBindVertexArray(item.mesh->vertexArray);
  glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
}

void SceneRenderer::DrawCameraImage(CameraImage& image, const engine::Runtime& runtime, const Viewport& viewport) {
  CameraImageView pose;
  if (!lit_.ok() || !image.View(pose)) return;
  View view;
  view.position = pose.position;
  view.viewProjection = PerspectiveMatrix(pose.fieldOfView, Aspect(runtime), 0.05f, 100.0f) *
                        ViewMatrix(pose.position, pose.rotation);
  view.ambient = 0.62f;
  // A soft light from above and behind the phone, as a room's ceiling lights would give.
  Lights lights;
  lights.count = 1;
  const Vector3 toLight = (Vector3{0.3f, 1.0f, -0.4f}).normalized();
  lights.direction[0] = toLight.x;
  lights.direction[1] = toLight.y;
  lights.direction[2] = toLight.z;
  lights.color[0] = lights.color[1] = lights.color[2] = 1.1f;  // fills 1.1 x (1 - ambient): a floor near full brightness
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  Begin(view, lights, false);
  for (const CameraImageItem& source : image.items()) {
    const GpuMesh* mesh = meshes_.Get(source.mesh);
    if (!mesh) continue;
    Item item{mesh, source.model, source.color, textures_.Get(source.texture), false, false, true, 0.0f};
    Draw(item);
  }
}

void SceneRenderer::DrawCameras(const engine::Runtime& runtime, const Viewport& viewport) {
  if (!lit_.ok()) return;
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  framebuffer_ = static_cast<unsigned>(bound);
  std::vector<engine::Camera*> cameras = runtime.FindObjectsOfType<engine::Camera>();
  // Cameras drawing into textures first, so that the screen's UI can show
  // their pictures; each group in depth order.
  std::stable_sort(cameras.begin(), cameras.end(), [](const engine::Camera* a, const engine::Camera* b) {
    const bool aTexture = a->targetTexture != nullptr, bTexture = b->targetTexture != nullptr;
    return aTexture != bTexture ? aTexture : a->depth < b->depth;
  });
  const Lights lights = CollectLights(runtime);
  const float aspect = Aspect(runtime);
  std::vector<Item> opaque, transparent;
  for (engine::Camera* camera : cameras) {
    unsigned target = framebuffer_;
    Viewport area = viewport;
    if (camera->targetTexture) {
      const GpuRenderTexture* picture = textures_.RenderTexture(camera->targetTexture, viewport.width, viewport.height);
      if (!picture) continue;
      target = picture->framebuffer;
      area = {0, 0, picture->width, picture->height};
    }
    View view;
    view.position = camera->transform()->position();
    view.viewProjection = ProjectionFor(*camera, aspect) * ViewMatrix(view.position, camera->transform()->rotation());
    opaque.clear();
    transparent.clear();
    Collect(runtime, *camera, view.viewProjection, opaque, transparent);
    CollectTexts(runtime, *camera, view.viewProjection, transparent);
    const bool shadows = RenderShadows(lights, opaque, transparent, area);

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(area.x, area.y, area.width, area.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(area.x, area.y, area.width, area.height);
    const engine::Color bg = camera->backgroundColor;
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
    for (const Item& item : opaque)
      if (item.visible) Draw(item);

    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent) Draw(item);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
  glBindVertexArray(0);
}

}  // namespace render
