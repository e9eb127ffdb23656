// Rich text runs of workbook cells. A word's gap to the word before it becomes as many spaces as
// fit in it, measured in the font of the line's first word, so that a cell reads as the line
// looked; words that touch are still kept apart by one space.
#include "writers/xlsx/cell_runs.h"

#include <algorithm>
#include <cmath>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "model/run_joining.h"

namespace {

// A number cell keeps at most this many significant digits; more would be rounded away.
constexpr int kMaxNumberDigits = 15;
// The most spaces one gap becomes: a gap across a whole page is a few hundred; more means a
// broken measurement, not a wider gap.
constexpr double kMaxGapSpaces = 4096.0;

int SignificantDigits(const std::string& digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? 0 : static_cast<int>(digits.size() - first);
}

std::string ColorChannelHex(double fraction) {
  const double scaled = std::clamp(fraction * 255.0, 0.0, 255.0);
  std::string digits = ColorComponentToHex<char>(static_cast<float>(scaled));
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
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

std::string GapToSpaces(float x, float prevEnd, float spaceWidth, float& gap) {
  gap = x - prevEnd;
  if (spaceWidth <= gap) {
    const double count = std::trunc(static_cast<double>(gap) / spaceWidth);
    if (!std::isfinite(count) || count <= 0) return {};
    return std::string(static_cast<std::size_t>(std::min(count, kMaxGapSpaces)), ' ');
  }
  return " ";
}

bool IsAllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

namespace {

// Whole-part digits grouped by thousands separators: one to three digits, then groups of three.
bool IsGroupedDigits(const std::string& text) {
  const std::size_t first = text.find(',');
  if (first == std::string::npos || first == 0 || first > 3) return false;
  if (!IsAllDigits(text.substr(0, first))) return false;
  for (std::size_t at = first; at < text.size(); at += 4) {
    if (text[at] != ',' || at + 4 > text.size() || !IsAllDigits(text.substr(at + 1, 3)))
      return false;
  }
  return true;
}

std::string Zeros(std::size_t count) { return std::string(count, '0'); }

}  // namespace

bool ReadCellNumber(const WString& text, CellNumber& number) {
  // A number is ASCII throughout; any other character leaves the text as text.
  if (!std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) return false;
  std::string rest(text.begin(), text.end());
  const bool negative = !rest.empty() && rest[0] == '-';
  if (negative) rest.erase(0, 1);
  const std::size_t point = rest.find('.');
  std::string whole = point == std::string::npos ? rest : rest.substr(0, point);
  const std::string fraction = point == std::string::npos ? std::string() : rest.substr(point + 1);
  if (point != std::string::npos && !IsAllDigits(fraction)) return false;
  const bool grouped = IsGroupedDigits(whole);
  if (grouped) whole.erase(std::remove(whole.begin(), whole.end(), ','), whole.end());
  if (whole.empty() && point == 0) whole = "0";
  if (!IsAllDigits(whole)) return false;
  if (whole.size() > 1 && whole[0] == '0') return false;
  if (SignificantDigits(whole + fraction) > kMaxNumberDigits) return false;
  number.value = (negative ? std::string("-") : std::string()) + whole;
  if (point != std::string::npos) number.value += "." + fraction;
  number.format.clear();
  const std::string decimals = fraction.empty() ? std::string() : "." + Zeros(fraction.size());
  if (grouped) {
    number.format = "#,##0" + decimals;
  } else if (!fraction.empty() && fraction.back() == '0') {
    number.format = "0" + decimals;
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

void AppendRichRunStart(std::string& out, const RichRunStyle& style, RunFormatting formatting) {
  const bool keepFormatting = formatting == RunFormatting::kKept;
  out += "<r><rPr>";
  if (keepFormatting) {
    if (style.bold) out += "<b/>";
    if (style.italic) out += "<i/>";
    if (style.underline) out += style.doubleUnderline ? "<u val=\"double\"/>" : "<u/>";
    if (style.strike) out += "<strike/>";
  }
  const int size = keepFormatting ? static_cast<int>(style.size) : static_cast<int>(kPlainRunSize);
  AppendXmlTag(out, "sz").Attr("val", size).Empty();
  out += "<color rgb=\"FF";
  if (keepFormatting) {
    out += ColorChannelHex(style.red);
    out += ColorChannelHex(style.green);
    out += ColorChannelHex(style.blue);
  } else {
    out += "000000";
  }
  out += "\"/><rFont val=\"";
  AppendEscapedXmlAttributeToUtf8(out, style.fontName);
  out += "\"/></rPr><t>";
}

void AppendRichRunEnd(std::string& out, const RunMeasureContext& context, RunLineEnd end) {
  // The schema of shared strings gives t no xml:space attribute; XML keeps every blank of the
  // text anyway.
  if (end == RunLineEnd::kBreak && context.breakBetweenLines) out += "\r\n";
  out += "</t></r>";
}

std::string MakeRichRun(const RunMeasureContext& context, const RichRunStyle& style,
                        const std::string& text, RunFormatting formatting, RunLineEnd end) {
  std::string run;
  AppendRichRunStart(run, style, formatting);
  run += text;
  AppendRichRunEnd(run, context, end);
  return run;
}

std::string BuildWordRun(const RunMeasureContext& context, RunFormatting formatting,
                         const nsPDFData::CTextWord& word, const nsPDFData::CTextWord& firstWord,
                         const nsPDFData::CTextWord* previous, float prevEnd, float& gap,
                         const WordRunPlace& place) {
  const float spaceWidth =
      MeasureRunText(context, u" ", firstWord.format.fontFamily, firstWord.format.size,
                     firstWord.format.bold != 0, firstWord.format.italic != 0)
          .width;
  std::string pad;
  switch (place.gap) {
    case RunGap::kMeasured:
      if (!place.first || context.padFirstWord)
        pad = GapToSpaces(word.rect.x, prevEnd, spaceWidth, gap);
      if (previous != nullptr && nsPDFData::RunsTouch(*previous, word)) pad.clear();
      break;
    case RunGap::kOneBlank: pad = " "; break;
    case RunGap::kNone: break;
  }
  std::string text = pad + EscapeXmlMarkupToUtf8(word.text);
  if (place.prependSpace && pad.empty()) text.insert(text.begin(), ' ');
  return MakeRichRun(context, RunStyleOf(word), text, formatting, place.end);
}
