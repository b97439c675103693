// SPDX-License-Identifier: MIT
#include "platform/raster_canvas.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/wide_uint.h"

// The shapes must come out the same on every machine: no fused multiply-adds, which some
// compilers make of a product and a sum by default (GCC on ARM64, clang on any target).
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace fieldlab::platform {

namespace {

using Span = RasterCanvas::Span;

// ---------------------------------------------------------------------------------------------
// How the window's toolkit rasterises, which this file follows step by step so that the board
// keeps its look to the pixel: shapes become polygons in 26.6 fixed point, curves flattened in
// the picture's own coordinates, wide pens outlined by offsetting the path; the polygons are
// filled by the pixel centres they enclose (centre on a left or top edge out, on a right or
// bottom edge in). A one-pixel pen at 1:1 walks pixels instead, and an ellipse of such a pen
// is drawn by the midpoint algorithm. Every floating-point step below is written in the order
// that gives the same doubles.
// ---------------------------------------------------------------------------------------------

// An outline reaching beyond this many device pixels from the origin is cut to the image and a
// margin before it is filled, where the toolkit cuts it too (its fixed point would overflow).
// The toolkit's cut is a general path clipper, this one a polygon's cut at straight lines, so
// pixels along an edge that was cut may differ from the toolkit's; no shape of the board comes
// near.
constexpr double kCoordinateLimit = (1 << 23) - 1;
constexpr double kKappa = 0.5522847498;  // control points of a quarter circle, per radius
constexpr double kDegreesPerRadian = 180 / 3.14159265358979323846;
constexpr double kOneOverPi = 0.318309886183790671538;

bool FuzzyEqual(double a, double b) {
  return std::abs(a - b) * 1000000000000. <= std::min(std::abs(a), std::abs(b));
}
bool FuzzyZero(double d) {
  return std::abs(d) <= 0.000000000001;
}

// Rounds half away from zero, as the toolkit turns coordinates into fixed point.
std::int64_t RoundToInt(double d) {
  return static_cast<std::int64_t>(d + std::copysign(0.5, d));
}

struct Vec {
  double x = 0;
  double y = 0;
};
Vec operator+(Vec a, Vec b) {
  return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
  return {a.x - b.x, a.y - b.y};
}
Vec operator-(Vec a) {
  return {-a.x, -a.y};
}
Vec operator*(Vec a, double k) {
  return {a.x * k, a.y * k};
}
Vec operator*(double k, Vec a) {
  return {a.x * k, a.y * k};
}
Vec operator/(Vec a, double k) {
  return {a.x / k, a.y / k};
}
bool ExactlyEqual(Vec a, Vec b) {
  return a.x == b.x && a.y == b.y;
}
// Equal but for rounding; a zero coordinate has to be nearly zero in the other.
bool NearlyEqual(Vec a, Vec b) {
  auto same = [](double p, double q) {
    return p == 0 || q == 0 ? FuzzyZero(p - q) : FuzzyEqual(p, q);
  };
  return same(a.x, b.x) && same(a.y, b.y);
}
double Dot(Vec a, Vec b) {
  return a.x * b.x + a.y * b.y;
}

// A directed segment, with the arithmetic of the toolkit's own: the direction is always
// recomputed from the two ends.
struct Segment {
  Vec p1;
  Vec p2;

  double dx() const { return p2.x - p1.x; }
  double dy() const { return p2.y - p1.y; }
  double Length() const { return std::hypot(dx(), dy()); }
  bool IsNull() const { return FuzzyEqual(p1.x, p2.x) && FuzzyEqual(p1.y, p2.y); }
  // Turned a quarter: to the left on the screen, where y grows downwards.
  Segment Normal() const { return {p1, p1 + Vec{dy(), -dx()}}; }
  Segment Unit() const {
    const double x = dx();
    const double y = dy();
    const double length = std::hypot(x, y);
    return {p1, Vec{p1.x + x / length, p1.y + y / length}};
  }
  void SetLength(double length) {
    const double old = Length();
    if (old > 0) p2 = Vec{p1.x + length * (dx() / old), p1.y + length * (dy() / old)};
  }
  void Translate(Vec by) {
    p1 = p1 + by;
    p2 = p2 + by;
  }
  // Degrees anticlockwise from the x axis (upwards on the screen), in [0, 360).
  double Angle() const {
    const double theta = std::atan2(-dy(), dx()) * kDegreesPerRadian;
    const double normalized = theta < 0 ? theta + 360 : theta;
    return FuzzyEqual(normalized, 360) ? 0 : normalized;
  }
  double AngleTo(const Segment& other) const {
    if (IsNull() || other.IsNull()) return 0;
    const double delta = other.Angle() - Angle();
    const double normalized = delta < 0 ? delta + 360 : delta;
    return FuzzyEqual(delta, 360) ? 0 : normalized;
  }
};

enum class Crossing { None, Bounded, Unbounded };

// Where the lines through two segments cross; Bounded when within both.
Crossing Intersect(const Segment& s, const Segment& l, Vec& at) {
  const Vec a = s.p2 - s.p1;
  const Vec b = l.p1 - l.p2;
  const Vec c = s.p1 - l.p1;
  const double denominator = a.y * b.x - a.x * b.y;
  if (denominator == 0 || !std::isfinite(denominator)) return Crossing::None;
  const double reciprocal = 1 / denominator;
  const double na = (b.y * c.x - b.x * c.y) * reciprocal;
  at = s.p1 + a * na;
  if (na < 0 || na > 1) return Crossing::Unbounded;
  const double nb = (a.x * c.y - a.y * c.x) * reciprocal;
  if (nb < 0 || nb > 1) return Crossing::Unbounded;
  return Crossing::Bounded;
}

// The unit normal of a direction, as the offsetting of curves takes it.
Vec UnitNormal(Vec direction) {
  const Segment along{Vec{}, Vec{0.0 + direction.x, 0.0 + direction.y}};
  return along.Normal().Unit().p2;
}

// ---------------------------------------------------------------------------------------------
// Cubic curves.

struct Bezier {
  Vec p[4];

  Vec PointAt(double t) const {
    const double m = 1. - t;
    auto coordinate = [&](double v1, double v2, double v3, double v4) {
      double a = v1 * m + v2 * t;
      double b = v2 * m + v3 * t;
      const double c = v3 * m + v4 * t;
      a = a * m + b * t;
      b = b * m + c * t;
      return a * m + b * t;
    };
    return {coordinate(p[0].x, p[1].x, p[2].x, p[3].x), coordinate(p[0].y, p[1].y, p[2].y, p[3].y)};
  }
  Vec NormalAt(double t) const {
    const double m = 1. - t;
    const double a = m * m;
    const double b = t * m;
    const double c = t * t;
    return {(p[1].y - p[0].y) * a + (p[2].y - p[1].y) * b + (p[3].y - p[2].y) * c,
            -(p[1].x - p[0].x) * a - (p[2].x - p[1].x) * b - (p[3].x - p[2].x) * c};
  }
  std::pair<Bezier, Bezier> Split() const {
    auto mid = [](Vec a, Vec b) { return (a + b) * .5; };
    const Vec m12 = mid(p[0], p[1]);
    const Vec m23 = mid(p[1], p[2]);
    const Vec m34 = mid(p[2], p[3]);
    const Vec m123 = mid(m12, m23);
    const Vec m234 = mid(m23, m34);
    const Vec m1234 = mid(m123, m234);
    return {Bezier{{p[0], m12, m123, m1234}}, Bezier{{m1234, m234, m34, p[3]}}};
  }
  // Left, top, right, bottom of the control points.
  std::array<double, 4> Bounds() const {
    std::array<double, 4> b{p[0].x, p[0].y, p[0].x, p[0].y};
    for (int i = 1; i < 4; ++i) {
      b[0] = std::min(b[0], p[i].x);
      b[1] = std::min(b[1], p[i].y);
      b[2] = std::max(b[2], p[i].x);
      b[3] = std::max(b[3], p[i].y);
    }
    return b;
  }
  Segment StartTangent() const {
    Segment tangent{p[0], p[1]};
    if (tangent.IsNull()) tangent = Segment{p[0], p[2]};
    if (tangent.IsNull()) tangent = Segment{p[0], p[3]};
    return tangent;
  }
};

// Appends the points of a flattened curve, its start left out: halves are split off until the
// control points lie within `threshold` of the chord, at most nine times.
void Flatten(const Bezier& curve, double threshold, std::vector<Vec>& out) {
  Bezier stack[10];
  int levels[10];
  stack[0] = curve;
  levels[0] = 9;
  int top = 0;
  while (top >= 0) {
    const Bezier& b = stack[top];
    const double y4y1 = b.p[3].y - b.p[0].y;
    const double x4x1 = b.p[3].x - b.p[0].x;
    double l = std::abs(x4x1) + std::abs(y4y1);
    double d;
    if (l > 1.) {
      d = std::abs((x4x1) * (b.p[0].y - b.p[1].y) - (y4y1) * (b.p[0].x - b.p[1].x)) +
          std::abs((x4x1) * (b.p[0].y - b.p[2].y) - (y4y1) * (b.p[0].x - b.p[2].x));
    } else {
      d = std::abs(b.p[0].x - b.p[1].x) + std::abs(b.p[0].y - b.p[1].y) +
          std::abs(b.p[0].x - b.p[2].x) + std::abs(b.p[0].y - b.p[2].y);
      l = 1.;
    }
    if (d < threshold * l || levels[top] == 0) {
      out.push_back(b.p[3]);
      --top;
    } else {
      const auto [first, second] = b.Split();
      stack[top + 1] = first;
      stack[top] = second;
      levels[top + 1] = --levels[top];
      ++top;
    }
  }
}

enum class ShiftResult { Ok, Discard, Split, Circle };

ShiftResult GoodOffset(const Bezier& b1, const Bezier& b2, double offset, double threshold) {
  const double o2 = offset * offset;
  const double max_dist_line = threshold * offset * offset;
  const double max_dist_normal = threshold * offset;
  const double spacing = 1.0 / 4;
  double t = spacing;
  for (int i = 1; i < 4; ++i, t += spacing) {
    const Vec p1 = b1.PointAt(t);
    const Vec p2 = b2.PointAt(t);
    double d = (p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y);
    if (std::abs(d - o2) > max_dist_line) return ShiftResult::Split;
    const Vec normal = b1.NormalAt(t);
    const double l = std::abs(normal.x) + std::abs(normal.y);
    if (l != 0.0) {
      d = std::abs(normal.x * (p1.y - p2.y) - normal.y * (p1.x - p2.x)) / l;
      if (d > max_dist_normal) return ShiftResult::Split;
    }
  }
  return ShiftResult::Ok;
}

// One curve moved `offset` along its normal, by moving its control polygon.
ShiftResult Shift(const Bezier& orig, Bezier& shifted, double offset, double threshold) {
  const bool p1_p2 = FuzzyEqual(orig.p[0].x, orig.p[1].x) && FuzzyEqual(orig.p[0].y, orig.p[1].y);
  const bool p2_p3 = FuzzyEqual(orig.p[1].x, orig.p[2].x) && FuzzyEqual(orig.p[1].y, orig.p[2].y);
  const bool p3_p4 = FuzzyEqual(orig.p[2].x, orig.p[3].x) && FuzzyEqual(orig.p[2].y, orig.p[3].y);
  Vec points[4];
  int map[4];
  int np = 0;
  points[np++] = orig.p[0];
  map[0] = 0;
  if (!p1_p2) points[np++] = orig.p[1];
  map[1] = np - 1;
  if (!p2_p3) points[np++] = orig.p[2];
  map[2] = np - 1;
  if (!p3_p4) points[np++] = orig.p[3];
  map[3] = np - 1;
  if (np == 1) return ShiftResult::Discard;

  const auto bounds = orig.Bounds();
  if (np == 4 && bounds[2] - bounds[0] < .1 * offset && bounds[3] - bounds[1] < .1 * offset) {
    const Bezier& o = orig;
    // As the toolkit writes it, the middle products included.
    const double l = (o.p[0].x - o.p[1].x) * (o.p[0].x - o.p[1].x) +
                     (o.p[0].y - o.p[1].y) * (o.p[0].y - o.p[1].y) * (o.p[2].x - o.p[3].x) *
                         (o.p[2].x - o.p[3].x) +
                     (o.p[2].y - o.p[3].y) * (o.p[2].y - o.p[3].y);
    const double dot = (o.p[0].x - o.p[1].x) * (o.p[2].x - o.p[3].x) +
                       (o.p[0].y - o.p[1].y) * (o.p[2].y - o.p[3].y);
    // Close points that turn back: a semicircle does better.
    if (dot < 0 && dot * dot < 0.8 * l) return ShiftResult::Circle;
  }

  Vec moved[4];
  const Segment first{Vec{}, points[1] - points[0]};
  if (!first.Length()) return ShiftResult::Discard;
  Vec prev_normal = UnitNormal(points[1] - points[0]);
  moved[0] = points[0] + offset * prev_normal;
  for (int i = 1; i < np - 1; ++i) {
    const Vec next_normal = UnitNormal(points[i + 1] - points[i]);
    const Vec normal_sum = prev_normal + next_normal;
    const double r = 1.0 + prev_normal.x * next_normal.x + prev_normal.y * next_normal.y;
    if (FuzzyZero(r)) {
      moved[i] = points[i] + offset * prev_normal;
    } else {
      const double k = offset / r;
      moved[i] = points[i] + k * normal_sum;
    }
    prev_normal = next_normal;
  }
  moved[np - 1] = points[np - 1] + offset * prev_normal;
  shifted = Bezier{{moved[map[0]], moved[map[1]], moved[map[2]], moved[map[3]]}};
  if (np > 2) return GoodOffset(orig, shifted, offset, threshold);
  return ShiftResult::Ok;
}

// A curve that turns back within a tiny space, offset as a semicircle of two curves.
bool AddCircle(const Bezier& b, double offset, Bezier* o) {
  Vec normals[3];
  normals[0] = Vec{b.p[1].y - b.p[0].y, b.p[0].x - b.p[1].x};
  double dist = std::sqrt(normals[0].x * normals[0].x + normals[0].y * normals[0].y);
  if (FuzzyZero(dist)) return false;
  normals[0] = normals[0] / dist;
  normals[2] = Vec{b.p[3].y - b.p[2].y, b.p[2].x - b.p[3].x};
  dist = std::sqrt(normals[2].x * normals[2].x + normals[2].y * normals[2].y);
  if (FuzzyZero(dist)) return false;
  normals[2] = normals[2] / dist;
  normals[1] =
      Vec{b.p[0].x - b.p[1].x - b.p[2].x + b.p[3].x, b.p[0].y - b.p[1].y - b.p[2].y + b.p[3].y};
  normals[1] =
      normals[1] / (-1 * std::sqrt(normals[1].x * normals[1].x + normals[1].y * normals[1].y));

  double angles[2];
  double sign = 1.;
  for (int i = 0; i < 2; ++i) {
    double cos_a = normals[i].x * normals[i + 1].x + normals[i].y * normals[i + 1].y;
    if (cos_a > 1.) cos_a = 1.;
    if (cos_a < -1.) cos_a = -1;
    angles[i] = std::acos(cos_a) * kOneOverPi;
  }
  if (angles[0] + angles[1] > 1.) {
    // More than half a turn.
    normals[1] = -normals[1];
    angles[0] = 1. - angles[0];
    angles[1] = 1. - angles[1];
    sign = -1.;
  }
  Vec circle[3];
  circle[0] = b.p[0] + normals[0] * offset;
  circle[1] = Vec{0.5 * (b.p[0].x + b.p[3].x), 0.5 * (b.p[0].y + b.p[3].y)} + normals[1] * offset;
  circle[2] = b.p[3] + normals[2] * offset;
  for (int i = 0; i < 2; ++i) {
    const double kappa = 2.0 * kKappa * sign * offset * angles[i];
    o->p[0] = circle[i];
    o->p[1] = Vec{circle[i].x - normals[i].y * kappa, circle[i].y + normals[i].x * kappa};
    o->p[2] =
        Vec{circle[i + 1].x + normals[i + 1].y * kappa, circle[i + 1].y - normals[i + 1].x * kappa};
    o->p[3] = circle[i + 1];
    ++o;
  }
  return true;
}

constexpr int kMaxOffsetCurves = 16;

// The curve moved `offset` along its normal, as at most kMaxOffsetCurves curves; the tolerance
// grows where more would be needed. Returns how many.
int OffsetCurve(const Bezier& curve, Bezier* out, double offset, float threshold) {
  const Vec* p = curve.p;
  if (FuzzyEqual(p[0].x, p[1].x) && FuzzyEqual(p[0].x, p[2].x) && FuzzyEqual(p[0].x, p[3].x) &&
      FuzzyEqual(p[0].y, p[1].y) && FuzzyEqual(p[0].y, p[2].y) && FuzzyEqual(p[0].y, p[3].y)) {
    return 0;
  }
  const int max_segments = kMaxOffsetCurves - 1;
  Bezier stack[10];
  int top = 0;
  int count = 0;
  bool gave_up = false;
  for (bool again = true; again;) {
    again = false;
    stack[0] = curve;
    top = 0;
    count = 0;
    while (top >= 0) {
      const int stack_segments = top + 1;
      if (stack_segments == 10 || count == max_segments - stack_segments) {
        threshold = static_cast<float>(threshold * 1.5);
        if (threshold > 2.0) {
          gave_up = true;
          break;
        }
        again = true;
        break;
      }
      const ShiftResult result = Shift(stack[top], out[count], offset, threshold);
      if (result == ShiftResult::Discard) {
        --top;
      } else if (result == ShiftResult::Ok) {
        ++count;
        --top;
      } else if (result == ShiftResult::Circle && max_segments - count >= 2) {
        if (AddCircle(stack[top], offset, out + count)) count += 2;
        --top;
      } else {
        const auto [first, second] = stack[top].Split();
        stack[top + 1] = first;
        stack[top] = second;
        ++top;
      }
    }
  }
  if (gave_up) {
    while (top >= 0) {
      const ShiftResult result = Shift(stack[top], out[count], offset, threshold);
      if (result == ShiftResult::Ok || result == ShiftResult::Split) ++count;
      --top;
    }
  }
  return count;
}

// ---------------------------------------------------------------------------------------------
// From picture to device coordinates: a scale by the ratio and, for pens of odd width at a
// higher density, half a picture pixel more, so that the pen covers the blocks it covers at 1:1.

struct Mapping {
  double scale = 1;
  double offset = 0;
  bool Identity() const { return scale == 1 && offset == 0; }
  Vec Map(Vec v) const {
    if (Identity()) return v;
    return {scale * v.x + offset, scale * v.y + offset};
  }
};

Mapping ShapeMapping(int ratio, int pen_width) {
  if (ratio == 1) return {};
  return {static_cast<double>(ratio), pen_width % 2 ? 0.5 * ratio : 0.0};
}

// A rectangle of device pixels: left, top, right and bottom inclusive.
struct DeviceBox {
  std::int64_t left = 0;
  std::int64_t top = 0;
  std::int64_t right = -1;
  std::int64_t bottom = -1;
  bool Empty() const { return left > right || top > bottom; }
};

DeviceBox Intersect(DeviceBox a, DeviceBox b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// Where a shape is drawn: the device (the image, or a stamp's own small one) and the box within
// it that the clip leaves, to which the scan conversion keeps.
struct Target {
  DeviceBox device;
  DeviceBox scan;
};

// ---------------------------------------------------------------------------------------------
// Scan conversion of polygons in 26.6 fixed point.

struct FixedPoint {
  std::int64_t x = 0;
  std::int64_t y = 0;
};

struct Polygons {
  std::vector<FixedPoint> points;
  std::vector<std::size_t> ends;  // one past the last point of each contour
};

class ScanConverter {
 public:
  ScanConverter(int top, int bottom, std::int64_t left, std::int64_t right, bool winding)
      : top_(top),
        bottom_(bottom),
        left_(left * kOne),
        right_((right + 1) * kOne),
        mask_(winding ? ~0 : 1) {}

  // An edge from a to b: it crosses the rows whose centre lies in (a.y, b.y], at the x where it
  // crosses that centre, plus half a pixel (16.16).
  void AddEdge(FixedPoint a, FixedPoint b) {
    int winding = 1;
    if (a.y > b.y) {
      std::swap(a, b);
      winding = -1;
    }
    int row_top = static_cast<int>(std::max<std::int64_t>(top_, (a.y + 32) >> 6));
    int row_bottom = static_cast<int>(std::min<std::int64_t>(bottom_, (b.y - 32) >> 6));
    if (row_top > row_bottom) return;
    const std::int64_t a_x = kOne / 2 + a.x * 1024;
    if (b.x == a.x) {
      lines_.push_back({std::clamp(a_x, left_, right_), 0, row_top, row_bottom, winding});
      return;
    }
    const double slope = static_cast<double>(b.x - a.x) / static_cast<double>(b.y - a.y);
    const auto slope_fixed = static_cast<std::int64_t>(slope * 65536.);
    std::int64_t x =
        a_x + ((slope_fixed * (std::int64_t{row_top} * kOne + kOne / 2 - a.y * 1024)) >> 16);
    if (Clip(x, row_top, row_bottom, slope_fixed, left_, winding)) return;
    if (Clip(x, row_top, row_bottom, slope_fixed, right_, winding)) return;
    lines_.push_back({x, slope_fixed, row_top, row_bottom, winding});
  }

  // The runs between crossings where the winding counts.
  void Emit(std::vector<Span>& out, bool pen) {
    if (lines_.empty()) return;
    std::sort(lines_.begin(), lines_.end(),
              [](const Line& a, const Line& b) { return a.top < b.top; });
    std::vector<Line*> active;
    std::size_t next = 0;
    for (int y = lines_.front().top; y <= bottom_; ++y) {
      for (; next < lines_.size() && lines_[next].top == y; ++next) active.push_back(&lines_[next]);
      if (active.empty()) {
        if (next == lines_.size()) break;
        y = lines_[next].top - 1;
        continue;
      }
      for (std::size_t i = 1; i < active.size(); ++i) {
        Line* line = active[i];
        std::size_t j = i;
        for (; j > 0 && line->x < active[j - 1]->x; --j) active[j] = active[j - 1];
        active[j] = line;
      }
      std::int64_t x = 0;
      int winding = 0;
      std::size_t kept = 0;
      for (Line* line : active) {
        const std::int64_t current = line->x >> 16;
        if ((winding & mask_) != 0 && current > x) out.push_back({y, x, current - x, pen});
        x = current;
        winding += line->winding;
        if (line->bottom != y) {
          line->x += line->delta;
          active[kept++] = line;
        }
      }
      active.resize(kept);
    }
  }

 private:
  static constexpr std::int64_t kOne = 65536;
  struct Line {
    std::int64_t x;
    std::int64_t delta;
    int top;
    int bottom;
    int winding;
  };

  // Keeps an edge within the columns of the box: where it runs outside, a vertical edge at the
  // border stands for it. True when nothing of it is left to add.
  bool Clip(std::int64_t& x, int& row_top, int& row_bottom, std::int64_t slope, std::int64_t edge,
            int winding) {
    const bool right = edge == right_;
    if (x == edge) {
      if ((slope > 0) ^ right) return false;
      lines_.push_back({edge, 0, row_top, row_bottom, winding});
      return true;
    }
    const std::int64_t last = x + slope * (row_bottom - row_top);
    if (last == edge) {
      if ((slope < 0) ^ right) return false;
      lines_.push_back({edge, 0, row_top, row_bottom, winding});
      return true;
    }
    if ((last < edge) ^ (x < edge)) {
      const auto rows = static_cast<std::int64_t>(static_cast<double>(edge - x) /
                                                  (static_cast<double>(slope) * (1. / 65536.)));
      if ((x < edge) ^ right) {
        // The top part runs outside.
        const int height = static_cast<int>((rows + 1) >> 16);
        const int middle = row_top + height;
        lines_.push_back({edge, 0, row_top, middle, winding});
        if (middle == row_bottom) return true;
        x += slope * (height + 1);
        row_top = middle + 1;
      } else {
        // The bottom part runs outside.
        const int height = static_cast<int>(rows >> 16);
        const int middle = row_top + height;
        if (middle != row_bottom) {
          lines_.push_back({edge, 0, middle + 1, row_bottom, winding});
          row_bottom = middle;
        }
      }
      return false;
    }
    if ((x < edge) ^ right) {
      lines_.push_back({edge, 0, row_top, row_bottom, winding});
      return true;
    }
    return false;
  }

  int top_;
  int bottom_;
  std::int64_t left_;
  std::int64_t right_;
  int mask_;
  std::vector<Line> lines_;
};

// Appends the runs of the pixels the polygons cover, for the pen or the brush.
void FillPolygons(const Polygons& polygons, bool winding, const DeviceBox& scan, bool pen,
                  std::vector<Span>& out) {
  if (polygons.points.size() < 3 || polygons.ends.empty() || scan.Empty()) return;
  std::int64_t min_y = polygons.points[0].y;
  std::int64_t max_y = min_y;
  for (const FixedPoint& p : polygons.points) {
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  }
  const std::int64_t top = std::max(scan.top, (min_y + 32) >> 6);
  const std::int64_t bottom = std::min(scan.bottom, (max_y - 32) >> 6);
  if (top > bottom) return;
  ScanConverter converter(static_cast<int>(top), static_cast<int>(bottom), scan.left, scan.right,
                          winding);
  std::size_t first = 0;
  for (const std::size_t end : polygons.ends) {
    for (std::size_t j = first; j + 1 < end; ++j) {
      converter.AddEdge(polygons.points[j], polygons.points[j + 1]);
    }
    first = end;
  }
  converter.Emit(out, pen);
}

// ---------------------------------------------------------------------------------------------
// Paths in picture coordinates, flattened into polygons: curves become lines there, with a
// tolerance of a quarter of a device pixel, and each contour is closed.

class PolygonBuilder {
 public:
  PolygonBuilder(Mapping mapping, const DeviceBox& device)
      : mapping_(mapping), threshold_(0.25 / mapping.scale), device_(device) {}

  void MoveTo(Vec p) {
    Close();
    start_ = points_.size();
    points_.push_back(p);
    contour_starts_.push_back(start_);
  }
  void LineTo(Vec p) { points_.push_back(p); }
  void CubicTo(Vec c1, Vec c2, Vec end) {
    if (points_.empty()) return;
    const Bezier curve{{points_.back(), c1, c2, end}};
    if (OutsideDevice(curve)) {
      // Nothing of it shows: its chord closes the contour just as well.
      LineTo(end);
      return;
    }
    Flatten(curve, threshold_, points_);
  }

  // The polygons in device 26.6 fixed point.
  Polygons Finish() {
    Close();
    Polygons polygons;
    if (points_.empty()) return polygons;
    for (Vec& p : points_) p = mapping_.Map(p);
    contour_starts_.push_back(points_.size());
    double left = points_[0].x, right = left, top = points_[0].y, bottom = top;
    for (const Vec& p : points_) {
      left = std::min(left, p.x);
      right = std::max(right, p.x);
      top = std::min(top, p.y);
      bottom = std::max(bottom, p.y);
    }
    const bool far = !(left >= -kCoordinateLimit && right <= kCoordinateLimit &&
                       top >= -kCoordinateLimit && bottom <= kCoordinateLimit &&
                       right - left <= kCoordinateLimit && bottom - top <= kCoordinateLimit);
    for (std::size_t c = 0; c + 1 < contour_starts_.size(); ++c) {
      const std::size_t begin = contour_starts_[c];
      const std::size_t end = contour_starts_[c + 1];
      if (far) {
        AddCut(begin, end, polygons);
      } else {
        for (std::size_t i = begin; i < end; ++i) polygons.points.push_back(ToFixed(points_[i]));
      }
      polygons.ends.push_back(polygons.points.size());
    }
    return polygons;
  }

 private:
  static FixedPoint ToFixed(Vec p) { return {RoundToInt(p.x * 64), RoundToInt(p.y * 64)}; }

  void Close() {
    if (points_.empty() || start_ >= points_.size()) return;
    if (!NearlyEqual(points_.back(), points_[start_])) points_.push_back(points_[start_]);
  }

  bool OutsideDevice(const Bezier& curve) const {
    const double left = static_cast<double>(device_.left);
    const double top = static_cast<double>(device_.top);
    const double right = static_cast<double>(device_.right + 1);
    const double bottom = static_cast<double>(device_.bottom + 1);
    const Vec end = mapping_.Map(curve.p[3]);
    if (end.x >= left && end.x <= right && end.y >= top && end.y <= bottom) return false;
    const auto b = curve.Bounds();
    const Vec low = mapping_.Map({b[0], b[1]});
    const Vec high = mapping_.Map({b[2], b[3]});
    return !(low.x < right && high.x > left && low.y < bottom && high.y > top && low.x < high.x &&
             low.y < high.y);
  }

  // A contour far beyond the coordinate limit, cut to the device and a margin around it; the
  // winding inside the device stays as it was.
  void AddCut(std::size_t begin, std::size_t end, Polygons& polygons) const {
    constexpr double kMargin = 64;
    const double bounds[4] = {static_cast<double>(device_.left) - kMargin,
                              static_cast<double>(device_.top) - kMargin,
                              static_cast<double>(device_.right + 1) + kMargin,
                              static_cast<double>(device_.bottom + 1) + kMargin};
    std::vector<Vec> poly(points_.begin() + static_cast<std::ptrdiff_t>(begin),
                          points_.begin() + static_cast<std::ptrdiff_t>(end));
    for (int side = 0; side < 4 && !poly.empty(); ++side) {
      auto inside = [&](Vec p) {
        switch (side) {
          case 0:
            return p.x >= bounds[0];
          case 1:
            return p.y >= bounds[1];
          case 2:
            return p.x <= bounds[2];
          default:
            return p.y <= bounds[3];
        }
      };
      auto cut = [&](Vec a, Vec b) {
        if (side % 2 == 0) {
          const double at = bounds[side];
          return Vec{at, a.y + (b.y - a.y) * ((at - a.x) / (b.x - a.x))};
        }
        const double at = bounds[side];
        return Vec{a.x + (b.x - a.x) * ((at - a.y) / (b.y - a.y)), at};
      };
      std::vector<Vec> kept;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec a = poly[i];
        const Vec b = poly[(i + 1) % poly.size()];
        const bool a_in = inside(a);
        const bool b_in = inside(b);
        if (a_in) kept.push_back(a);
        if (a_in != b_in) kept.push_back(cut(a, b));
      }
      poly = std::move(kept);
    }
    if (poly.empty()) return;
    for (const Vec& p : poly) polygons.points.push_back(ToFixed(p));
    polygons.points.push_back(ToFixed(poly.front()));
  }

  Mapping mapping_;
  double threshold_;
  DeviceBox device_;
  std::vector<Vec> points_;
  std::vector<std::size_t> contour_starts_;
  std::size_t start_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Wide pens: the outline of a path stroked with a pen, as contours for the builder. Joins are
// mitred (limit twice the width), ends are round; the closed shapes have no ends, the lines no
// joins.

enum class ElementKind { Move, Line, Curve, CurveData };
struct Element {
  ElementKind kind;
  Vec p;
};

class Stroker {
 public:
  Stroker(double width, PolygonBuilder& out)
      : width_(width), curve_threshold_(std::clamp(1.0 / width, 0.00025, 0.25)), out_(out) {}

  void MoveTo(Vec p) {
    if (elements_.size() > 1) StrokeSubpath();
    elements_.clear();
    elements_.push_back({ElementKind::Move, p});
  }
  void LineTo(Vec p) { elements_.push_back({ElementKind::Line, p}); }
  void CubicTo(Vec c1, Vec c2, Vec end) {
    elements_.push_back({ElementKind::Curve, c1});
    elements_.push_back({ElementKind::CurveData, c2});
    elements_.push_back({ElementKind::CurveData, end});
  }
  void End() {
    if (elements_.size() > 1) StrokeSubpath();
  }

 private:
  enum class Join { Miter, RoundCap };

  void EmitMoveTo(Vec p) {
    back2_ = back1_;
    back1_ = p;
    out_.MoveTo(p);
  }
  void EmitLineTo(Vec p) {
    back2_ = back1_;
    back1_ = p;
    out_.LineTo(p);
  }
  void EmitCubicTo(Vec c1, Vec c2, Vec end) {
    if (ExactlyEqual(c2, end)) {
      back2_ = ExactlyEqual(c1, end) ? back1_ : c1;
    } else {
      back2_ = c2;
    }
    back1_ = end;
    out_.CubicTo(c1, c2, end);
  }

  // The elements of the subpath backwards.
  std::vector<Element> Reversed() const {
    std::vector<Element> reversed;
    reversed.reserve(elements_.size());
    for (std::size_t k = elements_.size(); k-- > 0;) {
      Element e = elements_[k];
      if (k == elements_.size() - 1) {
        e.kind = ElementKind::Move;
      } else {
        switch (elements_[k + 1].kind) {
          case ElementKind::Line:
            e.kind = ElementKind::Line;
            break;
          case ElementKind::CurveData:
            e.kind = e.kind == ElementKind::Curve ? ElementKind::CurveData : ElementKind::Curve;
            break;
          case ElementKind::Curve:
            e.kind = ElementKind::CurveData;
            break;
          case ElementKind::Move:
            break;
        }
      }
      reversed.push_back(e);
    }
    return reversed;
  }

  void StrokeSubpath() {
    Segment forward_start;
    Segment backward_start;
    const bool forward_closed = StrokeSide(elements_, false, forward_start);
    const bool backward_closed = StrokeSide(Reversed(), !forward_closed, backward_start);
    if (!backward_closed && !forward_start.IsNull()) {
      JoinPoints(elements_[0].p, forward_start, Join::RoundCap);
    }
  }

  // One side of the subpath, offset to its left; true when the side closes on itself.
  bool StrokeSide(const std::vector<Element>& elements, bool cap_first, Segment& start_tangent) {
    const Vec start = elements[0].p;
    Vec prev = start;
    bool first = true;
    const double offset = width_ / 2;
    for (std::size_t i = 1; i < elements.size(); ++i) {
      const Element& e = elements[i];
      if (e.kind == ElementKind::Line) {
        Segment line{prev, e.p};
        if (NearlyEqual(line.p1, line.p2)) continue;
        Segment normal = line.Normal();
        normal.SetLength(offset);
        line.Translate({normal.dx(), normal.dy()});
        if (first) {
          if (cap_first) {
            JoinPoints(prev, line, Join::RoundCap);
          } else {
            EmitMoveTo(line.p1);
          }
          start_tangent = line;
          first = false;
        } else {
          JoinPoints(prev, line, Join::Miter);
        }
        EmitLineTo(line.p2);
        prev = e.p;
      } else if (e.kind == ElementKind::Curve) {
        const Vec c2 = elements[i + 1].p;
        const Vec end = elements[i + 2].p;
        i += 2;
        const Bezier curve{{prev, e.p, c2, end}};
        Bezier offsets[kMaxOffsetCurves];
        const int count = OffsetCurve(curve, offsets, offset, static_cast<float>(curve_threshold_));
        if (count > 0) {
          Segment tangent = curve.StartTangent();
          tangent.Translate(offsets[0].p[0] - curve.p[0]);
          if (first) {
            if (cap_first) {
              JoinPoints(prev, tangent, Join::RoundCap);
            } else {
              EmitMoveTo(offsets[0].p[0]);
            }
            start_tangent = tangent;
            first = false;
          } else {
            JoinPoints(prev, tangent, Join::Miter);
          }
          for (int k = 0; k < count; ++k)
            EmitCubicTo(offsets[k].p[1], offsets[k].p[2], offsets[k].p[3]);
        }
        prev = end;
      }
    }
    if (FuzzyEqual(start.x, prev.x) && FuzzyEqual(start.y, prev.y)) {
      if (!first) JoinPoints(prev, start_tangent, Join::Miter);
      return true;
    }
    return false;
  }

  void JoinPoints(Vec focal, const Segment& next, Join join) {
    // Already connected.
    if (FuzzyEqual(back1_.x, next.p1.x) && FuzzyEqual(back1_.y, next.p1.y)) return;
    const Segment prev{back2_, back1_};
    Vec crossing;
    const Crossing type = Intersect(prev, next, crossing);
    if (join == Join::Miter) {
      const double limit = width_ * kMiterLimit;
      // On the inside of the turn, a short cut through the focal point.
      const Segment short_cut{prev.p2, next.p1};
      const double angle = short_cut.AngleTo(prev);
      if (type == Crossing::Bounded || (angle > 90 && !FuzzyEqual(angle, 90))) {
        EmitLineTo(focal);
        EmitLineTo(next.p1);
        return;
      }
      const Segment miter{back1_, crossing};
      if (type == Crossing::None || miter.Length() > limit) {
        Segment l1 = prev;
        l1.SetLength(limit);
        l1.Translate({prev.dx(), prev.dy()});
        Segment l2 = next;
        l2.SetLength(limit);
        l2.Translate({-l2.dx(), -l2.dy()});
        EmitLineTo(l1.p2);
        EmitLineTo(l2.p1);
        EmitLineTo(next.p1);
      } else {
        EmitLineTo(crossing);
        EmitLineTo(next.p1);
      }
      return;
    }
    // A round end: half a circle in two curves.
    const double offset = width_ / 2;
    Segment l1 = prev;
    const double dp = Dot({prev.dx(), prev.dy()}, {next.dx(), next.dy()});
    if (dp > 0) {
      l1 = Segment{prev.p2, prev.p1};
    } else {
      l1.Translate({l1.dx(), l1.dy()});
    }
    l1.SetLength(kKappa * offset);
    Segment l2{focal, prev.p2};
    l2.Translate({-l2.dy(), l2.dx()});
    l2.SetLength(kKappa * offset);
    EmitCubicTo(l1.p2, l2.p2, l2.p1);
    l2 = Segment{l2.p1, Vec{l2.p1.x - l2.dx(), l2.p1.y - l2.dy()}};
    l1.Translate({next.p1.x - l1.p1.x, next.p1.y - l1.p1.y});
    EmitCubicTo(l2.p2, l1.p2, l1.p1);
  }

  static constexpr double kMiterLimit = 2;
  double width_;
  double curve_threshold_;
  PolygonBuilder& out_;
  std::vector<Element> elements_;
  Vec back1_;
  Vec back2_;
};

// ---------------------------------------------------------------------------------------------
// Ellipses as four curves, anticlockwise on the screen from the rightmost point.

std::array<Vec, 13> EllipseCurves(double x, double y, double w, double h) {
  const double w2 = w / 2;
  const double w2k = w2 * kKappa;
  const double h2 = h / 2;
  const double h2k = h2 * kKappa;
  return {Vec{x + w, y + h2}, Vec{x + w, y + h2 + h2k}, Vec{x + w2 + w2k, y + h},
          Vec{x + w2, y + h}, Vec{x + w2 - w2k, y + h}, Vec{x, y + h2 + h2k},
          Vec{x, y + h2},     Vec{x, y + h2 - h2k},     Vec{x + w2 - w2k, y},
          Vec{x + w2, y},     Vec{x + w2 + w2k, y},     Vec{x + w, y + h2 - h2k},
          Vec{x + w, y + h2}};
}

// ---------------------------------------------------------------------------------------------
// One-pixel pens at 1:1: pixels walked along each line in 26.6 fixed point, with the care a
// closed outline needs at its corners (no pixel twice, none missing).

class CosmeticStroker {
 public:
  CosmeticStroker(const DeviceBox& device, std::vector<Span>& out)
      : device_(device),
        xmin_(static_cast<double>(device.left) - 1),
        xmax_(static_cast<double>(device.right) + 2),
        ymin_(static_cast<double>(device.top) - 1),
        ymax_(static_cast<double>(device.bottom) + 2),
        out_(out) {}

  // A polygon, closed back to its first point.
  void Polygon(const Vec* points, int count) {
    Vec p = points[0];
    const Vec moved_to = p;
    last_pixel_ = {kNone, kNone};
    const Vec& last = points[count - 1];
    const Vec before = ExactlyEqual(points[0], last) && count > 2 ? points[count - 2] : last;
    CalculateLastPoint(before.x, before.y, p.x, p.y);
    for (int i = 1; i < count; ++i) {
      const Vec p2 = points[i];
      const bool move_next_start = Line(p.x, p.y, p2.x, p2.y, 0);
      // A point that drew nothing is passed over, so that short steps leave no gaps.
      if (move_next_start || i == 1 || i == count - 1) p = p2;
    }
    Line(p.x, p.y, moved_to.x, moved_to.y, 0);
  }

  // A closed path of curves from `start`, three points for each.
  void Curves(Vec start, const Vec* points, int count) {
    last_pixel_ = {kNone, kNone};
    const bool closed = ExactlyEqual(start, points[count - 1]);
    if (closed) {
      const Vec p1 = count >= 2 ? points[count - 2] : start;
      CalculateLastPoint(p1.x, p1.y, points[count - 1].x, points[count - 1].y);
    }
    int caps = closed ? kNoCaps : kCapBegin;
    Vec p = start;
    for (int i = 0; i + 2 < count; i += 3) {
      if (!closed && i + 3 == count) caps |= kCapEnd;
      RenderCubic(p, points[i], points[i + 1], points[i + 2], caps);
      p = points[i + 2];
      caps = kNoCaps;
    }
  }

 private:
  static constexpr int kNone = std::numeric_limits<int>::min();
  static constexpr int kNoCaps = 0;
  static constexpr int kCapBegin = 1;
  static constexpr int kCapEnd = 2;
  enum Direction {
    kNoDirection = 0,
    kTopToBottom = 0x1,
    kBottomToTop = 0x2,
    kLeftToRight = 0x4,
    kRightToLeft = 0x8,
    kVerticalMask = 0x3,
    kHorizontalMask = 0xc
  };
  struct Pixel {
    int x;
    int y;
  };
  struct PointF {
    double x;
    double y;
  };

  static int ToFixed(double v) { return static_cast<int>(v * 64.); }
  static std::int64_t Divide(int x, int y) { return std::int64_t{x} * (1 << 16) / y; }
  static int SwapCaps(int caps) { return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1); }

  void Plot(std::int64_t x, std::int64_t y) {
    if (x < device_.left || x > device_.right || y < device_.top || y > device_.bottom) return;
    out_.push_back({y, x, 1});
  }

  // True when the whole line lies outside; otherwise cut to the device and a pixel around it.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) {
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) {
      return true;
    }
    if (x1 < xmin_) {
      if (x2 <= xmin_) return Clipped();
      y1 += (y2 - y1) / (x2 - x1) * (xmin_ - x1);
      x1 = xmin_;
    } else if (x1 > xmax_) {
      if (x2 >= xmax_) return Clipped();
      y1 += (y2 - y1) / (x2 - x1) * (xmax_ - x1);
      x1 = xmax_;
    }
    if (x2 < xmin_) {
      last_pixel_.x = kNone;
      y2 += (y2 - y1) / (x2 - x1) * (xmin_ - x2);
      x2 = xmin_;
    } else if (x2 > xmax_) {
      last_pixel_.x = kNone;
      y2 += (y2 - y1) / (x2 - x1) * (xmax_ - x2);
      x2 = xmax_;
    }
    if (y1 < ymin_) {
      if (y2 <= ymin_) return Clipped();
      x1 += (x2 - x1) / (y2 - y1) * (ymin_ - y1);
      y1 = ymin_;
    } else if (y1 > ymax_) {
      if (y2 >= ymax_) return Clipped();
      x1 += (x2 - x1) / (y2 - y1) * (ymax_ - y1);
      y1 = ymax_;
    }
    if (y2 < ymin_) {
      last_pixel_.x = kNone;
      x2 += (x2 - x1) / (y2 - y1) * (ymin_ - y2);
      y2 = ymin_;
    } else if (y2 > ymax_) {
      last_pixel_.x = kNone;
      x2 += (x2 - x1) / (y2 - y1) * (ymax_ - y2);
      y2 = ymax_;
    }
    return false;
  }
  bool Clipped() {
    last_pixel_.x = kNone;
    return true;
  }

  // The last pixel and direction of a contour's closing line, so that its first line neither
  // repeats nor misses the corner.
  void CalculateLastPoint(double rx1, double ry1, double rx2, double ry2) {
    last_pixel_ = {kNone, kNone};
    if (ClipLine(rx1, ry1, rx2, ry2)) return;
    int x1 = ToFixed(rx1);
    int y1 = ToFixed(ry1);
    int x2 = ToFixed(rx2);
    int y2 = ToFixed(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    if (dx < dy) {
      bool swapped = false;
      if (y1 > y2) {
        swapped = true;
        std::swap(y1, y2);
        std::swap(x1, x2);
      }
      const std::int64_t xinc = Divide(x2 - x1, y2 - y1);
      std::int64_t x = std::int64_t{x1} * (1 << 10);
      const int y = (y1 + 32) >> 6;
      const int ys = (y2 + 32) >> 6;
      const int round = xinc > 0 ? 32 : 0;
      if (y != ys) {
        x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
        if (swapped) {
          last_pixel_ = {static_cast<int>(x >> 16), y};
          last_dir_ = kBottomToTop;
        } else {
          last_pixel_ = {static_cast<int>((x + (ys - y - 1) * xinc) >> 16), ys - 1};
          last_dir_ = kTopToBottom;
        }
        last_axis_aligned_ = std::abs(xinc) < (1 << 14);
      }
    } else {
      if (!dx) return;
      bool swapped = false;
      if (x1 > x2) {
        swapped = true;
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      const std::int64_t yinc = Divide(y2 - y1, x2 - x1);
      std::int64_t y = std::int64_t{y1} * (1 << 10);
      const int x = (x1 + 32) >> 6;
      const int xs = (x2 + 32) >> 6;
      const int round = yinc > 0 ? 32 : 0;
      if (x != xs) {
        y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
        if (swapped) {
          last_pixel_ = {x, static_cast<int>(y >> 16)};
          last_dir_ = kRightToLeft;
        } else {
          last_pixel_ = {xs - 1, static_cast<int>((y + (xs - x - 1) * yinc) >> 16)};
          last_dir_ = kLeftToRight;
        }
        last_axis_aligned_ = std::abs(yinc) < (1 << 14);
      }
    }
  }

  // One line; false when it drew nothing although it lay on the device.
  bool Line(double rx1, double ry1, double rx2, double ry2, int caps) {
    bool did_draw = std::abs(rx2 - rx1) + std::abs(ry2 - ry1) >= 1.0;
    if (ClipLine(rx1, ry1, rx2, ry2)) return true;
    int x1 = ToFixed(rx1);
    int y1 = ToFixed(ry1);
    int x2 = ToFixed(rx2);
    int y2 = ToFixed(ry2);
    const int dx = std::abs(x2 - x1);
    const int dy = std::abs(y2 - y1);
    Pixel last = last_pixel_;
    if (dx < dy) {
      Direction dir = kTopToBottom;
      bool swapped = false;
      if (y1 > y2) {
        swapped = true;
        std::swap(y1, y2);
        std::swap(x1, x2);
        caps = SwapCaps(caps);
        dir = kBottomToTop;
      }
      const std::int64_t xinc = Divide(x2 - x1, y2 - y1);
      std::int64_t x = std::int64_t{x1} * (1 << 10);
      if ((last_dir_ ^ kVerticalMask) == dir) caps |= swapped ? kCapEnd : kCapBegin;
      if (caps & kCapBegin) {
        y1 -= 32;
        x -= xinc >> 1;
      }
      if (caps & kCapEnd) y2 += 32;
      int y = (y1 + 32) >> 6;
      int ys = (y2 + 32) >> 6;
      const int round = xinc > 0 ? 32 : 0;
      if ((caps & kCapBegin) && last_pixel_.y == y + 1) y++;
      if (y != ys) {
        x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
        Pixel first{static_cast<int>(x >> 16), y};
        last = {static_cast<int>((x + (ys - y - 1) * xinc) >> 16), ys - 1};
        if (swapped) std::swap(first, last);
        const bool axis_aligned = std::abs(xinc) < (1 << 14);
        if (last_pixel_.x > kNone) {
          if (first.x == last_pixel_.x && first.y == last_pixel_.y) {
            // The corner is drawn already.
            if (swapped) {
              --ys;
            } else {
              ++y;
              x += xinc;
            }
          } else if (last_dir_ != dir && (((axis_aligned && last_axis_aligned_) &&
                                           last_pixel_.x != first.x && last_pixel_.y != first.y) ||
                                          (std::abs(last_pixel_.x - first.x) > 1 ||
                                           std::abs(last_pixel_.y - first.y) > 1))) {
            // A pixel missing at the corner.
            if (swapped) {
              ++ys;
            } else {
              --y;
              x -= xinc;
            }
          } else if (last_dir_ == dir && ((std::abs(last_pixel_.x - first.x) <= 1 &&
                                           std::abs(last_pixel_.y - first.y) > 1))) {
            x += xinc >> 1;
            if (swapped) {
              last.x = static_cast<int>(x >> 16);
            } else {
              last.x = static_cast<int>((x + (ys - y - 1) * xinc) >> 16);
            }
          }
        }
        last_dir_ = dir;
        last_axis_aligned_ = axis_aligned;
        do {
          Plot(x >> 16, y);
          x += xinc;
        } while (++y < ys);
        did_draw = true;
      }
    } else {
      if (!dx) return true;
      Direction dir = kLeftToRight;
      bool swapped = false;
      if (x1 > x2) {
        swapped = true;
        std::swap(x1, x2);
        std::swap(y1, y2);
        caps = SwapCaps(caps);
        dir = kRightToLeft;
      }
      const std::int64_t yinc = Divide(y2 - y1, x2 - x1);
      std::int64_t y = std::int64_t{y1} * (1 << 10);
      if ((last_dir_ ^ kHorizontalMask) == dir) caps |= swapped ? kCapEnd : kCapBegin;
      if (caps & kCapBegin) {
        x1 -= 32;
        y -= yinc >> 1;
      }
      if (caps & kCapEnd) x2 += 32;
      int x = (x1 + 32) >> 6;
      int xs = (x2 + 32) >> 6;
      const int round = yinc > 0 ? 32 : 0;
      if ((caps & kCapBegin) && last_pixel_.x == x + 1) x++;
      if (x != xs) {
        y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
        Pixel first{x, static_cast<int>(y >> 16)};
        last = {xs - 1, static_cast<int>((y + (xs - x - 1) * yinc) >> 16)};
        if (swapped) std::swap(first, last);
        const bool axis_aligned = std::abs(yinc) < (1 << 14);
        if (last_pixel_.x > kNone) {
          if (first.x == last_pixel_.x && first.y == last_pixel_.y) {
            if (swapped) {
              --xs;
            } else {
              ++x;
              y += yinc;
            }
          } else if (last_dir_ != dir && (((axis_aligned && last_axis_aligned_) &&
                                           last_pixel_.x != first.x && last_pixel_.y != first.y) ||
                                          (std::abs(last_pixel_.x - first.x) > 1 ||
                                           std::abs(last_pixel_.y - first.y) > 1))) {
            if (swapped) {
              ++xs;
            } else {
              --x;
              y -= yinc;
            }
          } else if (last_dir_ == dir && ((std::abs(last_pixel_.x - first.x) <= 1 &&
                                           std::abs(last_pixel_.y - first.y) > 1))) {
            y += yinc >> 1;
            if (swapped) {
              last.y = static_cast<int>(y >> 16);
            } else {
              last.y = static_cast<int>((y + (xs - x - 1) * yinc) >> 16);
            }
          }
        }
        last_dir_ = dir;
        last_axis_aligned_ = axis_aligned;
        do {
          Plot(x, y >> 16);
          y += yinc;
        } while (++x < xs);
        did_draw = true;
      }
    }
    last_pixel_ = last;
    return did_draw;
  }

  void RenderCubic(Vec p1, Vec p2, Vec p3, Vec p4, int caps) {
    constexpr int kMaxSubdivisions = 6;
    PointF points[3 * kMaxSubdivisions + 4];
    points[3] = {p1.x, p1.y};
    points[2] = {p2.x, p2.y};
    points[1] = {p3.x, p3.y};
    points[0] = {p4.x, p4.y};
    RenderCubicSubdivision(points, kMaxSubdivisions, caps);
  }

  static void SplitCubic(PointF* points) {
    const double half = .5;
    double a, b, c, d;
    points[6].x = points[3].x;
    c = points[1].x;
    d = points[2].x;
    points[1].x = a = (points[0].x + c) * half;
    points[5].x = b = (points[3].x + d) * half;
    c = (c + d) * half;
    points[2].x = a = (a + c) * half;
    points[4].x = b = (b + c) * half;
    points[3].x = (a + b) * half;
    points[6].y = points[3].y;
    c = points[1].y;
    d = points[2].y;
    points[1].y = a = (points[0].y + c) * half;
    points[5].y = b = (points[3].y + d) * half;
    c = (c + d) * half;
    points[2].y = a = (a + c) * half;
    points[4].y = b = (b + c) * half;
    points[3].y = (a + b) * half;
  }

  void RenderCubicSubdivision(PointF* points, int level, int caps) {
    if (level) {
      const double dx = points[3].x - points[0].x;
      const double dy = points[3].y - points[0].y;
      const double len = .25 * (std::abs(dx) + std::abs(dy));
      if (std::abs(dx * (points[0].y - points[2].y) - dy * (points[0].x - points[2].x)) >= len ||
          std::abs(dx * (points[0].y - points[1].y) - dy * (points[0].x - points[1].x)) >= len) {
        SplitCubic(points);
        --level;
        RenderCubicSubdivision(points + 3, level, caps & kCapBegin);
        RenderCubicSubdivision(points, level, caps & kCapEnd);
        return;
      }
    }
    Line(points[3].x, points[3].y, points[0].x, points[0].y, caps);
  }

  DeviceBox device_;
  double xmin_;
  double xmax_;
  double ymin_;
  double ymax_;
  std::vector<Span>& out_;
  Pixel last_pixel_{kNone, kNone};
  int last_dir_ = kNoDirection;
  bool last_axis_aligned_ = false;
};

// ---------------------------------------------------------------------------------------------
// The midpoint algorithm for an ellipse of a one-pixel pen in a box of whole device pixels.

struct BoxI {
  std::int64_t x;
  std::int64_t y;
  std::int64_t w;
  std::int64_t h;
};

void AddClipped(std::vector<Span>& out, std::int64_t y, std::int64_t x, std::int64_t length,
                const DeviceBox& device, bool pen) {
  if (y < device.top || y > device.bottom) return;
  if (x > device.right || x + length <= device.left) return;
  if (x < device.left) {
    length = std::min(length - (device.left - x), device.right - device.left + 1);
    x = device.left;
  } else {
    length = std::min(length, device.right - x + 1);
  }
  if (length > 0) out.push_back({y, x, length, pen});
}

// One step of the walk: the rows at y above and below the middle, brush first. In a box one or
// two pixels high a row comes twice, and the order then decides what shows.
void EllipseRows(std::int64_t x, std::int64_t y, std::int64_t length, const BoxI& rect,
                 const DeviceBox& device, bool pen, bool brush, std::vector<Span>& out) {
  if (length == 0) return;
  const std::int64_t midx = rect.x + (rect.w + 1) / 2;
  const std::int64_t midy = rect.y + (rect.h + 1) / 2;
  x = x + midx;
  y = midy - y;
  Span outline[4];
  outline[0] = {y, midx + (midx - x) - (length - 1) - (rect.w & 0x1), 0};
  outline[0].length = std::min(length, x - outline[0].x);
  outline[1] = {y, x, length};
  outline[2] = {midy + (midy - y) - (rect.h & 0x1), outline[0].x, outline[0].length};
  outline[3] = {outline[2].y, x, length};
  if (brush && outline[0].x + outline[0].length < outline[1].x) {
    Span fill[2];
    fill[0].x = outline[0].x + outline[0].length - 1;
    fill[0].length = std::max<std::int64_t>(0, outline[1].x - fill[0].x);
    fill[0].y = outline[1].y;
    fill[1].x = outline[2].x + outline[2].length - 1;
    fill[1].length = std::max<std::int64_t>(0, outline[3].x - fill[1].x);
    fill[1].y = outline[3].y;
    const int n = fill[0].y >= fill[1].y ? 1 : 2;
    for (int i = 0; i < n; ++i)
      AddClipped(out, fill[i].y, fill[i].x, fill[i].length, device, false);
  }
  if (pen) {
    const int n = outline[1].y >= outline[2].y ? 2 : 4;
    for (int i = 0; i < n; ++i) {
      AddClipped(out, outline[i].y, outline[i].x, outline[i].length, device, true);
    }
  }
}

void MidpointEllipse(const BoxI& rect, const DeviceBox& device, bool pen, bool brush,
                     std::vector<Span>& out) {
  const double a = static_cast<double>(rect.w) / 2;
  const double b = static_cast<double>(rect.h) / 2;
  double d = b * b - (a * a * b) + 0.25 * a * a;
  std::int64_t x = 0;
  std::int64_t y = (rect.h + 1) / 2;
  std::int64_t startx = x;
  // Where the slope is below one: steps along x.
  while (a * a * static_cast<double>(2 * y - 1) > 2 * b * b * static_cast<double>(x + 1)) {
    if (d < 0) {
      d += b * b * static_cast<double>(2 * x + 3);
      ++x;
    } else {
      d += b * b * static_cast<double>(2 * x + 3) + a * a * static_cast<double>(-2 * y + 2);
      EllipseRows(startx, y, x - startx + 1, rect, device, pen, brush, out);
      startx = ++x;
      --y;
    }
  }
  EllipseRows(startx, y, x - startx + 1, rect, device, pen, brush, out);
  // Where it is steeper: one pixel a row.
  d = b * b * (static_cast<double>(x) + 0.5) * (static_cast<double>(x) + 0.5) +
      a * a * (static_cast<double>((y - 1) * (y - 1)) - b * b);
  const std::int64_t miny = rect.h & 0x1;
  while (y > miny) {
    if (d < 0) {
      d += b * b * static_cast<double>(2 * x + 2) + a * a * static_cast<double>(-2 * y + 3);
      ++x;
    } else {
      d += a * a * static_cast<double>(-2 * y + 3);
    }
    --y;
    EllipseRows(x, y, 1, rect, device, pen, brush, out);
  }
}

// ---------------------------------------------------------------------------------------------
// The shapes of the canvas, as runs of device pixels for the brush and for the pen.

// An ellipse in the box x, y, w, h of picture coordinates (w, h not negative), outlined with a
// pen of `pen_width` (none when 0) and filled.
void EllipseSpans(const BoxI& box, int pen_width, int ratio, const Target& target,
                  std::vector<Span>& out) {
  const Mapping mapping = ShapeMapping(ratio, pen_width);
  const bool one_pixel_pen = pen_width == 1 && ratio == 1;
  const bool midpoint = (one_pixel_pen || pen_width == 0) && box.w > 0 && box.h > 0 &&
                        std::max(box.w, box.h) < static_cast<std::int64_t>(kCoordinateLimit);
  if (midpoint) {
    const BoxI device{box.x * ratio, box.y * ratio, box.w * ratio, box.h * ratio};
    MidpointEllipse(device, target.device, pen_width != 0, true, out);
    return;
  }
  if (box.w == 0 && box.h == 0) return;
  const auto points = EllipseCurves(static_cast<double>(box.x), static_cast<double>(box.y),
                                    static_cast<double>(box.w), static_cast<double>(box.h));
  if (box.w > 0 && box.h > 0) {
    PolygonBuilder builder(mapping, target.device);
    builder.MoveTo(points[0]);
    for (int i = 1; i < 13; i += 3) builder.CubicTo(points[i], points[i + 1], points[i + 2]);
    FillPolygons(builder.Finish(), false, target.scan, false, out);
  }
  if (pen_width == 0) return;
  if (one_pixel_pen) {
    CosmeticStroker(target.device, out).Curves(points[0], points.data() + 1, 12);
    return;
  }
  PolygonBuilder builder(mapping, target.device);
  Stroker stroker(pen_width, builder);
  stroker.MoveTo(points[0]);
  for (int i = 1; i < 13; i += 3) stroker.CubicTo(points[i], points[i + 1], points[i + 2]);
  stroker.End();
  FillPolygons(builder.Finish(), true, target.scan, true, out);
}

// Visits the pixels of a thin line from `from` towards `to` that lie in `box`, the end pixel left
// out (Bresenham). At a higher density `thickness` is the ratio, from and to are the top-left
// device pixels of their blocks, and each step of the walk is that many pixels across the major
// axis, right of or below the walked pixel: a straight line covers exactly the blocks of its
// picture pixels, a slanted one is as thick as the ratio and smooth. The stretches outside the box
// are skipped by arithmetic, so a line of any length (a force line of an absurd bus potential runs
// for millions of pixels) costs only what it shows.
template <typename Plot>
void ForThinLinePixels(FixedPoint from, FixedPoint to, const DeviceBox& box, int thickness,
                       Plot plot) {
  using wide::U128;
  const std::int64_t dx = std::abs(to.x - from.x);
  const std::int64_t dy = std::abs(to.y - from.y);
  const bool x_major = dx >= dy;
  const std::int64_t major = x_major ? dx : dy;
  const std::int64_t minor = x_major ? dy : dx;
  if (major == 0 || box.Empty()) return;
  const int major_step = (x_major ? from.x < to.x : from.y < to.y) ? 1 : -1;
  const int minor_step = (x_major ? from.y < to.y : from.x < to.x) ? 1 : -1;
  // Walking back, the first pixel is the far one of the start's block, so that the line covers
  // the blocks of its picture pixels however it runs.
  const std::int64_t major_start =
      (x_major ? from.x : from.y) + (major_step < 0 ? thickness - 1 : 0);
  const std::int64_t minor_start = x_major ? from.y : from.x;
  const std::int64_t major_low = x_major ? box.left : box.top;
  const std::int64_t major_high = x_major ? box.right : box.bottom;
  const std::int64_t minor_low = x_major ? box.top : box.left;
  const std::int64_t minor_high = x_major ? box.bottom : box.right;
  // The walked pixel may lie above or left of the box while its run reaches into it.
  const std::int64_t walk_low = minor_low - (thickness - 1);

  // floor(n / d) for n of up to 128 bits, at most `cap`.
  auto divide = [](U128 n, std::uint64_t d, std::uint64_t cap) -> std::uint64_t {
    if (n.hi == 0) return std::min(cap, n.lo / d);
    if (n.hi >= d) return cap;  // the quotient would not fit in a word
    const auto shift = static_cast<unsigned>(std::countl_zero(d));
    d <<= shift;
    n = wide::ShiftLeft(n, shift);
    std::uint64_t remainder = 0;
    return std::min(cap, wide::Div128(n.hi, n.lo, d, remainder));
  };
  const auto umajor = static_cast<std::uint64_t>(major);
  const auto uminor = static_cast<std::uint64_t>(minor);
  // Step j plots the major coordinate start + j * step and the minor one start + k(j) * step,
  // where k(j) = floor((2 * minor * j + major - 1) / (2 * major)) is the number of minor moves
  // before step j.
  auto minor_moves = [&](std::int64_t j) {
    const U128 n =
        wide::Add(wide::Mul64(2 * uminor, static_cast<std::uint64_t>(j)), U128{0, umajor - 1});
    return static_cast<std::int64_t>(divide(n, 2 * umajor, umajor));
  };
  // The first step with at least `moves` minor moves.
  auto first_step_with = [&](std::int64_t moves) -> std::int64_t {
    if (moves <= 0) return 0;
    if (minor == 0) return major;
    // ceil((2 * major * moves - major + 1) / (2 * minor)); any step past the last is as good
    // as the one after it.
    const U128 need = wide::Add(
        wide::Sub(wide::Mul64(2 * umajor, static_cast<std::uint64_t>(moves)), U128{0, umajor}),
        U128{0, 2 * uminor});
    return static_cast<std::int64_t>(divide(need, 2 * uminor, umajor));
  };

  std::int64_t first = 0;
  std::int64_t last = major - 1;
  if (major_step > 0) {
    first = std::max(first, major_low - major_start);
    last = std::min(last, major_high - major_start);
  } else {
    first = std::max(first, major_start - major_high);
    last = std::min(last, major_start - major_low);
  }
  const std::int64_t fewest = minor_step > 0 ? walk_low - minor_start : minor_start - minor_high;
  const std::int64_t most = minor_step > 0 ? minor_high - minor_start : minor_start - walk_low;
  if (most < 0) return;
  first = std::max(first, first_step_with(fewest));
  last = std::min(last, first_step_with(most + 1) - 1);
  if (first > last) return;

  std::int64_t moves = minor_moves(first);
  // The error term is small, its parts are not: worked out modulo 2^64.
  std::int64_t err =
      static_cast<std::int64_t>(2 * uminor * static_cast<std::uint64_t>(first + 1) - umajor -
                                2 * umajor * static_cast<std::uint64_t>(moves));
  for (std::int64_t j = first; j <= last; ++j) {
    const std::int64_t m = major_start + j * major_step;
    const std::int64_t walked = minor_start + moves * minor_step;
    const std::int64_t from = std::max(walked, minor_low);
    const std::int64_t to = std::min(walked + thickness - 1, minor_high);
    for (std::int64_t n = from; n <= to; ++n) {
      if (x_major) {
        plot(m, n);
      } else {
        plot(n, m);
      }
    }
    if (err > 0) {
      ++moves;
      err -= 2 * major;
    }
    err += 2 * minor;
  }
}

// Eight pixels a store where it can: a run across the band is a few hundred of them.
void FillRun(std::uint32_t* at, std::int64_t count, std::uint32_t pixel) {
  const std::uint32_t block[8] = {pixel, pixel, pixel, pixel, pixel, pixel, pixel, pixel};
  for (; count >= 8; count -= 8, at += 8) std::memcpy(at, block, sizeof block);
  for (; count > 0; --count) *at++ = pixel;
}

// The whole buffer, and the box of it the clip leaves for the scan conversion.
Target CanvasTarget(int device_width, int device_height, bool clipped, const PixelRect& bounds) {
  const DeviceBox device{0, 0, device_width - 1, device_height - 1};
  if (!clipped) return {device, device};
  return {device,
          Intersect(device, DeviceBox{bounds.x, bounds.y, std::int64_t{bounds.x} + bounds.width - 1,
                                      std::int64_t{bounds.y} + bounds.height - 1})};
}

}  // namespace

// ---------------------------------------------------------------------------------------------

RasterCanvas::RasterCanvas(int width, int height, int ratio, std::unique_ptr<PixelColours> colours,
                           std::unique_ptr<TextFace> text)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      ratio_(std::clamp(ratio, 1, kMaxRatio)),
      colours_(std::move(colours)),
      text_(std::move(text)),
      store_(std::make_shared<std::vector<std::uint32_t>>()) {
  Blank(*store_);
  pixels_ = store_->data();
}

RasterCanvas::~RasterCanvas() = default;

void RasterCanvas::Blank(std::vector<std::uint32_t>& store) const {
  store.assign(static_cast<std::size_t>(DeviceWidth()) * static_cast<std::size_t>(DeviceHeight()),
               colours_->PixelOf(clBtnFace));
}

void RasterCanvas::Own() {
  if (store_.use_count() > 1) {
    store_ = std::make_shared<std::vector<std::uint32_t>>(*store_);
    pixels_ = store_->data();
  }
}

std::uint32_t RasterCanvas::Colour(TColor color) {
  if (!IsSystemColor(color)) return colours_->PixelOf(color);
  for (const auto& [known, pixel] : pass_colours_) {
    if (known == color) return pixel;
  }
  const std::uint32_t pixel = colours_->PixelOf(color);
  pass_colours_.emplace_back(color, pixel);
  return pixel;
}

void RasterCanvas::Flush() {
  pass_colours_.clear();
}

void RasterCanvas::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == width_ && height == height_) return;
  const int old_width = DeviceWidth();
  const int old_height = DeviceHeight();
  const std::shared_ptr<const std::vector<std::uint32_t>> old = store_;
  width_ = width;
  height_ = height;
  auto grown = std::make_shared<std::vector<std::uint32_t>>();
  Blank(*grown);
  const int rows = std::min(old_height, DeviceHeight());
  const int columns = std::min(old_width, DeviceWidth());
  for (int y = 0; y < rows; ++y) {
    std::copy_n(old->begin() + static_cast<std::ptrdiff_t>(y) * old_width, columns,
                grown->begin() + static_cast<std::ptrdiff_t>(y) * DeviceWidth());
  }
  store_ = std::move(grown);
  pixels_ = store_->data();
  UpdateDeviceClip();
}

