// The text writer (+w): a TEXT, ATTRIB or MTEXT line becomes a row of
// glyphs of a font that POV-Ray ships, lying flat on the entity's plane:
// each glyph is declared once as a one-character text object and placed by
// the font's advance widths and kerning (font_metrics.h), as POV-Ray lays
// out a text object of the whole line, since POV-Ray 3.7 takes ever longer
// for each text object it makes. One matrix scales, widens, slants, mirrors,
// turns and places the line. Where the line is aligned on its width, POV-Ray
// measures it (max_extent). Reads Text (by value) and TextChars; writes to
// Out; with ReadyScene adds an estimate of the text's box to the box in use.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "annotation.h"
#include "bounds.h"
#include "dxf/text_codes.h"
#include "font_metrics.h"
#include "ocs.h"
#include "look.h"
#include "names.h"
#include "options.h"
#include "output.h"
#include "povout.h"
#include "string_literal.h"

namespace Trivex {

namespace {

// The font's capital height, descent and a typical advance, in its own
// units, as POV-Ray measures them for "H", "g" and a run of letters. Of
// the two fonts POV-Ray ships, this one has the degree and plus-minus
// signs of dimensions; neither has accented letters (see FitToFont).
constexpr long double CapHeight = 0.68L;
constexpr long double Descent = 0.212L;
constexpr long double TypicalAdvance = 0.5L;
// The depth of the glyphs, in the font's units: a fortieth of the capital
// height, so that the text lies flat.
constexpr const char* FontHead = "text { ttf \"timrom.ttf\" ";
constexpr const char* FontTail = " 0.02, 0";
// MTEXT lines stand 5/3 of the height apart, times the spacing factor.
constexpr long double LineStep = 5.0L / 3.0L;
constexpr long double Pi = 3.14159265358979323846L;

// cos and sin of a turn in degrees, exact at the quarter turns that
// rotated text mostly has.
void Turn(long double degrees, long double& c, long double& s) {
    const long double r = degrees * Pi / 180;
    c = std::cos(r);
    s = std::sin(r);
    if (std::fabs(c) < 1e-15L) c = 0;
    if (std::fabs(s) < 1e-15L) s = 0;
}

struct Vec {
    long double x, y, z;
};
Vec operator*(long double k, Vec v) { return {k * v.x, k * v.y, k * v.z}; }
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
long double Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
Vec Of(const long double a[3]) { return {a[0], a[1], a[2]}; }
int Finite(long double v) { return std::isfinite(v); }

// Where the lines go: the x and y axes of the text's plane (unit), its
// normal, the point of the first line's alignment, the height, and how
// the lines are aligned.
struct Frame {
    Vec X, Y, Z, O;
    long double height;
    long double width;   // the width factor, mirrors included
    long double slant;   // tan of the oblique angle
    long double flip;    // -1 upside down
    long double fitted;  // Aligned and Fit: the length to fill, else 0
};

// The plain text of the entity, kept between calls.
char* Plain = nullptr;
std::int64_t PlainSlots = 0;

// POV-Ray 3.7 reads the wrong glyph of this font for each of its characters
// from U+0192 on, and stops the parse on some of them (the em dash, the
// bullet): those are written as look-alikes from below.
constexpr std::uint32_t MisreadFrom = 0x192;

// The characters the font shows as they are.
int InFont(std::uint32_t c) { return c < MisreadFrom && FindGlyph(c); }

// A look-alike that the font shows for a character that it lacks or that
// POV-Ray misreads, no longer in UTF-8 than the character; nullptr when none.
const char* StandIn(std::uint32_t c) {
    switch (c) {
        case 0xA0: return " ";
        case 0x192: return "f";
        case 0x2C6: return "^";
        case 0x2DC: return "~";
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
        case 0x2018: case 0x2019: return "'";
        case 0x201A: return ",";
        case 0x201C: case 0x201D: return "\"";
        case 0x201E: return ",,";
        case 0x2020: case 0x2021: return "+";
        case 0x2022: case 0x2219: return "*";
        case 0x2026: return "...";
        case 0x2030: return "%";
        case 0x2039: return "<";
        case 0x203A: return ">";
        case 0x2122: return "TM";
        default: return nullptr;
    }
}

// The text as the font can show it: the font has no accented letters, so
// each of Latin-1 is written as its letter without the accent, which reads
// better than '?'; dashes, quotes and the like as their look-alikes; any
// other character it lacks becomes '?'. In place: no character grows.
void FitToFont(char* s) {
    static const char Base[] = "AAAAAAACEEEEIIIIDNOOOOO*OUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    const unsigned char* in = reinterpret_cast<const unsigned char*>(s);
    const std::int64_t n = static_cast<std::int64_t>(std::strlen(s));
    char* out = s;
    for (std::int64_t at = 0; at < n;) {
        int used = 1;
        const std::uint32_t c = NextCodePoint(in + at, n - at, &used);
        const char* like = StandIn(c);
        if (c == 0xDF) {
            *out++ = 's';
            *out++ = 's';
        } else if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7) {
            *out++ = Base[c - 0xC0];
        } else if (c == '\n' || InFont(c)) {
            for (int k = 0; k < used; ++k) *out++ = s[at + k];
        } else if (like) {
            while (*like) *out++ = *like++;
        } else {
            *out++ = '?';
        }
        at += used;
    }
    *out = '\0';
}

int MakePlain(const Text_Type& Text) {
    const std::int64_t room = PlainTextRoom(Text.Length);
    if (room > PlainSlots) {
        void* grown = std::realloc(Plain, static_cast<std::size_t>(room));
        if (!grown) return 0;
        Plain = static_cast<char*>(grown);
        PlainSlots = room;
    }
    PlainText(TextChars, Text.Length, Text.MText, Plain);
    FitToFont(Plain);
    return 1;
}

// Moves the pen over the glyphs of s[0, n) as they are laid out: by each
// one's advance, and the kerning of each pair (previous: the glyph before,
// nullptr at a line's start).
void Walk(const char* s, std::int64_t n, std::int64_t& pen, const FontGlyph_Type*& previous) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(s);
    for (std::int64_t at = 0; at < n;) {
        int used = 1;
        const FontGlyph_Type* g = FindGlyph(NextCodePoint(in + at, n - at, &used));
        if (!g) g = FindGlyph('?');
        if (previous) pen += KernOf(previous->Glyph, g->Glyph);
        pen += g->Advance;
        previous = g;
        at += used;
    }
}

