// The graphics screen of the preview: a 640 x 480 canvas of 16 colour
// numbers kept in memory (tests read it pixel by pixel), the few drawing
// operations the preview uses, and the key wait. Owns Canvas, CurrentColour
// and KeyWaits. The canvas is shown in a window (SDL2) when one can be
// opened; the drawing never depends on that window.
#pragma once
#include <cstdint>

namespace Trivex {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;

// Colour numbers 0 to 15, row by row; pixel (0, 0) is the top-left corner.
extern std::uint8_t Canvas[ScreenHeight][ScreenWidth];
// The colour that line and outtextxy draw in.
extern std::uint8_t CurrentColour;
// Key waits made since the program started (tests count them).
extern std::int32_t KeyWaits;

// The standard 16-colour EGA/VGA palette as 0xRRGGBB: 0 black, 1 blue,
// 2 green, ... 15 white.
extern const std::uint32_t Palette[16];

// The 8 x 8 font, one glyph per printable character from ' ' to '~': eight
// rows from the top, bit 7 the leftmost pixel.
constexpr int FirstGlyph = 32;
constexpr int LastGlyph = 126;
extern const std::uint8_t Font[LastGlyph - FirstGlyph + 1][8];

// Opens the screen: the canvas is cleared to black, the colour is 15, and a
// window titled with the program's name and title is opened when there is a
// display. Without one, says so once on standard error; the key wait then
// reads the terminal, or returns at once when standard input is none.
void OpenScreen(const char* title);
// Closes the window. The canvas keeps its picture.
void CloseScreen();
// Black canvas, colour 15, as at opening (tests).
void ClearScreen();
// The canvas cleared and KeyWaits 0, as at program start (ResetProgram). A
// window stays open: CloseScreen closes it.
void ResetScreen();
// Gives the terminal back its line mode and echo when a key wait has taken
// them; for a signal handler (tcsetattr only).
void RestoreTerminalOnSignal();

// Colour numbers are taken modulo 16.
void setcolor(int colour);
// Bresenham from (x1, y1) to (x2, y2), the first end included, in the
// current colour; only the pixels on the screen are set.
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2);
// The text in the current colour, the top-left corner of its first character
// at (x, y), 8 pixels a character; only lit pixels are set. Characters
// outside ' ' to '~' leave their cell empty.
void outtextxy(std::int16_t x, std::int16_t y, const char* text);
// Shows the canvas in the window, if there is one.
void ShowScreen();
// Shows the canvas and waits for one key; returns its character, or 0 for a
// key that has none and for the window being closed (which counts as a key,
// and ends all later waits). Without a screen open it returns 0 at once.
int getch();

}  // namespace Trivex
