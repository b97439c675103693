#include "picture/board.h"

namespace fieldlab::picture {

void DrawBoard(const field::State&, platform::Canvas&) {}  // placeholder, being written

}  // namespace fieldlab::picture