// The axes of an extrusion direction's frame in the world.
void OcsAxes(const Ocs_Type& ocs, Vec& X, Vec& Y, Vec& Z) {
    const long double ax[3] = {1, 0, 0}, ay[3] = {0, 1, 0}, az[3] = {0, 0, 1};
    long double wx[3], wy[3], wz[3];
    OcsToWorld(ocs, ax, wx);
    OcsToWorld(ocs, ay, wy);
    OcsToWorld(ocs, az, wz);
    X = Of(wx), Y = Of(wy), Z = Of(wz);
}

// TEXT and ATTRIB: the frame of the extrusion direction, turned by the
// rotation, or along the two points of an aligned or fitted text.
int TextFrame(const Text_Type& Text, Frame& f) {
    const Ocs_Type ocs = OcsOf(Text.Normal);
    Vec OX, OY;
    OcsAxes(ocs, OX, OY, f.Z);
    const int fitted = Text.Horizontal == TextAlign::Aligned || Text.Horizontal == TextAlign::Fit;
    const int justified = Text.Horizontal != TextAlign::Left || Text.Vertical != TextAlign::Baseline;
    point base = Text.Insertion;
    long double c = 0, s = 0;
    Turn(Text.Rotation, c, s);
    f.fitted = 0;
    if (fitted && Text.HasAlignment) {
        const long double dx = static_cast<long double>(Text.Alignment.x) - Text.Insertion.x;
        const long double dy = static_cast<long double>(Text.Alignment.y) - Text.Insertion.y;
        f.fitted = std::sqrt(dx * dx + dy * dy);
        if (f.fitted > 0) c = dx / f.fitted, s = dy / f.fitted;
    } else if (justified && Text.HasAlignment) {
        base = Text.Alignment;
        // The second point's height is the first's: one elevation.
        base.z = Text.Insertion.z;
    }
    f.X = c * OX + s * OY;
    f.Y = (-s) * OX + c * OY;
    const long double p[3] = {base.x, base.y, base.z};
    long double w[3];
    OcsToWorld(ocs, p, w);
    f.O = Of(w);
    f.width = Text.WidthFactor > 0.0f ? Text.WidthFactor : 1.0f;
    if (Text.Mirror & 2) f.width = -f.width;
    f.flip = (Text.Mirror & 4) ? -1 : 1;
    const long double oblique = static_cast<long double>(Text.Oblique) * Pi / 180;
    f.slant = std::fabs(oblique) < 1.4 ? std::tan(oblique) : 0;
    return 1;
}

