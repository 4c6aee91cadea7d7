// INSERTs placed as DXF places them (+f): the block's members are scaled by
// the signed factors, turned about z by the rotation, moved to the
// insertion point, and taken through the INSERT's own frame; the base
// point was already subtracted in the block's declaration. An array
// (column or row count above 1) gives one object for each column and row,
// stepped by the spacings in the turned frame. Reads and moves index;
// writes to Out. An INSERT that uses none of this writes what
// WriteInsertEntity writes without full geometry. With ReadyScene each
// object adds its block's box, placed alike, to the box in use (bounds.h).
#include <cmath>
#include <iostream>

#include "bounds.h"
#include "names.h"
#include "ocs.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"
#include "progress.h"
#include "shown_text.h"

namespace Trivex {

namespace {

// So many objects at most for one array, so that a damaged count cannot
// fill the disk; the rest is left out with a warning.
constexpr long ArrayLimit = 100000;
// And so many in all, for all arrays of a run together: a few arrays of a
// small drawing would write a huge include otherwise.
constexpr long ArrayTotalLimit = 200000;
long ArrayObjects = 0;  // written by arrays so far in this run

// The block's box taken as the object is: each of its corners scaled,
// stepped, turned, moved and taken through the frame.
void AddPlacedCorners(const Insert_Type& Insert, const Ocs_Type& ocs, point step) {
    // Entering a name met for the first time may move SceneNames: its
    // number first, then the box.
    const std::uint32_t name = NameNumber(Insert.Name, AsBlock);
    const Box_Type whole = SceneNames[name].box, dense = SceneNames[name].dense;
    if (BoxIsEmpty(whole)) return;
    const long double turn = static_cast<long double>(Insert.Rotation) * 3.14159265358979323846L / 180;
    const long double cosine = std::cos(turn), sine = std::sin(turn);
    // The whole box to the box in use, then the objects drawn in the block
    // as the box of its dense part.
    Box_Type placedDense = EmptyBox;
    for (int c = 0; c < 16; ++c) {
        const int k = c & 7;
        const Box_Type& box = c < 8 ? whole : dense;
        if (c >= 8 && BoxIsEmpty(dense)) break;
        const long double x = static_cast<long double>(k & 1 ? box.max.x : box.min.x) * Insert.Scale.x + step.x;
        const long double y = static_cast<long double>(k & 2 ? box.max.y : box.min.y) * Insert.Scale.y + step.y;
        const long double z = static_cast<long double>(k & 4 ? box.max.z : box.min.z) * Insert.Scale.z + step.z;
        const long double placed[3] = {x * cosine - y * sine + Insert.Insertion.x,
                                       x * sine + y * cosine + Insert.Insertion.y, z + Insert.Insertion.z};
        long double world[3] = {placed[0], placed[1], placed[2]};
        if (!ocs.identity) OcsToWorld(ocs, placed, world);
        if (c < 8) AddPoint(*BoxInUse, Rounded(world));
        else AddPoint(placedDense, Rounded(world));
    }
    AddSample(*SampleInUse, placedDense, SceneNames[name].weight);
}

void WriteOneObject(Insert_Type Insert, const Ocs_Type& ocs, point step, WriteMode Mode) {
    if (ReadyScene) AddPlacedCorners(Insert, ocs, step);
    const int L = index;
    WriteInsertHead(Insert.Name);
    const point& s = Insert.Scale;
    if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) WriteVectorLine("scale ", s);
    // The column and row step is not scaled, but turned with the block.
    if (!(step == ZeroVector)) WriteVectorLine("translate ", step);
    if (Insert.Rotation != 0.0f) WriteVectorLine("rotate ", {0.0f, 0.0f, Insert.Rotation});
    const point& t = Insert.Insertion;
    if (t.x != 0.0f || t.y != 0.0f || t.z != 0.0f) WriteVectorLine("translate ", t);
    if (!ocs.identity) {
        // The rows are the images of the frame's axes: x, y and z, then no
        // move of its own.
        Put(Indent(index));
        Put("matrix <");
        const long double* axis[3] = {ocs.ax, ocs.ay, ocs.az};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) {
                WriteNumber(static_cast<float>(axis[r][c]));
                PutChar(',');
            }
        }
        Put("0,0,0>\n");
    }
    WriteTexture(Insert.Layer, Insert.Look, Mode);
    index = static_cast<std::int16_t>(L);
    Put(Indent(L));
    Put("}\n\n");
}

}  // namespace

void ResetArrayObjects() { ArrayObjects = 0; }

void WritePlacedInsert(Insert_Type Insert, WriteMode Mode) {
    const Ocs_Type ocs = OcsOf(Insert.Normal);
    const long columns = Insert.ColumnCount > 1 ? Insert.ColumnCount : 1;
    const long rows = Insert.RowCount > 1 ? Insert.RowCount : 1;
    const bool array = columns * rows > 1;
    long written = 0;
    for (long r = 0; r < rows; ++r) {
        for (long c = 0; c < columns; ++c) {
            if (written == ArrayLimit) {
                EraseProgress();
                std::cerr << "Warning : Array of " << columns * rows << " inserts cut at " << ArrayLimit << ".\n";
                return;
            }
            if (array && ArrayObjects == ArrayTotalLimit) {
                EraseProgress();
                std::cerr << "Warning : Array of " << columns * rows << " inserts of \"" << Escaped{Insert.Name}
                          << "\" cut at " << written << ": arrays write " << ArrayTotalLimit
                          << " objects in all at most.\n";
                return;
            }
            if (array) ++ArrayObjects;
            const point step = {static_cast<float>(c * static_cast<long double>(Insert.ColumnSpacing)),
                                static_cast<float>(r * static_cast<long double>(Insert.RowSpacing)), 0.0f};
            // By value: the texture may change the layer name in place.
            WriteOneObject(Insert, ocs, step, Mode);
            ++written;
        }
    }
}

}  // namespace Trivex
