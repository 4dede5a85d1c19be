#pragma once
// The bitmaps of 3D text labels, packed into a few large textures (pages)
// so that every label on one page is drawn by one instanced draw. A label's
// text is rasterised once, when it is first asked for, and stays until its
// page goes: a page that no label used during a frame is released at that
// frame's end. Pages fill in shelves (rows as high as their tallest bitmap);
// when a frame needs more than kMaxPages, it gets them, and at its end the
// atlas starts over, so the next frame packs only what it shows. A bitmap
// too large for a page gets a page of its own size.
// Needs the renderer's context current.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/TextRasterizer.h"

namespace render {

struct AtlasLabel {
  int page = -1;        // index into the atlas's pages this frame
  float uv[4] = {};     // x, y, width, height in the page (0..1)
  float drawnWidth = 0;   // text pixels the bitmap covers
  float drawnHeight = 0;
};

class LabelAtlas {
 public:
  static constexpr int kPageSize = 2048;
  static constexpr size_t kMaxPages = 4;

  explicit LabelAtlas(TextRasterizer& text) : text_(text) {}
  ~LabelAtlas();
  LabelAtlas(const LabelAtlas&) = delete;
  LabelAtlas& operator=(const LabelAtlas&) = delete;

  // The request's place in the atlas, rasterised and uploaded if it is new;
  // nullptr for a text that draws nothing (empty, or white space only).
  const AtlasLabel* Find(const TextRequest& request);
  // Marks the page of a label Find gave earlier as used this frame (what
  // Find does), for a caller that kept it: valid while generation() stays.
  void Touch(const AtlasLabel& label) { pages_[static_cast<size_t>(label.page)].used = true; }
  // Moves whenever labels Find gave may have moved or gone.
  unsigned generation() const { return generation_; }
  // The texture of a page Find returned.
  unsigned PageTexture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
  // Releases the pages no Find used since the previous EndFrame.
  void EndFrame();
  void Clear();

  size_t pageCount() const { return pages_.size(); }
  long uploads() const { return uploads_; }

 private:
  struct Page {
    unsigned texture = 0;
    int width = 0, height = 0;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
    bool used = false;
  };
  struct Entry {
    AtlasLabel label;
    bool empty = false;
  };
  // A page and a corner for a w x h bitmap, a new page if none has room.
  int Place(int w, int h, int& x, int& y);
  static bool PlaceOn(Page& page, int w, int h, int& x, int& y);
  static Page NewPage(int width, int height);
  static std::string Key(const TextRequest& request);

  TextRasterizer& text_;
  std::vector<Page> pages_;
  std::unordered_map<std::string, Entry> entries_;
  long uploads_ = 0;
  unsigned generation_ = 1;
};

}  // namespace render
