// Block declarations in an order POV-Ray takes. The text of the block being
// declared stays in the output buffer behind Out.held; when it ends and
// every block it places is declared, it simply stays there. Otherwise it is
// held (HeldText) with the places of its placements of blocks not declared
// yet, and written as soon as the last of those is: a drawing in order
// costs no copy. Only what waits is held, in memory up to HeldMemoryMost
// and in an unlinked temporary file beyond, so that a hostile drawing of
// blocks in reverse order cannot fill the memory.
#include "block_order.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

#include "names.h"
#include "output.h"
#include "progress.h"
#include "shown_text.h"
#include "text_table.h"
#include "wire.h"

namespace Trivex {

std::size_t HeldMemoryMost = std::size_t{64} << 20;

namespace {

// The held text: offsets below HeldMemoryMost in Memory, the rest in the
// file at the offset less HeldMemoryMost.
char* Memory = nullptr;
std::size_t MemorySlots = 0;
std::uint64_t HeldSize = 0;
int SpillFile = -1;
int NoSpill = 0;  // no temporary file could be made: all in memory

// A block held back, and a placement in it of a block not declared when it
// was read. Indexes one-based where 0 means none.
struct Held_Type {
    std::uint32_t name;                // Names, AsBlock
    std::uint64_t start, length;       // its text in the held text
    std::uint32_t firstPlace, places;  // its placements in Places
    std::uint32_t missing;             // of those, the ones whose block is not declared yet
    std::uint32_t cursor;              // the final walk's next placement
    std::uint8_t state;                // 0 held, 1 on the final walk's path, 2 written
};
struct Place_Type {
    std::uint32_t target;         // the block placed
    std::uint32_t block;          // the held block it stands in
    std::uint64_t start, end;     // its text, from the start of the block's
    std::uint32_t nextWaiter;     // the next placement of the same target, one-based
    std::uint8_t dimension, cut;  // a DIMENSION's; left out
};
// Each block name: declared in what was written, its first held block and
// the placements that wait for it (one-based).
struct NameState_Type {
    std::uint8_t declared;
    std::uint32_t held;
    std::uint32_t firstWaiter, lastWaiter;
};

Held_Type* Held = nullptr;
std::uint32_t HeldCount = 0, HeldSlots = 0, HeldWaiting = 0;
Place_Type* Places = nullptr;
std::uint32_t PlaceCount = 0, PlaceSlots = 0;
NameState_Type* States = nullptr;
std::uint32_t StateSlots = 0;
// Blocks whose last missing block is declared: written lowest index first,
// so that blocks freed together keep the order they were read in.
std::uint32_t* Ready = nullptr;
std::uint32_t ReadyCount = 0, ReadySlots = 0;

// The block being read, and the placement being written.
int BlockOpen = 0;
std::uint32_t OpenName = 0, OpenFirstPlace = 0;
std::uint64_t OpenStart = 0;
int OpenRadius = 0;
int Placing = 0;
std::uint32_t PlaceTarget = 0;
std::uint64_t PlaceStart = 0;
int PlaceDimension = 0;

NameState_Type& StateOf(std::uint32_t n) {
    if (n >= StateSlots) {
        std::uint32_t slots = StateSlots ? StateSlots : 256;
        while (slots <= n) slots *= 2;
        States = static_cast<NameState_Type*>(ResizeBlock(States, slots * sizeof(NameState_Type)));
        for (std::uint32_t k = StateSlots; k < slots; ++k) States[k] = {};
        StateSlots = slots;
    }
    return States[n];
}

template <typename T>
void Grow(T*& array, std::uint32_t& slots, std::uint32_t need) {
    if (need <= slots) return;
    std::uint32_t grown = slots ? slots : 64;
    while (grown < need) grown *= 2;
    array = static_cast<T*>(ResizeBlock(array, grown * sizeof(T)));
    slots = grown;
}

void OpenSpillFile() {
    const char* folder = std::getenv("TMPDIR");
    char path[4096 + 32];
    std::snprintf(path, sizeof path, "%s/trivex-blocks-XXXXXX", folder && *folder ? folder : "/tmp");
    SpillFile = mkstemp(path);
    if (SpillFile >= 0) {
        unlink(path);
        return;
    }
    NoSpill = 1;
    EraseProgress();
    std::cerr << "Warning : No temporary file for the blocks held back (" << Escaped{path}
              << "): they are kept in memory.\n";
}

int InMemory(std::uint64_t offset) { return NoSpill || offset < HeldMemoryMost; }

void WriteSpill(const char* text, std::size_t n, std::uint64_t at) {
    while (n > 0) {
        const ssize_t w = pwrite(SpillFile, text, n, static_cast<off_t>(at));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            Out.failed = 1;  // the include cannot be whole
            return;
        }
        text += w, n -= static_cast<std::size_t>(w), at += static_cast<std::uint64_t>(w);
    }
}

// The held text from offset on, n bytes, into the output.
void SendHeld(std::uint64_t offset, std::uint64_t n) {
    static char chunk[1 << 16];
    while (n > 0) {
        std::size_t k = n < sizeof chunk ? static_cast<std::size_t>(n) : sizeof chunk;
        if (InMemory(offset)) {
            if (!NoSpill && offset + k > HeldMemoryMost) k = static_cast<std::size_t>(HeldMemoryMost - offset);
            PutBytes(Memory + offset, k);
        } else {
            const ssize_t r = pread(SpillFile, chunk, k, static_cast<off_t>(offset - HeldMemoryMost));
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0) {
                Out.failed = 1;
                return;
            }
            k = static_cast<std::size_t>(r);
            PutBytes(chunk, k);
        }
        offset += k, n -= k;
    }
}

