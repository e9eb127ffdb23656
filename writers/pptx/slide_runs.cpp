// Runs of a slide paragraph: one text run per word with the word's look (size, spacing,
// emphasis, lines, colour, font and web or mail link), and one run for the blanks after it,
// which carries the word's underline or strike on only when the next word has the same, so the
// line runs through between decorated words and stops after the last of them. Neighbouring runs
// of the same look are joined into one.
#include <cmath>
#include <iterator>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "writers/common/face_class.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"
#include "writers/pptx/slide_runs.h"

using nsPDFData::CTextWord;

namespace {

// Spacing closer to zero than this many points is not written.
constexpr float kSpacingNoise = 0.01f;

// The Chinese faces whose runs are marked as Chinese text.
constexpr const char16_t* kEastAsianRunFonts[] = {u"MicrosoftJhengHei",
                                                  u"Arial Unicode MS",
                                                  u"新宋体",
                                                  u"宋体",
                                                  u"华文仿宋",
                                                  u"仿宋",
                                                  u"黑体",
                                                  u"华文楷体",
                                                  u"华文宋体",
                                                  u"华文细黑",
                                                  u"华文中宋",
                                                  u"楷体",
                                                  u"微软雅黑",
                                                  u"PMingLiU",
                                                  u"PMingLiU-ExtB"};

// A text font element naming the escaped face; a document's own face also carries its class's
// PANOSE numbers and pitch and family, from which a reader lacking the face picks a like one.
WString TextFontXml(const char16_t* element, const WString& escapedFont, const CTextWord& word) {
  XmlElement font(element);
  font.Attr(u"typeface", escapedFont);
  if (word.format.faceOrigin == FaceOrigin::kDocument) {
    const FaceClassFields& fields = FieldsOfClass(word.format.faceClass);
    font.Attr(u"panose", fields.panose).Attr(u"pitchFamily", fields.pitchFamily);
  }
  return font.Empty();
}

// Channels 0..255 as lower-case hex, each truncated; below 0 gives 0.
WString ChannelHex(double red, double green, double blue) {
  return RgbToHexLower(static_cast<int>(red), static_cast<int>(green), static_cast<int>(blue));
}

WString ColorXml(int depth, const WString& hex) {
  return XmlLine(depth) + XmlElement(u"a:solidFill").Open() + XmlLine(depth + 1) +
         XmlElement(u"a:srgbClr").Attr(u"val", hex).Empty() + XmlLine(depth) +
         XmlElement(u"a:solidFill").Close();
}

WString TextColorHex(const CTextWord& word) {
  return ChannelHex(std::trunc(word.red * 255), std::trunc(word.green * 255),
                    std::trunc(word.blue * 255));
}

WString UnderlineFillXml(const CTextWord& word) {
  const RgbColor color = word.format.underlineColor();
  return XmlLine(7) + XmlElement(u"a:uFill").Open() +
         ColorXml(8, ChannelHex(color.red, color.green, color.blue)) + XmlLine(7) +
         XmlElement(u"a:uFill").Close();
}

void Language(XmlElement& properties, bool eastAsian) {
  properties.Attr(u"lang", eastAsian ? u"zh-CN" : u"en-US")
      .Attr(u"altLang", eastAsian ? u"en-US" : u"zh-CN");
}

void Decoration(XmlElement& properties, const CTextWord& word) {
  if (word.format.underline) {
    if (word.format.underlineKind == kUnderlineSingle) properties.Attr(u"u", u"sng");
    if (word.format.underlineKind == kUnderlineDouble) properties.Attr(u"u", u"dbl");
  }
  if (word.format.strike) {
    if (word.format.strikeKind == kStrikeSingle) properties.Attr(u"strike", u"sngStrike");
    if (word.format.strikeKind == kStrikeDouble) properties.Attr(u"strike", u"dblStrike");
  }
}

WString RunXml(const WString& properties, const WString& text) {
  return XmlLine(6) + XmlElement(u"a:r").Open() + properties + XmlLine(7) +
         XmlElement(u"a:t").Wrap(text) + XmlLine(6) + XmlElement(u"a:r").Close();
}

}  // namespace