void RasterCanvas::SetRatio(int ratio) {
  ratio = std::clamp(ratio, 1, kMaxRatio);
  if (ratio == ratio_) return;
  const int old_ratio = ratio_;
  const int old_width = DeviceWidth();
  const std::shared_ptr<const std::vector<std::uint32_t>> old = store_;
  ratio_ = ratio;
  auto scaled = std::make_shared<std::vector<std::uint32_t>>();
  Blank(*scaled);
  // The old pixel under the centre of each new one; a centre on the border between two takes
  // the upper or left one, as the toolkit scales an image without smoothing.
  auto source = [&](int v) { return ((2 * v + 1) * old_ratio - 1) / (2 * ratio); };
  for (int y = 0; y < DeviceHeight(); ++y) {
    const std::uint32_t* from = old->data() + static_cast<std::ptrdiff_t>(source(y)) * old_width;
    std::uint32_t* to = scaled->data() + static_cast<std::ptrdiff_t>(y) * DeviceWidth();
    for (int x = 0; x < DeviceWidth(); ++x) to[x] = from[source(x)];
  }
  store_ = std::move(scaled);
  pixels_ = store_->data();
  // The glyphs and marks were made for the old density.
  fonts_.clear();
  last_font_ = nullptr;
  stamps_.clear();
  UpdateDeviceClip();
}

