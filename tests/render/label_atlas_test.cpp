// 3D text labels: packed into atlas pages (kept while used, dropped when
// not, started over when a frame needs too many), and thinned out on the
// screen (too small to read, or behind nearer labels) without ever losing
// the live one.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RenderFixture.h"

#include "engine/TextMesh.h"
#include "render/LabelAtlas.h"

using engine::Vector3;
using render_test::SmallScene;

namespace {

// Bitmaps of a fixed size per text: "w x h" reads as such, other texts are
// 1000 x 500, blank ones nothing.
class BoxRasterizer final : public render::TextRasterizer {
 public:
  render::TextBitmap Rasterize(const render::TextRequest& request) override {
    ++calls;
    render::TextBitmap b;
    if (request.text.find_first_not_of(' ') == std::string::npos) return b;
    b.width = 1000, b.height = 500;
    std::sscanf(request.text.c_str(), "%d x %d", &b.width, &b.height);
    b.rgba.assign(static_cast<size_t>(b.width) * b.height * 4, 255);
    b.drawnWidth = static_cast<float>(b.width), b.drawnHeight = static_cast<float>(b.height);
    return b;
  }
  int calls = 0;
};

render::TextRequest Text(const std::string& text) {
  render::TextRequest r;
  r.text = text;
  return r;
}

bool Overlap(const render::AtlasLabel& a, const render::AtlasLabel& b) {
  if (a.page != b.page) return false;
  return a.uv[0] < b.uv[0] + b.uv[2] && b.uv[0] < a.uv[0] + a.uv[2] && a.uv[1] < b.uv[1] + b.uv[3] &&
         b.uv[1] < a.uv[1] + a.uv[3];
}

TEST(LabelAtlas, PacksWithoutOverlapAndRasterisesEachTextOnce) {
  REQUIRE_RENDERER(r);  // for the context
  BoxRasterizer text;
  render::LabelAtlas atlas(text);
  // 1000 x 500 bitmaps (plus their padding): two a shelf, four shelves a page.
  std::vector<const render::AtlasLabel*> found;
  for (int i = 0; i < 9; ++i) found.push_back(atlas.Find(Text("label " + std::to_string(i))));
  for (const auto* l : found) ASSERT_NE(l, nullptr);
  EXPECT_EQ(atlas.pageCount(), 2u) << "eight fit a page, the ninth starts another";
  for (size_t i = 0; i < found.size(); ++i)
    for (size_t j = i + 1; j < found.size(); ++j) EXPECT_FALSE(Overlap(*found[i], *found[j])) << i << " and " << j;
  EXPECT_EQ(atlas.Find(Text("label 3")), found[3]);
  EXPECT_EQ(text.calls, 9) << "a text asked for again is not rasterised again";
  EXPECT_EQ(atlas.Find(Text("   ")), nullptr) << "a blank text draws nothing";

  // A bitmap wider than a page gets a page of its own.
  const render::AtlasLabel* wide = atlas.Find(Text("3000 x 40"));
  ASSERT_NE(wide, nullptr);
  EXPECT_GT(wide->uv[2], 0.99f) << "its page is its own width";
  EXPECT_EQ(atlas.pageCount(), 3u);
}

TEST(LabelAtlas, PagesGoWhenUnusedAndAnOverfullFrameStartsOver) {
  REQUIRE_RENDERER(r);
  BoxRasterizer text;
  render::LabelAtlas atlas(text);
  for (int i = 0; i < 9; ++i) atlas.Find(Text("label " + std::to_string(i)));
  atlas.EndFrame();
  ASSERT_EQ(atlas.pageCount(), 2u);

  // The next frame shows only the ninth label: the first page goes, and
  // the label keeps its bitmap on the page that stays.
  const unsigned generation = atlas.generation();
  const render::AtlasLabel* ninth = atlas.Find(Text("label 8"));
  atlas.EndFrame();
  EXPECT_EQ(atlas.pageCount(), 1u);
  EXPECT_NE(atlas.generation(), generation) << "callers holding labels must ask again";
  EXPECT_EQ(atlas.Find(Text("label 8")), ninth);
  EXPECT_EQ(ninth->page, 0);
  EXPECT_EQ(text.calls, 9);

  // A frame with more labels than the pages kept hold: every one still
  // gets a place that frame, and the next frame packs anew.
  const int many = 8 * static_cast<int>(render::LabelAtlas::kMaxPages) + 3;
  for (int i = 0; i < many; ++i) ASSERT_NE(atlas.Find(Text("many " + std::to_string(i))), nullptr) << i;
  EXPECT_GT(atlas.pageCount(), render::LabelAtlas::kMaxPages);
  atlas.EndFrame();
  EXPECT_EQ(atlas.pageCount(), 0u);
}

// Labels facing the camera (the default text anchor, lower centre).
engine::TextMesh* Label(const std::string& text, Vector3 at) {
  engine::GameObject* g = engine::MakeText3D(text);
  g->transform()->SetPosition(at);
  return g->GetComponent<engine::TextMesh>();
}

TEST(LabelPass, LabelsTooSmallOrBehindNearerOnesAreLeftOutButNeverTheLiveOne) {
  REQUIRE_RENDERER(r);
  struct Case {
    const char* what;
    std::vector<Vector3> labels;
    int firstFrame;  // all are new, so live
    int later;
  } cases[] = {
      {"side by side", {{-0.3f, 0, 0}, {0.3f, 0, 0}}, 2, 2},
      {"one right behind another", {{0, 0, 0}, {0, 0, 0.4f}}, 2, 1},
      {"far away", {{0, 0, 300}}, 1, 0},
  };
  for (const Case& c : cases) {
    SmallScene s(320, 240, {0, 0, -1}, {0, 0, 0});
    s.camera->farClipPlane = 1000;
    std::vector<engine::TextMesh*> labels;
    // Texts of their own: a label of an earlier scene at the same address
    // with the same text would pass for this one seen before.
    const std::string text = std::string(c.what).substr(0, 4);
    for (const Vector3& at : c.labels) labels.push_back(Label(text, at));
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().labels, c.firstFrame) << c.what;
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().labels, c.later) << c.what;
    // The last label's text changes (the one following the reticle does
    // every frame): it is drawn, however hidden or small.
    labels.back()->text = text + "!";
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().labels, c.firstFrame) << c.what << ", its text changed";
    r->Draw(s.rt);
    EXPECT_EQ(r->renderer().lastFrame().labels, c.later) << c.what << ", a frame later";
  }
}

}  // namespace
