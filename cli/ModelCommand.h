#pragma once
// `halvorn model FILE.yxml -o OUT.gltf|OUT.glb [--sun HH:MM] [--date YYYY-MM-DD] [--tz ZONE]`:
// builds the 3D model of a saved layout as the layout screen's 3D view does
// (on a headless runtime) and writes it as glTF, optionally with the sun of
// that local time and date (in --tz, else the phone's zone) as a directional light.

#include <ostream>
#include <string>

namespace cli {

struct ModelOptions {
  std::string input;   // the layout file
  std::string output;  // .gltf (text) or .glb (binary)
  std::string sun;     // "HH:MM" local time, empty for no sun
  std::string date;    // "YYYY-MM-DD", empty for today
  std::string tz;      // zone of `sun` and `date`, empty for the phone's
};

// 0 when written; 1 when the file cannot be read or the output cannot be
// written; 2 for bad arguments.
int RunModel(const ModelOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
