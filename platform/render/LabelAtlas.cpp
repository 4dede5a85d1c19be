/*
 * Turns text requests into rectangles on shared GL textures. A lookup builds a string key; on a
 * miss it rasterises the text, pads the bitmap, finds room on a page and uploads it there, and on
 * a hit it only marks the page as used. Those marks gather over a frame and decide at its end
 * which textures are deleted, so the end-of-frame step must come after the frame's lookups and
 * draws. Labels are handed out as pointers into the entry map, which stay valid until their entry
 * is erased, and the generation counter moves whenever entries are erased or renumbered.
 */
#include "render/LabelAtlas.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace render {
namespace {

// Transparent texels around each bitmap, so that filtering at a label's
// edge never reads its neighbour.
constexpr int kPad = 1;

}  // namespace

LabelAtlas::~LabelAtlas() { Clear(); }

std::string LabelAtlas::Key(const TextRequest& r) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%g|%g|%d|", r.fontSize, r.scale, r.outline ? 1 : 0);
  // The text goes last, so a '|' inside it cannot be confused with the separators.
  return numbers + r.text;
}

LabelAtlas::Page LabelAtlas::NewPage(int width, int height) {
  Page page;
  page.width = width;
  page.height = height;
  glGenTextures(1, &page.texture);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  // Cleared to transparent: the gaps between bitmaps must not show.
  const std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
  // Rows are tightly packed; an alignment of 8 left by other code would misread rows of odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return page;
}

// Shelves only grow upwards and earlier ones are never revisited. On a 2048 page, 1000x40 lands at
// (0,0) and 1000x30 at (1000,0); 100x30 would then end at 2100, so it opens a shelf at y = 40.
// Returning false leaves the page unchanged.
bool LabelAtlas::PlaceOn(Page& page, int w, int h, int& x, int& y) {
  if (w > page.width || h > page.height) return false;
  if (page.cursorX + w > page.width || h > page.shelfHeight) {
    // The current shelf is full or too low: a new one above it (the first
    // shelf starts empty, at height 0).
    const int top = page.shelfY + page.shelfHeight;
    if (page.cursorX > 0 || page.shelfHeight > 0) {
      if (top + h > page.height) return false;
      page.shelfY = top;
    }
    page.shelfHeight = h;
    page.cursorX = 0;
  }
  x = page.cursorX;
  y = page.shelfY;
  page.cursorX += w;
  return true;
}

int LabelAtlas::Place(int w, int h, int& x, int& y) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].width == kPageSize && PlaceOn(pages_[i], w, h, x, y)) return static_cast<int>(i);
  const bool oversize = w > kPageSize || h > kPageSize;
  pages_.push_back(oversize ? NewPage(w, h) : NewPage(kPageSize, kPageSize));
  // Cannot fail: the new page is empty and at least w x h, so the bitmap lands at (0,0).
  PlaceOn(pages_.back(), w, h, x, y);
  return static_cast<int>(pages_.size() - 1);
}

const AtlasLabel* LabelAtlas::Find(const TextRequest& request) {
  auto [it, fresh] = entries_.try_emplace(Key(request));
  Entry& entry = it->second;
  if (fresh) {
    const TextBitmap bitmap = text_.Rasterize(request);
    if (bitmap.width <= 0 || bitmap.height <= 0) {
      // Remembered, so a blank text is not rasterised again at each lookup.
      entry.empty = true;
    } else {
      const int w = bitmap.width + 2 * kPad, h = bitmap.height + 2 * kPad;
      std::vector<uint8_t> padded(static_cast<size_t>(w) * h * 4, 0);
      for (int row = 0; row < bitmap.height; ++row)
        std::copy_n(&bitmap.rgba[static_cast<size_t>(row) * bitmap.width * 4], static_cast<size_t>(bitmap.width) * 4,
                    &padded[(static_cast<size_t>(row + kPad) * w + kPad) * 4]);
      int x = 0, y = 0;
      const int index = Place(w, h, x, y);
      // Taken only after Place, which may grow pages_ and move its elements.
      const Page& page = pages_[static_cast<size_t>(index)];
      glBindTexture(GL_TEXTURE_2D, page.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
      ++uploads_;
      AtlasLabel& label = entry.label;
      label.page = index;
      const float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
      // The rectangle leaves the padding out: a bitmap 100 wide placed at x = 0 on a 2048 page
      // gets u = 1/2048 and width 100/2048.
      label.uv[0] = static_cast<float>(x + kPad) / pw;
      label.uv[1] = static_cast<float>(y + kPad) / ph;
      label.uv[2] = static_cast<float>(bitmap.width) / pw;
      label.uv[3] = static_cast<float>(bitmap.height) / ph;
      label.drawnWidth = bitmap.drawnWidth;
      label.drawnHeight = bitmap.drawnHeight;
    }
  }
  if (entry.empty) return nullptr;
  pages_[static_cast<size_t>(entry.label.page)].used = true;
  return &entry.label;
}

void LabelAtlas::EndFrame() {
  size_t standard = 0;
  for (const Page& page : pages_) standard += page.used && page.width == kPageSize && page.height == kPageSize;
  if (standard > kMaxPages) {
    // This frame needed more than the atlas keeps: the next one packs anew.
    Clear();
    return;
  }
  bool anyUnused = false;
  for (const Page& page : pages_) anyUnused = anyUnused || !page.used;
  if (anyUnused) {
    ++generation_;
    // Drop the unused pages and their labels; renumber the others.
    std::vector<int> renumber(pages_.size(), -1);
    std::vector<Page> kept;
    for (size_t i = 0; i < pages_.size(); ++i) {
      if (pages_[i].used) {
        renumber[i] = static_cast<int>(kept.size());
        kept.push_back(pages_[i]);
      } else {
        glDeleteTextures(1, &pages_[i].texture);
      }
    }
    pages_ = std::move(kept);
    for (auto it = entries_.begin(); it != entries_.end();) {
      // An empty entry still has page -1, which must not index renumber.
      if (it->second.empty) {
        ++it;
        continue;
      }
      const int page = renumber[static_cast<size_t>(it->second.label.page)];
      if (page < 0) {
        it = entries_.erase(it);
      } else {
        it->second.label.page = page;
        ++it;
      }
    }
  }
  for (Page& page : pages_) page.used = false;
  // Texts that draw nothing cost no page; forget them now and then.
  if (entries_.size() > 4096) {
    ++generation_;
    for (auto it = entries_.begin(); it != entries_.end();) it = it->second.empty ? entries_.erase(it) : std::next(it);
  }
}

void LabelAtlas::Clear() {
  ++generation_;
  for (const Page& page : pages_) glDeleteTextures(1, &page.texture);
  pages_.clear();
  // Entries hold page indices, so they cannot outlive the pages.
  entries_.clear();
}

}  // namespace render
