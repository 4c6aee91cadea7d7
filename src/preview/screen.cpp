// The preview's screen: the in-memory canvas with line and text drawing, the
// 8 x 8 font, and the window that shows the canvas (SDL2, when built with it
// and a display is there). Owns Canvas, CurrentColour, KeyWaits, Palette,
// Font, and the window. The key wait reads the window, or the terminal when
// no window could be opened.
#include "screen.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <termios.h>
#include <unistd.h>

#ifdef TRIVEX_HAVE_SDL2
#include "sdl_library.h"
#endif

namespace Trivex {

std::uint8_t Canvas[ScreenHeight][ScreenWidth];
std::uint8_t CurrentColour = 15;
std::int32_t KeyWaits = 0;

const std::uint32_t Palette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// Glyphs five pixels wide in columns 1 to 5, capitals on rows 0 to 6, the
// descenders of g, j, p, q and y on row 7.
const std::uint8_t Font[LastGlyph - FirstGlyph + 1][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // space
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x10, 0x00},  // !
    {0x28, 0x28, 0x28, 0x00, 0x00, 0x00, 0x00, 0x00},  // "
    {0x28, 0x28, 0x7C, 0x28, 0x7C, 0x28, 0x28, 0x00},  // #
    {0x10, 0x3C, 0x50, 0x38, 0x14, 0x78, 0x10, 0x00},  // $
    {0x60, 0x64, 0x08, 0x10, 0x20, 0x4C, 0x0C, 0x00},  // %
    {0x30, 0x48, 0x50, 0x20, 0x54, 0x48, 0x34, 0x00},  // &
    {0x10, 0x10, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00},  // '
    {0x08, 0x10, 0x20, 0x20, 0x20, 0x10, 0x08, 0x00},  // (
    {0x20, 0x10, 0x08, 0x08, 0x08, 0x10, 0x20, 0x00},  // )
    {0x00, 0x10, 0x54, 0x38, 0x54, 0x10, 0x00, 0x00},  // *
    {0x00, 0x10, 0x10, 0x7C, 0x10, 0x10, 0x00, 0x00},  // +
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x18, 0x10, 0x20},  // ,
    {0x00, 0x00, 0x00, 0x7C, 0x00, 0x00, 0x00, 0x00},  // -
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x30, 0x30, 0x00},  // .
    {0x00, 0x04, 0x08, 0x10, 0x20, 0x40, 0x00, 0x00},  // /
    {0x38, 0x44, 0x4C, 0x54, 0x64, 0x44, 0x38, 0x00},  // 0
    {0x10, 0x30, 0x10, 0x10, 0x10, 0x10, 0x38, 0x00},  // 1
    {0x38, 0x44, 0x04, 0x08, 0x10, 0x20, 0x7C, 0x00},  // 2
    {0x7C, 0x08, 0x10, 0x08, 0x04, 0x44, 0x38, 0x00},  // 3
    {0x08, 0x18, 0x28, 0x48, 0x7C, 0x08, 0x08, 0x00},  // 4
    {0x7C, 0x40, 0x78, 0x04, 0x04, 0x44, 0x38, 0x00},  // 5
    {0x18, 0x20, 0x40, 0x78, 0x44, 0x44, 0x38, 0x00},  // 6
    {0x7C, 0x04, 0x08, 0x10, 0x20, 0x20, 0x20, 0x00},  // 7
    {0x38, 0x44, 0x44, 0x38, 0x44, 0x44, 0x38, 0x00},  // 8
    {0x38, 0x44, 0x44, 0x3C, 0x04, 0x08, 0x30, 0x00},  // 9
    {0x00, 0x30, 0x30, 0x00, 0x30, 0x30, 0x00, 0x00},  // :
    {0x00, 0x30, 0x30, 0x00, 0x30, 0x10, 0x20, 0x00},  // ;
    {0x08, 0x10, 0x20, 0x40, 0x20, 0x10, 0x08, 0x00},  // <
    {0x00, 0x00, 0x7C, 0x00, 0x7C, 0x00, 0x00, 0x00},  // =
    {0x20, 0x10, 0x08, 0x04, 0x08, 0x10, 0x20, 0x00},  // >
    {0x38, 0x44, 0x04, 0x08, 0x10, 0x00, 0x10, 0x00},  // ?
    {0x38, 0x44, 0x04, 0x34, 0x54, 0x54, 0x38, 0x00},  // @
    {0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44, 0x00},  // A
    {0x78, 0x44, 0x44, 0x78, 0x44, 0x44, 0x78, 0x00},  // B
    {0x38, 0x44, 0x40, 0x40, 0x40, 0x44, 0x38, 0x00},  // C
    {0x70, 0x48, 0x44, 0x44, 0x44, 0x48, 0x70, 0x00},  // D
    {0x7C, 0x40, 0x40, 0x78, 0x40, 0x40, 0x7C, 0x00},  // E
    {0x7C, 0x40, 0x40, 0x78, 0x40, 0x40, 0x40, 0x00},  // F
    {0x38, 0x44, 0x40, 0x5C, 0x44, 0x44, 0x3C, 0x00},  // G
    {0x44, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44, 0x00},  // H
    {0x38, 0x10, 0x10, 0x10, 0x10, 0x10, 0x38, 0x00},  // I
    {0x1C, 0x08, 0x08, 0x08, 0x08, 0x48, 0x30, 0x00},  // J
    {0x44, 0x48, 0x50, 0x60, 0x50, 0x48, 0x44, 0x00},  // K
    {0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0x7C, 0x00},  // L
    {0x44, 0x6C, 0x54, 0x54, 0x44, 0x44, 0x44, 0x00},  // M
    {0x44, 0x44, 0x64, 0x54, 0x4C, 0x44, 0x44, 0x00},  // N
    {0x38, 0x44, 0x44, 0x44, 0x44, 0x44, 0x38, 0x00},  // O
    {0x78, 0x44, 0x44, 0x78, 0x40, 0x40, 0x40, 0x00},  // P
    {0x38, 0x44, 0x44, 0x44, 0x54, 0x48, 0x34, 0x00},  // Q
    {0x78, 0x44, 0x44, 0x78, 0x50, 0x48, 0x44, 0x00},  // R
    {0x3C, 0x40, 0x40, 0x38, 0x04, 0x04, 0x78, 0x00},  // S
    {0x7C, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00},  // T
    {0x44, 0x44, 0x44, 0x44, 0x44, 0x44, 0x38, 0x00},  // U
    {0x44, 0x44, 0x44, 0x44, 0x44, 0x28, 0x10, 0x00},  // V
    {0x44, 0x44, 0x44, 0x54, 0x54, 0x54, 0x28, 0x00},  // W
    {0x44, 0x44, 0x28, 0x10, 0x28, 0x44, 0x44, 0x00},  // X
    {0x44, 0x44, 0x28, 0x10, 0x10, 0x10, 0x10, 0x00},  // Y
    {0x7C, 0x04, 0x08, 0x10, 0x20, 0x40, 0x7C, 0x00},  // Z
    {0x38, 0x20, 0x20, 0x20, 0x20, 0x20, 0x38, 0x00},  // [
    {0x00, 0x40, 0x20, 0x10, 0x08, 0x04, 0x00, 0x00},  // backslash
    {0x38, 0x08, 0x08, 0x08, 0x08, 0x08, 0x38, 0x00},  // ]
    {0x10, 0x28, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00},  // ^
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7C},  // _
    {0x20, 0x10, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00},  // `
    {0x00, 0x00, 0x38, 0x04, 0x3C, 0x44, 0x3C, 0x00},  // a
    {0x40, 0x40, 0x58, 0x64, 0x44, 0x44, 0x78, 0x00},  // b
    {0x00, 0x00, 0x38, 0x40, 0x40, 0x44, 0x38, 0x00},  // c
    {0x04, 0x04, 0x34, 0x4C, 0x44, 0x44, 0x3C, 0x00},  // d
    {0x00, 0x00, 0x38, 0x44, 0x7C, 0x40, 0x38, 0x00},  // e
    {0x18, 0x24, 0x20, 0x70, 0x20, 0x20, 0x20, 0x00},  // f
    {0x00, 0x00, 0x3C, 0x44, 0x44, 0x3C, 0x04, 0x38},  // g
    {0x40, 0x40, 0x58, 0x64, 0x44, 0x44, 0x44, 0x00},  // h
    {0x10, 0x00, 0x30, 0x10, 0x10, 0x10, 0x38, 0x00},  // i
    {0x08, 0x00, 0x18, 0x08, 0x08, 0x08, 0x48, 0x30},  // j
    {0x40, 0x40, 0x48, 0x50, 0x60, 0x50, 0x48, 0x00},  // k
    {0x30, 0x10, 0x10, 0x10, 0x10, 0x10, 0x38, 0x00},  // l
    {0x00, 0x00, 0x68, 0x54, 0x54, 0x44, 0x44, 0x00},  // m
    {0x00, 0x00, 0x58, 0x64, 0x44, 0x44, 0x44, 0x00},  // n
    {0x00, 0x00, 0x38, 0x44, 0x44, 0x44, 0x38, 0x00},  // o
    {0x00, 0x00, 0x78, 0x44, 0x44, 0x78, 0x40, 0x40},  // p
    {0x00, 0x00, 0x3C, 0x44, 0x44, 0x3C, 0x04, 0x04},  // q
    {0x00, 0x00, 0x58, 0x64, 0x40, 0x40, 0x40, 0x00},  // r
    {0x00, 0x00, 0x3C, 0x40, 0x38, 0x04, 0x78, 0x00},  // s
    {0x20, 0x20, 0x70, 0x20, 0x20, 0x24, 0x18, 0x00},  // t
    {0x00, 0x00, 0x44, 0x44, 0x44, 0x4C, 0x34, 0x00},  // u
    {0x00, 0x00, 0x44, 0x44, 0x44, 0x28, 0x10, 0x00},  // v
    {0x00, 0x00, 0x44, 0x44, 0x54, 0x54, 0x28, 0x00},  // w
    {0x00, 0x00, 0x44, 0x28, 0x10, 0x28, 0x44, 0x00},  // x
    {0x00, 0x00, 0x44, 0x44, 0x44, 0x3C, 0x04, 0x38},  // y
    {0x00, 0x00, 0x7C, 0x08, 0x10, 0x20, 0x7C, 0x00},  // z
    {0x08, 0x10, 0x10, 0x20, 0x10, 0x10, 0x08, 0x00},  // {
    {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00},  // |
    {0x20, 0x10, 0x10, 0x08, 0x10, 0x10, 0x20, 0x00},  // }
    {0x00, 0x00, 0x20, 0x54, 0x08, 0x00, 0x00, 0x00},  // ~
};