void RasterCanvas::SetClip(std::optional<std::vector<PixelRect>> rects) {
  clip_ = std::move(rects);
  UpdateDeviceClip();
}

void RasterCanvas::UpdateDeviceClip() {
  device_clip_.clear();
  device_clip_bounds_ = {};
  if (!clip_) return;
  std::int64_t bounds[4] = {0, 0, 0, 0};  // left, top, right, bottom (exclusive)
  for (const PixelRect& r : *clip_) {
    const std::int64_t left = std::max<std::int64_t>(0, std::int64_t{r.x} * ratio_);
    const std::int64_t top = std::max<std::int64_t>(0, std::int64_t{r.y} * ratio_);
    const std::int64_t right =
        std::min<std::int64_t>(DeviceWidth(), (std::int64_t{r.x} + r.width) * ratio_);
    const std::int64_t bottom =
        std::min<std::int64_t>(DeviceHeight(), (std::int64_t{r.y} + r.height) * ratio_);
    if (left >= right || top >= bottom) continue;
    if (device_clip_.empty()) {
      bounds[0] = left, bounds[1] = top, bounds[2] = right, bounds[3] = bottom;
    } else {
      bounds[0] = std::min(bounds[0], left), bounds[1] = std::min(bounds[1], top);
      bounds[2] = std::max(bounds[2], right), bounds[3] = std::max(bounds[3], bottom);
    }
    device_clip_.push_back({static_cast<int>(left), static_cast<int>(top),
                            static_cast<int>(right - left), static_cast<int>(bottom - top)});
  }
  device_clip_bounds_ = {static_cast<int>(bounds[0]), static_cast<int>(bounds[1]),
                         static_cast<int>(bounds[2] - bounds[0]),
                         static_cast<int>(bounds[3] - bounds[1])};
}

