// The block writers: a block definition becomes a declared union holding
// its members and the texture of the block's layer, and an INSERT becomes
// an object naming the declared union, scaled and then translated (with
// full geometry: placed by write_insert.cpp, the base point subtracted in
// the declaration). Reads
// and moves index (one level up between WriteBlockStart and WriteBlockEnd);
// writes to Out. Block names are written as their identifiers (names.h),
// the same in the declaration and in every object that places the block.
// The box of a block's members (moved as the base point is) is kept with
// its name, and a placed block adds that box, scaled and moved, to the box
// in use (bounds.h). With +m the members' mesh2 are held and written
// merged at the block's end (block_mesh2.cpp).
#include <cmath>

#include "names.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "mesh2.h"
#include "povout.h"

namespace Trivex {

// The block being declared, and the box its members fill.
static std::uint32_t OpenBlock;
static Box_Type MemberBox;

void WriteBlockStart(Block_Type Block) {
    ++Written.Blocks;
    ForgetGlyphDeclarations();
    Put("#declare ");
    OpenBlock = WriteName(Block.Name, AsBlock);
    Put(" = ");
    Put("union {\n");
    index = static_cast<std::int16_t>(index + 1);
    MemberBox = EmptyBox;
    BoxInUse = &MemberBox;
    if (ReadyScene) StartBlockSample();
    StartBlockMesh2();
}

void WriteBlockEnd(Block_Type Block) {
    // The members' mesh2, merged, stand last among them.
    EndBlockMesh2();
    // Full geometry places the block's base point at the insertion point.
    const point& b = Block.Base;
    point shift = ZeroVector;
    if (FullGeometry && (b.x != 0.0f || b.y != 0.0f || b.z != 0.0f)) {
        shift = b;
        WriteVectorLine("translate ", {-b.x, -b.y, -b.z});
        if (!BoxIsEmpty(MemberBox)) {
            MemberBox.min = {MemberBox.min.x - b.x, MemberBox.min.y - b.y, MemberBox.min.z - b.z};
            MemberBox.max = {MemberBox.max.x - b.x, MemberBox.max.y - b.y, MemberBox.max.z - b.z};
        }
    }
    // With the ready scene the members carry their own textures, and those
    // that take the colour of what places the block carry none.
    if (!ReadyScene) WriteTexture(Block.Layer);
    Put("}\n\n");
    index = static_cast<std::int16_t>(index - 1);
    ForgetGlyphDeclarations();
    // A block declared again replaces the one before, in POV-Ray as here.
    MarkName(OpenBlock, AsBlock);
    SceneNames[OpenBlock].box = MemberBox;
    if (ReadyScene) EndBlockSample(SceneNames[OpenBlock].dense, SceneNames[OpenBlock].weight, shift, MemberBox);
    BoxInUse = &SceneBox;
}

std::uint32_t WriteInsertHead(const char* Name) {
    CountObject(index);
    Put(Indent(index));
    Put("object {\n");
    index = static_cast<std::int16_t>(index + 1);
    Put(Indent(index));
    const std::uint32_t n = WriteName(Name, AsBlock);
    Put("\n");
    return n;
}

void WriteInsertEntity(Insert_Type Insert, WriteMode Mode) {
    if (FullGeometry) {
        WritePlacedInsert(Insert, Mode);
        return;
    }
    const int L = index;
    const std::uint32_t name = WriteInsertHead(Insert.Name);
    const point& s = Insert.Scale;
    // A mirroring factor loses its sign: the object is never mirrored.
    const point scale = {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) WriteVectorLine("scale ", scale);
    const point& t = Insert.Insertion;
    if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f) WriteVectorLine("translate ", t);
    if (ReadyScene) {
        AddPlacedBox(*BoxInUse, SceneNames[name].box, scale, t);
        // The objects drawn in the block, as the box of its dense part.
        const Box_Type& d = SceneNames[name].dense;
        Box_Type placed = EmptyBox;
        AddPlacedBox(placed, d, scale, t);
        AddSample(*SampleInUse, placed, SceneNames[name].weight);
    }
    WriteTexture(Insert.Layer, Insert.Look, Mode);
    index = static_cast<std::int16_t>(L);
    Put(Indent(L));
    Put("}\n\n");
}

}  // namespace Trivex
