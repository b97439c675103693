#include "picture/point_values.h"

namespace fieldlab::picture {

void DrawPointNumbers(const field::State&, platform::Canvas&) {}  // placeholder, being written
void DrawNodeValues(const field::State&, const field::Controls&, platform::Canvas&) {}

}  // namespace fieldlab::picture