// What the key wait does; set by OpenScreen.
enum WaitKind { NoScreen, WindowKey, TerminalKey, NoKey };
static WaitKind Waiting = NoScreen;

void ClearScreen() {
    std::memset(Canvas, 0, sizeof Canvas);
    CurrentColour = 15;
}

void ResetScreen() {
    ClearScreen();
    KeyWaits = 0;
}

void setcolor(int colour) { CurrentColour = static_cast<std::uint8_t>(colour & 15); }

static std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
    std::int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

static std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

// Step i of a line along its major axis (length D, minor length d) lies
// floor((2 i d + D - 1) / 2D) pixels off the start on the minor axis: the
// nearest pixel, a tie staying on the start's side, as Bresenham's error
// term gives it. That closed form lets the walk start and stop where the
// line enters and leaves the screen, however far outside its ends are.
void line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
    std::int64_t dx = x2 - x1, dy = y2 - y1;
    int xmajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    std::int64_t c1 = xmajor ? x1 : y1, m1 = xmajor ? y1 : x1;
    std::int64_t dc = xmajor ? dx : dy, dm = xmajor ? dy : dx;
    std::int64_t sc = dc < 0 ? -1 : 1, sm = dm < 0 ? -1 : 1;
    std::int64_t D = dc * sc, d = dm * sm;
    std::int64_t cmax = (xmajor ? ScreenWidth : ScreenHeight) - 1;
    std::int64_t mmax = (xmajor ? ScreenHeight : ScreenWidth) - 1;

    if (D == 0) {
        if (x1 >= 0 && x1 < ScreenWidth && y1 >= 0 && y1 < ScreenHeight) Canvas[y1][x1] = CurrentColour;
        return;
    }
    // Steps whose major coordinate is on the screen.
    std::int64_t lo = sc > 0 ? -c1 : c1 - cmax, hi = sc > 0 ? cmax - c1 : c1;
    if (lo < 0) lo = 0;
    if (hi > D) hi = D;
    // Steps whose minor offset q keeps the minor coordinate on the screen.
    std::int64_t qlo = sm > 0 ? -m1 : m1 - mmax, qhi = sm > 0 ? mmax - m1 : m1;
    if (d == 0) {
        if (qlo > 0 || qhi < 0) return;
    } else {
        std::int64_t first = CeilDiv(2 * D * qlo - D + 1, 2 * d), last = FloorDiv(2 * D * qhi + D, 2 * d);
        if (first > lo) lo = first;
        if (last < hi) hi = last;
    }
    if (lo > hi) return;

    std::int64_t n = 2 * lo * d + D - 1;
    std::int64_t q = FloorDiv(n, 2 * D), r = n - q * 2 * D;
    for (std::int64_t i = lo; i <= hi; ++i) {
        std::int64_t c = c1 + sc * i, m = m1 + sm * q;
        // The range above keeps every step on the screen; the test keeps a
        // slip in it from writing outside the canvas.
        if (c >= 0 && c <= cmax && m >= 0 && m <= mmax) {
            if (xmajor) Canvas[m][c] = CurrentColour;
            else Canvas[c][m] = CurrentColour;
        }
        r += 2 * d;
        if (r >= 2 * D) {
            r -= 2 * D;
            ++q;
        }
    }
}