// MTEXT: its points are in the world; the x direction (11) where given,
// else the rotation in the frame of the extrusion direction.
int MTextFrame(const Text_Type& Text, Frame& f) {
    Vec OX, OY;
    OcsAxes(OcsOf(Text.Normal), OX, OY, f.Z);
    Vec X = {Text.Alignment.x, Text.Alignment.y, Text.Alignment.z};
    // The direction taken into the plane: less its part along the normal.
    const long double along = X.x * f.Z.x + X.y * f.Z.y + X.z * f.Z.z;
    X = X + (-along) * f.Z;
    const long double n = Length(X);
    if (Text.HasAlignment && n > 0 && Finite(n)) {
        f.X = (1 / n) * X;
    } else {
        long double c = 0, s = 0;
        Turn(Text.Rotation, c, s);
        f.X = c * OX + s * OY;
    }
    f.Y = Cross(f.Z, f.X);
    f.O = {Text.Insertion.x, Text.Insertion.y, Text.Insertion.z};
    f.width = 1;
    f.flip = 1;
    f.slant = 0;
    f.fitted = 0;
    return 1;
}

void PutNumberList(const long double* v, int n) {
    for (int k = 0; k < n; ++k) {
        if (k) PutChar(',');
        WriteNumber(static_cast<float>(v[k]));
    }
}

// The identifier a line is declared under when POV-Ray must measure it,
// kept from the drawing's names (names.h).
char LineName[IdentifierSize];

const char* LineIdentifier() {
    if (!LineName[0]) std::strcpy(LineName, TextOf(Identifiers, ReserveIdentifier("Trivex_Line")));
    return LineName;
}

// "max_extent(Trivex_Line).x": the line's width as POV-Ray lays it out.
void PutWidth() {
    Put("max_extent(");
    Put(LineIdentifier());
    Put(").x");
}

// The glyphs are the elements of one array, each declared as a text object
// of its character alone. A block's declaration may be written out of its
// turn (block_order.h), so each block, and each run of entities between
// blocks, declares the glyphs it uses first under a guard of its own.
char GlyphName[IdentifierSize];
std::uint8_t GlyphDeclared[65536 / 8];
int ArrayDeclared = 0;

const char* GlyphIdentifier() {
    if (!GlyphName[0]) std::strcpy(GlyphName, TextOf(Identifiers, ReserveIdentifier("Trivex_Glyph")));
    return GlyphName;
}

void PutGlyph(std::uint16_t glyph) {
    Put(GlyphIdentifier());
    PutChar('[');
    WriteNumber(glyph);
    PutChar(']');
}

