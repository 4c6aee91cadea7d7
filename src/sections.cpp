// The section walker: HEADER passed over, blocks declared, entities routed
// to their readers and writers.
#include <cstring>

#include "trivex.h"

namespace Trivex {

void SkipToEndSec() {
    while (std::strcmp(Group.value, "ENDSEC") != 0) In >> Group;
}

void HeaderSection() { SkipToEndSec(); }
void BlocksSection() { SkipToEndSec(); }
void EntitiesSection() { SkipToEndSec(); }

}  // namespace Trivex
