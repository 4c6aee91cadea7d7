// The window library of the preview, loaded when the preview opens its
// window and not before: a conversion without the preview starts with the
// C and C++ runtime alone, not with SDL2 and the fifty libraries it brings.
// The SDL2 headers give the types; the functions come from dlopen. Owns Sdl.
#pragma once
#include <cstddef>

#include <SDL.h>

namespace Trivex {

// The SDL2 runtime by its Debian name: the versioned file the runtime
// package holds, not the development link.
constexpr const char* SdlLibraryName = "libSDL2-2.0.so.0";

// The functions the preview calls, named as in SDL without the prefix.
struct SdlLibrary {
    void* handle;
    decltype(&SDL_SetHint) SetHint;
    decltype(&SDL_Init) Init;
    decltype(&SDL_Quit) Quit;
    decltype(&SDL_GetError) GetError;
    decltype(&SDL_GetCurrentVideoDriver) GetCurrentVideoDriver;
    decltype(&SDL_GetDisplayUsableBounds) GetDisplayUsableBounds;
    decltype(&SDL_CreateWindow) CreateWindow;
    decltype(&SDL_DestroyWindow) DestroyWindow;
    decltype(&SDL_GetWindowSurface) GetWindowSurface;
    decltype(&SDL_UpdateWindowSurface) UpdateWindowSurface;
    decltype(&SDL_MapRGB) MapRGB;
    decltype(&SDL_LockSurface) LockSurface;
    decltype(&SDL_UnlockSurface) UnlockSurface;
    decltype(&SDL_WaitEvent) WaitEvent;
};

// Filled by LoadSdl; all null before.
extern SdlLibrary Sdl;

// Loads the library once; 1 when every function was found. Otherwise 0,
// with what went wrong in reason (size bytes), and Sdl stays unusable.
int LoadSdl(char* reason, std::size_t size);

}  // namespace Trivex
