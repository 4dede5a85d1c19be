#pragma once
// Reads the tools catalog and builds the tools list: one button (an
// instance of toolPrefab, carrying a ToolItem) per tool under content, in
// catalog order, laid out left to right; then selects the first tool by
// sending the message "SetSelectedTool" (with the Tool as std::any) up
// from this object, where a MenuPanel above handles it.
//
// Catalog (an XML text resource named fileName minus its four-character
// extension, so "tools.xml" is the resource "tools"):
//
//   <Categorys>
//     <Category name="墙"><Sprite>UI/Tools/墙</Sprite><ID>1</ID><Group>0</Group></Category>
//     ...
//   </Categorys>
//
// Every child of Categorys is one tool (its element name is not examined;
// comments are ignored). Sprite is an icon resource path (empty: no icon),
// ID and Group decimal integers. A catalog that cannot be read (no file
// name, missing, empty, not well-formed, no Categorys root, a child that
// is not an element, an ID or Group that is not a decimal integer) logs one
// line naming the file and the reason and yields no tools at all: no
// buttons, and the selected tool (Halvorn::Global::tool) stays as it was.
// So does a catalog without entries.
//
// Pressing a button dims it; releasing restores it; a click (release on the
// same button with no scroll drag in between) selects its tool.

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Template.h"
#include "model/Tool.h"

namespace engine {
class GameObject;
}

class ToolsLoader : public engine::Component {
 public:
  std::string fileName;             // the catalog, e.g. "tools.xml"; scene-set
  engine::Template toolPrefab;      // the tool button template; scene-set
  engine::GameObject* content = nullptr;   // the buttons' parent; scene-set
  engine::GameObject* viewport = nullptr;  // the list's viewport; scene-set, not used
  std::vector<Tool> resList;        // the catalog read, in file order
  float itemSpacing = 20.0f;        // gap between buttons, and before the first

  ToolsLoader();
  ~ToolsLoader() override;

  // Starts the Parser routine.
  void Start() override;
  // Marks the button of the chosen tool (Global::tool), however it was chosen.
  void LateUpdate() override;
  // Reads the catalog and builds the buttons, then waits one frame and ends.
  engine::Routine Parser();

  // Fills resList from the catalog; false (resList empty, one log line) when
  // it cannot be read.
  bool ParserXML(const std::string& fileName);
  // Builds the buttons for resList and selects its first tool, if any.
  void CreateTools();

  // Finger down on / up from a tool button (go: the button's object).
  void OnItemClickDown(engine::GameObject* go);
  void OnItemClickUp(engine::GameObject* go);
  // A click on a tool button: its tool becomes the selected tool.
  void OnItemClick(engine::GameObject* go);
  // Selects the catalog's tool of that name, as its button would; false
  // when the catalog has none.
  bool Select(const std::string& toolName);

 private:
  std::string markedTool_;  // the tool whose button carries the mark
  int markedButtons_ = 0;
  bool marked_ = false;
  std::shared_ptr<bool> alive_;  // the buttons' handlers outlive no loader
};