// A glyph of a line: which, where it starts (font units along the
// baseline), and its character's bytes in the line.
struct Placed {
    std::uint16_t glyph;
    std::int64_t x;
    std::int64_t at;
    int used;
};
Placed* Row = nullptr;
std::int64_t RowSlots = 0;

void DeclareGlyph(const char* line, const Placed& p) {
    const std::uint8_t bit = static_cast<std::uint8_t>(1u << (p.glyph & 7));
    if (ArrayDeclared && (GlyphDeclared[p.glyph >> 3] & bit)) return;
    if (!ArrayDeclared) {
        ArrayDeclared = 1;
        Put(Indent(index));
        Put("#ifndef (");
        Put(GlyphIdentifier());
        Put(") #declare ");
        Put(GlyphIdentifier());
        Put(" = array[");
        WriteNumber(FontGlyphSlots);
        Put("] #end\n");
    }
    GlyphDeclared[p.glyph >> 3] |= bit;
    char literal[LiteralRoom];
    int cut = 0;
    FormatStringLiteral(line + p.at, p.used, literal, &cut);
    Put(Indent(index));
    Put("#ifndef (");
    PutGlyph(p.glyph);
    Put(") #declare ");
    PutGlyph(p.glyph);
    Put(" = ");
    Put(FontHead);
    Put(literal);
    Put(FontTail);
    Put(" } #end\n");
}

// Lays the line out as POV-Ray lays out a text object of it: each glyph
// one advance, and the pair's kerning, after the one before it, and moved
// by its own left side bearing less the first glyph's. Blanks draw
// nothing, but the box of a line reaches to its last glyph: a measured
// line keeps a blank at its end. Returns the glyphs kept in Row, 0 when
// there is no room.
std::int64_t LayOut(const char* line, std::int64_t n, int measured) {
    if (n > RowSlots) {
        void* grown = std::realloc(Row, static_cast<std::size_t>(n) * sizeof(Placed));
        if (!grown) return 0;
        Row = static_cast<Placed*>(grown);
        RowSlots = n;
    }
    const unsigned char* s = reinterpret_cast<const unsigned char*>(line);
    const FontGlyph_Type* previous = nullptr;
    const FontGlyph_Type* question = FindGlyph('?');
    std::int64_t kept = 0, pen = 0, first = 0;
    for (std::int64_t at = 0; at < n;) {
        int used = 1;
        const FontGlyph_Type* g = FindGlyph(NextCodePoint(s + at, n - at, &used));
        if (!g) g = question;  // FitToFont leaves none such
        if (previous) {
            pen += previous->Advance + KernOf(previous->Glyph, g->Glyph);
        } else {
            first = g->Bearing;
        }
        previous = g;
        if (!g->Blank || (measured && at + used == n)) Row[kept++] = {g->Glyph, pen + g->Bearing - first, at, used};
        at += used;
    }
    return kept;
}

// A glyph's start, font units, in the drawing's number form: where the
// thousandths are exact in a float (below 16 em) they are written as they
// are, which is what WriteNumber writes, at a fraction of its cost. Returns
// the length, 0 when the start is too far for this way.
int FormatStart(std::int64_t x, char* s) {
    if (FontUnits != 1000 || x <= -16000 || x >= 16000) return 0;
    char* p = s;
    if (x < 0) *p++ = '-';
    const std::int64_t a = x < 0 ? -x : x;
    const int whole = static_cast<int>(a / 1000), part = static_cast<int>(a % 1000);
    if (whole >= 10) *p++ = static_cast<char>('0' + whole / 10);
    *p++ = static_cast<char>('0' + whole % 10);
    if (part) {
        const char digits[3] = {static_cast<char>('0' + part / 100), static_cast<char>('0' + part / 10 % 10),
                                static_cast<char>('0' + part % 10)};
        int last = 2;
        while (digits[last] == '0') --last;
        *p++ = '.';
        for (int k = 0; k <= last; ++k) *p++ = digits[k];
    }
    return static_cast<int>(p - s);
}