void SlideRuns::Add(SlideRun run) {
  if (hasPending_ && pending_.properties == run.properties) {
    pending_.text += run.text;
    return;
  }
  Flush();
  pending_ = std::move(run);
  hasPending_ = true;
}

void SlideRuns::AddBreak() {
  Flush();
  xml_ += XmlLine(6) + XmlElement(u"a:br").Wrap(u"");
}

WString SlideRuns::Xml() {
  Flush();
  return xml_;
}

void SlideRuns::Flush() {
  if (!hasPending_) return;
  xml_ += RunXml(pending_.properties, pending_.text);
  hasPending_ = false;
}

bool IsEastAsianRunFont(const WString& fontName) {
  for (const char16_t* name : kEastAsianRunFonts) {
    if (fontName == name) return true;
  }
  return false;
}

SlideRun PptxSlideMarkup::BuildTextRun(bool& lastRunEastAsian, const CTextWord& word,
                                       bool withTab) {
  lastRunEastAsian = IsEastAsianRunFont(word.format.fontName);
  XmlElement properties(u"a:rPr");
  Language(properties, lastRunEastAsian);
  properties.Attr(u"sz", pptx::FontSizeText(word.format.size));
  if (std::fabs(word.charSpacing) > kSpacingNoise) {
    properties.Attr(u"spc", pptx::CharSpacingText(word.charSpacing));
  }
  if (word.format.bold) properties.Attr(u"b", 1);
  if (word.format.italic) properties.Attr(u"i", 1);
  Decoration(properties, word);
  properties.Attr(u"dirty", 0);
  const WString font = EscapeXmlAttribute(word.format.fontName);
  WString inner = ColorXml(8, TextColorHex(word));
  if (word.format.underline) inner += UnderlineFillXml(word);
  inner += XmlLine(8) + TextFontXml(u"a:latin", font, word) + XmlLine(8) +
           XmlElement(u"a:ea").Attr(u"typeface", font).Empty();
  // Web and mail links only: a page link stays plain text on a slide.
  if (word.linkKind == kLinkWeb || word.linkKind == kLinkMail) {
    const int id = LinkRelationship(word.linkKind == kLinkWeb ? PptxRelationshipKind::kWebLink
                                                              : PptxRelationshipKind::kMailLink,
                                    word.linkText);
    inner += XmlLine(8) + XmlElement(u"a:hlinkClick").Attr(u"r:id", PptxRelationshipId(id)).Empty();
  }
  WString text = EscapeXmlMarkup(word.text);
  if (withTab) text.push_back(u'\t');
  return {XmlLine(7) + properties.Open() + inner + XmlLine(7) + properties.Close(), text};
}

SlideRun PptxSlideMarkup::BuildSpaceRun(bool lastRunEastAsian, bool sameFormatAsNext,
                                        const CTextWord& word) const {
  XmlElement properties(u"a:rPr");
  Language(properties, lastRunEastAsian);
  properties.Attr(u"sz", pptx::FontSizeText(word.format.size));
  if (std::fabs(word.spaceSpacing()) > kSpacingNoise) {
    properties.Attr(u"spc", pptx::CharSpacingText(word.spaceSpacing()));
  }
  if (word.format.bold) properties.Attr(u"b", 1);
  if (word.format.italic) properties.Attr(u"i", 1);
  if (sameFormatAsNext) Decoration(properties, word);
  properties.Attr(u"dirty", 0);
  const WString font = EscapeXmlAttribute(word.format.fontName);
  WString inner = ColorXml(8, TextColorHex(word));
  if (sameFormatAsNext && word.format.underline) inner += UnderlineFillXml(word);
  // The same faces as a word's run, so that blanks between words of one look join their run.
  inner += XmlLine(8) + TextFontXml(u"a:latin", font, word) + XmlLine(8) +
           XmlElement(u"a:ea").Attr(u"typeface", font).Empty();
  const int blanks = word.spacesAfter > 0 ? word.spacesAfter : 0;
  return {XmlLine(7) + properties.Open() + inner + XmlLine(7) + properties.Close(),
          WString(static_cast<std::size_t>(blanks), u' ')};
}