void outtextxy(std::int16_t x, std::int16_t y, const char* text) {
    std::int64_t left = x;
    for (const char* c = text; *c; ++c, left += 8) {
        int code = static_cast<unsigned char>(*c);
        if (code < FirstGlyph || code > LastGlyph) continue;
        const std::uint8_t* glyph = Font[code - FirstGlyph];
        for (int row = 0; row < 8; ++row) {
            std::int64_t py = y + row;
            if (py < 0 || py >= ScreenHeight) continue;
            for (int col = 0; col < 8; ++col) {
                std::int64_t px = left + col;
                if ((glyph[row] & (0x80 >> col)) && px >= 0 && px < ScreenWidth) Canvas[py][px] = CurrentColour;
            }
        }
    }
}

#ifdef TRIVEX_HAVE_SDL2

static SDL_Window* Window = nullptr;
static int Zoom = 1;  // window pixels per canvas pixel, each way

// Room left around the window for its frame and the desktop's panels.
constexpr int FrameRoom = 64;

static int OpenWindow(const char* title, char* reason, std::size_t size) {
    // No window system to ask: SDL would only probe its way down to drivers
    // that show nothing, with messages of the libraries it tries.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        std::snprintf(reason, size, "no display");
        return 0;
    }
    if (!LoadSdl(reason, size)) return 0;
    // Ctrl-C must still end the program, not become a quit event.
    Sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (Sdl.Init(SDL_INIT_VIDEO) != 0) {
        std::snprintf(reason, size, "%s", Sdl.GetError());
        return 0;
    }
    // Without a display SDL falls back on drivers whose windows no one sees
    // and whose events never come: a wait there would never end.
    const char* driver = Sdl.GetCurrentVideoDriver();
    if (!driver || !std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy") || !std::strcmp(driver, "evdev")) {
        std::snprintf(reason, size, "no display");
        Sdl.Quit();
        return 0;
    }
    Zoom = 1;
    SDL_Rect usable;
    if (Sdl.GetDisplayUsableBounds(0, &usable) == 0) {
        int wide = usable.w / ScreenWidth, high = (usable.h - FrameRoom) / ScreenHeight;
        int zoom = wide < high ? wide : high;
        if (zoom > 1) Zoom = zoom;
    }
    char caption[300];
    std::snprintf(caption, sizeof caption, "TRIVEX - %s", title);
    Window = Sdl.CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ScreenWidth * Zoom,
                              ScreenHeight * Zoom, SDL_WINDOW_SHOWN);
    if (!Window) {
        std::snprintf(reason, size, "%s", Sdl.GetError());
        Sdl.Quit();
        return 0;
    }
    return 1;
}

