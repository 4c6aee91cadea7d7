// The character classes the group reader and the texture writer test by:
// those of the C locale, fixed here so that no locale can change them. Take
// a byte or the -1 of an ended input (never in a class); a char above 127
// is in none either.
#pragma once

namespace Trivex {

inline bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
inline bool IsDigit(int c) { return c >= '0' && c <= '9'; }

}  // namespace Trivex
