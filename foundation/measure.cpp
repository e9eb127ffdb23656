#include "foundation/measure.h"

#include <algorithm>
#include <iterator>

#include "foundation/font_service.h"
#include "foundation/free_faces.h"

namespace {

// Families measured with their regular face even when bold is asked for.
constexpr const char16_t* kRegularOnly[] = {
    u"宋体",      u"Arial Unicode MS", u"PMingLiU", u"华文细黑", u"华文宋体",
    u"华文楷体",  u"新宋体",           u"仿宋",     u"黑体",     u"楷体",
    u"MS Gothic",
};

// Bold text in these families is set wider than the regular face measures.
struct BoldWidening {
  const char16_t* family;
  float factor;
};
constexpr BoldWidening kBoldWidening[] = {
    {u"宋体", 1.004f}, {u"新宋体", 1.004f},    {u"仿宋", 1.004f},     {u"黑体", 1.004f},
    {u"楷体", 1.004f}, {u"MS Gothic", 1.004f}, {u"华文细黑", 1.001f},
};

// Fixed line heights, as multiples of the size, of families whose own spacing is not used.
struct LineFactor {
  const char16_t* family;
  float factor;
};
constexpr LineFactor kLineFactors[] = {
    {u"Arial Unicode MS", 1.74f},
    {u"宋体", 1.3f},
    {u"新宋体", 1.3f},
    {u"PMingLiU", 1.3f},
    {u"仿宋", 1.3f},
    {u"黑体", 1.3f},
    {u"楷体", 1.3f},
    {u"MS Gothic", 1.3f},
    {u"Batang", 1.3f},
    {u"华文仿宋", 1.46f},
    {u"华文楷体", 1.46f},
    {u"华文宋体", 1.46f},
    {u"华文中宋", 1.46f},
    {u"华文细黑", 1.4f},
    {u"微软雅黑", 1.72f},
    {u"微软雅黑 Light", 1.66f},
    {u"Microsoft JhengHei", 1.73f},
    {u"Malgun Gothic", 1.73f},
};

// The line height of LineHeightRule::kFixedMultipleOfSize, as a multiple of the size.
constexpr float kFixedLineHeightFactor = 1.2f;

bool IsRegularOnly(const WString& family) {
  return std::any_of(std::begin(kRegularOnly), std::end(kRegularOnly),
                     [&](const char16_t* name) { return family == name; });
}

bool Measure(const WString& text, const WString& fontName, float size, bool bold, bool italic,
             LineHeightRule rule, float& width, float& height) {
  width = 0;
  height = 0;
  FontMetrics metrics;
  const bool faceBold = bold && !IsRegularOnly(fontName);
  FontService& fonts = FontService::Instance();
  bool measured = fonts.Measure(text, fontName, size, faceBold, italic, metrics);
  // A free desktop family this machine lacks is measured with the stand-in of its design.
  if (!measured) {
    if (const FreeFace* free = FindFreeFace(fontName)) {
      measured =
          fonts.Measure(text, MeasuringFamilyOf(free->design), size, faceBold, italic, metrics);
    }
  }
  if (measured) {
    width = metrics.width;
    height = metrics.lineSpacing;
  }
  if (bold) {
    for (const BoldWidening& w : kBoldWidening) {
      if (fontName == w.family) {
        width *= w.factor;
        break;
      }
    }
  }
  for (const LineFactor& f : kLineFactors) {
    if (fontName == f.family) {
      height = size * f.factor;
      break;
    }
  }
  if (rule == LineHeightRule::kFixedMultipleOfSize) height = size * kFixedLineHeightFactor;
  if (!(width > 0)) width = size;
  if (!(height > 0)) height = size;
  return true;
}

}  // namespace

bool MeasureText(const WString& text, const WString& fontName, float size, bool bold, bool italic,
                 float& width, float& height) {
  return Measure(text, fontName, size, bold, italic, LineHeightRule::kFontMetrics, width, height);
}

bool MeasureTextWithFixedLineHeights(const WString& text, const WString& fontName, float size,
                                     bool bold, bool italic, float& width, float& height) {
  return Measure(text, fontName, size, bold, italic, LineHeightRule::kFixedMultipleOfSize, width,
                 height);
}

bool TextRiseShare(const WString& fontName, bool bold, bool italic, float& share) {
  share = -1;
  for (const LineFactor& f : kLineFactors) {
    if (fontName == f.family) return false;
  }
  return FontService::Instance().RiseShare(fontName, bold && !IsRegularOnly(fontName), italic,
                                           share);
}

TextMeasureCallback MeasureTextFor(LineHeightRule rule) {
  switch (rule) {
    case LineHeightRule::kFixedMultipleOfSize: return &MeasureTextWithFixedLineHeights;
    case LineHeightRule::kFontMetrics: break;
  }
  return &MeasureText;
}
