#include "app/author_window.h"

namespace fieldlab::app {

Tfrm2::Tfrm2(QWidget* parent) : QWidget(parent) { setWindowTitle("АвТоР"); }  // being written

}  // namespace fieldlab::app
