// Runs of words, the blanks and tabs between them, colours and links.
#include "writers/docx/run_markup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>
#include <string_view>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "model/link_address.h"
#include "writers/docx/docx_lines.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/property_order.h"
#include "writers/docx/text_styles.h"

using docx::RunPart;
using docx::Twips;

namespace {

// Page links longer than this are not page numbers (and would not fit an int).
constexpr std::size_t kMaxLinkPageDigits = 9;
// WordprocessingML takes horizontal scales of 1 to 600 percent.
constexpr int kMinScalePercent = 1;
constexpr int kMaxScalePercent = 600;
// WordprocessingML takes font sizes of 1 to 1638 points.
constexpr float kMinFontPoints = 1;
constexpr float kMaxFontPoints = 1638;

// What a run's w:rPr holds besides its look; each child is written only when set.
struct RunFlags {
  bool bold = false;
  bool boldComplex = false;
  bool italic = false;
  bool italicComplex = false;
  bool strike = false;
  float spacing = 0;  // points between characters; 0: none
  int scale = 100;    // horizontal scale in percent; 100: none
  bool kern = false;
  bool highlight = false;
  bool underline = false;
  bool rightToLeft = false;
  nsPDFData::RunShift shift = nsPDFData::RunShift::kOnLine;
  // The size written when it is not the word's own: a superscript's or a subscript's is its
  // line's text size, which readers shrink themselves.
  float size = 0;
};

// Bold and italic; right-to-left text takes them from their complex-script twins, so it gets
// both.
void SetBoldItalic(RunFlags& flags, const nsPDFData::CTextWord& word) {
  const bool complex = word.rightToLeft != 0;
  flags.bold = word.format.bold != 0;
  flags.boldComplex = flags.bold && complex;
  flags.italic = word.format.italic != 0;
  flags.italicComplex = flags.italic && complex;
}

void AppendFlag(std::string& out, const char* name) { AppendXmlTag(out, name).Empty(); }

// The attributes of w:rFonts, one per script; a run or style names one font for all of them.
constexpr std::string_view kFontScripts[] = {"w:ascii", "w:hAnsi", "w:cs", "w:eastAsia"};

// w:rFonts naming the family for every script, left out when the paragraph's style (may be
// null) names it already. The family is escaped once, straight into `out`, and compared there.
void AppendFonts(std::string& out, const WString& family, const TextLook* inherited) {
  // Most runs are in their paragraph style's font: that is found before anything is written.
  if (inherited != nullptr && EscapesToXmlAttribute(family, inherited->font)) return;
  out += "<w:rFonts ";
  out += kFontScripts[0];
  out += "=\"";
  const std::size_t fontStart = out.size();
  AppendEscapedXmlAttributeToUtf8(out, family);
  const std::size_t fontLength = out.size() - fontStart;
  const auto otherScripts = std::span(kFontScripts).subspan(1);
  // Room for the copies first: they are taken from `out` itself.
  constexpr std::size_t kAttributeFrame = 16;
  out.reserve(out.size() + otherScripts.size() * (fontLength + kAttributeFrame) + 2);
  for (const std::string_view name : otherScripts) {
    out += "\" ";
    out += name;
    out += "=\"";
    out.append(out, fontStart, fontLength);
  }
  out += "\"/>";
}

void AppendUnderline(std::string& out, const nsPDFData::CTextWord& word) {
  const CharFormat& f = word.format;
  AppendXmlTag(out, "w:u")
      // Every underline kind but the double one is written single.
      .Attr("w:val", f.underlineKind == kUnderlineDouble ? "double" : "single")
      .Attr("w:color", RgbToHexLower<char>(static_cast<int>(f.underlineRed),
                                           static_cast<int>(f.underlineGreen),
                                           static_cast<int>(f.underlineBlue)))
      .Empty();
}

// The w:rPr children of a word's run or of its gap run, in the order of their kinds: the font,
// colour and size of the word, each left out where the paragraph's style (may be null) gives
// it already, and what `flags` sets.
void AppendRunProperties(std::string& out, const nsPDFData::CTextWord& word,
                         const TextLook* inherited, const RunFlags& flags) {
  const int halfPoints = RunHalfPoints(flags.size > 0 ? flags.size : word.format.size);
  const std::string color = RunColorHex(word);
  for (int kind = 0; kind <= static_cast<int>(docx::kLastRunPart); ++kind) {
    switch (static_cast<RunPart>(kind)) {
      case RunPart::kFonts: AppendFonts(out, word.format.fontFamily, inherited); break;
      case RunPart::kBold:
        if (flags.bold) AppendFlag(out, "w:b");
        break;
      case RunPart::kBoldComplex:
        if (flags.boldComplex) AppendFlag(out, "w:bCs");
        break;
      case RunPart::kItalic:
        if (flags.italic) AppendFlag(out, "w:i");
        break;
      case RunPart::kItalicComplex:
        if (flags.italicComplex) AppendFlag(out, "w:iCs");
        break;
      case RunPart::kStrike:
        if (flags.strike) AppendFlag(out, "w:strike");
        break;
      case RunPart::kColor:
        if (inherited == nullptr || color != inherited->color)
          AppendXmlTag(out, "w:color").Attr("w:val", color).Empty();
        break;
      case RunPart::kSpacing:
        if (flags.spacing != 0)
          AppendXmlTag(out, "w:spacing").Attr("w:val", PointsToTwips(flags.spacing)).Empty();
        break;
      case RunPart::kScale:
        if (flags.scale != 100) {
          AppendXmlTag(out, "w:w")
              .Attr("w:val", std::clamp(flags.scale, kMinScalePercent, kMaxScalePercent))
              .Empty();
        }
        break;
      case RunPart::kKern:
        // Pair kerning from the smallest size up (the value is in half points).
        if (flags.kern) AppendXmlTag(out, "w:kern").Attr("w:val", 1).Empty();
        break;
      case RunPart::kSize:
        // Font sizes are written in half points (RunHalfPoints keeps them within what Word
        // takes).
        if (inherited == nullptr || halfPoints != inherited->halfPoints) {
          AppendXmlTag(out, "w:sz").Attr("w:val", halfPoints).Empty();
          AppendXmlTag(out, "w:szCs").Attr("w:val", halfPoints).Empty();
        }
        break;
      case RunPart::kHighlight:
        if (flags.highlight) {
          AppendXmlTag(out, "w:highlight")
              .Attr("w:val",
                    HighlightColorName(word.highlightRed, word.highlightGreen, word.highlightBlue))
              .Empty();
        }
        break;
      case RunPart::kUnderline:
        if (flags.underline) AppendUnderline(out, word);
        break;
      case RunPart::kVerticalAlign:
        if (flags.shift != nsPDFData::RunShift::kOnLine) {
          AppendXmlTag(out, "w:vertAlign")
              .Attr("w:val",
                    flags.shift == nsPDFData::RunShift::kSuperscript ? "superscript" : "subscript")
              .Empty();
        }
        break;
      case RunPart::kRightToLeft:
        if (flags.rightToLeft) AppendFlag(out, "w:rtl");
        break;
    }
  }
}

// The run wrapped in a link: to a bookmark of the document, or through a relationship.
std::string LinkXml(Utf8XmlElement link, const std::string& run) {
  return link.Attr("w:history", "1").Wrap(run);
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
  std::string xml;
  AppendUnderline(xml, word);
  return xml;
}

std::string RunFontsXml(const std::string& escapedFont) {
  auto fonts = Utf8XmlElement("w:rFonts");
  for (const std::string_view name : kFontScripts) fonts.Attr(name, escapedFont);
  return fonts.Empty();
}

bool EscapesToXmlAttribute(std::u16string_view text, std::string_view escaped) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const bool plain =
        unit >= 0x20 && unit < 0x7F && unit != u'&' && unit != u'<' && unit != u'>' && unit != u'"';
    // Past a plain start the rest needs the escape itself (entities, UTF-8, dropped units).
    if (!plain) return EscapeXmlAttributeToUtf8(text) == escaped;
    // The escape writes a plain unit as it is, after a start of plain units written so too.
    if (i >= escaped.size() || static_cast<unsigned char>(escaped[i]) != unit) return false;
  }
  return text.size() == escaped.size();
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