static void CloseWindow() {
    if (!Window) return;
    Sdl.DestroyWindow(Window);
    Window = nullptr;
    Sdl.Quit();
}

void ShowScreen() {
    if (!Window) return;
    SDL_Surface* surface = Sdl.GetWindowSurface(Window);
    if (!surface) return;
    std::uint32_t colours[16];
    for (int c = 0; c < 16; ++c) {
        colours[c] = Sdl.MapRGB(surface->format, static_cast<std::uint8_t>(Palette[c] >> 16),
                                static_cast<std::uint8_t>(Palette[c] >> 8), static_cast<std::uint8_t>(Palette[c]));
    }
    if (SDL_MUSTLOCK(surface) && Sdl.LockSurface(surface) != 0) return;
    int bytes = surface->format->BytesPerPixel;
    for (int y = 0; y < surface->h; ++y) {
        const std::uint8_t* source = Canvas[y / Zoom < ScreenHeight ? y / Zoom : ScreenHeight - 1];
        std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            int cx = x / Zoom;
            std::uint32_t v = cx < ScreenWidth && y / Zoom < ScreenHeight ? colours[source[cx]] : colours[0];
            std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * bytes;
            if (bytes == 4) std::memcpy(p, &v, 4);
            else if (bytes == 2) {
                std::uint16_t v16 = static_cast<std::uint16_t>(v);
                std::memcpy(p, &v16, 2);
            } else if (bytes == 1) *p = static_cast<std::uint8_t>(v);
            else std::memcpy(p, &v, 3);  // little-endian: the low three bytes
        }
    }
    if (SDL_MUSTLOCK(surface)) Sdl.UnlockSurface(surface);
    Sdl.UpdateWindowSurface(Window);
}

