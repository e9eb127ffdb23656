// Cell styles of the table-path workbook: every font, fill, border and cell format is written
// once and shared by index; a request equal to an earlier one gets the earlier index. Look-ups
// are linear, as a document has few distinct styles.
#include "writers/xlsx/cell_styles.h"

#include <algorithm>
#include <cmath>

#include "foundation/markup.h"
#include "foundation/text.h"

namespace {

// Colours closer than this count as the same border colour.
constexpr double kSameColorTolerance = 1e-10;
// Solid borders up to this width (points) are thin, up to the next medium, beyond thick.
constexpr float kThinBorderLimit = 0.3f;
constexpr float kMediumBorderLimit = 0.45f;
// The number formats every reader knows by id, and the first id of a workbook's own formats.
struct BuiltInNumberFormat {
  int id;
  const char16_t* code;
};
constexpr BuiltInNumberFormat kBuiltInNumberFormats[] = {
    {1, u"0"}, {2, u"0.00"}, {3, u"#,##0"}, {4, u"#,##0.00"}};
constexpr int kFirstOwnNumberFormatId = 164;
// The thin black border every table cell gets without kept formatting.
constexpr float kDefaultBorderWidth = 0.2f;

// Six upper-case hex digits of three 0..255 channels, each truncated and kept in range.
WString ColorHex(double red, double green, double blue) {
  auto channel = [](double value) {
    if (!(value > 0)) return 0.0f;
    return static_cast<float>(std::min(value, 255.0));
  };
  WString hex;
  for (double value : {red, green, blue}) {
    WString digits = ColorComponentToHex(channel(value));
    if (digits.size() < 2) digits.insert(digits.begin(), u'0');
    hex += digits;
  }
  return hex;
}

bool IsSameColor(const RgbaColor& a, const RgbaColor& b) {
  return std::fabs(a.red - b.red) < kSameColorTolerance &&
         std::fabs(a.green - b.green) < kSameColorTolerance &&
         std::fabs(a.blue - b.blue) < kSameColorTolerance &&
         std::fabs(a.alpha - b.alpha) < kSameColorTolerance;
}

bool IsSameBorderSet(const CellBorderSet& a, const CellBorderSet& b) {
  for (int side = 0; side < 4; ++side) {
    if (!IsSameColor(a.colors[side], b.colors[side]) || a.dashes[side] != b.dashes[side] ||
        a.widths[side] != b.widths[side]) {
      return false;
    }
  }
  return true;
}

WString MakeBorderSide(const char16_t* name, const WString& style, const WString& color,
                       double alpha) {
  if (alpha == 0) return XmlElement(name).Empty();
  return XmlElement(name)
      .Attr(u"style", style)
      .Wrap(XmlElement(u"color").Attr(u"rgb", u"FF" + color).Empty());
}

WString MakeBorderElement(const CellBorderSet& set) {
  static constexpr const char16_t* kSideNames[4] = {u"left", u"right", u"top", u"bottom"};
  WString sides;
  for (int side = 0; side < 4; ++side) {
    const RgbaColor& color = set.colors[side];
    sides += MakeBorderSide(kSideNames[side], BorderStyleName(set.dashes[side], set.widths[side]),
                            ColorHex(color.red, color.green, color.blue), color.alpha);
  }
  return XmlElement(u"border").Wrap(sides);
}

// A fill: the plain pattern of the initial fills without a colour, else a solid colour.
WString MakeFillElement(const WString& pattern, const WString& color) {
  if (color.empty()) {
    return XmlElement(u"fill").Wrap(
        XmlElement(u"patternFill").Attr(u"patternType", pattern).Empty());
  }
  const WString colors = XmlElement(u"fgColor").Attr(u"rgb", u"FF" + color).Empty() +
                         XmlElement(u"bgColor").Attr(u"indexed", 64).Empty();
  return XmlElement(u"fill").Wrap(
      XmlElement(u"patternFill").Attr(u"patternType", pattern).Wrap(colors));
}

WString MakeFontElement(const FontKey& key) {
  return XmlElement(u"font").Wrap(
      XmlElement(u"sz").Attr(u"val", key.size).Empty() +
      XmlElement(u"name").Attr(u"val", EscapeXmlAttribute(key.name)).Empty());
}

WString MakeCellXf(const CellFormatRecord& record) {
  XmlElement xf(u"xf");
  if (record.numFmtId != 0) xf.Attr(u"numFmtId", record.numFmtId).Attr(u"applyNumberFormat", 1);
  xf.Attr(u"fontId", record.fontId)
      .Attr(u"fillId", record.fillId)
      .Attr(u"borderId", record.borderId)
      .Attr(u"xfId", 0);
  if (record.borderId != 0) xf.Attr(u"applyBorder", 1);
  if (record.fillId != 0 && record.fillId != 1) xf.Attr(u"applyFill", 1);
  xf.Attr(u"applyAlignment", 1);
  XmlElement alignment(u"alignment");
  if (record.wrapText) alignment.Attr(u"wrapText", 1);
  if (!record.horizontal.empty()) alignment.Attr(u"horizontal", record.horizontal);
  if (!record.vertical.empty()) alignment.Attr(u"vertical", record.vertical);
  return xf.Wrap(alignment.Empty());
}

WString MakeCellStyleXfs() {
  const WString first = XmlElement(u"xf")
                            .Attr(u"numFmtId", 0)
                            .Attr(u"fontId", 0)
                            .Attr(u"fillId", 0)
                            .Attr(u"borderId", 0)
                            .Wrap(XmlElement(u"alignment").Attr(u"vertical", u"center").Empty());
  const WString second = XmlElement(u"xf")
                             .Attr(u"numFmtId", 0)
                             .Attr(u"fontId", 0)
                             .Attr(u"fillId", 0)
                             .Attr(u"borderId", 0)
                             .Attr(u"applyNumberFormat", 0)
                             .Attr(u"applyFill", 0)
                             .Attr(u"applyBorder", 0)
                             .Attr(u"applyAlignment", 0)
                             .Attr(u"applyProtection", 0)
                             .Wrap(XmlElement(u"alignment").Attr(u"vertical", u"top").Empty() +
                                   XmlElement(u"protection").Attr(u"locked", 0).Empty());
  return XmlElement(u"cellStyleXfs").Attr(u"count", 2).Wrap(first + second);
}

// The named style "Normal" over the first cell style format, which readers take as the
// workbook's default style.
WString MakeCellStyles() {
  return XmlElement(u"cellStyles")
      .Attr(u"count", 1)
      .Wrap(XmlElement(u"cellStyle")
                .Attr(u"name", u"Normal")
                .Attr(u"xfId", 0)
                .Attr(u"builtinId", 0)
                .Empty());
}

}  // namespace

