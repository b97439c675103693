#include "picture/graph_paper.h"

namespace fieldlab::picture {

void DrawGraphPaperOffsets(const field::State&, platform::Canvas&) {}  // placeholder

}  // namespace fieldlab::picture
