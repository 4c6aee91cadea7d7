// The one rule for a drawing's text written into the scene. Identifiers
// come from names.h and hold only letters, digits and "_". Any other text
// (a view's name in a comment, a file name) goes through one of these, and
// the string of a text object through string_literal.h, which keeps this
// rule: no byte below 0x20 and no DEL reaches the output, so that nothing
// the drawing holds can end a comment or a string and be read as scene
// code. Each writes to Out.
#pragma once

namespace Trivex {

// The character that stands in for a control character or DEL.
constexpr char ControlStandIn = '?';

// 1 for a byte that is never written as it stands: below 0x20, or DEL.
inline int IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The text inside a line comment ("// " before it, the line end after it
// are the caller's): each control character and DEL becomes "?".
void PutCommentText(const char* text);

// The text inside a POV-Ray string literal (the caller writes the quotes):
// a quote and a backslash get a backslash before them, each control
// character and DEL becomes "?". Bytes from 0x80 on are left as they are.
void PutStringText(const char* text);

}  // namespace Trivex
