/*
 * Holds the one registered keyboard pointer, null until a host sets it.
 */
#include "ui/ScreenKeyboard.h"

namespace ui {
namespace {
ScreenKeyboard* current = nullptr;
}

ScreenKeyboard* ScreenKeyboard::Current() { return current; }
void ScreenKeyboard::SetCurrent(ScreenKeyboard* keyboard) { current = keyboard; }

}  // namespace ui
