/*
 * Binds each method name the bridge offers to a LayoutDraw2D member and supplies the factory that
 * makes the objects.
 */
#include "layout2d/Layout2dPlugin.h"

#include "bridge/Registry.h"
#include "layout2d/LayoutDraw2D.h"

namespace layout2d {

// The factory captures copies of the folder and clock, because it can run after this call's
// arguments are gone. Each object gets its own copy.
void RegisterLayout2dPlugin(bridge::Registry& registry, const std::filesystem::path& albumFolder, AlbumClock clock) {
  registry
      .Register<LayoutDraw2D>(LayoutDraw2D::kJavaClass,
                              [albumFolder, clock] { return std::make_unique<LayoutDraw2D>(albumFolder, clock); })
      .Method("init", &LayoutDraw2D::init)
      .Method("setMinTextSize", &LayoutDraw2D::setMinTextSize)
      .Method("Set", &LayoutDraw2D::Set)
      .Method("addPoint", &LayoutDraw2D::addPoint)
      .Method("draw", &LayoutDraw2D::draw)
      .Method("getBitmap", &LayoutDraw2D::getBitmap)
      .Method("save", &LayoutDraw2D::save)
      .Method("getFit", &LayoutDraw2D::getFit)
      .Method("destroy", &LayoutDraw2D::destroy);
}

}  // namespace layout2d