void RasterCanvas::PaintSpan(std::int64_t y, std::int64_t x0, std::int64_t x1,
                             std::uint32_t pixel) {
  if (y < 0 || y >= DeviceHeight()) return;
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, DeviceWidth());
  if (x0 >= x1) return;
  std::uint32_t* row = pixels_ + y * Stride();
  if (!clip_) {
    FillRun(row + x0, x1 - x0, pixel);
    return;
  }
  for (const PixelRect& r : device_clip_) {
    if (y < r.y || y >= r.y + r.height) continue;
    const std::int64_t from = std::max<std::int64_t>(x0, r.x);
    const std::int64_t to = std::min<std::int64_t>(x1, r.x + r.width);
    if (from < to) FillRun(row + from, to - from, pixel);
  }
}

void RasterCanvas::PaintSpans(const std::vector<Span>& spans, std::uint32_t pen,
                              std::uint32_t brush, std::int64_t dx, std::int64_t dy) {
  for (const Span& s : spans)
    PaintSpan(s.y + dy, s.x + dx, s.x + dx + s.length, s.pen ? pen : brush);
}

void RasterCanvas::Fill(const std::vector<PixelRect>& rects, TColor color) {
  Own();
  const std::uint32_t pixel = Colour(color);
  for (const PixelRect& r : rects) {
    const std::int64_t top = std::max<std::int64_t>(0, std::int64_t{r.y} * ratio_);
    const std::int64_t bottom =
        std::min<std::int64_t>(DeviceHeight(), (std::int64_t{r.y} + r.height) * ratio_);
    const std::int64_t left = std::int64_t{r.x} * ratio_;
    const std::int64_t right = (std::int64_t{r.x} + r.width) * ratio_;
    for (std::int64_t y = top; y < bottom; ++y) PaintSpan(y, left, right, pixel);
  }
}

