#include "report/report.h"

namespace fieldlab::report {

void Button3Click(const field::State&, platform::Dialogs&) {}  // placeholder, being written

}  // namespace fieldlab::report
