#pragma once
// The simulated phone's camera image: the world file's room seen from the
// tracking pose, as the phone's camera would film it. Floors get a plank
// pattern, walls a plaster colour (their door and window openings are the
// polygons' own notches and gaps), table tops a slab on four legs, and a
// ceiling closes the room at the walls' height. Outside there is a ground
// and a sky, seen through the openings. A world with only a floor still
// gets walls around it, so it looks like a room.
//
// The picture shows while the AR session runs, as a camera feed would.

#include <vector>

#include "render/CameraImage.h"

namespace tracking {
class SimulatedTrackingService;
struct World;
}  // namespace tracking

namespace render {

class WorldCameraImage final : public CameraImage {
 public:
  // The service must outlive this.
  explicit WorldCameraImage(const tracking::SimulatedTrackingService& service);

  bool View(CameraImageView& view) override;
  const std::vector<CameraImageItem>& items() override { return items_; }

 private:
  void Build(const tracking::World& world);

  const tracking::SimulatedTrackingService& service_;
  std::vector<CameraImageItem> items_;
};

}  // namespace render