void RasterCanvas::DrawLine(Point from, Point to) {
  const int width = std::max(1, State().pen.width);
  const std::uint32_t pixel = Colour(State().pen.color);
  Own();
  const Target target =
      CanvasTarget(DeviceWidth(), DeviceHeight(), clip_.has_value(), device_clip_bounds_);
  if (width == 1) {
    if (from == to) return;
    const FixedPoint start{std::int64_t{from.x} * ratio_, std::int64_t{from.y} * ratio_};
    const FixedPoint end{std::int64_t{to.x} * ratio_, std::int64_t{to.y} * ratio_};
    if (!clip_) {
      // Most lines of a redraw are short thin strokes; their pixels go straight into the buffer.
      std::uint32_t* const bits = pixels_;
      const std::ptrdiff_t stride = Stride();
      ForThinLinePixels(start, end, target.device, ratio_,
                        [&](std::int64_t x, std::int64_t y) { bits[y * stride + x] = pixel; });
      return;
    }
    ForThinLinePixels(start, end, target.scan, ratio_,
                      [&](std::int64_t x, std::int64_t y) { PaintSpan(y, x, x + 1, pixel); });
    return;
  }
  std::vector<Span>& spans = spans_;
  spans.clear();
  if (from == to) {
    // A wide pen leaves a round dot of its width even for a line of no length.
    const BoxI dot{std::int64_t{from.x} - width / 2, std::int64_t{from.y} - width / 2, width,
                   width};
    EllipseSpans(dot, 0, ratio_, target, spans);
    PaintSpans(spans, pixel, pixel);
    return;
  }
  PolygonBuilder builder(ShapeMapping(ratio_, width), target.device);
  Stroker stroker(width, builder);
  stroker.MoveTo({static_cast<double>(from.x), static_cast<double>(from.y)});
  stroker.LineTo({static_cast<double>(to.x), static_cast<double>(to.y)});
  stroker.End();
  FillPolygons(builder.Finish(), true, target.scan, true, spans);
  PaintSpans(spans, pixel, pixel);
}

