// The text readers (+w): TEXT, ATTRIB and ATTDEF into Text, MTEXT into
// Text; the characters, which an MTEXT gives in pieces (groups 3, then 1),
// into TextChars (annotation.h). Each reads In into Group from the group
// after the name up to the next code 0, which it leaves pushed back.
#include <cstring>

#include "annotation.h"
#include "readers.h"

namespace Trivex {

namespace {

// Far more than any drawing's text: a damaged one cannot take the memory.
constexpr std::int32_t TextMost = 1 << 20;

void AppendValue() {
    const char* value = ValueText(Group);
    const std::int32_t n = static_cast<std::int32_t>(std::strlen(value));
    if (Text.Length + n > TextMost) return;
    ReserveTextSlot(Text.Length + n);
    std::memcpy(TextChars + Text.Length, value, static_cast<std::size_t>(n));
    Text.Length += n;
}

void StartText(std::int16_t MText) {
    std::strcpy(Text.Layer, "0");
    Text.Handle[0] = '\0';
    Text.Look = DefaultLook;
    Text.MText = MText;
    Text.Hidden = 0;
    Text.Insertion = Text.Alignment = ZeroVector;
    Text.HasAlignment = 0;
    Text.Height = 1.0f;
    Text.WidthFactor = 1.0f;
    Text.BoxWidth = 0.0f;
    Text.Rotation = Text.Oblique = 0.0f;
    Text.LineSpacing = 1.0f;
    Text.Mirror = 0;
    Text.Horizontal = TextAlign::Left;
    Text.Vertical = TextAlign::Baseline;
    Text.Normal = ZUnit;
    Text.Length = 0;
}

// The groups TEXT and MTEXT share.
int CommonGroup() {
    switch (Group.code) {
        case 5: Assign(Text.Handle, Group); return 1;
        case 8: Assign(Text.Layer, Group); return 1;
        case 10: Assign(Text.Insertion.x, Group); return 1;
        case 20: Assign(Text.Insertion.y, Group); return 1;
        case 30: Assign(Text.Insertion.z, Group); return 1;
        case 11: Assign(Text.Alignment.x, Group); Text.HasAlignment = 1; return 1;
        case 21: Assign(Text.Alignment.y, Group); Text.HasAlignment = 1; return 1;
        case 31: Assign(Text.Alignment.z, Group); return 1;
        case 40: Assign(Text.Height, Group); return 1;
        case 50: Assign(Text.Rotation, Group); return 1;
        case 210: Assign(Text.Normal.x, Group); return 1;
        case 220: Assign(Text.Normal.y, Group); return 1;
        case 230: Assign(Text.Normal.z, Group); return 1;
        default: ReadLookGroup(Text.Look); return 0;
    }
}

// Passes over an embedded object's groups, from its group 101 to the next
// code 0.
void SkipEmbeddedObject() {
    while (Group.code != 0) In >> Group;
}

// Reads on to the entity's next group of its own kind, taking the common
// ones on the way. An embedded object (R2018) repeats the point and height
// codes with other meanings, so the entity's own groups end there. 0 at
// the entity's end.
int NextOwnGroup() {
    for (;;) {
        In >> Group;
        if (Group.code == 101) SkipEmbeddedObject();
        if (Group.code == 0) return 0;
        if (!CommonGroup()) return 1;
    }
}

}  // namespace

void ReadText() {
    // An ATTRIB or ATTDEF keeps its vertical alignment in 74; its 73 is a
    // field length.
    const int attribute = ValueIs("ATTRIB") || ValueIs("ATTDEF");
    StartText(0);
    std::int16_t flags = 0;
    while (NextOwnGroup()) {
        switch (Group.code) {
            case 1: AppendValue(); break;
            case 41: Assign(Text.WidthFactor, Group); break;
            case 51: Assign(Text.Oblique, Group); break;
            case 70: if (attribute) Assign(flags, Group); break;
            case 71: Assign(Text.Mirror, Group); break;
            case 72: Assign(Text.Horizontal, Group); break;
            case 73: if (!attribute) Assign(Text.Vertical, Group); break;
            case 74: if (attribute) Assign(Text.Vertical, Group); break;
            default: break;
        }
    }
    Text.Hidden = (flags & 1) ? 1 : 0;
    Group.lastread = 1;
}

void ReadMText() {
    StartText(1);
    std::int16_t attachment = 1;
    while (NextOwnGroup()) {
        switch (Group.code) {
            case 1: case 3: AppendValue(); break;
            case 41: Assign(Text.BoxWidth, Group); break;
            case 44: Assign(Text.LineSpacing, Group); break;
            case 71: Assign(attachment, Group); break;
            default: break;
        }
    }
    // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
    if (attachment < 1 || attachment > 9) attachment = 1;
    static const std::int16_t Across[3] = {TextAlign::Left, TextAlign::Center, TextAlign::Right};
    static const std::int16_t Down[3] = {TextAlign::Top, TextAlign::VMiddle, TextAlign::Bottom};
    Text.Horizontal = Across[(attachment - 1) % 3];
    Text.Vertical = Down[(attachment - 1) / 3];
    Group.lastread = 1;
}

}  // namespace Trivex
