// Rich text runs of workbook cells. A word's gap to the word before it becomes as many spaces as
// fit in it, measured in the font of the line's first word, so that a cell reads as the line
// looked; words that touch are still kept apart by one space.
#include "writers/xlsx/cell_runs.h"

#include <algorithm>
#include <cmath>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "model/run_joining.h"

namespace {

// A number cell keeps at most this many significant digits; more would be rounded away.
constexpr int kMaxNumberDigits = 15;
// The most spaces one gap becomes: a gap across a whole page is a few hundred; more means a
// broken measurement, not a wider gap.
constexpr double kMaxGapSpaces = 4096.0;

int SignificantDigits(const WString& digits) {
  const std::size_t first = digits.find_first_not_of(u'0');
  return first == WString::npos ? 0 : static_cast<int>(digits.size() - first);
}

WString ColorChannelHex(double fraction) {
  const double scaled = std::clamp(fraction * 255.0, 0.0, 255.0);
  WString digits = ColorComponentToHex(static_cast<float>(scaled));
  if (digits.size() < 2) digits.insert(digits.begin(), u'0');
  return digits;
}

}  // namespace

TextExtent MeasureRunText(const RunMeasureContext& context, const WString& text,
                          const WString& fontName, float size, bool bold, bool italic) {
  TextExtent extent;
  if (context.measureText &&
      !context.measureText(text, fontName, size, bold, italic, extent.width, extent.height)) {
    extent = {};
  }
  return extent;
}

WString GapToSpaces(float x, float prevEnd, float spaceWidth, float& gap) {
  gap = x - prevEnd;
  if (spaceWidth <= gap) {
    const double count = std::trunc(static_cast<double>(gap) / spaceWidth);
    if (!std::isfinite(count) || count <= 0) return {};
    return WString(static_cast<std::size_t>(std::min(count, kMaxGapSpaces)), u' ');
  }
  return u" ";
}

bool IsAllDigits(const WString& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

namespace {

// Whole-part digits grouped by thousands separators: one to three digits, then groups of three.
bool IsGroupedDigits(const WString& text) {
  const std::size_t first = text.find(u',');
  if (first == WString::npos || first == 0 || first > 3) return false;
  if (!IsAllDigits(text.substr(0, first))) return false;
  for (std::size_t at = first; at < text.size(); at += 4) {
    if (text[at] != u',' || at + 4 > text.size() || !IsAllDigits(text.substr(at + 1, 3)))
      return false;
  }
  return true;
}

WString Zeros(std::size_t count) { return WString(count, u'0'); }

}  // namespace

bool ReadCellNumber(const WString& text, CellNumber& number) {
  WString rest = text;
  const bool negative = !rest.empty() && rest[0] == u'-';
  if (negative) rest.erase(0, 1);
  const std::size_t point = rest.find(u'.');
  WString whole = point == WString::npos ? rest : rest.substr(0, point);
  const WString fraction = point == WString::npos ? WString() : rest.substr(point + 1);
  if (point != WString::npos && !IsAllDigits(fraction)) return false;
  const bool grouped = IsGroupedDigits(whole);
  if (grouped) whole.erase(std::remove(whole.begin(), whole.end(), u','), whole.end());
  if (whole.empty() && point == 0) whole = u"0";
  if (!IsAllDigits(whole)) return false;
  if (whole.size() > 1 && whole[0] == u'0') return false;
  if (SignificantDigits(whole + fraction) > kMaxNumberDigits) return false;
  number.value = (negative ? WString(u"-") : WString()) + whole;
  if (point != WString::npos) number.value += u"." + fraction;
  number.format.clear();
  const WString decimals = fraction.empty() ? WString() : u"." + Zeros(fraction.size());
  if (grouped) {
    number.format = u"#,##0" + decimals;
  } else if (!fraction.empty() && fraction.back() == u'0') {
    number.format = u"0" + decimals;
  }
  return true;
}

RichRunStyle RunStyleOf(const CharFormat& format, double red, double green, double blue) {
  RichRunStyle style;
  style.fontName = format.fontFamily;
  style.size = format.size;
  style.bold = format.bold != 0;
  style.italic = format.italic != 0;
  style.underline = format.underline != 0;
  style.doubleUnderline = format.underlineKind == kUnderlineDouble;
  style.strike = format.strike != 0;
  style.red = red;
  style.green = green;
  style.blue = blue;
  return style;
}

RichRunStyle RunStyleOf(const nsPDFData::CTextWord& word) {
  return RunStyleOf(word.format, word.red, word.green, word.blue);
}

WString MakeRichRun(const RunMeasureContext& context, const RichRunStyle& style,
                    const WString& text, bool keepFormatting, bool lineBreak, bool isLast) {
  WString properties;
  if (keepFormatting) {
    if (style.bold) properties += XmlElement(u"b").Empty();
    if (style.italic) properties += XmlElement(u"i").Empty();
    if (style.underline) {
      properties += style.doubleUnderline ? XmlElement(u"u").Attr(u"val", u"double").Empty()
                                          : XmlElement(u"u").Empty();
    }
    if (style.strike) properties += XmlElement(u"strike").Empty();
  }
  const int size = keepFormatting ? static_cast<int>(style.size) : static_cast<int>(kPlainRunSize);
  properties += XmlElement(u"sz").Attr(u"val", size).Empty();
  const WString color = keepFormatting ? ColorChannelHex(style.red) + ColorChannelHex(style.green) +
                                             ColorChannelHex(style.blue)
                                       : WString(u"000000");
  properties += XmlElement(u"color").Attr(u"rgb", u"FF" + color).Empty();
  properties += XmlElement(u"rFont").Attr(u"val", EscapeXmlAttribute(style.fontName)).Empty();
  // The schema of shared strings gives t no xml:space attribute; XML keeps every blank of the
  // text anyway.
  WString body = text;
  if (lineBreak && context.breakBetweenLines && isLast) body += u"\r\n";
  return XmlElement(u"r").Wrap(XmlElement(u"rPr").Wrap(properties) + XmlElement(u"t").Wrap(body));
}

WString BuildWordRun(const RunMeasureContext& context, bool keepFormatting,
                     const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& firstWord,
                     const nsPDFData::CTextWord* previous, float prevEnd, bool prependSpace,
                     float& gap, bool isFirst, bool lineBreak, bool isLast) {
  const float spaceWidth =
      MeasureRunText(context, u" ", firstWord.format.fontFamily, firstWord.format.size,
                     firstWord.format.bold != 0, firstWord.format.italic != 0)
          .width;
  WString pad;
  if (!isFirst || context.padFirstWord) pad = GapToSpaces(word.rect.x, prevEnd, spaceWidth, gap);
  if (previous != nullptr && nsPDFData::RunsTouch(*previous, word)) pad.clear();
  WString text = pad + EscapeXmlMarkup(word.text);
  if (prependSpace && pad.empty()) text.insert(text.begin(), u' ');
  return MakeRichRun(context, RunStyleOf(word), text, keepFormatting, lineBreak, isLast);
}
