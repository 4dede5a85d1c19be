#pragma once
// Where a frame goes in the bound framebuffer, in framebuffer pixels (origin
// lower left), and the size of the screen it shows: the runtime's screen
// pixels, which cameras and canvases lay out in, are stretched over it.

namespace render {

struct Viewport {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

}  // namespace render
