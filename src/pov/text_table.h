// A set of texts, numbered 0, 1, 2, ... in the order they were added, found
// again by a hash of their bytes: the names of one drawing. A table holds one
// copy of each text and its storage grows with the texts added, never with
// the number of lookups. A table is a plain global record; ClearTextTable
// gives its storage back.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Trivex {

struct TextTable_Type {
    char* text = nullptr;           // the texts back to back, each NUL-terminated
    std::size_t used = 0;           // bytes of text in use
    std::size_t size = 0;           // bytes of text allocated
    std::uint32_t* start = nullptr; // start[n]: offset of text n in text
    std::uint32_t count = 0;        // texts held
    std::uint32_t capacity = 0;     // entries of start allocated
    std::uint32_t* slot = nullptr;  // open addressing: text number + 1, 0 when free
    std::uint32_t mask = 0;         // slots - 1; slots a power of two
};

// The number of the text of that length, or -1 when the table has none.
std::int64_t FindText(const TextTable_Type& table, const char* text, std::size_t length);
// Adds a text that FindText does not find and returns its number. Running
// out of memory ends the run (ExitProgram).
std::uint32_t AddText(TextTable_Type& table, const char* text, std::size_t length);
inline const char* TextOf(const TextTable_Type& table, std::uint32_t n) { return table.text + table.start[n]; }
// The length of text n, from where the next one starts (or the end in use).
std::size_t LengthOf(const TextTable_Type& table, std::uint32_t n);
// The slot where the search for a text starts (a table with slots).
std::uint32_t HomeOf(const TextTable_Type& table, const char* text, std::size_t length);
// Empties the table and frees its storage.
void ClearTextTable(TextTable_Type& table);
// realloc for the arrays kept beside a table; running out of memory ends
// the run (ExitProgram).
void* ResizeBlock(void* block, std::size_t bytes);

}  // namespace Trivex
