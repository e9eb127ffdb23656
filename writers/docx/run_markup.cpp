// Runs of words, the blanks and tabs between them, colours and links.
#include "writers/docx/run_markup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/markup.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/property_order.h"
#include "writers/docx/text_styles.h"

using docx::RunPart;
using docx::Twips;

namespace {

// A run stands on a line of its own among the paragraph's parts, written whole on that line:
// runs are most of a document, and the line breaks and tabs inside them were a fifth of its
// bytes.
constexpr int kRunDepth = docx::kParagraphPartDepth;
// Page links longer than this are not page numbers (and would not fit an int).
constexpr std::size_t kMaxLinkPageDigits = 9;
// WordprocessingML takes horizontal scales of 1 to 600 percent.
constexpr int kMinScalePercent = 1;
constexpr int kMaxScalePercent = 600;
// WordprocessingML takes font sizes of 1 to 1638 points.
constexpr float kMinFontPoints = 1;
constexpr float kMaxFontPoints = 1638;

// Font sizes are written in half points (RunHalfPoints keeps them within what Word takes).
std::string SizesXml(int halfPoints) {
  return Utf8XmlElement("w:sz").Attr("w:val", halfPoints).EmptySpaced() +
         Utf8XmlElement("w:szCs").Attr("w:val", halfPoints).EmptySpaced();
}

std::string ScaleXml(int scale) {
  return Utf8XmlElement("w:w")
      .Attr("w:val", std::clamp(scale, kMinScalePercent, kMaxScalePercent))
      .EmptySpaced();
}
std::string SpacingXml(float spacing) {
  return Utf8XmlElement("w:spacing").Attr("w:val", Twips(spacing)).EmptySpaced();
}

std::string FlagXml(const char* name) { return Utf8XmlElement(name).EmptySpaced(); }

// Pair kerning from the smallest size up (the value is in half points).
std::string KernXml() { return Utf8XmlElement("w:kern").Attr("w:val", 1).EmptySpaced(); }

// A run of the given properties (none: no w:rPr at all) and content, on a line of its own.
std::string RunXml(const std::string& properties, const std::string& content) {
  return XmlLine<char>(kRunDepth) +
         Utf8XmlElement("w:r").Wrap(
             (properties.empty() ? std::string() : Utf8XmlElement("w:rPr").Wrap(properties)) +
             content);
}

// The font, colour and size of a run, each left out where the paragraph's style (may be null)
// gives it already.
void AddLook(docx::PropertyChildren<RunPart>& properties, const TextLook& look,
             const TextLook* inherited) {
  if (inherited == nullptr || look.font != inherited->font)
    properties.Add(RunPart::kFonts, RunFontsXml(look.font));
  if (inherited == nullptr || look.color != inherited->color) {
    properties.Add(RunPart::kColor,
                   Utf8XmlElement("w:color").Attr("w:val", look.color).EmptySpaced());
  }
  if (inherited == nullptr || look.halfPoints != inherited->halfPoints)
    properties.Add(RunPart::kSize, SizesXml(look.halfPoints));
}

// Bold and italic; right-to-left text takes them from their complex-script twins, so it gets
// both.
void AddBoldItalic(docx::PropertyChildren<RunPart>& properties, const nsPDFData::CTextWord& word) {
  const bool complex = word.rightToLeft != 0;
  if (word.format.bold) {
    properties.Add(RunPart::kBold, FlagXml("w:b"));
    if (complex) properties.Add(RunPart::kBoldComplex, FlagXml("w:bCs"));
  }
  if (word.format.italic) {
    properties.Add(RunPart::kItalic, FlagXml("w:i"));
    if (complex) properties.Add(RunPart::kItalicComplex, FlagXml("w:iCs"));
  }
}

// The run's text; blanks at either end are kept only when the element says so.
std::string TextXml(const std::string& escapedText) {
  Utf8XmlElement text("w:t");
  if (!escapedText.empty() && (escapedText.front() == ' ' || escapedText.back() == ' '))
    text.Attr("xml:space", "preserve");
  return text.Wrap(escapedText);
}

// The run wrapped in a link: to a bookmark of the document, or through a relationship.
std::string LinkXml(Utf8XmlElement link, const std::string& run) {
  return docx::LinesAround(kRunDepth, link.Attr("w:history", "1"), run);
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool IsIntBetween(double value, double upper, double lower) {
  const double truncated = static_cast<double>(static_cast<long long>(value));
  return lower <= truncated && truncated <= upper;
}

std::string HighlightColorName(double red, double green, double blue) {
  const int r = static_cast<int>(red);
  const int g = static_cast<int>(green);
  const int b = static_cast<int>(blue);
  // A colour whose channels lie this close together is a shade of gray, named by its band; the
  // bands overlap at 150 and 151, which stay dark.
  constexpr int kNearGrayDifference = 20;
  struct GrayBand {
    const char* name;
    double low, high;
  };
  static const GrayBand kGrayBands[] = {
      {"black", 0, 40}, {"darkGray", 41, 151}, {"lightGray", 150, 240}};
  if (std::abs(r - g) <= kNearGrayDifference && std::abs(g - b) <= kNearGrayDifference) {
    for (const GrayBand& band : kGrayBands) {
      if (IsIntBetween(red, band.high, band.low) && IsIntBetween(green, band.high, band.low) &&
          IsIntBetween(blue, band.high, band.low)) {
        return band.name;
      }
    }
  }
  // Other colours: the first row whose channel ranges hold the colour; yellow when none does.
  struct Row {
    const char* name;
    double rLow, rHigh, gLow, gHigh, bLow, bHigh;
  };
  static const Row kRows[] = {
      {"darkCyan", 0, 55, 41, 199, 41, 199},       {"darkCyan", 20, 75, 31, 128, 31, 128},
      {"cyan", 0, 220, 190, 255, 180, 255},        {"darkGreen", 0, 55, 41, 191, 0, 55},
      {"darkGreen", 55, 90, 41, 191, 55, 100},     {"green", 0, 200, 170, 255, 0, 200},
      {"darkMagenta", 41, 190, 0, 90, 41, 190},    {"magenta", 180, 255, 0, 220, 120, 255},
      {"red", 200, 255, 0, 220, 0, 220},           {"darkRed", 41, 229, 0, 41, 0, 41},
      {"yellow", 170, 255, 170, 255, 0, 190},      {"darkYellow", 46, 190, 46, 190, 0, 50},
      {"darkYellow", 150, 190, 150, 190, 41, 149}, {"blue", 0, 180, 0, 180, 140, 255},
      {"darkBlue", 0, 65, 0, 100, 41, 179},
  };
  for (const Row& row : kRows) {
    if (IsIntBetween(red, row.rHigh, row.rLow) && IsIntBetween(green, row.gHigh, row.gLow) &&
        IsIntBetween(blue, row.bHigh, row.bLow)) {
      return row.name;
    }
  }
  return "yellow";
}

std::string BuildUnderlineXml(const nsPDFData::CTextWord& word) {
  const CharFormat& f = word.format;
  return Utf8XmlElement("w:u")
      // Every underline kind but the double one is written single.
      .Attr("w:val", f.underlineKind == kUnderlineDouble ? "double" : "single")
      .Attr("w:color", RgbToHexLower<char>(static_cast<int>(f.underlineRed),
                                           static_cast<int>(f.underlineGreen),
                                           static_cast<int>(f.underlineBlue)))
      .EmptySpaced();
}

std::string BuildHighlightXml(double red, double green, double blue) {
  return Utf8XmlElement("w:highlight")
      .Attr("w:val", HighlightColorName(red, green, blue))
      .EmptySpaced();
}

std::string RunFontsXml(const std::string& escapedFont) {
  return Utf8XmlElement("w:rFonts")
      .Attr("w:ascii", escapedFont)
      .Attr("w:hAnsi", escapedFont)
      .Attr("w:cs", escapedFont)
      .Attr("w:eastAsia", escapedFont)
      .Empty();
}

// A size from the file outside the range Word takes (or not a number) is brought inside before
// it is counted.
int RunHalfPoints(float size) {
  const float points =
      std::isnan(size) ? kMinFontPoints : std::clamp(size, kMinFontPoints, kMaxFontPoints);
  return static_cast<int>(2 * points);
}

std::string RunColorHex(const nsPDFData::CTextWord& word) {
  return RgbToHexLower<char>(static_cast<int>(255 * word.red), static_cast<int>(255 * word.green),
                             static_cast<int>(255 * word.blue));
}

std::string WordPropertiesXml(const nsPDFData::CTextWord& word, const TextLook* inherited) {
  const CharFormat& f = word.format;
  docx::PropertyChildren<RunPart> properties;
  AddLook(properties, LookOfWord(word), inherited);
  AddBoldItalic(properties, word);
  if (f.strike) properties.Add(RunPart::kStrike, FlagXml("w:strike"));
  if (word.rightToLeft) properties.Add(RunPart::kRightToLeft, FlagXml("w:rtl"));
  if (word.scalePercent != 100) properties.Add(RunPart::kScale, ScaleXml(word.scalePercent));
  if (word.kerned) properties.Add(RunPart::kKern, KernXml());
  if (word.charSpacing != 0) properties.Add(RunPart::kSpacing, SpacingXml(word.charSpacing));
  if (f.underline) properties.Add(RunPart::kUnderline, BuildUnderlineXml(word));
  if (word.highlighted) {
    properties.Add(RunPart::kHighlight,
                   BuildHighlightXml(word.highlightRed, word.highlightGreen, word.highlightBlue));
  }
  return properties.Markup();
}

std::string PlainRunXml(const std::string& properties, const std::string& escapedText) {
  return RunXml(properties, TextXml(escapedText));
}

std::string DocxPageMarkup::BuildRunXml(const nsPDFData::CTextWord& word,
                                        const TextLook* inherited) {
  const std::string run =
      PlainRunXml(WordPropertiesXml(word, inherited), EscapeXmlMarkupToUtf8(word.text));

  switch (word.linkKind) {
    case kLinkPage: {
      // Page bookmarks are named by position in the job; a page the job left out has none, so
      // the link would lead nowhere and the word stays plain text.
      const int target = ParseLinkPage(word.linkText);
      const int position = target > 0 ? job_.LinkPosition(target) : 0;
      if (position == 0) return run;
      return LinkXml(Utf8XmlElement("w:hyperlink").Attr("w:anchor", PageBookmarkName(position)),
                     run);
    }
    case kLinkWeb:
    case kLinkMail: {
      if (word.linkText.empty()) return run;
      const int number = NextRelationshipId(relationships_);
      relationships_.push_back(DocxRelationship{word.linkKind == kLinkMail
                                                    ? DocxRelationshipKind::kMailLink
                                                    : DocxRelationshipKind::kWebLink,
                                                word.linkText});
      return LinkXml(Utf8XmlElement("w:hyperlink").Attr("r:id", RelationshipId(number)), run);
    }
    default: return run;
  }
}

std::string GapPropertiesXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next,
                             const TextLook* inherited) {
  const CharFormat& f = word.format;
  docx::PropertyChildren<RunPart> properties;
  // The blanks take their word's look, so that a word and the gap after it can share a run.
  AddLook(properties, LookOfWord(word), inherited);
  AddBoldItalic(properties, word);
  // Blanks between two right-to-left runs read right to left with them, in one run.
  if (next != nullptr && word.rightToLeft && next->rightToLeft)
    properties.Add(RunPart::kRightToLeft, FlagXml("w:rtl"));
  if (next != nullptr && f.strike && next->format.strike)
    properties.Add(RunPart::kStrike, FlagXml("w:strike"));
  if (next != nullptr && f.underline && next->format.underline) {
    properties.Add(RunPart::kUnderline, BuildUnderlineXml(word));
  }
  if (next != nullptr && word.highlighted && next->highlighted) {
    properties.Add(RunPart::kHighlight,
                   BuildHighlightXml(word.highlightRed, word.highlightGreen, word.highlightBlue));
  }
  if (word.scalePercentAlt != 100) properties.Add(RunPart::kScale, ScaleXml(word.scalePercentAlt));
  if (word.kerned) properties.Add(RunPart::kKern, KernXml());
  if (word.spaceAdjust != 0) properties.Add(RunPart::kSpacing, SpacingXml(word.spaceAdjust));
  return properties.Markup();
}

std::string GapBlanks(const nsPDFData::CTextWord& word) {
  return std::string(static_cast<std::size_t>(word.spacesAfter > 0 ? word.spacesAfter : 0), ' ');
}

std::string BuildGapRunXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next) {
  return PlainRunXml(GapPropertiesXml(word, next, nullptr), GapBlanks(word));
}

