/*
 * Checks that a vertical layout group stacks its active children downwards in sibling order and
 * fits its own height to them. Layout happens as a frame is stepped, so each change is followed by
 * a step before positions are read.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "ui/VerticalLayoutGroup.h"

namespace {

// Entries anchored to the top edge of the content, full width, pivot at their centre.
engine::GameObject* Entry(const char* name, engine::Transform* parent, float height) {
  engine::GameObject* g = ui::CreateUIObject(name, parent);
  ui::RectTransform* rt = ui::RectTransform::Of(g);
  rt->SetAnchors({0, 1}, {1, 1});
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta({0, height});
  return g;
}

// The anchored position is that of the pivot, so the part above the pivot is added: an entry 200
// high with its pivot at -120 has its top at -120 + 0.5 * 200 = -20.
float TopOf(engine::GameObject* g) {
  ui::RectTransform* rt = ui::RectTransform::Of(g);
  return rt->anchoredPosition().y + (1.0f - rt->pivot().y) * rt->rect().height;
}

TEST(VerticalLayoutGroup, StacksVisibleEntriesFromTheTopAndSizesTheContent) {
  engine::Runtime rt;
  engine::GameObject* canvas = ui::CreateCanvas();
  engine::GameObject* content = ui::CreateUIObject("Content", canvas->transform());
  ui::RectTransform* box = ui::RectTransform::Of(content);
  box->SetAnchors({0, 1}, {1, 1});
  box->SetPivot({0.5f, 1});
  auto* group = content->AddComponent<ui::VerticalLayoutGroup>();
  group->spacing = 10;
  group->padding = 20;
  engine::GameObject* a = Entry("A", content->transform(), 200);
  engine::GameObject* b = Entry("B", content->transform(), 100);
  engine::GameObject* c = Entry("C", content->transform(), 200);
  rt.Step(1.0f / 60);

  // B starts at -20 - 200 - 10 = -230 and C at -230 - 100 - 10 = -340. The content is 20 + 200 +
  // 10 + 100 + 10 + 200 + 20 = 560 high, with padding at both ends.
  EXPECT_FLOAT_EQ(TopOf(a), -20);
  EXPECT_FLOAT_EQ(TopOf(b), -230);
  EXPECT_FLOAT_EQ(TopOf(c), -340);
  EXPECT_FLOAT_EQ(box->rect().height, 560);

  b->SetActive(false);  // a hidden entry closes its gap on the next frame
  rt.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(TopOf(c), -230);
  EXPECT_FLOAT_EQ(box->rect().height, 450);

  c->transform()->SetSiblingIndex(0);  // so does a new order
  rt.Step(1.0f / 60);
  EXPECT_FLOAT_EQ(TopOf(c), -20);
  EXPECT_FLOAT_EQ(TopOf(a), -230);
}

}  // namespace