// The bytes of the open block written so far.
std::uint64_t BlockBytes() { return HeldSize - OpenStart + (Out.used - Out.held); }

// Held block b, its placements that were cut left out.
void WriteHeld(std::uint32_t b) {
    Held_Type& h = Held[b];
    std::uint64_t at = 0;
    for (std::uint32_t k = 0; k < h.places; ++k) {
        const Place_Type& p = Places[h.firstPlace + k];
        if (!p.cut) continue;
        SendHeld(h.start + at, p.start - at);
        at = p.end;
    }
    SendHeld(h.start + at, h.length - at);
    h.state = 2;
    --HeldWaiting;
    NameState_Type& s = StateOf(h.name);
    if (s.held == b + 1) s.held = 0;
}

void PushReady(std::uint32_t b) {
    std::uint32_t k = ReadyCount++;
    while (k > 0 && Ready[(k - 1) / 2] > b) Ready[k] = Ready[(k - 1) / 2], k = (k - 1) / 2;
    Ready[k] = b;
}

std::uint32_t PopReady() {
    const std::uint32_t top = Ready[0], last = Ready[--ReadyCount];
    std::uint32_t k = 0;
    for (;;) {
        std::uint32_t c = 2 * k + 1;
        if (c >= ReadyCount) break;
        if (c + 1 < ReadyCount && Ready[c + 1] < Ready[c]) ++c;
        if (Ready[c] >= last) break;
        Ready[k] = Ready[c], k = c;
    }
    if (ReadyCount > 0) Ready[k] = last;
    return top;
}

// Name n is declared now: the blocks that waited for it last are ready.
void MarkDeclared(std::uint32_t n) {
    NameState_Type& s = StateOf(n);
    s.declared = 1;
    for (std::uint32_t w = s.firstWaiter; w; w = Places[w - 1].nextWaiter) {
        Held_Type& h = Held[Places[w - 1].block];
        if (h.state == 0 && --h.missing == 0) PushReady(Places[w - 1].block);
    }
    s.firstWaiter = s.lastWaiter = 0;
}

void ClearHeldWhenDone() {
    if (HeldWaiting > 0 || BlockOpen) return;
    HeldSize = 0;
    HeldCount = PlaceCount = 0;
}

void Declare(std::uint32_t n) {
    MarkDeclared(n);
    while (ReadyCount > 0) {
        const std::uint32_t b = PopReady();
        WriteHeld(b);
        MarkDeclared(Held[b].name);
    }
    ClearHeldWhenDone();
}

void WarnLeftOut(const char* target, int dimension, const char* in, const char* why) {
    EraseProgress();
    std::cerr << "Warning : " << (dimension ? "Dimension of block \"" : "Insert of block \"") << Escaped{target};
    if (in) std::cerr << "\" in block \"" << Escaped{in};
    std::cerr << "\" left out: " << why << "\n";
}

}  // namespace

void KeepHeldText(const char* text, std::size_t n) {
    while (n > 0) {
        if (InMemory(HeldSize)) {
            std::size_t k = n;
            if (!NoSpill && HeldSize + k > HeldMemoryMost) k = static_cast<std::size_t>(HeldMemoryMost - HeldSize);
            if (HeldSize + k > MemorySlots) {
                std::size_t slots = MemorySlots ? MemorySlots : std::size_t{1} << 16;
                while (slots < HeldSize + k) slots *= 2;
                Memory = static_cast<char*>(ResizeBlock(Memory, slots));
                MemorySlots = slots;
            }
            std::memcpy(Memory + HeldSize, text, k);
            text += k, n -= k, HeldSize += k;
            continue;
        }
        if (SpillFile < 0) {
            OpenSpillFile();
            continue;
        }
        WriteSpill(text, n, HeldSize - HeldMemoryMost);
        HeldSize += n;
        n = 0;
    }
}

int BlockDeclared(std::uint32_t n) { return n < StateSlots && States[n].declared; }

void StartBlockText(std::uint32_t n) {
    BlockOpen = 1;
    OpenName = n;
    OpenStart = HeldSize;
    OpenFirstPlace = PlaceCount;
    OpenRadius = WireRadiusWritten();
    Out.held = Out.used;
}

