// The TABLES section: each VIEW entry becomes a camera.
#include "trivex.h"

namespace Trivex {

void TablesSection() { SkipToEndSec(); }

}  // namespace Trivex
