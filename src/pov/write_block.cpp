// The block writers: a block definition becomes a declared union holding
// its members and the texture of the block's layer, and an INSERT becomes
// an object naming the declared union, scaled and then translated (with
// full geometry: placed by write_insert.cpp, the base point subtracted in
// the declaration). Reads
// and moves index (one level up between WriteBlockStart and WriteBlockEnd);
// writes to Out. Block names are written as read, but for the few
// characters WriteName keeps out of the scene.
#include <cmath>

#include "options.h"
#include "output.h"
#include "povout.h"

namespace Trivex {

void WriteBlockStart(Block_Type Block) {
    Put("#declare ");
    WriteName(Block.Name);
    Put(" = ");
    Put("union {\n");
    index = static_cast<std::int16_t>(index + 1);
}

void WriteBlockEnd(Block_Type Block) {
    // Full geometry places the block's base point at the insertion point.
    const point& b = Block.Base;
    if (FullGeometry && (b.x != 0.0f || b.y != 0.0f || b.z != 0.0f)) {
        Put(Indent(index));
        Put("translate ");
        WriteVector({-b.x, -b.y, -b.z});
        Put("\n");
    }
    WriteTexture(Block.Layer);
    Put("}\n\n");
    index = static_cast<std::int16_t>(index - 1);
}

void WriteInsertHead(const char* Name) {
    Put(Indent(index));
    Put("object {\n");
    index = static_cast<std::int16_t>(index + 1);
    Put(Indent(index));
    WriteName(Name);
    Put("\n");
}

void WriteInsertEntity(Insert_Type Insert) {
    if (FullGeometry) {
        WritePlacedInsert(Insert);
        return;
    }
    const int L = index;
    WriteInsertHead(Insert.Name);
    const point& s = Insert.Scale;
    if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) {
        // A mirroring factor loses its sign: the object is never mirrored.
        Put(Indent(index));
        Put("scale <");
        WriteNumber(std::fabs(static_cast<double>(s.x)));
        PutChar(',');
        WriteNumber(std::fabs(static_cast<double>(s.y)));
        PutChar(',');
        WriteNumber(std::fabs(static_cast<double>(s.z)));
        Put(">\n");
    }
    const point& t = Insert.Insertion;
    if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f) {
        Put(Indent(index));
        Put("translate ");
        WriteVector(t);
        Put("\n");
    }
    WriteTexture(Insert.Layer);
    index = static_cast<std::int16_t>(L);
    Put(Indent(L));
    Put("}\n\n");
}

}  // namespace Trivex
