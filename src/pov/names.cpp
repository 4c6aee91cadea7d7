// The identifier rule and the table of the names met. Reads nothing global
// but the tables it owns; reports changed names on std::cerr.
#include "names.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "chars.h"
#include "progress.h"
#include "shown_text.h"

namespace Trivex {

TextTable_Type Names;
SceneName_Type* SceneNames = nullptr;
TextTable_Type Identifiers;

static std::uint32_t SceneNameSlots = 0;
// Each stem of suffixed forms, with its digit count as its last byte, and
// the next suffix to try for it (GiveIdentifier).
static TextTable_Type Stems;
static std::uint64_t* StemNext = nullptr;
static std::uint32_t StemSlots = 0;
// The name looked up last: a layer's entities mostly come one after another.
static std::int64_t LastName = -1;

static inline int IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }

int IsIdentifier(const char* name) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
    if (!IsLetter(s[0])) return 0;
    std::size_t n = 1;
    while (IsLetter(s[n]) || IsDigit(s[n])) ++n;
    return s[n] == '\0' && n < IdentifierSize && !IsReservedWord(name);
}

// Continuation bytes that the lead byte of a UTF-8 sequence announces; a
// byte that leads none stands for one character on its own.
static inline int SequenceTail(unsigned char c) {
    if (c >= 0xC2 && c <= 0xDF) return 1;
    if (c >= 0xE0 && c <= 0xEF) return 2;
    if (c >= 0xF0 && c <= 0xF4) return 3;
    return 0;
}

int MakeIdentifier(const char* name, char* identifier) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(name);
    const int most = IdentifierSize - 1;
    int n = 0;
    if (IsIdentifier(name)) {
        while (s[n]) identifier[n] = static_cast<char>(s[n]), ++n;
        identifier[n] = '\0';
        return n;
    }
    if (IsDigit(s[0])) identifier[n++] = '_';
    while (*s && n < most) {
        const unsigned char c = *s++;
        if (IsLetter(c) || IsDigit(c)) {
            identifier[n++] = static_cast<char>(c);
            continue;
        }
        identifier[n++] = '_';
        for (int tail = SequenceTail(c); tail > 0 && (*s & 0xC0) == 0x80; --tail) ++s;
    }
    if (n == 0) identifier[n++] = '_';  // a block without a name
    identifier[n] = '\0';
    // Reserved words are short: there is room for the "_".
    if (IsReservedWord(identifier)) identifier[n++] = '_', identifier[n] = '\0';
    return n;
}

static std::uint32_t AddIdentifier(const char* identifier, std::size_t length) {
    return AddText(Identifiers, identifier, length);
}

// The identifier of a name met for the first time: the rule's, or the first
// of its suffixed forms "_2", "_3", ... that no earlier name has. A form is
// cut so that it keeps within the 255 characters, so the forms of d-digit
// suffixes share the stem of their cut: for each stem and digit count the
// next suffix to try is kept (Stems, StemNext), and every suffix below it is
// taken, identifiers being never freed. Each identifier is the form of one
// stem and suffix only, so a search passes over each taken one at most
// once in a run: time linear in the names met, whatever their forms share.
static std::uint32_t GiveIdentifier(const char* base, int length) {
    std::int64_t taken = FindText(Identifiers, base, static_cast<std::size_t>(length));
    if (taken < 0) return AddIdentifier(base, static_cast<std::size_t>(length));
    std::uint64_t low = 2, high = 9;
    for (int d = 1; d <= 10; ++d, low = high + 1, high = high * 10 + 9) {
        const int s = 1 + d;
        const int kept = length + s < IdentifierSize ? length : IdentifierSize - 1 - s;
        char key[IdentifierSize + 1];
        std::memcpy(key, base, static_cast<std::size_t>(kept));
        key[kept] = static_cast<char>(d);
        const std::size_t keyLength = static_cast<std::size_t>(kept) + 1;
        std::int64_t stem = FindText(Stems, key, keyLength);
        if (stem < 0) {
            stem = AddText(Stems, key, keyLength);
            if (static_cast<std::uint32_t>(stem) >= StemSlots) {
                StemSlots = Stems.capacity;
                StemNext = static_cast<std::uint64_t*>(ResizeBlock(StemNext, StemSlots * sizeof(std::uint64_t)));
            }
            StemNext[stem] = low;
        }
        char form[IdentifierSize + 16];
        std::memcpy(form, base, static_cast<std::size_t>(kept));
        form[kept] = '_';
        for (std::uint64_t k = StemNext[stem] > low ? StemNext[stem] : low; k <= high; ++k) {
            char* t = form + kept + 1 + d;
            for (std::uint64_t v = k; t > form + kept + 1; v /= 10) *--t = static_cast<char>('0' + v % 10);
            const std::size_t total = static_cast<std::size_t>(kept + s);
            if (FindText(Identifiers, form, total) < 0) {
                StemNext[stem] = k + 1;
                return AddIdentifier(form, total);
            }
        }
        StemNext[stem] = high + 1;
    }
    return AddIdentifier(base, static_cast<std::size_t>(length));  // 10^10 forms taken: never
}