// "object { Trivex_Glyph[n]" and, where it does not start the line,
// " translate <x,0,0>", into s; returns the length, 0 when the start is
// too far for FormatStart.
int FormatGlyph(const Placed& p, char* s) {
    char* at = s;
    std::memcpy(at, "object { ", 9);
    at += 9;
    const std::size_t name = std::strlen(GlyphIdentifier());
    std::memcpy(at, GlyphIdentifier(), name);
    at += name;
    *at++ = '[';
    char digits[8];
    int n = 0;
    for (std::uint32_t g = p.glyph; n == 0 || g; g /= 10) digits[n++] = static_cast<char>('0' + g % 10);
    while (n) *at++ = digits[--n];
    *at++ = ']';
    if (p.x != 0) {
        std::memcpy(at, " translate <", 12);
        at += 12;
        const int n = FormatStart(p.x, at);
        if (n == 0) return 0;
        at += n;
        std::memcpy(at, ",0,0>", 5);
        at += 5;
    }
    return static_cast<int>(at - s);
}

// The line's glyphs, each as its declared glyph moved along the baseline.
void PutGlyphs(std::int64_t kept) {
    char piece[IdentifierSize + 64];
    for (std::int64_t k = 0; k < kept; ++k) {
        if (k) PutChar(' ');
        const int n = FormatGlyph(Row[k], piece);
        if (n == 0) {
            // Far along a long line: the number writer's own form.
            Put("object { ");
            PutGlyph(Row[k].glyph);
            Put(" translate <");
            WriteNumber(static_cast<float>(static_cast<long double>(Row[k].x) / FontUnits));
            Put(",0,0> }");
            continue;
        }
        PutBytes(piece, static_cast<std::size_t>(n));
        PutBytes(" }", 2);
    }
}

// One line: its glyphs, their alignment on the line's width, and the
// matrix that takes the font's units onto the plane at the baseline's
// start. Horizontal is Left, Center, Right, Middle, Aligned or Fit;
// lift moves the baseline in the font's units. A line aligned on its width
// is declared first, so that POV-Ray can measure it.
void WriteLine(const char* line, std::int64_t n, const Frame& f, std::int16_t Horizontal, long double lift, Vec at,
               long double chars) {
    long double sx = f.height / CapHeight, sy = sx, sz = sx;
    const int fill = f.fitted > 0 && (Horizontal == TextAlign::Aligned || Horizontal == TextAlign::Fit);
    const int measured = fill || Horizontal == TextAlign::Center || Horizontal == TextAlign::Middle ||
                         Horizontal == TextAlign::Right;
    const std::int64_t kept = LayOut(line, n, measured);
    if (kept == 0) return;
    for (std::int64_t k = 0; k < kept; ++k) DeclareGlyph(line, Row[k]);
    Put(Indent(index));
    if (measured) {
        Put("#declare ");
        Put(LineIdentifier());
        Put(" = ");
        Put(kept == 1 ? "" : "union { ");
        PutGlyphs(kept);
        Put(kept == 1 ? "\n" : " }\n");
        Put(Indent(index));
        Put("object { ");
        Put(LineIdentifier());
    } else if (kept == 1) {
        // One glyph at the start: its object takes the transformations.
        Put("object { ");
        PutGlyph(Row[0].glyph);
        if (Row[0].x != 0) {
            Put(" translate <");
            WriteNumber(static_cast<float>(static_cast<long double>(Row[0].x) / FontUnits));
            Put(",0,0>");
        }
    } else {
        Put("union { ");
        PutGlyphs(kept);
    }
    long double shift = 0;
    if (fill) {
        // The line is made one unit wide, then as long as the two points.
        Put(Horizontal == TextAlign::Aligned ? " scale 1/max(1e-6," : " scale <1/max(1e-6,");
        PutWidth();
        Put(Horizontal == TextAlign::Aligned ? ")" : "),1,1>");
        sx = f.fitted;
        if (Horizontal == TextAlign::Aligned) sy = sz = f.fitted / std::fabs(f.width);
    } else if (measured) {
        Put(" translate <-");
        if (Horizontal != TextAlign::Right) Put("0.5*");
        PutWidth();
        Put(",");
        WriteNumber(static_cast<float>(lift));
        Put(",0>");
        shift = Horizontal == TextAlign::Right ? 1 : 0.5L;
    } else if (lift != 0) {
        Put(" translate <0,");
        WriteNumber(static_cast<float>(lift));
        Put(",0>");
    }
    // Columns: the font's x, y and z in the world. The slant leans y
    // towards x; the width factor (negative: backwards) widens x alone.
    const long double wx = fill ? sx : sx * f.width;
    const long double wy = sy * f.flip;
    const Vec row0 = wx * f.X;
    const Vec row1 = (sy * f.slant) * f.X + wy * f.Y;
    const Vec row2 = sz * f.Z;
    const long double m[12] = {row0.x, row0.y, row0.z, row1.x, row1.y, row1.z,
                               row2.x, row2.y, row2.z, at.x,   at.y,   at.z};
    Put(" matrix <");
    PutNumberList(m, 12);
    Put("> }\n");
    if (ReadyScene) {
        // The box from a typical advance: POV-Ray alone knows the glyphs.
        const long double w = fill ? 1 : chars * TypicalAdvance;
        const long double left = -shift * w;
        for (int k = 0; k < 4; ++k) {
            const long double u = k & 1 ? left + w : left, v = (k & 2 ? CapHeight : -Descent) + lift;
            const Vec p = at + u * row0 + v * row1;
            const long double q[3] = {p.x, p.y, p.z};
            AddDrawn(Rounded(q));
        }
    }
}

