// The record store of ACIS data and the two readers that fill it: SAT, the
// text form (records of blank-separated tokens, each ended by '#'), and
// SAB, the binary form (tagged values, each record ended by tag 0x11).
// Both give the same tokens, so that one interpreter (model.cpp) reads
// either. Owns AcisStore; every read is checked against the data's end.
#include <cstdlib>
#include <cstring>

#include "acis.h"

namespace Trivex {

AcisStore_Type AcisStore;

namespace {

// Grows an array of size_of-byte slots to hold slot wanted, doubling, up to
// limit slots; 0 when that is past the limit or memory is out.
int GrowStore(void*& array, std::int32_t& slots, std::int64_t wanted, std::size_t size_of, std::int32_t limit) {
    if (wanted < slots) return 1;
    if (wanted >= limit) return 0;
    std::int64_t n = slots > 0 ? slots : 1024;
    while (n <= wanted) n *= 2;
    if (n > limit) n = limit;
    void* grown = std::realloc(array, static_cast<std::size_t>(n) * size_of);
    if (!grown) return 0;
    array = grown;
    slots = static_cast<std::int32_t>(n);
    return 1;
}

void ClearStore() {
    AcisStore.Version = 0;
    AcisStore.TokenCount = AcisStore.RecordCount = AcisStore.CharCount = 0;
}

// Text into AcisChars; its offset, or -1 when the store is full.
std::int32_t AddChars(const char* text, std::size_t length) {
    void* chars = AcisStore.Chars;
    if (length > static_cast<std::size_t>(AcisMaxChars) ||
        !GrowStore(chars, AcisStore.CharSlots, static_cast<std::int64_t>(AcisStore.CharCount) + length + 1, 1,
                   AcisMaxChars))
        return -1;
    AcisStore.Chars = static_cast<char*>(chars);
    const std::int32_t at = AcisStore.CharCount;
    if (length) std::memcpy(AcisStore.Chars + at, text, length);
    AcisStore.Chars[at + length] = '\0';
    AcisStore.CharCount = at + static_cast<std::int32_t>(length) + 1;
    return at;
}

int AddToken(AcisTokenKind kind, double number, std::int32_t value, std::int32_t length) {
    void* tokens = AcisStore.Tokens;
    if (!GrowStore(tokens, AcisStore.TokenSlots, AcisStore.TokenCount, sizeof(AcisToken_Type), AcisMaxTokens))
        return 0;
    AcisStore.Tokens = static_cast<AcisToken_Type*>(tokens);
    AcisStore.Tokens[AcisStore.TokenCount++] = {number, value, length, kind};
    return 1;
}

int AddTextToken(AcisTokenKind kind, const char* text, std::size_t length) {
    const std::int32_t at = AddChars(text, length);
    return at >= 0 && AddToken(kind, 0, at, static_cast<std::int32_t>(length));
}

// Opens a record of the given name; its tokens are those added until the next.
int BeginRecord(const char* name, std::size_t length) {
    void* records = AcisStore.Records;
    if (!GrowStore(records, AcisStore.RecordSlots, AcisStore.RecordCount, sizeof(AcisRecord_Type), AcisMaxRecords))
        return 0;
    AcisStore.Records = static_cast<AcisRecord_Type*>(records);
    const std::int32_t at = AddChars(name, length);
    if (at < 0) return 0;
    AcisStore.Records[AcisStore.RecordCount++] = {at, static_cast<std::int32_t>(length), AcisStore.TokenCount, 0};
    return 1;
}

void EndRecord() {
    AcisRecord_Type& r = AcisStore.Records[AcisStore.RecordCount - 1];
    r.Count = AcisStore.TokenCount - r.First;
}

int IsEndMarker(const char* name, std::size_t length) {
    static const char* const Markers[] = {"End-of-ACIS-data", "End-of-ASM-data", "Begin-of-ACIS-History-data"};
    for (const char* m : Markers)
        if (std::strlen(m) == length && std::memcmp(m, name, length) == 0) return 1;
    return 0;
}

int IsBlank(int c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A SAT token that is no pointer and no string: a number when the C
// library reads all of it as one (it reads '.', the locale is never set),
// else a word.
int AddPlainToken(const char* text, std::size_t length) {
    const int c = static_cast<unsigned char>(text[0]);
    if (length < 64 && ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.')) {
        char copy[64];
        std::memcpy(copy, text, length);
        copy[length] = '\0';
        char* end = nullptr;
        const double v = std::strtod(copy, &end);
        if (end == copy + length) return AddToken(AcisNumber, v, 0, 0);
    }
    return AddTextToken(AcisWord, text, length);
}

// A decimal integer of at most nine digits at text[0 .. length); -1 if none.
std::int64_t SmallNumber(const char* text, std::size_t length) {
    if (length == 0 || length > 9) return -1;
    std::int64_t n = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        n = n * 10 + (text[i] - '0');
    }
    return n;
}

// The tokens of text[0 .. length) into the current record, up to its '#';
// *used is set past it. A literal string of SAB (a transform's numbers)
// goes through the same way, without a '#'. 0 when the store is full or a
// counted string runs past the end.
int AddSatTokens(const char* text, std::size_t length, std::size_t* used, int* ended) {
    std::size_t i = 0;
    *ended = 0;
    while (i < length) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        if (text[i] == '#') {
            *ended = 1;
            ++i;
            break;
        }
        std::size_t j = i;
        while (j < length && !IsBlank(text[j]) && text[j] != '#') ++j;
        const char* t = text + i;
        const std::size_t n = j - i;
        if (t[0] == '@' && n > 1) {
            // "@5 hello": the count, one blank, then that many characters.
            const std::int64_t count = SmallNumber(t + 1, n - 1);
            if (count < 0 || j >= length || static_cast<std::size_t>(count) > length - j - 1) return 0;
            if (!AddTextToken(AcisText, text + j + 1, static_cast<std::size_t>(count))) return 0;
            i = j + 1 + static_cast<std::size_t>(count);
            continue;
        }
        if (t[0] == '$' && n > 1) {
            const int negative = t[1] == '-';
            const std::int64_t k = SmallNumber(t + 1 + negative, n - 1 - negative);
            if (k >= 0) {
                if (!AddToken(AcisPointer, 0, negative ? -1 : static_cast<std::int32_t>(k), 0)) return 0;
                i = j;
                continue;
            }
        }
        if (!AddPlainToken(t, n)) return 0;
        i = j;
    }
    *used = i;
    return 1;
}

}  // namespace

