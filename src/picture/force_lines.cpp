#include "picture/force_lines.h"

namespace fieldlab::picture {

float Interpolate(float a, float, float) { return a; }           // placeholder, being written
void DrawForceLines(const field::State&, platform::Canvas&) {}  // placeholder, being written

}  // namespace fieldlab::picture
