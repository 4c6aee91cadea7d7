// Placeholder until the preview is built.
#include "graphics.h"

namespace Trivex {

void PreviewPolyLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, int, int) {}

}  // namespace Trivex
