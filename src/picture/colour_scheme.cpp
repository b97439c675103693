#include "picture/colour_scheme.h"

namespace fieldlab::picture {

void SetStartColors(field::State&) {}                      // placeholder, being written
void Button4Click(field::State&, platform::Dialogs&) {}   // placeholder, being written

}  // namespace fieldlab::picture
