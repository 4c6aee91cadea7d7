// Triangles that fill a set of closed rings in one plane by the even-odd
// rule: a hatch's boundary paths with their islands, a planar face's outer
// loop with its holes. The rings are nested by containment, each hole is
// bridged into its outer ring and the result is cut into ears. Pure
// functions: no globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Trivex {

struct Point2 {
    double x, y;
};

// Rings in one plane, each closed implicitly (its last point joins its
// first); RingEnds[k] is one past ring k's last point in Points, so ring k
// holds Points[RingEnds[k-1]] .. Points[RingEnds[k] - 1] (ring 0 starts at
// 0). Fills the area covered by an odd number of rings (even-odd rule:
// islands in islands fill again), appending index triples into Points to
// Triangles, each counter-clockwise with a positive area. Returns the
// number of triangles appended.
//
// Rings may come in either orientation and may hold repeated or collinear
// points, zero-area spikes and vertices that touch other rings; a ring
// with a NaN or infinite coordinate, or with fewer than three distinct
// points, is dropped, and so is one whose end lies before its start. A
// ring that crosses itself or another ring gets some fill, not
// necessarily the even-odd one. Time is O(n^2) in the points at worst,
// usually near O(n log n); a pathological ring that resists the ear
// search is cut after a fixed amount of work, still into positive
// triangles, so every call ends.
std::int32_t TriangulateRings(const Point2* Points, const std::int32_t* RingEnds,
                              std::int32_t RingCount, std::vector<std::int32_t>& Triangles);

// The same into a plain growing array, for the converter's own code: no
// frame that may reach ExitProgram holds an object with a destructor (see
// run.h), so it cannot keep a std::vector. Index holds Size indices,
// three a triangle, in Room slots of malloc'd memory; start from {} and
// give the memory back with FreeTriangles. Out of memory ends the run.
struct TriangleList {
    std::int32_t* Index;
    std::size_t Size, Room;
};
std::int32_t TriangulateRings(const Point2* Points, const std::int32_t* RingEnds,
                              std::int32_t RingCount, TriangleList& Triangles);
void FreeTriangles(TriangleList& Triangles);

// Twice the signed area of the triangle a, b, c: its sign, exactly, as
// -1, 0 or 1 (positive when counter-clockwise). The predicate every test
// of the triangulation is made of; coordinates must be finite and their
// products must not overflow.
int Orientation(Point2 a, Point2 b, Point2 c);

}  // namespace Trivex
