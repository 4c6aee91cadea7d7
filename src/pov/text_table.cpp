// The text table: texts in one growing block, their numbers in an open
// addressing hash kept at most half full, keyed (keyed_hash.h) so that no
// set of names can crowd one run of slots.
#include "text_table.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "exit.h"
#include "keyed_hash.h"
#include "progress.h"

namespace Trivex {

std::uint32_t HomeOf(const TextTable_Type& table, const char* text, std::size_t length) {
    return HomeSlot(HashBytes(text, length), table.mask);
}

std::size_t LengthOf(const TextTable_Type& table, std::uint32_t n) {
    const std::size_t end = n + 1 < table.count ? table.start[n + 1] : table.used;
    return end - table.start[n] - 1;
}

[[noreturn]] static void OutOfMemory() {
    EraseProgress();
    std::cerr << "\nOut of memory for the table of names\n";
    ExitProgram(1);  // what was written so far stays in the file
}

void* ResizeBlock(void* block, std::size_t bytes) {
    void* grown = std::realloc(block, bytes);
    if (!grown) OutOfMemory();
    return grown;
}

std::int64_t FindText(const TextTable_Type& table, const char* text, std::size_t length) {
    if (table.count == 0) return -1;
    for (std::uint32_t i = HomeOf(table, text, length);; i = (i + 1) & table.mask) {
        std::uint32_t n = table.slot[i];
        if (n == 0) return -1;
        // The lengths first: a shorter text may stand at the very end of the
        // block, with nothing to compare behind its NUL.
        if (LengthOf(table, n - 1) == length && std::memcmp(table.text + table.start[n - 1], text, length) == 0)
            return n - 1;
    }
}

static void Place(TextTable_Type& table, std::uint32_t n) {
    std::uint32_t i = HomeOf(table, TextOf(table, n), LengthOf(table, n));
    while (table.slot[i] != 0) i = (i + 1) & table.mask;
    table.slot[i] = n + 1;
}

std::uint32_t AddText(TextTable_Type& table, const char* text, std::size_t length) {
    if (table.count >= UINT32_MAX / 4 || length >= UINT32_MAX / 4 ||
        table.used + length + 1 > UINT32_MAX) OutOfMemory();
    if (table.used + length + 1 > table.size) {
        std::size_t size = table.size ? table.size : 4096;
        while (table.used + length + 1 > size) size *= 2;
        table.text = static_cast<char*>(ResizeBlock(table.text, size));
        table.size = size;
    }
    if (table.count == table.capacity) {
        table.capacity = table.capacity ? table.capacity * 2 : 64;
        table.start = static_cast<std::uint32_t*>(ResizeBlock(table.start, table.capacity * sizeof(std::uint32_t)));
    }
    const std::uint32_t n = table.count++;
    table.start[n] = static_cast<std::uint32_t>(table.used);
    std::memcpy(table.text + table.used, text, length);
    table.text[table.used + length] = '\0';
    table.used += length + 1;
    // At most half full, so that a search meets a free slot soon.
    if (2 * table.count > table.mask) {
        std::uint32_t slots = table.mask ? 2 * (table.mask + 1) : 128;
        void* fresh = std::calloc(slots, sizeof(std::uint32_t));
        if (!fresh) OutOfMemory();
        std::free(table.slot);
        table.slot = static_cast<std::uint32_t*>(fresh);
        table.mask = slots - 1;
        for (std::uint32_t k = 0; k < table.count; ++k) Place(table, k);
    } else {
        Place(table, n);
    }
    return n;
}

void ClearTextTable(TextTable_Type& table) {
    std::free(table.text);
    std::free(table.start);
    std::free(table.slot);
    table = TextTable_Type{};
}

}  // namespace Trivex
