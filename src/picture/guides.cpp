#include "picture/guides.h"

namespace fieldlab::picture {

void DrawFieldGuides(const field::State&, platform::Canvas&) {}  // placeholder, being written

}  // namespace fieldlab::picture