void AppendWordProperties(std::string& out, const nsPDFData::CTextWord& word,
                          const TextLook* inherited, const nsPDFData::LineBaseline* baseline) {
  RunFlags flags;
  if (baseline != nullptr) {
    flags.shift = baseline->ShiftOf(word);
    if (flags.shift != nsPDFData::RunShift::kOnLine) flags.size = baseline->TextSize();
  }
  SetBoldItalic(flags, word);
  flags.strike = word.format.strike != 0;
  flags.rightToLeft = word.rightToLeft != 0;
  flags.scale = word.scalePercent;
  flags.kern = word.kerned != 0;
  flags.spacing = word.charSpacing;
  flags.underline = word.format.underline != 0;
  flags.highlight = word.highlighted != 0;
  AppendRunProperties(out, word, inherited, flags);
}

std::string WordPropertiesXml(const nsPDFData::CTextWord& word, const TextLook* inherited,
                              const nsPDFData::LineBaseline* baseline) {
  std::string xml;
  AppendWordProperties(xml, word, inherited, baseline);
  return xml;
}

void AppendPlainRun(std::string& out, std::string_view properties, std::string_view escapedText) {
  out += "<w:r>";
  if (!properties.empty()) {
    out += "<w:rPr>";
    out += properties;
    out += "</w:rPr>";
  }
  // Blanks at either end of the text are kept only when the element says so.
  XmlTagAppender text = AppendXmlTag(out, "w:t");
  if (!escapedText.empty() && (escapedText.front() == ' ' || escapedText.back() == ' '))
    text.Attr("xml:space", "preserve");
  text.Open();
  out += escapedText;
  out += "</w:t></w:r>";
}

