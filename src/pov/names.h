// The scene identifiers of a drawing's layer and block names. A name that
// already is a POV-Ray identifier (an ASCII letter or "_", then letters,
// digits and "_", at most 255 of them, and no reserved word) is written as
// it stands. Any other is made into one: each character that cannot stand
// in an identifier (a UTF-8 sequence counts as one) becomes "_", a leading
// digit gets a "_" before it and a reserved word one after it. A name whose
// identifier another name already has gets "_2", "_3", ... in the order the
// names are met, so that names and identifiers stay one to one; each
// changed name is reported once on standard error.
//
// Owns Names and SceneNames: one entry per distinct name met in the run
// (layers as the texture rule leaves them, and blocks, in one table since
// POV-Ray has one kind of identifier), with the boxes of a declared block.
// They live for one run; ResetNames empties them.
#pragma once
#include <cstdint>

#include "bounds.h"
#include "text_table.h"

namespace Trivex {

constexpr int IdentifierSize = 256;  // POV-Ray takes identifiers of up to 255 characters

struct SceneName_Type {
    std::uint32_t identifier;  // its number in Identifiers
    std::uint8_t texture;      // written as a texture
    std::uint8_t block;        // declared as a block
    Box_Type box;              // a block's: what its members cover
    Box_Type dense;            // and the dense part of it (bounds.h)
    double weight;             // the objects drawn in it
};

extern TextTable_Type Names;        // the names met, numbered in that order
extern SceneName_Type* SceneNames;  // SceneNames[n] belongs to name n
extern TextTable_Type Identifiers;  // every identifier given

extern const char* const ReservedWords[];
extern const int ReservedWordCount;
int IsReservedWord(const char* word);

// 1 when the name can stand as an identifier unchanged.
int IsIdentifier(const char* name);
// The identifier the rule makes of the name, before any "_2" suffix, into
// identifier (IdentifierSize bytes); returns its length. Never empty: the
// empty name gives "_".
int MakeIdentifier(const char* name, char* identifier);

// Marks of what a name is: a layer's (a texture) or a block's.
enum NameUse { AsTexture, AsBlock };

// The number of the name of that kind in Names, entered with its
// identifier on first meeting (and reported if it was changed). A layer and
// a block of one name are two names: the later met gets a suffix. Repeated
// names are cheap.
std::uint32_t NameNumber(const char* name, NameUse use = AsTexture);
// The number of that name of that kind when it was met, else -1; nothing
// is entered.
std::int64_t FindName(const char* name, NameUse use);
// The name of entry n as given, without the mark of its kind.
inline const char* NameOf(std::uint32_t n) { return TextOf(Names, n) + 1; }
// An identifier for the program's own use (a valid one, shorter than 240
// characters): wanted itself, or the first suffixed form of it that no name
// has been given; no name met later is given it. Returns its number in
// Identifiers (TextOf gives the text).
std::uint32_t ReserveIdentifier(const char* wanted);
// The identifier itself for the program's own use, before any name is met:
// a drawing's name that would be given it gets a suffix.
void TakeIdentifier(const char* identifier);
inline const char* IdentifierOf(std::uint32_t name) { return TextOf(Identifiers, SceneNames[name].identifier); }

// An identifier for a texture the scene makes up (a layer's colour from an
// entity, look.h), given by the same rule as a name's so that it clashes
// with no name's, met before or after; base is an identifier of at most
// IdentifierSize - 1 characters. Returns its number in Identifiers. Nothing
// is reported: no name of the drawing was changed.
std::uint32_t MadeIdentifier(const char* base);

// Marks name n as used for a texture, or as declared as a block.
void MarkName(std::uint32_t n, NameUse use);

// Empties the tables and frees their storage, as at program start.
void ResetNames();

}  // namespace Trivex
