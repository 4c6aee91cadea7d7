// Loading the preview's window library at run time.
#ifdef TRIVEX_HAVE_SDL2
#include "sdl_library.h"

#include <cstdio>
#include <dlfcn.h>

namespace Trivex {

// Opens the window library by hand and hands it out only when complete. LoadSdl looks the
// functions up into a local table and copies that into Sdl once none is missing, so a non-null
// Sdl.handle means the other slots are filled too. After a failure Sdl is still null, and a later
// call tries again.
SdlLibrary Sdl;

// One function by name into its slot; 0 when the library lacks it.
template <typename F>
static int Find(void* handle, F& slot, const char* name) {
    slot = reinterpret_cast<F>(dlsym(handle, name));
    return slot != nullptr;
}

int LoadSdl(char* reason, std::size_t size) {
    if (Sdl.handle) return 1;
    void* handle = dlopen(SdlLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable: dlerror clears its message, so a second call would give null.
        const char* error = dlerror();
        std::snprintf(reason, size, "%s", error ? error : SdlLibraryName);
        return 0;
    }
    SdlLibrary s{};
    s.handle = handle;
    const char* missing = nullptr;
#define TRIVEX_FIND(name) \
    if (!missing && !Find(handle, s.name, "SDL_" #name)) missing = "SDL_" #name
    TRIVEX_FIND(SetHint);
    TRIVEX_FIND(Init);
    TRIVEX_FIND(Quit);
    TRIVEX_FIND(GetError);
    TRIVEX_FIND(GetCurrentVideoDriver);
    TRIVEX_FIND(GetDisplayUsableBounds);
    TRIVEX_FIND(CreateWindow);
    TRIVEX_FIND(DestroyWindow);
    TRIVEX_FIND(GetWindowSurface);
    TRIVEX_FIND(UpdateWindowSurface);
    TRIVEX_FIND(MapRGB);
    TRIVEX_FIND(LockSurface);
    TRIVEX_FIND(UnlockSurface);
    TRIVEX_FIND(WaitEvent);
#undef TRIVEX_FIND
    if (missing) {
        std::snprintf(reason, size, "%s has no %s", SdlLibraryName, missing);
        dlclose(handle);
        return 0;
    }
    Sdl = s;
    return 1;
}

}  // namespace Trivex
#endif