std::size_t DecodeSatLine(char* text, std::size_t length) {
    std::size_t out = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned c = static_cast<unsigned char>(text[i]);
        char d;
        if (c == 0x20) d = ' ';
        else if (c == 0x40) d = '_';
        else if (c == 0x5F) d = '@';
        else if (c >= 0x41 && c <= 0x5E) d = static_cast<char>(0x41 + (0x5E - c));
        else d = static_cast<char>(c ^ 0x5F);
        text[out++] = d;
        // An 'A' is written as a caret and a blank.
        if (c == 0x5E && i + 1 < length && text[i + 1] == ' ') ++i;
    }
    return out;
}

int ReadSat(const char* text, std::size_t length) {
    ClearStore();
    // The header: the version first, then the rest of three lines.
    std::size_t i = 0;
    while (i < length && IsBlank(text[i])) ++i;
    std::int64_t version = 0;
    std::size_t digits = 0;
    while (i < length && text[i] >= '0' && text[i] <= '9' && digits < 9) {
        version = version * 10 + (text[i++] - '0');
        ++digits;
    }
    if (digits == 0) return 0;
    AcisStore.Version = static_cast<std::int32_t>(version);
    for (int line = 0; line < 3; ++line) {
        while (i < length && text[i] != '\n') ++i;
        if (i < length) ++i;
    }
    while (i < length) {
        while (i < length && IsBlank(text[i])) ++i;
        if (i >= length) break;
        std::size_t j = i;
        while (j < length && !IsBlank(text[j]) && text[j] != '#') ++j;
        // Later versions may number their records: "-12 face ...".
        if (text[i] == '-' && j > i + 1 && SmallNumber(text + i + 1, j - i - 1) >= 0) {
            i = j;
            while (i < length && IsBlank(text[i])) ++i;
            j = i;
            while (j < length && !IsBlank(text[j]) && text[j] != '#') ++j;
        }
        if (j == i) {
            ClearStore();
            return 0;
        }
        if (IsEndMarker(text + i, j - i)) return 1;
        if (!BeginRecord(text + i, j - i)) {
            ClearStore();
            return 0;
        }
        std::size_t used = 0;
        int ended = 0;
        if (!AddSatTokens(text + j, length - j, &used, &ended) || !ended) {
            ClearStore();
            return 0;
        }
        EndRecord();
        i = j + used;
    }
    return 1;
}