void RasterCanvas::DrawRectangle(int x1, int y1, int x2, int y2) {
  const int pen_width = std::max(1, State().pen.width);
  const std::uint32_t brush = Colour(State().brush);
  const std::uint32_t pen = Colour(State().pen.color);
  Own();
  const Target target =
      CanvasTarget(DeviceWidth(), DeviceHeight(), clip_.has_value(), device_clip_bounds_);
  // The outline runs through columns left .. right - 1 and rows top .. bottom - 1.
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t w = std::int64_t{std::max(x1, x2)} - left - 1;
  const std::int64_t h = std::int64_t{std::max(y1, y2)} - top - 1;

  // The brush fills the box inside the line through the corners, whole device pixels.
  std::int64_t fill[4];  // left, top, right, bottom (exclusive)
  if (ratio_ == 1) {
    auto span = [](std::int64_t from, std::int64_t size, std::int64_t* out) {
      // A box of negative size turns round as the toolkit's does.
      std::int64_t first = from;
      std::int64_t last = from + size - 1;
      if (last < first) std::swap(first, last), ++first, --last;
      out[0] = first;
      out[1] = last + 1;
    };
    std::int64_t xs[2], ys[2];
    span(left, w, xs);
    span(top, h, ys);
    fill[0] = xs[0], fill[2] = xs[1], fill[1] = ys[0], fill[3] = ys[1];
  } else {
    const Mapping mapping = ShapeMapping(ratio_, pen_width);
    const Vec tl = mapping.Map({static_cast<double>(left), static_cast<double>(top)});
    const Vec br = mapping.Map({static_cast<double>(left + w), static_cast<double>(top + h)});
    std::int64_t fx1 = RoundToInt(tl.x), fx2 = RoundToInt(tl.x + (br.x - tl.x));
    std::int64_t fy1 = RoundToInt(tl.y), fy2 = RoundToInt(tl.y + (br.y - tl.y));
    if (fx2 < fx1) std::swap(fx1, fx2);
    if (fy2 < fy1) std::swap(fy1, fy2);
    fill[0] = fx1, fill[1] = fy1, fill[2] = fx2, fill[3] = fy2;
  }
  const std::int64_t fill_top = std::max<std::int64_t>(fill[1], 0);
  const std::int64_t fill_bottom = std::min<std::int64_t>(fill[3], DeviceHeight());
  for (std::int64_t y = fill_top; y < fill_bottom; ++y) PaintSpan(y, fill[0], fill[2], brush);

  const Vec corners[4] = {{static_cast<double>(left), static_cast<double>(top)},
                          {static_cast<double>(left + w), static_cast<double>(top)},
                          {static_cast<double>(left + w), static_cast<double>(top + h)},
                          {static_cast<double>(left), static_cast<double>(top + h)}};
  std::vector<Span>& outline = spans_;
  outline.clear();
  if (ratio_ == 1 && pen_width == 1) {
    CosmeticStroker(target.device, outline).Polygon(corners, 4);
  } else {
    PolygonBuilder builder(ShapeMapping(ratio_, pen_width), target.device);
    Stroker stroker(pen_width, builder);
    stroker.MoveTo(corners[0]);
    for (int i = 1; i < 4; ++i) stroker.LineTo(corners[i]);
    stroker.LineTo(corners[0]);
    stroker.End();
    FillPolygons(builder.Finish(), true, target.scan, true, outline);
  }
  PaintSpans(outline, pen, pen);
}

