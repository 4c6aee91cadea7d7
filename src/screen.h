// The graphics screen of the preview: a 640 x 480 canvas of 16 colours,
// shown in a window when one can be opened, and the key wait.
#pragma once

namespace Trivex {

// Opens the screen (and its window, when there is a display).
void OpenScreen(const char* title);
void CloseScreen();

}  // namespace Trivex
