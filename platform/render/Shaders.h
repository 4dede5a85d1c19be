#pragma once
// GLSL ES 3.00 sources of the renderer's programs (they compile unchanged on
// WebGL 2). Attribute locations: 0 position, 1 normal, 2 texture coordinate.

#include <string>

namespace render::shaders {

// Meshes: world-space lighting by up to four directional lights plus an
// ambient term, one of them optionally shadowed through a depth map.
extern const char* const kLitVertex;
// With `shadows` false the shadow lookup is compiled out: frames without a
// shadowed light use that program, as a software rasteriser would otherwise
// run the lookup for every fragment whatever the uniforms say.
std::string LitFragment(bool shadows);
// Depth only, from a light, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Screen-space quads in pixels: UI images, text, plain rectangles.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace render::shaders
