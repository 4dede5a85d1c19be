#pragma once
// The layout screen template, for a portrait screen (laid out on 1080 x 2340).
// Open it filling the opener's canvas (ui::OpenScreen), then pass the place
// through Layout::layoutDraw3D and name, address, place and time through
// Layout::layoutDraw2D.
//
//   "Layout"                 Layout; an opaque full-screen backdrop that hides
//                            the screen below and keeps taps from reaching it
//     "Layout2D"             layout2dGo: the 2D view between the bars, with
//                            LayoutDraw2D (Layout::layoutDraw2D) showing the
//                            plan in its raw image
//       "SaveButton"         upper right, "保存": LayoutDraw2D::save
//     "Layout3D"             layout3dGo, hidden at first, with LayoutDraw3D (the
//                            same component as Layout::layoutDraw3D)
//       "Picture"            full-screen raw image of the 3D camera's picture
//                            (the camera draws into its texture)
//       "Stage"              plain 3D frame of the view (y up, north along -z)
//         "Model"            the model root: camera, pivot and every model piece
//         "Ground"           square slab just under the floor line, scaled by
//                            the builder; no collider, so the orbit camera's
//                            line test never stops on it
//         "Sun"              directional light, shown at first; the builder
//                            moves it along the day and turns it to the centre
//         "EnvLights"        two directional lights, hidden at first
//       "SunShineAnalyzeButton"  upper right: OnSunShineAnalyze
//       "SunClock"           the sun clock, left of the sunlight button
//     "BackButton"           upper left, "返回": OnBack
//     "ButtonBar"            bottom strip, 220 high, three equal cells:
//       "Layout2DButton", "Layout3DButton", "RoamingButton"
//                            each a clear hit area with an "Icon" (the image
//                            the screen recolours) over a "Text" label:
//                            "2D", "3D", "漫游"; On2D, On3D, OnRoaming
//
// The camera template makes "LayoutCamera": a camera that draws only the
// layer "Model" into `picture` (screen-sized, opaque background), and the
// orbit camera, whose line test also hits only "Model".
// The floor template makes "Floor": a PolygonDrawer with the floor material
// and no collider (the pivot lies on the floor, so a floor collider would
// stop every pinch at once).
//
// Every instance has its own ten builder materials, ground and floor
// materials; glass materials are see-through (alpha below 1).

#include <memory>

#include "engine/Template.h"

namespace engine {
class Texture2D;
}

namespace scenes {

engine::Template LayoutTemplate();
// The layout screen's 3D view alone ("Layout3D" above with its LayoutDraw3D,
// stage and sun controls), for building and drawing the model without the
// screen, its 2D view or its buttons.
engine::Template Layout3DTemplate();
engine::Template LayoutCameraTemplate(std::shared_ptr<engine::Texture2D> picture);
engine::Template LayoutFloorTemplate();

}  // namespace scenes
