/*
 * Turns an XML catalog into a row of tool buttons and passes selections on. Start runs Parser, in
 * which ParserXML fills resList and CreateTools builds the buttons and selects the first tool.
 * Clicks and Select end in the same SetSelectedTool message sent upwards; nothing here writes the
 * selection itself. LateUpdate reads it back from Global::tool and moves the mark, so the mark
 * also follows a tool chosen elsewhere.
 */
#include "measure/ToolsLoader.h"

#include <any>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string_view>

#include "engine/GameObject.h"
#include "model/Global.h"
#include "engine/Log.h"
#include "engine/NumberText.h"
#include "engine/Resources.h"
#include "common/PointerClickListener.h"
#include "measure/ToolItem.h"
#include "ui/RectTransform.h"

namespace {

void Fail(const std::string& fileName, const std::string& reason) {
  engine::Log::Error("ToolsLoader: tools catalog '" + fileName + "' " + reason + "; no tools loaded");
}

}  // namespace

ToolsLoader::ToolsLoader() : alive_(std::make_shared<bool>(true)) {}
ToolsLoader::~ToolsLoader() = default;

void ToolsLoader::Start() { StartCoroutine(Parser()); }

engine::Routine ToolsLoader::Parser() {
  if (ParserXML(fileName)) CreateTools();
  co_await engine::NextFrame{};
}

bool ToolsLoader::ParserXML(const std::string& fileName) {
  // Cleared first, so that every failing return below leaves no tools from an earlier catalog.
  resList.clear();
  if (fileName.empty()) {
    engine::Log::Error("ToolsLoader: no tools catalog file name set on '" + gameObject()->name() +
                       "'; no tools loaded");
    return false;
  }
  // ".xml" has nothing left once four characters are cut and is refused; "a.xml" loads the
  // resource "a".
  if (fileName.size() <= 4) {
    Fail(fileName, "has no name before its four-character extension");
    return false;
  }
  // Resources logs the line for a missing or unreachable resource.
  const std::optional<std::string> text = engine::Resources::LoadText(fileName.substr(0, fileName.size() - 4));
  if (!text) return false;
  if (engine::Trim(*text).empty()) {
    Fail(fileName, "is empty");
    return false;
  }

  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
  if (!parsed) {
    Fail(fileName, std::string("is not well-formed XML (") + parsed.description() + " at byte " +
                       std::to_string(parsed.offset) + ")");
    return false;
  }
  const pugi::xml_node root = doc.child("Categorys");
  if (!root) {
    Fail(fileName, "has no root element Categorys");
    return false;
  }

  std::vector<Tool> tools;
  int index = 0;
  for (const pugi::xml_node entry : root.children()) {
    ++index;
    // pugixml's default parsing drops comments and whitespace between elements, so what is caught
    // here is stray text or CDATA. index counts the children from 1 for the log line.
    if (entry.type() != pugi::node_element) {
      Fail(fileName, "has a child of Categorys that is not an element (child " + std::to_string(index) + ")");
      return false;
    }
    Tool tool;
    // A missing attribute reads as an empty string, so such a tool is kept without a name.
    tool.name = entry.attribute("name").value();
    for (const pugi::xml_node field : entry.children()) {
      // Both views point into doc's memory, which lives until the function returns. A field with
      // any other name matches no branch and is passed over.
      const std::string_view name = field.name();
      const std::string_view value = field.text().get();
      if (name == "Sprite") {
        const std::string_view path = engine::Trim(value);
        if (!path.empty()) tool.sprite = engine::Resources::LoadSprite(path);
      } else if (name == "ID" || name == "Group") {
        const std::optional<int> number = engine::ParseInt(value);
        if (!number) {
          Fail(fileName, "has " + std::string(name) + " '" + std::string(value) + "' for tool '" + tool.name +
                             "', which is not a decimal integer");
          return false;
        }
        (name == "ID" ? tool.id : tool.group) = *number;
      }
    }
    tools.push_back(std::move(tool));
  }
  if (tools.empty()) {
    engine::Log::Error("ToolsLoader: tools catalog '" + fileName + "' has no tools");
    // Still counts as read; CreateTools then finds resList empty and neither builds nor selects
    // anything.
    return true;
  }
  // The tools are gathered aside and handed over only here, so a bad entry halfway yields no tools
  // instead of the first few.
  resList = std::move(tools);
  return true;
}

