// SPDX-License-Identifier: MIT
#pragma once
// A canvas's fonts for the board's texts, each made once per face and size: a redraw asks for
// the same few at every text.
#include <QFont>
#include <map>
#include <string>
#include <utility>

#include "platform/canvas.h"
#include "toolkit/fonts.h"

namespace fieldlab::app {

template <typename Entry>
class BoardFontCache {
 public:
  // The entry for the face and size `wanted` names; the first time, `make` builds it from the
  // board font of that face and size.
  template <typename Make>
  Entry& Find(const platform::FontState& wanted, Make make) {
    const auto key = std::make_pair(wanted.name, wanted.size);
    auto found = entries_.find(key);
    if (found == entries_.end()) {
      found = entries_.emplace(key, make(BoardFont(wanted.name, wanted.size))).first;
    }
    return found->second;
  }
  void Clear() { entries_.clear(); }

 private:
  std::map<std::pair<std::string, int>, Entry> entries_;
};

}  // namespace fieldlab::app
