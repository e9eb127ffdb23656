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
  const char* code;
};
constexpr BuiltInNumberFormat kBuiltInNumberFormats[] = {
    {1, "0"}, {2, "0.00"}, {3, "#,##0"}, {4, "#,##0.00"}};
// SpreadsheetML leaves the ids below this one to built-in formats. A code's own id is this number
// plus its position in the registry's list, so codes must not be removed or reordered once an id
// has been handed out.
constexpr int kFirstOwnNumberFormatId = 164;
// The thin black border every table cell gets without kept formatting.
constexpr float kDefaultBorderWidth = 0.2f;

// Six upper-case hex digits of three 0..255 channels, each truncated and kept in range.
std::string ColorHex(double red, double green, double blue) {
  auto channel = [](double value) {
    // Written as a negated comparison so that NaN gives 0 as well as negative values do; a plain
    // test for values below zero would let NaN through to the conversion.
    if (!(value > 0)) return 0.0f;
    return static_cast<float>(std::min(value, 255.0));
  };
  std::string hex;
  for (double value : {red, green, blue}) {
    std::string digits = ColorComponentToHex<char>(channel(value));
    // A small channel may convert to a single digit; without the leading zero the colour would
    // have fewer than six digits and the later channels would shift.
    if (digits.size() < 2) digits.insert(digits.begin(), '0');
    hex += digits;
  }
  return hex;
}

// Alpha counts too, so a visible and an invisible side of the same colour are different.
bool IsSameColor(const RgbaColor& a, const RgbaColor& b) {
  return std::fabs(a.red - b.red) < kSameColorTolerance &&
         std::fabs(a.green - b.green) < kSameColorTolerance &&
         std::fabs(a.blue - b.blue) < kSameColorTolerance &&
         std::fabs(a.alpha - b.alpha) < kSameColorTolerance;
}

// Dash class and width are compared exactly, even on sides whose alpha is 0.
bool IsSameBorderSet(const CellBorderSet& a, const CellBorderSet& b) {
  for (int side = 0; side < 4; ++side) {
    if (!IsSameColor(a.colors[side], b.colors[side]) || a.dashes[side] != b.dashes[side] ||
        a.widths[side] != b.widths[side]) {
      return false;
    }
  }
  return true;
}

std::string MakeBorderSide(const char* name, const std::string& style, const std::string& color,
                           double alpha) {
  // An invisible side keeps its element but gets no style, which draws no line. Any other alpha is
  // drawn opaque, as the colour is always written with FF in front.
  if (alpha == 0) return Utf8XmlElement(name).Empty();
  return Utf8XmlElement(name)
      .Attr("style", style)
      .Wrap(Utf8XmlElement("color").Attr("rgb", "FF" + color).Empty());
}

std::string MakeBorderElement(const CellBorderSet& set) {
  // These names give the index of each side in the arrays of CellBorderSet, and are also the order
  // in which the schema wants the elements. Reordering them would move lines to other sides of the
  // cell.
  static constexpr const char* kSideNames[4] = {"left", "right", "top", "bottom"};
  std::string sides;
  for (int side = 0; side < 4; ++side) {
    const RgbaColor& color = set.colors[side];
    sides += MakeBorderSide(kSideNames[side], BorderStyleName(set.dashes[side], set.widths[side]),
                            ColorHex(color.red, color.green, color.blue), color.alpha);
  }
  return Utf8XmlElement("border").Wrap(sides);
}

// A fill: the plain pattern of the initial fills without a colour, else a solid colour.
std::string MakeFillElement(const std::string& pattern, const std::string& color) {
  if (color.empty()) {
    return Utf8XmlElement("fill").Wrap(
        Utf8XmlElement("patternFill").Attr("patternType", pattern).Empty());
  }
  // A solid pattern paints with its foreground colour, so the cell's colour goes into fgColor.
  const std::string colors = Utf8XmlElement("fgColor").Attr("rgb", "FF" + color).Empty() +
                             Utf8XmlElement("bgColor").Attr("indexed", 64).Empty();
  return Utf8XmlElement("fill").Wrap(
      Utf8XmlElement("patternFill").Attr("patternType", pattern).Wrap(colors));
}

