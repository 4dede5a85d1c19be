#pragma once
// GLSL ES 3.00 sources of the renderer's programs (they compile unchanged on
// WebGL 2). Attribute locations: 0 position, 1 normal, 2 texture coordinate.

#include <string>

namespace render::shaders {

// Meshes: world-space lighting by up to four directional lights plus an
// ambient term, one of them optionally shadowed through a depth map.
// One program per variant, chosen per draw: with `shadows` false the shadow
// coordinates (vertex) and lookup (fragment) are compiled out (what does not receive shadows, and frames without
// a shadowed light), with `textured` false the texture read; a software
// rasteriser would otherwise run both for every fragment whatever uniforms
// said.
std::string LitVertex(bool shadows);
std::string LitFragment(bool shadows, bool textured);
// Thin open tubes as ribbons turned to the camera (StaticBatches' Tubes
// layout), lit as the lit program lights the round surface under each
// fragment, which also gives the fragment its depth. No shadows, no texture.
extern const char* const kTubeVertex;
std::string TubeFragment();
// The simulated camera image: one light, lit per vertex (its faces are
// flat), the fragments only coloured and, for `textured`, textured.
extern const char* const kCameraImageVertex;
std::string CameraImageFragment(bool textured);
// 3D text labels, instanced from atlas pages, not lit. Attributes: 0 the
// quad's corner, 3-5 the label's matrix rows, 6 its atlas rectangle, 7 its
// colour (3-7 per instance).
extern const char* const kLabelVertex;
extern const char* const kLabelFragment;
// Depth only, from a light, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Screen-space quads in pixels: UI images, text, plain rectangles.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
