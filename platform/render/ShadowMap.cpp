/*
 * Sets up a depth-only framebuffer once, then for each pass fits an orthographic light view round
 * a box and clears the map. Begin leaves its framebuffer and viewport in force, so the caller
 * draws the casters next and then restores its own.
 */
#include "render/ShadowMap.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/Quaternion.h"
#include "render/Projection.h"

namespace render {

ShadowMap::ShadowMap() {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Comparison is what a sampler2DShadow needs, and it lets linear filtering blend the results of
  // neighbouring comparisons.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

void ShadowMap::Begin(engine::Vector3 direction, engine::Vector3 lo, engine::Vector3 hi) {
  const engine::Vector3 centre = (lo + hi) * 0.5f;
  // Half the diagonal covers the box from any light angle: a 2 x 2 x 1 box gives 1.5. The lower
  // limit keeps an empty box from making a zero-sized projection.
  const float radius = std::max(0.01f, engine::Vector3::Distance(lo, hi) * 0.5f);
  const engine::Vector3 forward = direction.normalized();
  // A light shining almost straight up or down is parallel to the usual up vector, which would
  // leave no sideways axis.
  const engine::Vector3 up = std::fabs(forward.y) > 0.99f ? engine::Vector3{0, 0, 1} : engine::Vector3::up();
  // The eye stands two radii back, so the box lies between one and three radii away.
  const engine::Matrix4x4 view = ViewMatrix(centre - forward * (radius * 2.0f), engine::Quaternion::LookRotation(forward, up));
  lightMatrix_ = OrthographicMatrix(radius, radius, radius, radius * 3.0f) * view;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  // Depth is written only while the depth test is on.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so it has to be on before the clear below.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace render
