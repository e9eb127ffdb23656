#include "foundation/measure.h"

#include <cstdint>
#include <string>
#include <unordered_map>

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

// What the tables above say of one family; a factor of 0 when its table does not name it.
struct FamilyRules {
  bool regularOnly = false;
  float boldWidening = 0;
  float lineFactor = 0;
};

// Bit n set when a family of n characters (n < 64) is named by one of the tables above.
constexpr std::uint64_t NamedLengths() {
  std::uint64_t lengths = 0;
  auto add = [&lengths](const char16_t* name) {
    const std::size_t n = std::char_traits<char16_t>::length(name);
    if (n < 64) lengths |= std::uint64_t{1} << n;
  };
  for (const char16_t* name : kRegularOnly) add(name);
  for (const BoldWidening& w : kBoldWidening) add(w.family);
  for (const LineFactor& f : kLineFactors) add(f.family);
  return lengths;
}
constexpr std::uint64_t kNamedLengths = NamedLengths();
static_assert(kNamedLengths != 0, "the tables name families shorter than 64 characters");

// The rules of the family, or null for a family no table names. Every measured word asks this,
// so the tables are read into one lookup once (the first entry of a family counts); a name of a
// length no table has is answered without hashing it.
const FamilyRules* RulesOf(const WString& family) {
  if (family.size() < 64 && (kNamedLengths >> family.size() & 1) == 0) return nullptr;
  static const std::unordered_map<WString, FamilyRules> kRules = [] {
    std::unordered_map<WString, FamilyRules> rules;
    for (const char16_t* name : kRegularOnly) rules[name].regularOnly = true;
    for (const BoldWidening& w : kBoldWidening) {
      FamilyRules& r = rules[w.family];
      if (r.boldWidening == 0) r.boldWidening = w.factor;
    }
    for (const LineFactor& f : kLineFactors) {
      FamilyRules& r = rules[f.family];
      if (r.lineFactor == 0) r.lineFactor = f.factor;
    }
    return rules;
  }();
  const auto at = kRules.find(family);
  return at == kRules.end() ? nullptr : &at->second;
}

bool IsRegularOnly(const WString& family) {
  const FamilyRules* rules = RulesOf(family);
  return rules != nullptr && rules->regularOnly;
}

// How a text's width is taken: the sum of its advances, or as a shaping reader sets it.
enum class WidthRule { kAdvances, kShaped };

bool Measure(const WString& text, const WString& fontName, float size, bool bold, bool italic,
             LineHeightRule rule, WidthRule widthRule, float& width, float& height) {
  width = 0;
  height = 0;
  FontMetrics metrics;
  const FamilyRules* rules = RulesOf(fontName);
  const bool faceBold = bold && !(rules != nullptr && rules->regularOnly);
  FontService& fonts = FontService::Instance();
  auto measure = [&](const WString& family) {
    return widthRule == WidthRule::kShaped
               ? fonts.MeasureShaped(text, family, size, faceBold, italic, metrics)
               : fonts.Measure(text, family, size, faceBold, italic, metrics);
  };
  bool measured = measure(fontName);
  // A free desktop family this machine lacks is measured with the stand-in of its design.
  if (!measured) {
    if (const FreeFace* free = FindFreeFace(fontName))
      measured = measure(MeasuringFamilyOf(free->design));
  }
  if (measured) {
    width = metrics.width;
    height = metrics.lineSpacing;
  }
  if (bold && rules != nullptr && rules->boldWidening != 0) width *= rules->boldWidening;
  if (rules != nullptr && rules->lineFactor != 0) height = size * rules->lineFactor;
  if (rule == LineHeightRule::kFixedMultipleOfSize) height = size * kFixedLineHeightFactor;
  if (!(width > 0)) width = size;
  if (!(height > 0)) height = size;
  return true;
}

}  // namespace

bool MeasureText(const WString& text, const WString& fontName, float size, bool bold, bool italic,
                 float& width, float& height) {
  return Measure(text, fontName, size, bold, italic, LineHeightRule::kFontMetrics,
                 WidthRule::kAdvances, width, height);
}

bool MeasureTextWithFixedLineHeights(const WString& text, const WString& fontName, float size,
                                     bool bold, bool italic, float& width, float& height) {
  return Measure(text, fontName, size, bold, italic, LineHeightRule::kFixedMultipleOfSize,
                 WidthRule::kAdvances, width, height);
}

bool MeasureShapedText(const WString& text, const WString& fontName, float size, bool bold,
                       bool italic, float& width, float& height) {
  return Measure(text, fontName, size, bold, italic, LineHeightRule::kFontMetrics,
                 WidthRule::kShaped, width, height);
}

bool MeasureShapedTextWithFixedLineHeights(const WString& text, const WString& fontName, float size,
                                           bool bold, bool italic, float& width, float& height) {
  return Measure(text, fontName, size, bold, italic, LineHeightRule::kFixedMultipleOfSize,
                 WidthRule::kShaped, width, height);
}

TextMeasureCallback ShapedMeasureOf(TextMeasureCallback callback) {
  if (callback == &MeasureText) return &MeasureShapedText;
  if (callback == &MeasureTextWithFixedLineHeights) return &MeasureShapedTextWithFixedLineHeights;
  return nullptr;
}

bool TextRiseShare(const WString& fontName, bool bold, bool italic, float& share) {
  share = -1;
  const FamilyRules* rules = RulesOf(fontName);
  if (rules != nullptr && rules->lineFactor != 0) return false;
  return FontService::Instance().RiseShare(fontName, bold && !IsRegularOnly(fontName), italic,
                                           share);
}

bool TextAscentShare(const WString& fontName, bool bold, bool italic, float& share) {
  share = -1;
  const FamilyRules* rules = RulesOf(fontName);
  if (rules != nullptr && rules->lineFactor != 0) return false;
  return FontService::Instance().AscentShare(fontName, bold && !IsRegularOnly(fontName), italic,
                                             share);
}

TextMeasureCallback MeasureTextFor(LineHeightRule rule) {
  switch (rule) {
    case LineHeightRule::kFixedMultipleOfSize: return &MeasureTextWithFixedLineHeights;
    case LineHeightRule::kFontMetrics: break;
  }
  return &MeasureText;
}
