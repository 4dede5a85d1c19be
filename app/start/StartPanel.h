#pragma once
// The start screen: lists the saved layouts (one Item per layout file, in
// listing order), reopens one on a tap in a layout screen over the list, and
// starts measuring: loads scene "Main" in the background and lets it take
// over once loading has reached 0.9. With no saved layout it starts
// measuring at once.
//
// The layouts are read from the phone's persistent data folder
// (device::Phone::persistentDataPath). The segments of a reopened layout are
// detached records owned here, class-wide, until the next open or the next
// measurement, because the shared collection only refers to them.
//
// A layout that cannot be read when opened leaves the collection empty,
// opens nothing and shows a dialog; the list stays usable.
//
// Each entry also shows the date the layout was measured, its floor area
// and a picture of its plan (its file read once more at start-up). Its "⋯"
// button opens the entry's menu (itemMenuPrefab): renaming rewrites only the
// name in the layout file; deleting asks first, then removes the layout
// file and the entry, and nothing else.
//
// A layout saved while the list is up (an edited layout saved from the
// layout screen over it) is listed by the next frame: the list is read
// again whenever LayoutWriter has written a file since it was last read.

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SceneLoader.h"
#include "engine/Template.h"
#include "model/Line.h"
#include "storage/FileManager.h"

namespace engine {
class GameObject;
}
class Dialog;

class StartPanel : public engine::Component {
 public:
  static constexpr const char* kMeasureScene = "Main";
  static constexpr const char* kOpenFailedText = "无法打开该布局文件！";

  engine::GameObject* maskPanel = nullptr;  // covers the screen while Main loads
  engine::Template itemPrefab;              // list entry, carries an Item
  engine::Template layoutPrefab;            // the layout screen
  engine::GameObject* content = nullptr;    // the list's content area
  std::unique_ptr<FileManager> fileManager;
  std::shared_ptr<engine::AsyncOperation> async;
  engine::Template dialog;  // message dialog for a layout that cannot be opened
  engine::Template itemMenuPrefab;  // an entry's menu, carries an ItemMenu

  static constexpr const char* kRenameFailedText = "重命名失败！";
  static constexpr const char* kDeleteFailedText = "删除失败！";

  void Start() override;
  void Update() override;
  void OnMeasure();
  void OnItemClick(engine::GameObject* go);
  // The entry's menu, and what its buttons do.
  void OnItemMenu(engine::GameObject* go);
  void RenameItem(engine::GameObject* go, const std::string& name);
  void ConfirmDelete(engine::GameObject* go);
  void DeleteItem(engine::GameObject* go);
  // "删除布局“客厅”吗？" for the confirmation.
  static std::string DeleteQuestion(const std::string& name);
  engine::Routine LoadScene();

  // The segments of the layout opened last (the collection refers to them).
  static inline std::vector<std::unique_ptr<Line>> openedLines;

 private:
  // Makes one entry per header of the last listing, in place of those shown.
  void ListLayouts();
  void ShowOpenFailed();
  int listedAfter_ = 0;  // LayoutWriter::WrittenCount() when the folder was last read
  Dialog* ShowDialog(const std::string& text, int buttons);
};