static int IsModifier(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT:
        case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK:
        case SDLK_NUMLOCKCLEAR: case SDLK_SCROLLLOCK:
            return 1;
        default:
            return 0;
    }
}

// Keys pressed in the window while the conversion ran are still queued and
// answer the next waits, as typed-ahead keys do on a console.
static int WindowKeyPress() {
    ShowScreen();
    SDL_Event e;
    while (Sdl.WaitEvent(&e)) {
        if (e.type == SDL_KEYDOWN && !IsModifier(e.key.keysym.sym)) {
            return e.key.keysym.sym > 0 && e.key.keysym.sym < 128 ? e.key.keysym.sym : 0;
        }
        if (e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) break;
        if (e.type == SDL_WINDOWEVENT &&
            (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
             e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESTORED)) {
            ShowScreen();
        }
    }
    // Closed: nothing is left to look at, so no later mesh waits either.
    CloseWindow();
    Waiting = NoKey;
    return 0;
}

#else

void ShowScreen() {}

#endif

// One byte from the terminal, unechoed and without waiting for a line end.
// The rest of an escape sequence (a cursor key) goes with it.
// The terminal's modes while a key wait has changed them, for a signal that
// ends the program in the wait.
static termios TerminalSaved;
static volatile std::sig_atomic_t TerminalRaw = 0;

void RestoreTerminalOnSignal() {
    if (TerminalRaw) tcsetattr(0, TCSANOW, &TerminalSaved);
}

static int TerminalKeyPress() {
    std::cerr.flush();
    std::cout.flush();
    termios saved;
    if (tcgetattr(0, &saved) != 0) return 0;
    TerminalSaved = saved;
    TerminalRaw = 1;
    termios raw = saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
    unsigned char c = 0;
    ssize_t n;
    do n = read(0, &c, 1);
    while (n < 0 && errno == EINTR);
    if (n == 1 && c == 0x1B) {
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 1;
        tcsetattr(0, TCSANOW, &raw);
        unsigned char rest[16];
        while (read(0, rest, sizeof rest) > 0) {
        }
    }
    tcsetattr(0, TCSANOW, &saved);
    TerminalRaw = 0;
    return n == 1 ? c : 0;
}

void OpenScreen(const char* title) {
    ClearScreen();
    char reason[256] = "built without a window library";
#ifdef TRIVEX_HAVE_SDL2
    if (OpenWindow(title, reason, sizeof reason)) {
        Waiting = WindowKey;
        ShowScreen();
        return;
    }
#else
    (void)title;
#endif
    Waiting = isatty(0) ? TerminalKey : NoKey;
    std::cerr << "No window for the preview (" << reason << "); "
              << (Waiting == TerminalKey ? "press a key here after each mesh\n" : "going on without waiting\n");
}

void CloseScreen() {
#ifdef TRIVEX_HAVE_SDL2
    CloseWindow();
#endif
    Waiting = NoScreen;
}

int getch() {
    ++KeyWaits;
    switch (Waiting) {
#ifdef TRIVEX_HAVE_SDL2
        case WindowKey: return WindowKeyPress();
#endif
        case TerminalKey: return TerminalKeyPress();
        default: return 0;
    }
}

}  // namespace Trivex