// Just size and name make a font here; emphasis and colour are written with the rich text runs.
// The name comes from the page and is escaped, while the size is already plain decimal text.
std::string MakeFontElement(const FontKey& key) {
  return Utf8XmlElement("font").Wrap(
      Utf8XmlElement("sz").Attr("val", key.size).Empty() +
      Utf8XmlElement("name").Attr("val", EscapeXmlAttributeToUtf8(key.name)).Empty());
}

std::string MakeCellXf(const CellFormatRecord& record) {
  Utf8XmlElement xf("xf");
  // Format 0 is the default, so the attribute can be left out for it.
  if (record.numFmtId != 0) xf.Attr("numFmtId", record.numFmtId).Attr("applyNumberFormat", 1);
  xf.Attr("fontId", record.fontId)
      .Attr("fillId", record.fillId)
      .Attr("borderId", record.borderId)
      .Attr("xfId", 0);
  if (record.borderId != 0) xf.Attr("applyBorder", 1);
  // Fills 0 and 1 are the two initial fills, which give a cell no colour of its own.
  if (record.fillId != 0 && record.fillId != 1) xf.Attr("applyFill", 1);
  xf.Attr("applyAlignment", 1);
  Utf8XmlElement alignment("alignment");
  if (record.wrapText) alignment.Attr("wrapText", 1);
  if (!record.horizontal.empty()) alignment.Attr("horizontal", record.horizontal);
  if (!record.vertical.empty()) alignment.Attr("vertical", record.vertical);
  return xf.Wrap(alignment.Empty());
}

// Both formats point at font, fill and border 0, which the constructor registers. The count is
// written by hand and must change with the number of xf elements.
std::string MakeCellStyleXfs() {
  const std::string first =
      Utf8XmlElement("xf")
          .Attr("numFmtId", 0)
          .Attr("fontId", 0)
          .Attr("fillId", 0)
          .Attr("borderId", 0)
          .Wrap(Utf8XmlElement("alignment").Attr("vertical", "center").Empty());
  const std::string second = Utf8XmlElement("xf")
                                 .Attr("numFmtId", 0)
                                 .Attr("fontId", 0)
                                 .Attr("fillId", 0)
                                 .Attr("borderId", 0)
                                 .Attr("applyNumberFormat", 0)
                                 .Attr("applyFill", 0)
                                 .Attr("applyBorder", 0)
                                 .Attr("applyAlignment", 0)
                                 .Attr("applyProtection", 0)
                                 .Wrap(Utf8XmlElement("alignment").Attr("vertical", "top").Empty() +
                                       Utf8XmlElement("protection").Attr("locked", 0).Empty());
  return Utf8XmlElement("cellStyleXfs").Attr("count", 2).Wrap(first + second);
}

// The named style "Normal" over the first cell style format, which readers take as the
// workbook's default style.
std::string MakeCellStyles() {
  return Utf8XmlElement("cellStyles")
      .Attr("count", 1)
      .Wrap(Utf8XmlElement("cellStyle")
                .Attr("name", "Normal")
                .Attr("xfId", 0)
                .Attr("builtinId", 0)
                .Empty());
}

}  // namespace

std::string BorderStyleName(DashClass dash, float width) {
  // The limits belong to the heavier class: 0.2 gives weight 0, 0.3 gives 1 and 0.45 gives 2. A
  // solid line then reads thin, medium or thick.
  const int weight = width < kThinBorderLimit ? 0 : (width < kMediumBorderLimit ? 1 : 2);
  switch (dash) {
    case kDashSolid: return weight == 0 ? "thin" : (weight == 1 ? "medium" : "thick");
    case kDashDash: return "dashed";
    case kDashDot: return "dotted";
    // The file format has no thick variant of the dash-dot styles, so weights 1 and 2 share the
    // medium one.
    case kDashDashDot: return weight == 0 ? "dashDot" : "mediumDashDot";
    case kDashDashDotDot: return weight == 0 ? "dashDotDot" : "mediumDashDotDot";
  }
  // Reached when the value is none of the listed dash classes; the result is still a style name
  // readers accept.
  return "thin";
}

