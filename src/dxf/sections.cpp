// The section walker: HEADER passed over, each block definition of BLOCKS
// declared as a union, and every entity of a block or of ENTITIES routed to
// the reader and then the writer of its kind. Owns ExcludeList; fills Block,
// reads Group from In. Words are matched on the group value alone, never on
// its code.
#include <cstring>

#include "options.h"
#include "pov/mesh2.h"
#include "pov/povout.h"
#include "readers.h"

namespace Trivex {

// Blocks the solid modeller and the renderer keep for themselves.
extern const char* const ExcludeList[5];
const char* const ExcludeList[5] = {"AME_SOL", "AME_NIL", "AME_FRZ", "AVE_RENDER", "AME_JNK"};

void SkipToEndSec() {
    while (!ValueIs("ENDSEC")) In >> Group;
}

void HeaderSection() { SkipToEndSec(); }

void BlocksSection() { ReadBlocks(); }

void EntitiesSection() { ReadEntities("ENDSEC", Single); }

int InExcludeList(const char* Name) {
    if (Name[0] == '*') return 1;
    for (const char* excluded : ExcludeList) {
        if (std::strcmp(Name, excluded) == 0) return 1;
    }
    return 0;
}

// The block header up to its first group with code 0. Block is not cleared:
// a header without a layer keeps the previous block's.
static void ReadBlockHeader() {
    In >> Group;
    while (Group.code != 0) {
        switch (Group.code) {
            case 8: Assign(Block.Layer, Group); break;
            case 5: Assign(Block.Handle, Group); break;
            case 62: Assign(Block.Colour, Group); break;
            case 2: Assign(Block.Name, Group); break;
            case 70: Assign(Block.Type, Group); break;
            default: break;
        }
        In >> Group;
    }
}

void ReadBlocks() {
    for (;;) {
        In >> Group;
        if (ValueIs("ENDSEC")) return;
        // This group opens a block; nothing else about it matters.
        ReadBlockHeader();
        if (!InExcludeList(Block.Name)) {
            WriteBlockStart(Block);
            Group.lastread = 1;
            ReadEntities("ENDBLK", Multiple);
            WriteBlockEnd(Block);
        } else {
            while (!ValueIs("ENDBLK")) In >> Group;
        }
        // An ENDBLK carries from none to six groups of its own, by DXF
        // version: pass over them all and leave the next code-0 group, a
        // BLOCK or the ENDSEC, to be read again.
        do In >> Group; while (Group.code != 0);
        Group.lastread = 1;
    }
}

void ReadEntities(const char* Terminate, WriteMode Mode) {
    for (;;) {
        In >> Group;
        // A run of 3DFACEs ends at the first group that opens no 3DFACE:
        // another entity, or the end of the block or section.
        if (Mesh2Output && !ValueIs("3DFACE")) EndFaceRun();
        if (ValueIs(Terminate)) return;
        if (ValueIs("CIRCLE")) {
            ReadCircle();
            WriteCircleEntity(Circle, Mode);
        } else if (ValueIs("3DFACE")) {
            Read3DFace();
            if (Mesh2Output)
                AddFaceToRun(Face3D, Mode);
            else
                WriteTriangleEntity(Face3D, Mode);
        } else if (ValueIs("POLYLINE")) {
            ReadPolyLine();
            if (Mesh2Output)
                WritePolyLineMesh2(PolyLine, Mesh, Normals, Faces, VCount, Mode);
            else
                WriteMesh(PolyLine, Mesh, Normals, Faces, VCount, Mode);
        } else if (ValueIs("INSERT")) {
            ReadInsert();
            if (!InExcludeList(Insert.Name)) WriteInsertEntity(Insert);
        }
        // Any other group, of any other entity, is passed over.
    }
}

}  // namespace Trivex