void DocxRunList::AddText(std::string properties, const std::string& escapedText) {
  if (pending_ && properties == pendingProperties_) {
    pendingText_ += escapedText;
    return;
  }
  Flush();
  pending_ = true;
  pendingProperties_ = std::move(properties);
  pendingText_ = escapedText;
}

void DocxRunList::AddRun(const std::string& markup) {
  Flush();
  markup_ += markup;
}

std::string DocxRunList::Take() {
  Flush();
  return std::move(markup_);
}

void DocxRunList::Flush() {
  if (!pending_) return;
  markup_ += PlainRunXml(pendingProperties_, pendingText_);
  pending_ = false;
}

std::string BuildTabRunXml() {
  return XmlLine<char>(kRunDepth) + Utf8XmlElement("w:r").Wrap(Utf8XmlElement("w:tab").Empty());
}

std::string BuildRelationshipTarget(const DocxRelationship& relationship, bool addWebScheme) {
  std::string target = EscapeXmlAttributeToUtf8(relationship.target);
  if (relationship.kind == DocxRelationshipKind::kMailLink && !StartsWith(target, "mailto:")) {
    target = "mailto:" + target;
  }
  if (relationship.kind == DocxRelationshipKind::kWebLink && addWebScheme &&
      !StartsWith(target, "http://") && !StartsWith(target, "https://")) {
    target = "http://" + target;
  }
  return target;
}

int ParseLinkPage(const WString& text) {
  if (text.empty() || text.size() > kMaxLinkPageDigits) return 0;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}