std::string PlainRunXml(const std::string& properties, const std::string& escapedText) {
  std::string xml;
  AppendPlainRun(xml, properties, escapedText);
  return xml;
}

std::string DocxPageMarkup::BuildRunXml(const nsPDFData::CTextWord& word, const TextLook* inherited,
                                        const nsPDFData::LineBaseline* baseline) {
  const std::string run =
      PlainRunXml(WordPropertiesXml(word, inherited, baseline), EscapeXmlMarkupToUtf8(word.text));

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

void AppendGapProperties(std::string& out, const nsPDFData::CTextWord& word,
                         const nsPDFData::CTextWord* next, const TextLook* inherited) {
  // The blanks take their word's look, so that a word and the gap after it can share a run;
  // strike, underline, highlight and direction only when the next word has them too, so that
  // the blanks between two such words read as part of them.
  RunFlags flags;
  SetBoldItalic(flags, word);
  flags.rightToLeft = next != nullptr && word.rightToLeft && next->rightToLeft;
  flags.strike = next != nullptr && word.format.strike && next->format.strike;
  flags.underline = next != nullptr && word.format.underline && next->format.underline;
  flags.highlight = next != nullptr && word.highlighted && next->highlighted;
  flags.scale = word.scalePercentAlt;
  flags.kern = word.kerned != 0;
  flags.spacing = word.spaceAdjust;
  AppendRunProperties(out, word, inherited, flags);
}

std::string GapPropertiesXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next,
                             const TextLook* inherited) {
  std::string xml;
  AppendGapProperties(xml, word, next, inherited);
  return xml;
}

std::string GapBlanks(const nsPDFData::CTextWord& word) {
  return std::string(static_cast<std::size_t>(word.spacesAfter > 0 ? word.spacesAfter : 0), ' ');
}

std::string BuildGapRunXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next) {
  return PlainRunXml(GapPropertiesXml(word, next, nullptr), GapBlanks(word));
}

void DocxRunList::AddText(std::u16string_view text) {
  StartText();
  AppendEscapedXmlMarkupToUtf8(pendingText_, text);
}

void DocxRunList::AddBlanks(int count) {
  StartText();
  pendingText_.append(static_cast<std::size_t>(count > 0 ? count : 0), ' ');
}

void DocxRunList::AddSoftHyphen() {
  if (pending_) pendingSoftHyphen_ = true;
}

void DocxRunList::StartText() {
  if (pending_ && !pendingSoftHyphen_ && nextProperties_ == pendingProperties_) {
    nextProperties_.clear();
    return;
  }
  Flush();
  pending_ = true;
  // The two buffers trade places and keep their room for the runs to come.
  pendingProperties_.swap(nextProperties_);
  nextProperties_.clear();
  pendingText_.clear();
}

void DocxRunList::AddRun(const std::string& markup) {
  Flush();
  markup_ += markup;
}

std::string DocxRunList::Take() {
  Flush();
  return std::move(markup_);
}

std::string_view DocxRunList::Finish() {
  Flush();
  return markup_;
}

void DocxRunList::Clear() {
  markup_.clear();
  pending_ = false;
  pendingSoftHyphen_ = false;
  pendingProperties_.clear();
  pendingText_.clear();
  nextProperties_.clear();
}

void DocxRunList::Flush() {
  if (!pending_) return;
  AppendPlainRun(markup_, pendingProperties_, pendingText_);
  if (pendingSoftHyphen_) {
    // The hyphen goes inside the run, after its text, in the run's look.
    markup_.insert(markup_.size() - std::string_view("</w:r>").size(), "<w:softHyphen/>");
    pendingSoftHyphen_ = false;
  }
  pending_ = false;
}

std::string BuildTabRunXml() { return Utf8XmlElement("w:r").Wrap(Utf8XmlElement("w:tab").Empty()); }

std::string BuildRelationshipTarget(const DocxRelationship& relationship, bool addWebScheme) {
  std::string target = EscapeXmlAttributeToUtf8(relationship.target);
  if (relationship.kind == DocxRelationshipKind::kMailLink && !StartsWith(target, "mailto:")) {
    target = "mailto:" + target;
  }
  if (relationship.kind == DocxRelationshipKind::kWebLink && addWebScheme &&
      !HasOpenableScheme(target)) {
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