void ToolsLoader::CreateTools() {
  if (resList.empty()) return;
  if (!toolPrefab || !content) {
    engine::Log::Error("ToolsLoader: '" + gameObject()->name() + "' has no " +
                       (content ? "tool button template" : "content object") + "; no tool buttons built");
  } else {
    // The buttons hang under content, not under this component, so a handler may be called after
    // the loader is gone; each one checks alive before it touches this.
    std::weak_ptr<bool> alive = alive_;
    float x = itemSpacing;
    for (const Tool& tool : resList) {
      engine::GameObject* item = engine::Instantiate(toolPrefab, content->transform());
      // Ends the row early but keeps the buttons built so far; the content is still sized and the
      // first tool still selected.
      if (!item) break;
      item->SetName(tool.name);  // so a screen reader or a scenario finds the button by its tool
      if (ToolItem* view = item->GetComponent<ToolItem>()) view->SetValue(tool);
      if (auto* rt = item->GetComponent<ui::RectTransform>()) {
        // Buttons are anchored at the content's left edge; put them in a row.
        const float width = rt->rect().width;
        // x is the button's left edge and the pivot shifts the position from it. With spacing 20,
        // width 100 and pivot 0.5 the first button goes to 70 and x moves on to 140, so the second
        // goes to 190.
        rt->SetAnchoredPosition({x + rt->pivot().x * width, rt->anchoredPosition().y});
        x += width + itemSpacing;
      }
      PointerClickListener* listener = PointerClickListener::Get(item);
      listener->onClickDown.Add([this, alive](engine::GameObject* go) {
        if (!alive.expired()) OnItemClickDown(go);
      });
      listener->onClickUp.Add([this, alive](engine::GameObject* go) {
        if (!alive.expired()) OnItemClickUp(go);
      });
      listener->onClick.Add([this, alive](engine::GameObject* go) {
        if (!alive.expired()) OnItemClick(go);
      });
    }
    // x already includes a gap after the last button: two buttons of width 100 with spacing 20
    // make the content 260 wide.
    if (auto* rt = content->GetComponent<ui::RectTransform>()) rt->SetSizeDelta({x, rt->sizeDelta().y});
  }
  // Outside the branch above, so the first tool is selected even when no buttons could be built.
  SendMessageUpwards("SetSelectedTool", std::any(resList.front()));
}

void ToolsLoader::OnItemClickDown(engine::GameObject* go) {
  if (ToolItem* item = go->GetComponent<ToolItem>()) item->OnClickDown();
}

void ToolsLoader::OnItemClickUp(engine::GameObject* go) {
  if (ToolItem* item = go->GetComponent<ToolItem>()) item->OnClickUp();
}

void ToolsLoader::OnItemClick(engine::GameObject* go) {
  if (ToolItem* item = go->GetComponent<ToolItem>()) SendMessageUpwards("SetSelectedTool", std::any(item->GetValue()));
}

bool ToolsLoader::Select(const std::string& toolName) {
  // Where two tools share a name, the earlier one in the catalog wins.
  for (const Tool& tool : resList) {
    if (tool.name != toolName) continue;
    SendMessageUpwards("SetSelectedTool", std::any(tool));
    return true;
  }
  return false;
}

void ToolsLoader::LateUpdate() {
  if (!content) return;
  const std::string chosen = Halvorn::Global::tool ? Halvorn::Global::tool->name : std::string();
  const int buttons = content->transform()->childCount();
  // The buttons are walked only after a change. The count catches buttons built after the tool was
  // chosen, and marked_ forces the first pass, since no tool and no buttons would match the
  // initial values.
  if (marked_ && chosen == markedTool_ && buttons == markedButtons_) return;
  // Tools are matched by name, so buttons with the same name are marked together. The test of
  // Global::tool keeps a nameless button unmarked while nothing is chosen.
  for (engine::Transform* child : content->transform()->children())
    if (ToolItem* item = child->gameObject()->GetComponent<ToolItem>())
      item->SetChosen(Halvorn::Global::tool && item->GetValue().name == chosen);
  markedTool_ = chosen;
  markedButtons_ = buttons;
  marked_ = true;
}