// --- SAB ---

namespace {

const char* const SabSignatures[] = {"ACIS BinaryFile", "ASM BinaryFile4"};
constexpr std::size_t SignatureLength = 15;

struct SabReader {
    const unsigned char* p;
    std::size_t left;
};

int Take(SabReader& r, std::size_t n, const unsigned char** at) {
    if (n > r.left) return 0;
    *at = r.p;
    r.p += n;
    r.left -= n;
    return 1;
}

std::int32_t Int32At(const unsigned char* b) {
    const std::uint32_t u = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                            static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    std::int32_t v;
    std::memcpy(&v, &u, 4);
    return v;
}

double DoubleAt(const unsigned char* b) {
    std::uint64_t u = 0;
    for (int k = 7; k >= 0; --k) u = u << 8 | b[k];
    double v;
    std::memcpy(&v, &u, 8);
    return v;
}

// The length before a string: 1, 2 or 4 bytes.
int TakeCounted(SabReader& r, int width, const unsigned char** text, std::size_t* length) {
    const unsigned char* b;
    if (!Take(r, static_cast<std::size_t>(width), &b)) return 0;
    std::uint32_t n = b[0];
    if (width >= 2) n |= static_cast<std::uint32_t>(b[1]) << 8;
    if (width == 4) n |= static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    *length = n;
    return Take(r, n, text);
}

// One tagged value into the current record (header: into nothing when
// keep is 0). Sets *end at the record's end tag, *name and *nameLength at a
// name part (0x0D ends the name, 0x0E continues it). 0 for a tag that is
// not known or a value that runs past the end.
int ReadSabValue(SabReader& r, int keep, int* end, const unsigned char** name, std::size_t* nameLength,
                 int* last) {
    const unsigned char* b;
    if (!Take(r, 1, &b)) return 0;
    const int tag = *b;
    *end = 0;
    *name = nullptr;
    switch (tag) {
        case 0x01:
        case 0x02:
            if (!Take(r, 1, &b)) return 0;
            return !keep || AddToken(AcisNumber, static_cast<signed char>(b[0]), 0, 0);
        case 0x03:
            if (!Take(r, 2, &b)) return 0;
            return !keep || AddToken(AcisNumber, static_cast<std::int16_t>(b[0] | b[1] << 8), 0, 0);
        case 0x04:
        case 0x15:
            if (!Take(r, 4, &b)) return 0;
            return !keep || AddToken(AcisNumber, Int32At(b), 0, 0);
        case 0x05: {
            if (!Take(r, 4, &b)) return 0;
            const std::int32_t bits = Int32At(b);
            float f;
            std::memcpy(&f, &bits, 4);
            return !keep || AddToken(AcisNumber, f, 0, 0);
        }
        case 0x06:
        case 0x17:
            if (!Take(r, 8, &b)) return 0;
            return !keep || AddToken(AcisNumber, DoubleAt(b), 0, 0);
        case 0x07:
        case 0x08:
        case 0x09: {
            std::size_t n;
            if (!TakeCounted(r, tag == 0x07 ? 1 : tag == 0x08 ? 2 : 4, &b, &n)) return 0;
            return !keep || AddTextToken(AcisText, reinterpret_cast<const char*>(b), n);
        }
        case 0x0A:
        case 0x0B:
            return !keep || AddToken(AcisFlag, 0, tag == 0x0A ? 1 : 0, 0);
        case 0x0C:
            if (!Take(r, 4, &b)) return 0;
            return !keep || AddToken(AcisPointer, 0, Int32At(b) < 0 ? -1 : Int32At(b), 0);
        case 0x0D:
        case 0x0E: {
            std::size_t n;
            if (!TakeCounted(r, 1, &b, &n)) return 0;
            *name = b;
            *nameLength = n;
            *last = tag == 0x0D;
            return 1;
        }
        case 0x0F: return !keep || AddTextToken(AcisWord, "{", 1);
        case 0x10: return !keep || AddTextToken(AcisWord, "}", 1);
        case 0x11: *end = 1; return 1;
        case 0x12: {
            // A literal string: the transform's numbers and words, as in SAT.
            std::size_t n;
            if (!TakeCounted(r, 4, &b, &n)) return 0;
            if (!keep) return 1;
            std::size_t used;
            int ended;
            return AddSatTokens(reinterpret_cast<const char*>(b), n, &used, &ended);
        }
        case 0x13:
        case 0x14:
            if (!Take(r, 24, &b)) return 0;
            return !keep || (AddToken(AcisNumber, DoubleAt(b), 0, 0) && AddToken(AcisNumber, DoubleAt(b + 8), 0, 0) &&
                             AddToken(AcisNumber, DoubleAt(b + 16), 0, 0));
        default: return 0;
    }
}

}  // namespace

