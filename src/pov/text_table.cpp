// The text table: texts in one growing block, their numbers in an open
// addressing hash kept at most half full.
#include "text_table.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "exit.h"
#include "progress.h"

namespace Trivex {

static std::uint32_t HashOf(const char* text, std::size_t length) {
    std::uint32_t h = 2166136261u;  // FNV-1a
    for (std::size_t i = 0; i < length; ++i) h = (h ^ static_cast<unsigned char>(text[i])) * 16777619u;
    return h ^ (h >> 16);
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
    for (std::uint32_t i = HashOf(text, length) & table.mask;; i = (i + 1) & table.mask) {
        std::uint32_t n = table.slot[i];
        if (n == 0) return -1;
        const char* held = table.text + table.start[n - 1];
        if (std::memcmp(held, text, length) == 0 && held[length] == '\0') return n - 1;
    }
}

static void Place(TextTable_Type& table, std::uint32_t n) {
    const char* text = TextOf(table, n);
    std::uint32_t i = HashOf(text, std::strlen(text)) & table.mask;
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