void EndBlockText() {
    if (!BlockOpen) return;
    if (Placing) EndPlacement();
    BlockOpen = 0;
    const std::uint32_t places = PlaceCount - OpenFirstPlace;
    if (places == 0 && HeldSize == OpenStart) {
        // In order: the text stays where it stands.
        Out.held = NotHeld;
        Declare(OpenName);
        return;
    }
    KeepHeldText(Out.buffer + Out.held, Out.used - Out.held);
    Out.used = Out.held;
    Out.held = NotHeld;
    if (places == 0) {
        // In order, but longer than the buffer.
        SendHeld(OpenStart, HeldSize - OpenStart);
        HeldSize = OpenStart;
        Declare(OpenName);
        return;
    }
    Grow(Held, HeldSlots, HeldCount + 1);
    Grow(Ready, ReadySlots, HeldCount + 1);
    Held[HeldCount] = {OpenName, OpenStart, HeldSize - OpenStart, OpenFirstPlace, places, places, 0, 0};
    NameState_Type& s = StateOf(OpenName);
    if (!s.held) s.held = HeldCount + 1;
    ++HeldCount;
    ++HeldWaiting;
    // Its declaration of the wires' radius comes later now.
    if (!OpenRadius && WireRadiusWritten()) WireRadiusAgain();
}

int StartPlacement(const char* Name, int dimension) {
    Placing = 0;
    if (!BlockOpen) {
        const std::int64_t n = FindName(Name, AsBlock);
        if (n < 0 || !BlockDeclared(static_cast<std::uint32_t>(n))) {
            WarnLeftOut(Name, dimension, nullptr, "no block of that name is defined before it.");
            return 0;
        }
        return 1;
    }
    const std::uint32_t t = NameNumber(Name, AsBlock);
    if (BlockDeclared(t)) return 1;
    if (t == OpenName) {
        WarnLeftOut(Name, dimension, NameOf(OpenName), "it would close a cycle of blocks.");
        return 0;
    }
    Placing = 1;
    PlaceTarget = t;
    PlaceStart = BlockBytes();
    PlaceDimension = dimension;
    return 1;
}

void EndPlacement() {
    if (!Placing) return;
    Placing = 0;
    Grow(Places, PlaceSlots, PlaceCount + 1);
    const std::uint32_t p = PlaceCount++;
    Places[p] = {PlaceTarget, HeldCount, PlaceStart, BlockBytes(), 0, static_cast<std::uint8_t>(PlaceDimension), 0};
    NameState_Type& s = StateOf(PlaceTarget);
    if (s.lastWaiter) Places[s.lastWaiter - 1].nextWaiter = p + 1;
    else s.firstWaiter = p + 1;
    s.lastWaiter = p + 1;
}

void WriteHeldBlocks() {
    EndBlockText();
    // Depth first in the order read: each block after the ones it places.
    // A placement of a block on the path closes a cycle, one of a name
    // never declared nor held names no block: both are cut.
    std::uint32_t* path = Ready;  // no block is ready now: its room serves
    for (std::uint32_t b = 0; b < HeldCount; ++b) {
        if (Held[b].state != 0) continue;
        std::uint32_t depth = 0;
        path[depth++] = b;
        Held[b].state = 1;
        while (depth > 0) {
            Held_Type& h = Held[path[depth - 1]];
            if (h.cursor < h.places) {
                Place_Type& p = Places[h.firstPlace + h.cursor++];
                if (BlockDeclared(p.target)) continue;
                const std::uint32_t t = StateOf(p.target).held;
                if (t == 0) {
                    p.cut = 1;
                    WarnLeftOut(NameOf(p.target), p.dimension, NameOf(h.name), "no block of that name is defined.");
                } else if (Held[t - 1].state == 1) {
                    p.cut = 1;
                    WarnLeftOut(NameOf(p.target), p.dimension, NameOf(h.name), "it would close a cycle of blocks.");
                } else {
                    Held[t - 1].state = 1;
                    path[depth++] = t - 1;
                }
                continue;
            }
            --depth;
            WriteHeld(static_cast<std::uint32_t>(&h - Held));
            StateOf(h.name).declared = 1;
        }
    }
    for (std::uint32_t p = 0; p < PlaceCount; ++p) {
        NameState_Type& s = StateOf(Places[p].target);
        s.firstWaiter = s.lastWaiter = 0;
    }
    ClearHeldWhenDone();
}

void ResetBlockOrder() {
    Out.held = NotHeld;
    std::free(Memory);
    std::free(Held);
    std::free(Places);
    std::free(States);
    std::free(Ready);
    Memory = nullptr;
    Held = nullptr;
    Places = nullptr;
    States = nullptr;
    Ready = nullptr;
    MemorySlots = 0;
    HeldSize = 0;
    HeldCount = HeldSlots = HeldWaiting = PlaceCount = PlaceSlots = StateSlots = ReadyCount = ReadySlots = 0;
    if (SpillFile >= 0) close(SpillFile);
    SpillFile = -1;
    NoSpill = 0;
    BlockOpen = Placing = 0;
}

}  // namespace Trivex
