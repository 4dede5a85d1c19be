/*
 * Draws a saved layout's 3D model to a PNG without a window, with the sun set for a chosen day and
 * time. RunView checks the arguments first, then reads the layout, then creates the renderer, so
 * cheap mistakes are reported before costly work. It builds the 3D view in a runtime of its own,
 * lets the model be drawn, fixes the sun and the camera, and shoots the picture, with a frame
 * stepped after each stage. The layout's segments pass through the shared collection in Global,
 * whose count appears in the closing message.
 */
#include "ViewCommand.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "Counted.h"
#include "DateArgs.h"
#include "SunTimeArgs.h"
#include "LayoutFileInput.h"
#include "device/LocalClock.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "geo/CelestialCoordinates.h"
#include "layout/CameraRotateAround.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "render/OffscreenRenderer.h"
#include "scenes/LayoutTemplate.h"

namespace cli {
namespace {

// Length in seconds of one simulated frame.
constexpr float kFrame = 1.0f / 60.0f;

bool ParseFloat(std::string_view text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be used up, so "30deg" fails. from_chars also reads "inf" and "nan", which
  // isfinite turns away.
  return ec == std::errc{} && ptr == end && std::isfinite(value);
}

// Puts the orbit camera at `pose` around its target, as a drag and a pinch would.
void PlaceCamera(CameraRotateAround& camera, const OrbitPose& pose) {
  if (!camera.target) return;
  if (pose.distance > 0.0f) camera.distance = pose.distance;
  // Despite their names, eulerAngles_x holds the turn about the vertical and eulerAngles_y the
  // tilt. They are set together with the transform so that the component's own angles and its
  // actual position agree.
  camera.eulerAngles_x = pose.yaw;
  camera.eulerAngles_y = pose.pitch;
  const engine::Quaternion rotation = engine::Quaternion::Euler(pose.pitch, pose.yaw, 0.0f);
  camera.transform()->SetRotation(rotation);
  // The camera backs away from the target along its own line of sight, which keeps the target in
  // the centre. At pitch 90 it looks straight down from distance metres above it.
  camera.transform()->SetPosition(camera.target->position() - (rotation * engine::Vector3::forward()) * camera.distance);
}

// Stops the sun's walk through the day and puts it at that local time.
// False when the sun is below the horizon then: the view shows the room by
// sky light alone, as the app does after sunset.
bool FixSun(LayoutDraw3D& builder, const SunTime& time, std::chrono::minutes clock) {
  // This has to happen before the sun is placed: RunView steps another frame afterwards, and a
  // pending call could move the sun again.
  builder.CancelInvoke("SunLightMonitor");
  if (!builder.sun) return false;
  const auto utc = time.ToUtc(std::chrono::local_days{time.Day()} + clock);
  // Keeps the sun at the distance of the builder's own first position, so sunPos must already be
  // filled when this is called.
  const float r = builder.sunPos[0].magnitude();
  const engine::Vector3 sky = CelestialCoordinates::CalcSunPosition(builder.longitude, builder.latitude, r, utc);
  builder.PlaceSun(sky);
  // y points up in the scene, so its sign tells day from night. The sun is placed in either case.
  return sky.y > 0.0f;
}

}  // namespace

std::optional<OrbitPose> ParseOrbit(const std::string& text) {
  OrbitPose pose;
  // "30,45,6" has its commas at 2 and 5 and splits into 30, 45 and 6. Fewer than two commas fail
  // at once; a third one ends up in the last part, which then does not parse as a number.
  const size_t a = text.find(','), b = a == std::string::npos ? a : text.find(',', a + 1);
  if (b == std::string::npos) return std::nullopt;
  const std::string_view s(text);
  if (!ParseFloat(s.substr(0, a), pose.yaw) || !ParseFloat(s.substr(a + 1, b - a - 1), pose.pitch) ||
      !ParseFloat(s.substr(b + 1), pose.distance))
    return std::nullopt;
  // Straight up and straight down are allowed, the distance must be above 0, and yaw may be any
  // finite number of degrees.
  if (pose.pitch < -90.0f || pose.pitch > 90.0f || pose.distance <= 0.0f) return std::nullopt;
  return pose;
}

bool ParseSize(const std::string& text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // Each number must fill its side of the first 'x' exactly, so "x600", "800x" and "800x600x2"
  // fail. A minus sign does parse and is caught by the range check. Both outputs may have been
  // written even when the result is false.
  auto w = std::from_chars(begin, begin + x, width);
  auto h = std::from_chars(begin + x + 1, end, height);
  if (w.ec != std::errc{} || w.ptr != begin + x || h.ec != std::errc{} || h.ptr != end) return false;
  return width >= 16 && width <= 8192 && height >= 16 && height <= 8192;
}

int RunView(const ViewOptions& options, std::ostream& out, std::ostream& err) {
  // The picture is PNG bytes: another name would promise what the file is not.
  if (std::filesystem::path(options.output).extension() != ".png") {
    err << "halvorn view: the output must end in .png, got '" << options.output << "'\n";
    return 2;
  }
  std::optional<SunTime> time = ParseSunTime("view", options.sun, options.date, options.tz, err);
  // ParseSunTime has already written the message.
  if (!time) return 2;
  int width = 0, height = 0;
  if (!ParseSize(options.size, width, height)) {
    err << "halvorn view: --size: expected WIDTHxHEIGHT, 16 to 8192 pixels each, got '" << options.size << "'\n";
    return 2;
  }
  std::optional<OrbitPose> pose;
  if (!options.orbit.empty() && !(pose = ParseOrbit(options.orbit))) {
    err << "halvorn view: --orbit: expected YAW,PITCH,DISTANCE (degrees, degrees from -90 to 90, metres above 0), got '"
        << options.orbit << "'\n";
    return 2;
  }
  std::string error;
  std::optional<LayoutFileInput> layout = LayoutFileInput::Read(options.input, error);
  if (!layout) {
    err << "halvorn view: " << error << "\n";
    return 1;
  }
  if (const std::string problem = layout->PlaceProblem(); !problem.empty()) {
    err << "halvorn view: " << problem << "\n";
    return 1;
  }
  // Must be set before Day and ToUtc are used below; otherwise solar time would be that of
  // longitude 0.
  time->longitude = layout->header.longitude;
  std::unique_ptr<render::OffscreenRenderer> renderer = render::OffscreenRenderer::Create(error);
  if (!renderer) {
    err << "halvorn view: cannot draw: " << error << "\n";
    return 1;
  }

  engine::Runtime rt;
  rt.screen().width = width;
  rt.screen().height = height;
  // Held in a named variable so that it lasts to the end of the function; the segment count is
  // read from the shared collection after the picture is written.
  const Halvorn::SegmentScope collection = layout->FillCollection();
  // The layout screen's 3D view alone: no screen, 2D plan or buttons.
  engine::GameObject* view = engine::Instantiate(scenes::Layout3DTemplate());
  LayoutDraw3D* builder = view ? view->GetComponent<LayoutDraw3D>() : nullptr;
  if (!builder) {
    err << "halvorn view: the 3D view has no model builder\n";
    return 1;
  }
  rt.Step(kFrame);
  // The place is set before Draw, and FixSun later reads the same longitude and latitude back from
  // the builder.
  builder->Set(layout->header.longitude, layout->header.latitude);
  builder->Draw();
  rt.Step(kFrame);
  const std::chrono::year_month_day day = time->Day();
  // Without --sun the time is 12:00. A sun below the horizon is no error: the picture is still
  // written, and the result changes only the wording of the message.
  const bool daylight = FixSun(*builder, *time, time->clock.value_or(std::chrono::hours(12)));
  // Done after the view's first frames, so the given pose replaces the opening one; without
  // --orbit the camera stays where the view put it.
  if (pose && builder->localCamera) PlaceCamera(*builder->localCamera, *pose);
  rt.Step(kFrame);

  // The camera's picture alone, straight onto the screen, without the
  // screen's bars and buttons.
  if (builder->localCamera)
    if (auto* camera = builder->localCamera->GetComponent<engine::Camera>()) camera->targetTexture = nullptr;
  renderer->renderer().SetDrawCanvases(false);
  // The frame stepped just before has already run with the final sun and camera, so the shot shows
  // both.
  const bool written = renderer->Shoot(rt, 1.0f, options.output, error);
  const int segments = Halvorn::Global::linesManager.Count();
  if (!written) {
    err << "halvorn view: " << error << "\n";
    return 1;
  }
  out << "Wrote " << options.output << " (" << width << " x " << height << "): " << Counted(static_cast<size_t>(segments), "segment") << ", "
      << (daylight ? "the sun at " : "the sun is down at ") << (options.sun.empty() ? "12:00" : options.sun) << " on "
      << DateText(day) << ", " << time->ClockText() << (options.tz.empty() ? " (--tz chooses a zone)" : "")
      << (daylight ? "" : ": the room is drawn by sky light") << "\n";
  return 0;
}

void AddViewCommand(CLI::App& app, ChosenCommand& chosen) {
  // Shared with the closure below, because CLI11 fills the fields only when it parses, after this
  // function has returned.
  auto options = std::make_shared<ViewOptions>();
  CLI::App* view = app.add_subcommand(
      "view", "Draw the 3D view of a saved layout as a PNG, with the sun and its shadows at a time of day (needs EGL)");
  view->add_option("FILE", options->input, "Layout file (.yxml)")->required();
  view->add_option("-o,--output", options->output, "PNG file to write (.png)")->required();
  view->add_option("--sun", options->sun, "Time of the sun, HH:MM (default 12:00), local solar time at the layout's place unless --tz names a zone");
  view->add_option("--date", options->date, "Day of the sun (YYYY-MM-DD; default: today there)");
  view->add_option("--tz", options->tz, "Time zone of --sun and --date, e.g. Asia/Shanghai (default: local solar time from the layout's longitude)");
  view->add_option("--size", options->size, "Picture size WIDTHxHEIGHT (default: the phone's screen, 1080x2340)");
  view->add_option("--orbit", options->orbit,
                   "Orbit camera YAW,PITCH,DISTANCE: degrees about the vertical, degrees down, metres from the "
                   "model's centre (default: as the view opens, from above the south side, " +
                       std::to_string(static_cast<int>(LayoutDraw3D::kOpeningPitch)) + " degrees down)");
  // The callback stores the work without doing it; whoever owns chosen runs it later and receives
  // RunView's exit code.
  view->callback([&chosen, options] { chosen = [options] { return RunView(*options, std::cout, std::cerr); }; });
}

}  // namespace cli
