// The mesh2 statement: vertex_vectors, normal_vectors when smooth, and
// face_indices from a Mesh2_Type, wrapped in an object with the layer's
// texture at the top level. Vertex k's normal is normal k, so
// normal_indices only where mended triangles name normals of their own.
// Each list opens with its count and holds eight items a line. Reads and moves index;
// writes to Out, the degenerate-triangle warning to std::cerr. With
// ReadyScene the vertices written are added to the box in use (bounds.h).
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "bounds.h"
#include "exit.h"
#include "mesh2.h"
#include "smooth_rule.h"
#include "options.h"
#include "output.h"
#include "look.h"
#include "povout.h"
#include "progress.h"

namespace Trivex {

void GrowSlots(void*& array, std::int32_t& slots, std::int64_t wanted, std::size_t size_of) {
    std::int64_t n = slots > 0 ? slots : 256;
    while (n <= wanted) n *= 2;
    if (n > INT32_MAX) n = INT32_MAX;
    void* grown = wanted < n ? std::realloc(array, static_cast<std::size_t>(n) * size_of) : nullptr;
    if (!grown) {
        EraseProgress();
        std::cerr << "\nOut of memory for a mesh2 of " << wanted + 1 << " slots\n";
        ExitProgram(1);  // what was written so far stays in the file
    }
    array = grown;
    slots = static_cast<std::int32_t>(n);
}

constexpr int ItemsPerLine = 8;

// Makes room for n bytes in the output buffer and returns where they go.
static inline char* Room(std::size_t n) {
    if (Out.used + n > OutputBufferSize) FlushOutput();
    return Out.buffer + Out.used;
}
static inline void Used(char* end) { Out.used = static_cast<std::size_t>(end - Out.buffer); }

static inline char* Append(char* s, const char* text) {
    std::size_t n = std::strlen(text);
    std::memcpy(s, text, n);
    return s + n;
}

// The texts of 0 to 9999, low byte first, without leading zeros, and
// their lengths above them.
static constexpr std::array<std::uint64_t, 10000> IndexTexts = [] {
    std::array<std::uint64_t, 10000> t{};
    for (std::uint32_t v = 0; v < 10000; ++v) {
        std::uint64_t text = 0, length = 0;
        for (std::uint32_t rest = v;; rest /= 10) {  // the digits from the last
            text = text << 8 | ('0' + rest % 10);
            ++length;
            if (rest < 10) break;
        }
        t[v] = text | length << 32;
    }
    return t;
}();

// The same four digits with their leading zeros, for the last four of a
// larger index.
static constexpr std::array<std::uint32_t, 10000> PaddedTexts = [] {
    std::array<std::uint32_t, 10000> t{};
    for (std::uint32_t v = 0; v < 10000; ++v)
        t[v] = ('0' + v / 1000) | ('0' + v / 100 % 10) << 8 | ('0' + v / 10 % 10) << 16 | ('0' + v % 10) << 24;
    return t;
}();

// An index below 10^4 in one look and one store, one below 10^8 in two.
// Up to eight bytes are stored, whatever the length.
static inline char* PutIndex(char* s, std::uint32_t v) {
    if (v < 10000) [[likely]] {
        const std::uint64_t e = IndexTexts[v];
        const std::uint32_t text = static_cast<std::uint32_t>(e);
        std::memcpy(s, &text, 4);
        return s + (e >> 32);
    }
    if (v >= 100000000) return std::to_chars(s, s + 10, v).ptr;
    const std::uint64_t high = IndexTexts[v / 10000];
    const std::uint32_t text = static_cast<std::uint32_t>(high);
    std::memcpy(s, &text, 4);
    s += high >> 32;
    std::memcpy(s, &PaddedTexts[v % 10000], 4);
    return s + 4;
}

char* AppendIndex(char* s, std::uint32_t v) { return PutIndex(s, v); }

// "keyword { count," on a line of its own at level.
static void OpenList(int level, const char* keyword, std::int32_t count) {
    char* s = Room(2 * DeepestLevel + 32 + 16);
    s = Append(s, Blanks(level));
    s = Append(s, keyword);
    s = Append(s, " { ");
    s = PutIndex(s, static_cast<std::uint32_t>(count));
    s = Append(s, ",\r\n");
    Used(s);
}

static void CloseList(int level) {
    char* s = Room(2 * DeepestLevel + 3);
    s = Append(s, Blanks(level));
    s = Append(s, "}\r\n");
    Used(s);
}

// Room for one line of items, each at most ItemText bytes, the indent
// stored whole and eight bytes beyond the last item (PutIndex).
constexpr std::size_t ItemText = VectorTextSize + 2;
constexpr std::size_t LineText = 2 * DeepestLevel + ItemsPerLine * ItemText + 3 + 8;

// The list's lines, each put by line(s, k, end), items k to end - 1 with
// ", " between them, which returns the end: eight items a line, a comma
// after each line but the last; the buffer's room is made once a line.
template <typename Line>
static void PutLines(int level, const char* keyword, std::int32_t count, Line line) {
    OpenList(level, keyword, count);
    const int indent = static_cast<int>(std::strlen(Blanks(level + 1)));
    for (std::int32_t k = 0; k < count;) {
        char* s = Room(LineText);
        std::memcpy(s, LevelBlanks, 2 * DeepestLevel);
        const std::int32_t end = count - k > ItemsPerLine ? k + ItemsPerLine : count;
        s = line(s + indent, k, end);
        k = end;
        if (k != count) *s++ = ',';
        s[0] = '\r';
        s[1] = '\n';
        Used(s + 2);
    }
    CloseList(level);
}

// The list's items, each put by item(s, k), which returns the end.
template <typename Item>
static void PutList(int level, const char* keyword, std::int32_t count, Item item) {
    PutLines(level, keyword, count, [item](char* s, std::int32_t k, std::int32_t end) {
        s = item(s, k);
        for (++k; k < end; ++k) {
            s[0] = ',';
            s[1] = ' ';
            s = item(s + 2, k);
        }
        return s;
    });
}

// A line's vectors in one call, the number format's loop.
static void PutVectors(int level, const char* keyword, const point* vectors, const std::int32_t* order,
                       std::int32_t count) {
    PutLines(level, keyword, count, [vectors, order](char* s, std::int32_t k, std::int32_t end) {
        return AppendVectors(vectors, order, k, end, s);
    });
}

static void PutIndices(int level, const char* keyword, const std::int32_t (*triangles)[3], std::int32_t count) {
    // The array by value: the text's stores cannot then move it.
    PutList(level, keyword, count, [triangles](char* s, std::int32_t k) {
        *s = '<';
        s = PutIndex(s + 1, static_cast<std::uint32_t>(triangles[k][0]));
        *s = ',';
        s = PutIndex(s + 1, static_cast<std::uint32_t>(triangles[k][1]));
        *s = ',';
        s = PutIndex(s + 1, static_cast<std::uint32_t>(triangles[k][2]));
        *s = '>';
        return s + 1;
    });
}

// What POV-Ray calls a degenerate triangle, and drops when it stands as a
// triangle or smooth_triangle statement, but keeps silently in a mesh2:
// three distinct corners on one line, or, with normals, corner normals
// that do not all lie strictly on one side of the triangle's plane
// (smooth_rule.h). In long double, on the floats, after the quick test of
// SurelyOffALine (mesh2.h).
int OnALine(const point& a, const point& b, const point& c) {
    const long double u[3] = {static_cast<long double>(b.x) - a.x, static_cast<long double>(b.y) - a.y,
                              static_cast<long double>(b.z) - a.z};
    const long double v[3] = {static_cast<long double>(c.x) - a.x, static_cast<long double>(c.y) - a.y,
                              static_cast<long double>(c.z) - a.z};
    const long double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    return n[0] == 0 && n[1] == 0 && n[2] == 0;
}

static int Degenerate(const point* p, const point* n) {
    if (!SurelyOffALine(p[0], p[1], p[2]) && OnALine(p[0], p[1], p[2])) return 1;
    return n && NormalsDropTriangle(p[0], p[1], p[2], n[0], n[1], n[2]);
}

// The normals of a mesh2 mended as the triangle writers mend them
// (smooth_rule.h): a triangle with a zero normal, or with normals that
// POV-Ray would drop it for as a smooth_triangle, names normals of its own,
// added behind the vertices' ones: its face's normal for each zero corner,
// or for all three corners where it is to look flat. A zero normal of a
// vertex, then named by no triangle, is replaced by its first triangle's.
// Normals and Indices are malloc'ed, the caller frees them; Normals is null
// when nothing needs mending (nearly always) or there is no memory for it.
struct MendedNormals {
    point* Normals = nullptr;
    std::int32_t Count = 0;
    std::int32_t (*Indices)[3] = nullptr;
};

static int NeedsMending(const point* n, const point* p) {
    return IsZero(n[0]) || IsZero(n[1]) || IsZero(n[2]) || NormalsDropTriangle(p[0], p[1], p[2], n[0], n[1], n[2]);
}

static MendedNormals MendNormals(const Mesh2_Type& Mesh2) {
    MendedNormals m;
    auto corners = [&Mesh2](std::int32_t t, point* p, point* n) {
        for (int c = 0; c < 3; ++c) {
            const std::int32_t k = Mesh2.Triangles[t][c];
            const std::int32_t v = Mesh2.Order ? Mesh2.Order[k] : k;
            p[c] = Mesh2.Vertices[v];
            n[c] = Mesh2.Normals[v];
        }
    };
    std::int64_t mended = 0;
    point p[3], n[3];
    for (std::int32_t t = 0; t < Mesh2.TriangleCount; ++t) {
        corners(t, p, n);
        mended += NeedsMending(n, p);
    }
    if (mended == 0 || mended > INT32_MAX - Mesh2.VertexCount) return m;
    const std::size_t count = static_cast<std::size_t>(Mesh2.VertexCount + mended);
    m.Normals = static_cast<point*>(std::malloc(sizeof(point) * count));
    m.Indices = static_cast<std::int32_t(*)[3]>(std::malloc(sizeof(m.Indices[0]) * static_cast<std::size_t>(Mesh2.TriangleCount)));
    if (!m.Normals || !m.Indices) {
        std::free(m.Normals);
        std::free(m.Indices);
        return {};
    }
    for (std::int32_t k = 0; k < Mesh2.VertexCount; ++k) m.Normals[k] = Mesh2.Normals[Mesh2.Order ? Mesh2.Order[k] : k];
    m.Count = Mesh2.VertexCount;
    for (std::int32_t t = 0; t < Mesh2.TriangleCount; ++t) {
        for (int c = 0; c < 3; ++c) m.Indices[t][c] = Mesh2.Triangles[t][c];
        corners(t, p, n);
        if (!NeedsMending(n, p)) continue;
        point f = FaceNormalBeside(p[0], p[1], p[2], n[0], n[1], n[2]);
        if (IsZero(f)) f = ZUnit;  // corners on one line, which show nothing
        point q[3] = {n[0], n[1], n[2]};
        const int smooth = MendCornerNormals(p, q);
        const std::int32_t own = m.Count++;
        m.Normals[own] = f;
        for (int c = 0; c < 3; ++c) {
            if (!smooth || IsZero(n[c])) m.Indices[t][c] = own;
            // The vertex's own entry, named by no triangle now, is no zero.
            if (IsZero(m.Normals[Mesh2.Triangles[t][c]])) m.Normals[Mesh2.Triangles[t][c]] = f;
        }
    }
    return m;
}

// 1 when the normals of every triangle clearly stand (smooth_rule.h): no
// zero normal, none that POV-Ray would drop it for, no corners on a line.
// Such a mesh2, nearly every one, has nothing to mend or warn of, and the
// two passes that look closer are left out. The two triangles of a face,
// (a, b, c) and (a, c, d), are judged as one corner set, four sets at once.
struct FourSets {
    point set[4][8];  // corners, then normals
    float end;        // reached by the last load
};

static int AllClearlyStand(const Mesh2_Type& Mesh2) {
    const point* Vertices = Mesh2.Vertices;
    const point* Normals = Mesh2.Normals;
    const std::int32_t* Order = Mesh2.Order;
    const std::int32_t(*T)[3] = Mesh2.Triangles;
    auto vertex = [Order](std::int32_t k) { return Order ? Order[k] : k; };
    FourSets held;
    held.end = 0;
    int sets = 0;
    for (std::int32_t t = 0; t < Mesh2.TriangleCount; ++t) {
        if (t + 1 < Mesh2.TriangleCount && T[t + 1][0] == T[t][0] && T[t + 1][1] == T[t][2]) {
            const std::int32_t v[4] = {vertex(T[t][0]), vertex(T[t][1]), vertex(T[t][2]), vertex(T[t + 1][2])};
            for (int k = 0; k < 4; ++k) {
                held.set[sets][k] = Vertices[v[k]];
                held.set[sets][4 + k] = Normals[v[k]];
            }
            ++t;
            if (++sets == 4) {
                if (FourSetsClearlyStand(held.set) != 0xFF) return 0;
                sets = 0;
            }
            continue;
        }
        const std::int32_t a = vertex(T[t][0]), b = vertex(T[t][1]), c = vertex(T[t][2]);
        if (!NormalsClearlyStand(Vertices[a], Vertices[b], Vertices[c], Normals[a], Normals[b], Normals[c])) return 0;
    }
    if (sets == 0) return 1;
    for (int s = sets; s < 4; ++s)  // the empty places as the first set
        for (int k = 0; k < 8; ++k) held.set[s][k] = held.set[0][k];
    return FourSetsClearlyStand(held.set) == 0xFF;
}

// The degenerate triangles of a flat mesh2, its corners read where they
// stand.
template <bool Ordered>
static std::int64_t CountFlatDegenerate(const Mesh2_Type& Mesh2) {
    const point* V = Mesh2.Vertices;
    const std::int32_t* O = Mesh2.Order;
    const std::int32_t(*T)[3] = Mesh2.Triangles;
    std::int64_t count = 0;
    for (std::int32_t t = 0; t < Mesh2.TriangleCount; ++t)
        count += FlatDegenerate(V[Ordered ? O[T[t][0]] : T[t][0]], V[Ordered ? O[T[t][1]] : T[t][1]],
                                V[Ordered ? O[T[t][2]] : T[t][2]]);
    return count;
}

void WriteMesh2(Mesh2_Type Mesh2, const char* Layer, const Look_Type& Look, WriteMode Mode, std::int64_t Flat) {
    if (Mesh2.TriangleCount == 0) return;
    if (HoldMesh2(Mesh2, Layer, Look, Mode)) return;
    const int clear = Mesh2.Normals && AllClearlyStand(Mesh2);
    const MendedNormals mended = Mesh2.Normals && !clear ? MendNormals(Mesh2) : MendedNormals{};
    if (ReadyScene && !WritingHeldMesh2()) {
        for (std::int32_t k = 0; k < Mesh2.VertexCount; ++k)
            AddDrawn(Mesh2.Vertices[Mesh2.Order ? Mesh2.Order[k] : k]);
    }
    const int L = index;
    int level = L;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put("object {\n");
        ++level;
    }
    char* s = Room(2 * DeepestLevel + 10);
    s = Append(s, Blanks(level));
    s = Append(s, "mesh2 {\r\n");
    Used(s);
    PutVectors(level + 1, "vertex_vectors", Mesh2.Vertices, Mesh2.Order, Mesh2.VertexCount);
    if (mended.Normals)
        PutVectors(level + 1, "normal_vectors", mended.Normals, nullptr, mended.Count);
    else if (Mesh2.Normals)
        PutVectors(level + 1, "normal_vectors", Mesh2.Normals, Mesh2.Order, Mesh2.VertexCount);
    PutIndices(level + 1, "face_indices", Mesh2.Triangles, Mesh2.TriangleCount);
    Written.Triangles += Mesh2.TriangleCount;
    // Each vertex's own normal: POV-Ray finds it by face_indices. Mended
    // triangles name normals of their own, which need the list.
    if (mended.Normals) PutIndices(level + 1, "normal_indices", mended.Indices, Mesh2.TriangleCount);
    CloseList(level);
    if (Mode == Single) {
        char texture[TextSize];
        std::strncpy(texture, Layer, TextSize - 1);
        texture[TextSize - 1] = '\0';
        index = static_cast<std::int16_t>(L + 1);
        WriteTexture(texture, Look, Mode);
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }

    std::int64_t degenerate = Mesh2.Normals ? 0
                              : Flat >= 0   ? Flat
                              : Mesh2.Order ? CountFlatDegenerate<true>(Mesh2)
                                            : CountFlatDegenerate<false>(Mesh2);
    for (std::int32_t t = 0; t < Mesh2.TriangleCount && Mesh2.Normals && !clear; ++t) {
        point p[3], n[3];
        for (int c = 0; c < 3; ++c) {
            std::int32_t k = Mesh2.Triangles[t][c];
            std::int32_t v = Mesh2.Order ? Mesh2.Order[k] : k;
            p[c] = Mesh2.Vertices[v];
            if (Mesh2.Normals) n[c] = mended.Normals ? mended.Normals[mended.Indices[t][c]] : Mesh2.Normals[v];
        }
        degenerate += Degenerate(p, Mesh2.Normals ? n : nullptr);
    }
    std::free(mended.Normals);
    std::free(mended.Indices);
    if (degenerate != 0) {
        EraseProgress();
        std::cerr << "Warning : " << degenerate << " degenerate triangle" << (degenerate == 1 ? "" : "s")
                  << " in mesh2, left as " << (degenerate == 1 ? "it is" : "they are") << ".\n";
    }
}

}  // namespace Trivex
