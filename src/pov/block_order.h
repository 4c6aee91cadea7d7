// The order of the block declarations: POV-Ray takes an object only after
// its declaration, but DXF does not order its blocks. A block that places
// (INSERT, DIMENSION) a block not declared yet is held back and declared
// right after the last one it waits for; a drawing in order is written as
// read. Placements that would close a cycle, or that name a block never
// defined, are left out with a warning. Owns the held text (memory, and a
// temporary file past HeldMemoryMost) and the state of each block name.
#pragma once
#include <cstddef>
#include <cstdint>

namespace Trivex {

// Bytes of held text kept in memory; the rest waits in a temporary file.
extern std::size_t HeldMemoryMost;

// Around the text of one block declaration, of the block named n (Names,
// AsBlock): everything written in between is the block's. EndBlockText
// writes it at once when each block it places is declared, or holds it.
void StartBlockText(std::uint32_t n);
void EndBlockText();

// Around one placement of the block Name (an INSERT; dimension 1 for a
// DIMENSION's block), inside a block or not: 0 when it is left out (the
// warning is given), and nothing is to be written; else EndPlacement
// follows its object.
int StartPlacement(const char* Name, int dimension);
void EndPlacement();

// The held blocks, each after the ones it places; a placement that would
// close a cycle or names a block never defined is cut out. At the end of the
// BLOCKS section, and when the run closes (a block cut short included).
void WriteHeldBlocks();

// 1 when the block named n (Names, AsBlock) is declared in what was written.
int BlockDeclared(std::uint32_t n);

// Frees the held text and the tables (ResetProgram).
void ResetBlockOrder();

}  // namespace Trivex
