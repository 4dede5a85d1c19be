// A length typed into the plan editor, then used on a room: the text is
// read as people type it, and a length it gives goes into every edit that
// takes one (a wall's length, an opening's width and distance), on a wall
// chosen by the first byte.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "model/LengthText.h"
#include "model/PlanEditor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLog();
  const std::string text(fuzz::Text(data, size));
  const LengthText typed = LengthText::Parse(text);
  if (!typed.metres) return 0;
  const float s = -1.6f, n = 1.6f;
  const std::vector<engine::Vector3> corners{{-2, 0, s}, {0.6f, 0, s}, {1.5f, 0, s}, {2, 0, s},
                                             {2, 0, n},  {0.75f, 0, n}, {-0.75f, 0, n}, {-2, 0, n}};
  const char* tools[] = {"墙", "单开门", "墙", "墙", "墙", "窗", "墙", "墙"};
  std::vector<PlanSegment> room;
  for (size_t i = 0; i < corners.size(); ++i) room.push_back({tools[i], 0, corners[i], corners[(i + 1) % corners.size()]});
  PlanEditor editor(room);
  const int wall = size > 0 ? data[0] % 8 : 0;
  editor.SetLength(wall, *typed.metres);
  editor.AddOpening(wall, *typed.metres / 2, *typed.metres, "窗");
  editor.MoveCorner(corners[wall], {static_cast<float>(*typed.metres), 0, s});
  while (editor.Undo()) {
  }
  return editor.segments() == room ? 0 : (__builtin_trap(), 0);
}
