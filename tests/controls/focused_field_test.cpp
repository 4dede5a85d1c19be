/*
 * Checks that typing and backspace reach the input field that was tapped, and that code points are
 * encoded as UTF-8. Both editing calls return false while no field has the focus.
 */
#include <gtest/gtest.h>

#include "controls/FocusedField.h"
#include "ui/InputField.h"
#include "ui/Text.h"
#include "ui/UiTestSupport.h"

using controls::Utf8Of;

TEST(FocusedField, TextGoesToTheTappedFieldOnlyAndStaysOneLine) {
  uitest::UiScene s;
  engine::GameObject* g = uitest::Box("NameInput", s.root(), {100, 100, 600, 100});
  auto* field = g->AddComponent<ui::InputField>();
  s.rt.RunFrames(1);
  EXPECT_FALSE(controls::TypeIntoFocusedField(s.rt, "x")) << "no field tapped yet";
  EXPECT_FALSE(controls::BackspaceInFocusedField(s.rt));
  EXPECT_EQ(field->text(), "");

  s.Tap({200, 150});
  ASSERT_EQ(controls::FocusedField(s.rt), field);
  // Carriage return, line feed and tab are dropped, while the space before the 2 is kept.
  EXPECT_TRUE(controls::TypeIntoFocusedField(s.rt, "客厅\r\n 2\t"));  // a pasted line with its line break
  EXPECT_EQ(field->text(), "客厅 2");
  EXPECT_TRUE(controls::BackspaceInFocusedField(s.rt));
  EXPECT_EQ(field->text(), "客厅 ");

  // Set after the tap: a field that already has the focus loses it for typing as well.
  field->readOnly = true;
  EXPECT_EQ(controls::FocusedField(s.rt), nullptr) << "a read-only field takes no typing";
}

TEST(FocusedField, CodePointsBecomeUtf8) {
  struct Case {
    char32_t cp;
    const char* utf8;
  };
  // One case for each UTF-8 length from 1 to 4 bytes. The surrogate 0xD800 and 0x110000, one past
  // the last code point, give an empty string.
  const Case cases[] = {{U'A', "A"}, {U'\u00e9', "\xc3\xa9"}, {U'客', "\xe5\xae\xa2"},
                        {U'\U0001F600', "\xf0\x9f\x98\x80"}, {0xD800, ""}, {0x110000, ""}};
  for (const Case& c : cases) EXPECT_EQ(Utf8Of(c.cp), c.utf8) << std::hex << static_cast<unsigned>(c.cp);
}