// The order of registration here fixes the indexes that other code relies on. Each key list and
// its XML string grow together, because an element's position in the XML is the index cells refer
// to.
CCellStyleRegistry::CCellStyleRegistry() {
  // Readers reserve the first two fills for these patterns, so page colours have to start at index
  // 2.
  fillKeys_ = {"none", "gray125"};
  fillsXml_ = MakeFillElement("none", {}) + MakeFillElement("gray125", {});

  borderSets_.push_back(CellBorderSet{});
  bordersXml_ = Utf8XmlElement("border").Wrap(
      Utf8XmlElement("left").Empty() + Utf8XmlElement("right").Empty() +
      Utf8XmlElement("top").Empty() + Utf8XmlElement("bottom").Empty());
  CellBorderSet thin;
  for (int side = 0; side < 4; ++side) {
    thin.colors[side] = {0, 0, 0, 255};
    thin.widths[side] = kDefaultBorderWidth;
  }
  borderSets_.push_back(thin);
  bordersXml_ += MakeBorderElement(thin);

  CellFormatRecord first;
  first.vertical = "center";
  first.horizontal = "left";
  cellFormats_.push_back(first);
  cellXfsXml_ = MakeCellXf(first);

  fontKeys_.push_back({u"Verdana", "10"});
  fontsXml_ = MakeFontElement(fontKeys_.front());
}

int CCellStyleRegistry::AddFont(const WString& name, int size) {
  // The 10 is the number base, not a size. Names are compared exactly, so the same name at sizes
  // 10 and 11, or in different letter case, makes two fonts.
  const FontKey key{name, IntToUtf8(10, size)};
  for (std::size_t i = 0; i < fontKeys_.size(); ++i) {
    if (fontKeys_[i].name == key.name && fontKeys_[i].size == key.size) return static_cast<int>(i);
  }
  fontKeys_.push_back(key);
  fontsXml_ += MakeFontElement(key);
  return static_cast<int>(fontKeys_.size()) - 1;
}

int CCellStyleRegistry::AddFill(double red, double green, double blue, double alpha) {
  // Fills are compared by their hex text, so colours that come out as the same six digits share
  // one fill. Alpha 0 gives the key "none", which the loop finds at index 0, so it never reaches
  // the solid fill below. Any other alpha is written opaque.
  const std::string key = alpha == 0 ? std::string("none") : ColorHex(red, green, blue);
  for (std::size_t i = 0; i < fillKeys_.size(); ++i) {
    if (fillKeys_[i] == key) return static_cast<int>(i);
  }
  fillKeys_.push_back(key);
  fillsXml_ += MakeFillElement("solid", key);
  return static_cast<int>(fillKeys_.size()) - 1;
}

int CCellStyleRegistry::AddBorder(const CellBorderSet& set) {
  // Starts at 1 because border 0 is chosen by the alpha test below, not by comparing sets.
  for (std::size_t i = 1; i < borderSets_.size(); ++i) {
    if (IsSameBorderSet(borderSets_[i], set)) return static_cast<int>(i);
  }
  bool anySide = false;
  for (const RgbaColor& color : set.colors) anySide = anySide || color.alpha != 0;
  // A set with four invisible sides is never stored, whatever its widths and dashes.
  if (!anySide) return 0;
  borderSets_.push_back(set);
  bordersXml_ += MakeBorderElement(set);
  return static_cast<int>(borderSets_.size()) - 1;
}

int CCellStyleRegistry::AddCellXf(int borderId, int fillId, const std::string& vertical,
                                  const std::string& horizontal, int fontId, CellTextWrap wrap) {
  const bool wrapText = wrap == CellTextWrap::kWrap;
  // The record begins with fillId and then borderId, the reverse of the parameters here. Both are
  // int, so a swap would compile unnoticed. The number format starts as general; WithNumberFormat
  // derives the others.
  return AddRecord(CellFormatRecord{fillId, borderId, vertical, horizontal, wrapText, fontId, 0});
}

