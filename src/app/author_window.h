#pragma once
#include <QWidget>

namespace fieldlab::app {

// The author and help window, created hidden.
class Tfrm2 : public QWidget {
  Q_OBJECT

 public:
  explicit Tfrm2(QWidget* parent = nullptr);
};

}  // namespace fieldlab::app