WString BorderStyleName(DashClass dash, float width) {
  const int weight = width < kThinBorderLimit ? 0 : (width < kMediumBorderLimit ? 1 : 2);
  switch (dash) {
    case kDashSolid: return weight == 0 ? u"thin" : (weight == 1 ? u"medium" : u"thick");
    case kDashDash: return u"dashed";
    case kDashDot: return u"dotted";
    case kDashDashDot: return weight == 0 ? u"dashDot" : u"mediumDashDot";
    case kDashDashDotDot: return weight == 0 ? u"dashDotDot" : u"mediumDashDotDot";
  }
  return u"thin";
}

CCellStyleRegistry::CCellStyleRegistry() {
  fillKeys_ = {u"none", u"gray125"};
  fillsXml_ = MakeFillElement(u"none", {}) + MakeFillElement(u"gray125", {});

  borderSets_.push_back(CellBorderSet{});
  bordersXml_ =
      XmlElement(u"border").Wrap(XmlElement(u"left").Empty() + XmlElement(u"right").Empty() +
                                 XmlElement(u"top").Empty() + XmlElement(u"bottom").Empty());
  CellBorderSet thin;
  for (int side = 0; side < 4; ++side) {
    thin.colors[side] = {0, 0, 0, 255};
    thin.widths[side] = kDefaultBorderWidth;
  }
  borderSets_.push_back(thin);
  bordersXml_ += MakeBorderElement(thin);

  CellFormatRecord first;
  first.vertical = u"center";
  first.horizontal = u"left";
  cellFormats_.push_back(first);
  cellXfsXml_ = MakeCellXf(first);

  fontKeys_.push_back({u"Verdana", u"10"});
  fontsXml_ = MakeFontElement(fontKeys_.front());
}