int IsSab(const unsigned char* bytes, std::size_t length) {
    if (length < SignatureLength) return 0;
    for (const char* s : SabSignatures)
        if (std::memcmp(bytes, s, SignatureLength) == 0) return 1;
    return 0;
}

int ReadSab(const unsigned char* bytes, std::size_t length) {
    ClearStore();
    if (!IsSab(bytes, length)) return 0;
    SabReader r{bytes + SignatureLength, length - SignatureLength};
    const unsigned char* b;
    // version, records, bodies, flags; then three strings and three numbers
    if (!Take(r, 16, &b)) return 0;
    AcisStore.Version = Int32At(b);
    int end, last;
    const unsigned char* name;
    std::size_t nameLength;
    for (int k = 0; k < 6; ++k)
        if (!ReadSabValue(r, 0, &end, &name, &nameLength, &last) || end || name) return 0;
    char full[256];
    while (r.left > 0) {
        // The name, in parts: "plane" "surface" gives plane-surface.
        std::size_t fullLength = 0;
        last = 0;
        while (!last) {
            if (!ReadSabValue(r, 0, &end, &name, &nameLength, &last) || !name) {
                ClearStore();
                return 0;
            }
            if (fullLength + nameLength + 1 > sizeof full) {
                ClearStore();
                return 0;
            }
            if (fullLength) full[fullLength++] = '-';
            std::memcpy(full + fullLength, name, nameLength);
            fullLength += nameLength;
        }
        if (IsEndMarker(full, fullLength)) return 1;
        if (!BeginRecord(full, fullLength)) {
            ClearStore();
            return 0;
        }
        end = 0;
        while (!end) {
            // A name inside the data (a subtype's) stands as a word.
            if (!ReadSabValue(r, 1, &end, &name, &nameLength, &last) ||
                (name && !AddTextToken(AcisWord, reinterpret_cast<const char*>(name), nameLength))) {
                ClearStore();
                return 0;
            }
        }
        EndRecord();
    }
    return 1;
}

void ResetAcisStore() {
    std::free(AcisStore.Tokens);
    std::free(AcisStore.Records);
    std::free(AcisStore.Chars);
    AcisStore = {};
}

}  // namespace Trivex