int CCellStyleRegistry::AddRecord(CellFormatRecord record) {
  for (std::size_t i = 0; i < cellFormats_.size(); ++i) {
    const CellFormatRecord& r = cellFormats_[i];
    // A field added to CellFormatRecord has to be compared here too, or two formats that differ
    // just in that field would share an index.
    if (r.fillId == record.fillId && r.borderId == record.borderId &&
        r.vertical == record.vertical && r.horizontal == record.horizontal &&
        r.wrapText == record.wrapText && r.fontId == record.fontId &&
        r.numFmtId == record.numFmtId) {
      return static_cast<int>(i);
    }
  }
  // The XML is made before the record is moved into the list, since the move may leave its strings
  // empty.
  cellXfsXml_ += MakeCellXf(record);
  cellFormats_.push_back(std::move(record));
  return static_cast<int>(cellFormats_.size()) - 1;
}

int CCellStyleRegistry::AddNumberFormat(const std::string& code) {
  for (const BuiltInNumberFormat& builtIn : kBuiltInNumberFormats) {
    // The code must match character for character: "0.00" gives 2, while "0.000" becomes a format
    // of the workbook's own, 164 if it is the first and 165 if it is the second.
    if (code == builtIn.code) return builtIn.id;
  }
  const auto known = std::find(numberFormatCodes_.begin(), numberFormatCodes_.end(), code);
  // Taken before the push: for a new code the search ends at the end of the list, so this is
  // already the position the code is about to get.
  const std::size_t index = static_cast<std::size_t>(known - numberFormatCodes_.begin());
  if (known == numberFormatCodes_.end()) numberFormatCodes_.push_back(code);
  return kFirstOwnNumberFormatId + static_cast<int>(index);
}

int CCellStyleRegistry::WithNumberFormat(int cellXf, int numFmtId) {
  // An index that names no format comes back unchanged and registers nothing.
  if (cellXf < 0 || cellXf >= static_cast<int>(cellFormats_.size())) return cellXf;
  // A copy, because cells already using the format must keep it, and because AddRecord may grow
  // the vector, which would invalidate a reference into it.
  CellFormatRecord record = cellFormats_[static_cast<std::size_t>(cellXf)];
  record.numFmtId = numFmtId;
  return AddRecord(std::move(record));
}

// Changes nothing in the registry, but the result covers just what is registered so far, so it
// belongs after the last cell has its format.
std::string CCellStyleRegistry::BuildStyleContent() const {
  auto counted = [](const char* name, std::size_t count, const std::string& items) {
    return Utf8XmlElement(name).Attr("count", static_cast<int>(count)).Wrap(items);
  };
  std::string numberFormats;
  for (std::size_t i = 0; i < numberFormatCodes_.size(); ++i) {
    // The ids repeat the sum in AddNumberFormat, so they match those stored in the cell formats.
    // Codes are escaped because they stand in an attribute.
    numberFormats += Utf8XmlElement("numFmt")
                         .Attr("numFmtId", kFirstOwnNumberFormatId + static_cast<int>(i))
                         .Attr("formatCode", EscapeXmlAttribute(numberFormatCodes_[i]))
                         .Empty();
  }
  // Left out altogether when there are no own formats, rather than written with a count of 0.
  const std::string numFmts = numberFormats.empty()
                                  ? std::string()
                                  : counted("numFmts", numberFormatCodes_.size(), numberFormats);
  // The schema fixes this sequence of elements, and a reader may reject the styles part if they
  // are reordered. Each count comes from the key list that grew along with its XML.
  return numFmts + counted("fonts", fontKeys_.size(), fontsXml_) +
         counted("fills", fillKeys_.size(), fillsXml_) +
         counted("borders", borderSets_.size(), bordersXml_) + MakeCellStyleXfs() +
         counted("cellXfs", cellFormats_.size(), cellXfsXml_) + MakeCellStyles();
}