int CCellStyleRegistry::AddFont(const WString& name, int size) {
  const FontKey key{name, IntToWString(10, size)};
  for (std::size_t i = 0; i < fontKeys_.size(); ++i) {
    if (fontKeys_[i].name == key.name && fontKeys_[i].size == key.size) return static_cast<int>(i);
  }
  fontKeys_.push_back(key);
  fontsXml_ += MakeFontElement(key);
  return static_cast<int>(fontKeys_.size()) - 1;
}

int CCellStyleRegistry::AddFill(double red, double green, double blue, double alpha) {
  const WString key = alpha == 0 ? WString(u"none") : ColorHex(red, green, blue);
  for (std::size_t i = 0; i < fillKeys_.size(); ++i) {
    if (fillKeys_[i] == key) return static_cast<int>(i);
  }
  fillKeys_.push_back(key);
  fillsXml_ += MakeFillElement(u"solid", key);
  return static_cast<int>(fillKeys_.size()) - 1;
}

int CCellStyleRegistry::AddBorder(const CellBorderSet& set) {
  for (std::size_t i = 1; i < borderSets_.size(); ++i) {
    if (IsSameBorderSet(borderSets_[i], set)) return static_cast<int>(i);
  }
  bool anySide = false;
  for (const RgbaColor& color : set.colors) anySide = anySide || color.alpha != 0;
  if (!anySide) return 0;
  borderSets_.push_back(set);
  bordersXml_ += MakeBorderElement(set);
  return static_cast<int>(borderSets_.size()) - 1;
}

int CCellStyleRegistry::AddCellXf(int borderId, int fillId, const WString& vertical,
                                  const WString& horizontal, int fontId, bool wrapText) {
  return AddRecord(CellFormatRecord{fillId, borderId, vertical, horizontal, wrapText, fontId, 0});
}

int CCellStyleRegistry::AddRecord(CellFormatRecord record) {
  for (std::size_t i = 0; i < cellFormats_.size(); ++i) {
    const CellFormatRecord& r = cellFormats_[i];
    if (r.fillId == record.fillId && r.borderId == record.borderId &&
        r.vertical == record.vertical && r.horizontal == record.horizontal &&
        r.wrapText == record.wrapText && r.fontId == record.fontId &&
        r.numFmtId == record.numFmtId) {
      return static_cast<int>(i);
    }
  }
  cellXfsXml_ += MakeCellXf(record);
  cellFormats_.push_back(std::move(record));
  return static_cast<int>(cellFormats_.size()) - 1;
}

int CCellStyleRegistry::AddNumberFormat(const WString& code) {
  for (const BuiltInNumberFormat& builtIn : kBuiltInNumberFormats) {
    if (code == builtIn.code) return builtIn.id;
  }
  const auto known = std::find(numberFormatCodes_.begin(), numberFormatCodes_.end(), code);
  const std::size_t index = static_cast<std::size_t>(known - numberFormatCodes_.begin());
  if (known == numberFormatCodes_.end()) numberFormatCodes_.push_back(code);
  return kFirstOwnNumberFormatId + static_cast<int>(index);
}

int CCellStyleRegistry::WithNumberFormat(int cellXf, int numFmtId) {
  if (cellXf < 0 || cellXf >= static_cast<int>(cellFormats_.size())) return cellXf;
  CellFormatRecord record = cellFormats_[static_cast<std::size_t>(cellXf)];
  record.numFmtId = numFmtId;
  return AddRecord(std::move(record));
}

WString CCellStyleRegistry::BuildStyleContent() const {
  auto counted = [](const char16_t* name, std::size_t count, const WString& items) {
    return XmlElement(name).Attr(u"count", static_cast<int>(count)).Wrap(items);
  };
  WString numberFormats;
  for (std::size_t i = 0; i < numberFormatCodes_.size(); ++i) {
    numberFormats += XmlElement(u"numFmt")
                         .Attr(u"numFmtId", kFirstOwnNumberFormatId + static_cast<int>(i))
                         .Attr(u"formatCode", EscapeXmlAttribute(numberFormatCodes_[i]))
                         .Empty();
  }
  const WString numFmts = numberFormats.empty()
                              ? WString()
                              : counted(u"numFmts", numberFormatCodes_.size(), numberFormats);
  return numFmts + counted(u"fonts", fontKeys_.size(), fontsXml_) +
         counted(u"fills", fillKeys_.size(), fillsXml_) +
         counted(u"borders", borderSets_.size(), bordersXml_) + MakeCellStyleXfs() +
         counted(u"cellXfs", cellFormats_.size(), cellXfsXml_) + MakeCellStyles();
}