std::uint32_t ReserveIdentifier(const char* wanted) {
    return GiveIdentifier(wanted, static_cast<int>(std::strlen(wanted)));
}

// The key of a name in Names: its kind's letter, then the name. A layer and
// a block of one name are two entries, so that the later one met gets the
// suffix: an identifier holds one thing at a time in POV-Ray.
constexpr std::size_t NameKeySize = 2 * IdentifierSize;
static std::size_t NameKey(const char* name, NameUse use, char* key) {
    // Names come from fields of 256 bytes; a longer text is cut.
    std::size_t length = std::strlen(name);
    if (length > NameKeySize - 2) length = NameKeySize - 2;
    key[0] = use == AsBlock ? 'B' : 'L';
    std::memcpy(key + 1, name, length);
    key[length + 1] = '\0';
    return length + 1;
}

static std::uint32_t EnterName(const char* name, const char* key, std::size_t length) {
    char base[IdentifierSize];
    const int n = MakeIdentifier(name, base);
    const std::uint32_t identifier = GiveIdentifier(base, n);
    const std::uint32_t number = AddText(Names, key, length);
    if (number >= SceneNameSlots) {
        SceneNameSlots = Names.capacity;
        SceneNames =
            static_cast<SceneName_Type*>(ResizeBlock(SceneNames, SceneNameSlots * sizeof(SceneName_Type)));
    }
    SceneNames[number] = {identifier, 0, 0, EmptyBox, EmptyBox, 0};
    const char* given = TextOf(Identifiers, identifier);
    if (std::strcmp(given, name) != 0) {
        EraseProgress();
        std::cerr << "Name \"" << Escaped{name} << "\" written as " << given << "\n";
    }
    return number;
}

std::uint32_t MadeIdentifier(const char* base) { return GiveIdentifier(base, static_cast<int>(std::strlen(base))); }

std::int64_t FindName(const char* name, NameUse use) {
    char key[NameKeySize];
    const std::size_t length = NameKey(name, use, key);
    return FindText(Names, key, length);
}

void TakeIdentifier(const char* identifier) {
    const std::size_t length = std::strlen(identifier);
    if (FindText(Identifiers, identifier, length) < 0) AddIdentifier(identifier, length);
}

std::uint32_t NameNumber(const char* name, NameUse use) {
    char key[NameKeySize];
    const std::size_t length = NameKey(name, use, key);
    if (LastName >= 0 && std::strcmp(TextOf(Names, static_cast<std::uint32_t>(LastName)), key) == 0)
        return static_cast<std::uint32_t>(LastName);
    std::int64_t found = FindText(Names, key, length);
    const std::uint32_t number = found >= 0 ? static_cast<std::uint32_t>(found) : EnterName(name, key, length);
    LastName = number;
    return number;
}

void MarkName(std::uint32_t n, NameUse use) {
    SceneName_Type& e = SceneNames[n];
    if (use == AsTexture) e.texture = 1;
    else e.block = 1;
}

void ResetNames() {
    ClearTextTable(Names);
    ClearTextTable(Identifiers);
    std::free(SceneNames);
    ClearTextTable(Stems);
    std::free(StemNext);
    SceneNames = nullptr;
    StemNext = nullptr;
    SceneNameSlots = StemSlots = 0;
    LastName = -1;
}

}  // namespace Trivex