// The characters of a line, counted for the box estimate.
long double CountChars(const char* s, std::int64_t n) {
    long double count = 0;
    for (std::int64_t k = 0; k < n; ++k)
        if ((static_cast<unsigned char>(s[k]) & 0xC0) != 0x80) ++count;
    return count;
}

int IsBlank(const char* s, std::int64_t n) {
    for (std::int64_t k = 0; k < n; ++k)
        if (s[k] != ' ') return 0;
    return 1;
}

}  // namespace

// An MTEXT's lines wrap at its box width, at blanks: a line takes words
// while they end within most (font units); a word wider than that stands
// alone on its line. The blanks at a break are dropped, those at a line's
// start or end kept. In place: nothing grows.
void WrapTextLines(char* s, long double most) {
    const std::int64_t n = static_cast<std::int64_t>(std::strlen(s));
    char* out = s;
    for (std::int64_t at = 0; at <= n;) {
        std::int64_t end = at;
        while (end < n && s[end] != '\n') ++end;
        std::int64_t width = 0;
        const FontGlyph_Type* last = nullptr;
        int words = 0;
        for (std::int64_t k = at; k < end;) {
            const std::int64_t blanks = k;
            while (k < end && s[k] == ' ') ++k;
            std::int64_t w = k;
            while (w < end && s[w] != ' ') ++w;
            std::int64_t pen = width;
            const FontGlyph_Type* previous = last;
            Walk(s + blanks, w - blanks, pen, previous);
            std::int64_t from = blanks;
            if (words && w > k && pen > most) {
                *out++ = '\n';
                pen = 0;
                previous = nullptr;
                Walk(s + k, w - k, pen, previous);
                from = k;
            }
            std::memmove(out, s + from, static_cast<std::size_t>(w - from));
            out += w - from;
            width = pen;
            last = previous;
            words += w > k;
            k = w;
        }
        if (end < n) *out++ = '\n';
        at = end + 1;
    }
    *out = '\0';
}

