#include "picture/equipotentials.h"

namespace fieldlab::picture {

bool CrossesLevel(float, float, float) { return false; }  // placeholder, being written
void DrawEquipotentialLines(const field::State&, const field::Controls&, platform::Canvas&) {}

}  // namespace fieldlab::picture