const RasterCanvas::EllipseStamp& RasterCanvas::StampFor(int width, int height, int pen_width) {
  const auto key = std::make_tuple(width, height, pen_width);
  auto found = stamps_.find(key);
  if (found != stamps_.end()) return found->second;
  // Drawn in a small device of its own with room around it, then kept from the top-left corner
  // of its box.
  const int margin = pen_width + 1;
  const DeviceBox device{0, 0, std::int64_t{width + 1 + 2 * margin} * ratio_ - 1,
                         std::int64_t{height + 1 + 2 * margin} * ratio_ - 1};
  EllipseStamp stamp;
  EllipseSpans(BoxI{margin, margin, width, height}, pen_width, ratio_, Target{device, device},
               stamp);
  const std::int64_t origin = std::int64_t{margin} * ratio_;
  for (Span& s : stamp) {
    s.x -= origin;
    s.y -= origin;
  }
  return stamps_.emplace(key, std::move(stamp)).first->second;
}

void RasterCanvas::DrawEllipse(int x1, int y1, int x2, int y2) {
  const int pen_width = std::max(1, State().pen.width);
  const std::uint32_t brush = Colour(State().brush);
  const std::uint32_t pen = Colour(State().pen.color);
  Own();
  const std::int64_t left = std::min(x1, x2);
  const std::int64_t top = std::min(y1, y2);
  const std::int64_t w = std::int64_t{std::max(x1, x2)} - left - 1;
  const std::int64_t h = std::int64_t{std::max(y1, y2)} - top - 1;
  constexpr int kStampedSize = 32;
  constexpr int kStampedPen = 8;
  constexpr std::int64_t kFar = 1 << 28;
  const bool stamped = ratio_ > 1 && !clip_ && State().pen.width <= kStampedPen && w >= 0 &&
                       h >= 0 && w < kStampedSize && h < kStampedSize && std::abs(left) < kFar &&
                       std::abs(top) < kFar;
  if (stamped) {
    const EllipseStamp& stamp = StampFor(static_cast<int>(w), static_cast<int>(h), pen_width);
    PaintSpans(stamp, pen, brush, left * ratio_, top * ratio_);
    return;
  }
  // A box of no width turns round as the toolkit's does: one column left of it.
  auto normalized = [](std::int64_t from, std::int64_t size, std::int64_t& out_from,
                       std::int64_t& out_size) {
    std::int64_t first = from;
    std::int64_t last = from + size - 1;
    if (last < first) std::swap(first, last), ++first, --last;
    out_from = first;
    out_size = last - first + 1;
  };
  BoxI box{};
  normalized(left, w, box.x, box.w);
  normalized(top, h, box.y, box.h);
  const Target target =
      CanvasTarget(DeviceWidth(), DeviceHeight(), clip_.has_value(), device_clip_bounds_);
  std::vector<Span>& spans = spans_;
  spans.clear();
  EllipseSpans(box, pen_width, ratio_, target, spans);
  PaintSpans(spans, pen, brush);
}

