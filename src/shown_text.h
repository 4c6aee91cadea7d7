// A drawing's text or a file name in a message on the console, which is
// often a terminal: bytes below 0x20, DEL, the C1 controls and bytes that
// form no UTF-8 character are shown as \xHH, a backslash as \\, so that
// no text can move the cursor, change the colours or answer for the
// terminal. Well-formed UTF-8 is shown as it stands.
#pragma once
#include <ostream>

namespace Trivex {

struct Escaped {
    const char* text;
};
// std::cerr << "Name \"" << Escaped{name} << "\" ..."
std::ostream& operator<<(std::ostream& out, Escaped shown);

}  // namespace Trivex