void ResetTextWriter() {
    std::free(Plain);
    Plain = nullptr;
    PlainSlots = 0;
    LineName[0] = '\0';
    std::free(Row);
    Row = nullptr;
    RowSlots = 0;
    GlyphName[0] = '\0';
    ForgetGlyphDeclarations();
}

void ForgetGlyphDeclarations() {
    std::memset(GlyphDeclared, 0, sizeof GlyphDeclared);
    ArrayDeclared = 0;
}

void WriteTextEntity(Text_Type Text, WriteMode Mode) {
    if (Text.Hidden || Text.Length == 0) return;
    const long double height = Text.Height;
    if (!(height > 0) || !Finite(height)) return;
    if (!MakePlain(Text)) return;
    Frame f;
    if (Text.MText ? !MTextFrame(Text, f) : !TextFrame(Text, f)) return;
    f.height = height;
    const long double box = Text.BoxWidth;
    if (Text.MText && box > 0 && Finite(box)) WrapTextLines(Plain, box * CapHeight * FontUnits / height);
    // The lines, and how many of them are not blank: a text of blanks
    // draws nothing.
    const std::int64_t total = static_cast<std::int64_t>(std::strlen(Plain));
    std::int64_t lines = 1, drawn = 0;
    for (std::int64_t k = 0; k < total; ++k) lines += Plain[k] == '\n';
    for (std::int64_t k = 0, start = 0; k <= total; ++k) {
        if (k < total && Plain[k] != '\n') continue;
        drawn += !IsBlank(Plain + start, k - start);
        start = k + 1;
    }
    if (drawn == 0) return;
    // Where the first baseline stands below the alignment point, in the
    // font's units (TEXT), or from the whole block of lines (MTEXT).
    long double lift = 0, first = 0;
    const long double unit = height / CapHeight;
    const long double step = LineStep * height * (Text.LineSpacing > 0.0f ? Text.LineSpacing : 1.0f);
    std::int16_t across = Text.Horizontal;
    if (!Text.MText) {
        if (across == TextAlign::Middle) {
            lift = -CapHeight / 2;
        } else if (across != TextAlign::Aligned && across != TextAlign::Fit) {
            if (Text.Vertical == TextAlign::Bottom) lift = Descent;
            if (Text.Vertical == TextAlign::VMiddle) lift = -CapHeight / 2;
            if (Text.Vertical == TextAlign::Top) lift = -CapHeight;
        }
        if ((across == TextAlign::Aligned || across == TextAlign::Fit) && !(f.fitted > 0)) across = TextAlign::Left;
        if (across > TextAlign::Fit || across < 0) across = TextAlign::Left;
    } else {
        const long double block = height + (lines - 1) * step;
        if (Text.Vertical == TextAlign::Top) first = -height;
        if (Text.Vertical == TextAlign::VMiddle) first = block / 2 - height;
        if (Text.Vertical == TextAlign::Bottom) first = (lines - 1) * step + Descent * unit;
    }
    const int L = index;
    if (Mode == Single) {
        CountObject(L);
        Put(Indent(L));
        Put(drawn == 1 ? "object {\n" : "union {\n");
        index = static_cast<std::int16_t>(L + 1);
    }
    std::int64_t line = 0;
    for (std::int64_t k = 0, start = 0; k <= total; ++k) {
        if (k < total && Plain[k] != '\n') continue;
        const std::int64_t n = k - start;
        if (!IsBlank(Plain + start, n)) {
            const Vec at = f.O + (first - line * step) * f.Y;
            WriteLine(Plain + start, n, f, across, lift, at, CountChars(Plain + start, n));
        }
        ++line;
        start = k + 1;
    }
    if (Mode == Single) {
        WriteTexture(Text.Layer, Text.Look, Mode);
        index = static_cast<std::int16_t>(L);
        Put(Indent(L));
        Put("}\n\n");
    }
}

}  // namespace Trivex