RasterCanvas::FontTexts& RasterCanvas::CurrentFont() {
  const FontState& font = State().font;
  if (last_font_ && last_font_key_.second == font.size && last_font_key_.first == font.name) {
    return *last_font_;
  }
  last_font_key_ = {font.name, font.size};
  last_font_ = &fonts_[last_font_key_];
  return *last_font_;
}

int RasterCanvas::DrawText(int x, int y, const std::string& text) {
  FontTexts& texts = CurrentFont();
  auto found = texts.find(text);
  if (found == texts.end()) {
    // Laying out is the dear part of a text; the numbers of the board repeat from redraw to
    // redraw.
    constexpr std::size_t kMaxTexts = 4096;
    if (texts.size() >= kMaxTexts) texts.clear();
    found = texts.emplace(text, text_->LayOut(State().font.name, State().font.size, text, ratio_))
                .first;
  }
  const LaidOutText& laid_out = found->second;
  const std::uint32_t brush = Colour(State().brush);
  const std::uint32_t ink = Colour(State().font.color);
  Own();
  const std::int64_t left = std::int64_t{x} * ratio_;
  const std::int64_t top = std::int64_t{y} * ratio_;
  const std::int64_t right = left + std::int64_t{laid_out.advance} * ratio_;
  const std::int64_t bottom = top + std::int64_t{laid_out.height} * ratio_;
  for (std::int64_t row = std::max<std::int64_t>(top, 0);
       row < std::min<std::int64_t>(bottom, DeviceHeight()); ++row) {
    PaintSpan(row, left, right, brush);
  }
  if (!clip_) {
    const std::int64_t width = DeviceWidth();
    const std::int64_t height = DeviceHeight();
    for (const Point& pixel : laid_out.pixels) {
      const std::int64_t px = left + pixel.x;
      const std::int64_t py = top + pixel.y;
      if (px < 0 || py < 0 || px >= width || py >= height) continue;
      pixels_[py * Stride() + px] = ink;
    }
  } else {
    for (const Point& pixel : laid_out.pixels) {
      PaintSpan(top + pixel.y, left + pixel.x, left + pixel.x + 1, ink);
    }
  }
  return laid_out.advance;
}

}  // namespace fieldlab::platform
