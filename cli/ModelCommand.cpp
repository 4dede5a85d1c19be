/*
 * Builds the 3D model of a layout without a screen and exports it as glTF, with a sun light if a
 * time was asked for. RunModel checks the sun arguments, reads the layout, fills the global
 * segment collection and lets the view's builder draw from it between two runtime steps; the
 * builder's parent object and the optional sun then become the exported roots. The order matters:
 * the runtime must exist before objects are made, and the sun is placed with values taken from the
 * builder.
 */
#include "ModelCommand.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "Commands.h"
#include "Counted.h"
#include "DateArgs.h"
#include "SunTimeArgs.h"
#include "LayoutFileInput.h"
#include "device/LocalClock.h"
#include "engine/GameObject.h"
#include "engine/Light.h"
#include "engine/Runtime.h"
#include "engine/Template.h"
#include "export/GltfExporter.h"
#include "geo/CelestialCoordinates.h"
#include "layout/LayoutDraw3D.h"
#include "model/Global.h"
#include "model/LinesManager.h"
#include "scenes/LayoutTemplate.h"

namespace cli {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The sun of that local time as a directional light at the builder's sun
// distance, shining at the model's centre; none when the sun is down then.
engine::GameObject* MakeSun(const LayoutDraw3D& builder, const SunTime& time, std::chrono::minutes clock) {
  // The clock is the time since midnight, so 14:30 adds 870 minutes to the start of the day before
  // the change to UTC.
  const auto utc = time.ToUtc(std::chrono::local_days{time.Day()} + clock);
  const float r = builder.sunPos[0].magnitude();
  const engine::Vector3 at = CelestialCoordinates::CalcSunPosition(builder.longitude, builder.latitude, r, utc);
  // y is the height, so a sun exactly on the horizon counts as down too. The caller takes null as
  // "no sun" and says so in its message.
  if (at.y <= 0.0f) return nullptr;
  engine::GameObject* sun = engine::CreateObject("Sun");
  sun->transform()->SetLocalPosition(LayoutDraw3D::SunInStage(at));
  // The direction is worked out from the current position, so the light has to be moved before it
  // is turned to the centre.
  sun->transform()->LookAt(engine::Vector3::zero());
  sun->AddComponent<engine::Light>()->type = engine::LightType::Directional;
  return sun;
}

}  // namespace

int RunModel(const ModelOptions& options, std::ostream& out, std::ostream& err) {
  std::optional<SunTime> time = ParseSunTime("model", options.sun, options.date, options.tz, err);
  if (!time) return 2;
  // A day or zone without a time is harmless, so this is a warning and the model is still written.
  if (!time->clock && (!options.date.empty() || !options.tz.empty()))
    err << "halvorn model: " << (options.date.empty() ? "--tz" : options.tz.empty() ? "--date" : "--date and --tz")
        << " without --sun: the model gets no sun, so " << (options.date.empty() || options.tz.empty() ? "it does" : "they do")
        << " nothing\n";
  std::string error;
  std::optional<LayoutFileInput> layout = LayoutFileInput::Read(options.input, error);
  if (!layout) {
    err << "halvorn model: " << error << "\n";
    return 1;
  }
  // The model itself needs no place; the sun does.
  if (const std::string problem = layout->PlaceProblem(); time->clock && !problem.empty()) {
    err << "halvorn model: " << problem << "\n";
    return 1;
  }

  // Known only once the file is read, and needed for local solar time: at 120 degrees east, solar
  // noon falls near 04:00 UTC. It must be set before MakeSun converts the time.
  time->longitude = layout->header.longitude;
  engine::Runtime rt;
  // Held in a named variable up to the end of the function, because the drawing and the segment
  // count further down work on the global collection.
  const Halvorn::SegmentScope collection = layout->FillCollection();
  // The layout screen's 3D view alone: no screen, 2D plan or buttons.
  engine::GameObject* view = engine::Instantiate(scenes::Layout3DTemplate());
  LayoutDraw3D* builder = view ? view->GetComponent<LayoutDraw3D>() : nullptr;
  if (!builder || !builder->parent) {
    err << "halvorn model: the 3D view has no model builder\n";
    return 1;
  }
  // One frame passes before the builder is used and one after it has drawn, so that work which
  // components leave to a frame is done before the export.
  rt.Step(kFrame);
  builder->Set(layout->header.longitude, layout->header.latitude);
  builder->Draw();
  rt.Step(kFrame);

  // The sun is a root of its own beside the model, so it does not add to the object count, which
  // takes the direct children of the model root.
  std::vector<const engine::GameObject*> roots{builder->parent->gameObject()};
  const engine::GameObject* sun = time->clock ? MakeSun(*builder, *time, *time->clock) : nullptr;
  if (sun) roots.push_back(sun);
  const bool written = exporter::WriteGltf(roots, options.output, error);
  const int segments = Halvorn::Global::linesManager.Count();
  const int pieces = builder->parent->childCount();
  if (!written) {
    err << "halvorn model: " << error << "\n";
    return 1;
  }
  out << "Wrote " << options.output << ": " << Counted(static_cast<size_t>(segments), "segment") << ", "
      << Counted(static_cast<size_t>(pieces), "object") << " under the model root";
  // Tells three cases apart: no sun asked for adds nothing, a sun above the horizon is named with
  // its time, and a sun that is down is reported although the file was written.
  if (time->clock)
    out << (sun ? ", with the sun at " : ", without a sun: the sun is down at ") << options.sun << " on "
        << DateText(time->Day()) << ", " << time->ClockText() << (options.tz.empty() ? " (--tz chooses a zone)" : "");
  out << "\n";
  return 0;
}

void AddModelCommand(CLI::App& app, ChosenCommand& chosen) {
  auto options = std::make_shared<ModelOptions>();
  CLI::App* model = app.add_subcommand("model", "Build the 3D model of a saved layout and write it as glTF");
  model->add_option("FILE", options->input, "Layout file (.yxml)")->required();
  model->add_option("-o,--output", options->output, "Output file: .gltf (text) or .glb (binary)")
      ->required()
      ->check([](const std::string& path) -> std::string {
        // Compared as written, so OUT.GLB is refused. The check runs while the arguments are
        // parsed, before a layout is read.
        const std::string ext = std::filesystem::path(path).extension().string();
        return ext == ".gltf" || ext == ".glb" ? "" : "the output must end in .gltf or .glb";
      });
  model->add_option("--sun", options->sun, "Add the sun at this time (HH:MM) as a directional light, local solar time at the layout's place unless --tz names a zone");
  model->add_option("--date", options->date, "Day of the sun (YYYY-MM-DD; default: today there); needs --sun");
  model->add_option("--tz", options->tz, "Time zone of --sun and --date, e.g. Asia/Shanghai (default: local solar time from the layout's longitude)");
  model->callback([&chosen, options] { chosen = [options] { return RunModel(*options, std::cout, std::cerr); }; });
}

}  // namespace cli
