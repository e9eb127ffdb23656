// Runs of a slide paragraph: one text run per word with the word's look (size, spacing,
// emphasis, lines, colour, font and web or mail link), and one run for the blanks after it,
// which carries the word's underline or strike on only when the next word has the same, so the
// line runs through between decorated words and stops after the last of them. Neighbouring runs
// of the same look are joined into one. A table cell's runs leave out what its text takes by
// default or what changes nothing on the slide: black, the other language of the pair and the
// mark that spelling was checked, which take a third of a run's properties, and a table of many
// small cells has many runs; a cell's paragraph in Latin letters alone also leaves out the east
// Asian face of its runs not marked as Chinese.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <utility>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "writers/common/face_class.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"
#include "writers/pptx/slide_runs.h"

using nsPDFData::CTextWord;

namespace {

// The colour a table's text takes when its run names none: the presentation's default text
// style gives the theme's first dark colour, which is black.
constexpr char kDefaultTextColour[] = "000000";
// The latin face of the theme's minor font (Resource/PptxRes/ppt/theme/theme1.xml): a cell's run
// in it refers to the theme instead of naming the face, its PANOSE numbers and its pitch again.
// The theme's east Asian face is empty, so the run's a:ea still names the face.
constexpr char16_t kThemeMinorLatinFace[] = u"Times New Roman";
constexpr char kThemeMinorLatinReference[] = "+mn-lt";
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
std::string TextFontXml(const char* element, const std::string& escapedFont,
                        const CTextWord& word) {
  Utf8XmlElement font(element);
  font.Attr("typeface", escapedFont);
  if (word.format.faceOrigin == FaceOrigin::kDocument) {
    const FaceClassFields& fields = FieldsOfClass(word.format.faceClass);
    font.Attr("panose", fields.panose).Attr("pitchFamily", fields.pitchFamily);
  }
  return font.Empty();
}

// Channels 0..255 as lower-case hex, each truncated; below 0 gives 0.
std::string ChannelHex(double red, double green, double blue) {
  return RgbToHexLower<char>(static_cast<int>(red), static_cast<int>(green),
                             static_cast<int>(blue));
}

void AppendColorXml(std::string& xml, int depth, SlideParagraphsIn place, const std::string& hex) {
  AppendSlideLine(xml, depth, place);
  xml += "<a:solidFill>";
  AppendSlideLine(xml, depth + 1, place);
  AppendXmlTag(xml, "a:srgbClr").Attr("val", hex).Empty();
  AppendSlideLine(xml, depth, place);
  xml += "</a:solidFill>";
}

std::string TextColorHex(const CTextWord& word) {
  return ChannelHex(std::trunc(word.red * 255), std::trunc(word.green * 255),
                    std::trunc(word.blue * 255));
}

void AppendUnderlineFillXml(std::string& xml, SlideParagraphsIn place, const CTextWord& word) {
  const RgbColor color = word.format.underlineColor();
  AppendSlideLine(xml, 7, place);
  xml += "<a:uFill>";
  AppendColorXml(xml, 8, place, ChannelHex(color.red, color.green, color.blue));
  AppendSlideLine(xml, 7, place);
  xml += "</a:uFill>";
}

// The channels 0..255 of a colour as the markup writes them, each truncated.
void ColourChannels(double red, double green, double blue, int (&channels)[3]) {
  channels[0] = static_cast<int>(red);
  channels[1] = static_cast<int>(green);
  channels[2] = static_cast<int>(blue);
}

// The word's colour and faces (its east Asian face when `eastAsianFace`, its underline's fill
// when `underlineFill`) as markup, made again only when they differ from the last run's.
const std::string& LookXml(RunLookMarkup& look, SlideParagraphsIn place, const CTextWord& word,
                           bool eastAsianFace, bool underlineFill) {
  int colour[3];
  ColourChannels(std::trunc(word.red * 255), std::trunc(word.green * 255),
                 std::trunc(word.blue * 255), colour);
  int underlineColour[3] = {0, 0, 0};
  if (underlineFill) {
    const RgbColor color = word.format.underlineColor();
    ColourChannels(color.red, color.green, color.blue, underlineColour);
  }
  const CharFormat& format = word.format;
  if (look.made && look.place == place && look.eastAsianFace == eastAsianFace &&
      std::equal(colour, colour + 3, look.colour) && look.underlineFill == underlineFill &&
      std::equal(underlineColour, underlineColour + 3, look.underlineColour) &&
      look.faceOrigin == format.faceOrigin && look.faceClass == format.faceClass &&
      look.fontName == format.fontName) {
    return look.xml;
  }
  look.made = true;
  look.place = place;
  look.eastAsianFace = eastAsianFace;
  std::copy(colour, colour + 3, look.colour);
  look.underlineFill = underlineFill;
  std::copy(underlineColour, underlineColour + 3, look.underlineColour);
  look.faceOrigin = format.faceOrigin;
  look.faceClass = format.faceClass;
  look.fontName = format.fontName;
  std::string& xml = look.xml;
  xml.clear();
  const std::string font = EscapeXmlAttributeToUtf8(format.fontName);
  const std::string colourHex = TextColorHex(word);
  if (place == SlideParagraphsIn::kTextBox || colourHex != kDefaultTextColour) {
    AppendColorXml(xml, 8, place, colourHex);
  }
  if (underlineFill) AppendUnderlineFillXml(xml, place, word);
  AppendSlideLine(xml, 8, place);
  if (place == SlideParagraphsIn::kTableCell && format.fontName == kThemeMinorLatinFace) {
    AppendXmlTag(xml, "a:latin").Attr("typeface", kThemeMinorLatinReference).Empty();
  } else {
    xml += TextFontXml("a:latin", font, word);
  }
  if (eastAsianFace) {
    AppendSlideLine(xml, 8, place);
    AppendXmlTag(xml, "a:ea").Attr("typeface", font).Empty();
  }
  return xml;
}

// Opens the properties element of a word's run or of the blanks after it on a line of its own
// in `xml`; its attributes follow, then Open() and EndRunPropertiesXml.
XmlTagAppender StartRunPropertiesXml(std::string& xml, SlideParagraphsIn place) {
  AppendSlideLine(xml, 7, place);
  return AppendXmlTag(xml, "a:rPr");
}

// The rest of the properties: the word's colour, the underline's fill when `underlineFill`, the
// faces (the east Asian one as the runs name it, and always on a run marked as Chinese text) and
// `extra` (a link), and the element's end, appended piece by piece: a slide of many short runs
// builds these for every word.
void EndRunPropertiesXml(std::string& xml, SlideRuns& runs, bool eastAsianRun,
                         const CTextWord& word, bool underlineFill, std::string_view extra) {
  const bool eastAsianFace = eastAsianRun || runs.EastAsianFace() == EastAsianFaceIn::kNamed;
  xml += LookXml(runs.Look(), runs.Place(), word, eastAsianFace, underlineFill);
  xml += extra;
  AppendSlideLine(xml, 7, runs.Place());
  AppendXmlClose(xml, "a:rPr");
}

// The run's language; a text box's runs also name the other language of the pair.
void Language(XmlTagAppender& properties, SlideParagraphsIn place, bool eastAsian) {
  properties.Attr("lang", eastAsian ? "zh-CN" : "en-US");
  if (place == SlideParagraphsIn::kTextBox)
    properties.Attr("altLang", eastAsian ? "en-US" : "zh-CN");
}

// A text box's runs are marked as checked for spelling; a cell's leave the mark out.
void CheckedMark(XmlTagAppender& properties, SlideParagraphsIn place) {
  if (place == SlideParagraphsIn::kTextBox) properties.Attr("dirty", 0);
}

void Decoration(XmlTagAppender& properties, const CTextWord& word) {
  if (word.format.underline) {
    if (word.format.underlineKind == kUnderlineSingle) properties.Attr("u", "sng");
    if (word.format.underlineKind == kUnderlineDouble) properties.Attr("u", "dbl");
  }
  if (word.format.strike) {
    if (word.format.strikeKind == kStrikeSingle) properties.Attr("strike", "sngStrike");
    if (word.format.strikeKind == kStrikeDouble) properties.Attr("strike", "dblStrike");
  }
}

// Appends a run's markup to `xml` piece by piece: a slide of many short runs would otherwise
// build each run as a chain of temporary strings before copying it in.
void AppendRunXml(std::string& xml, SlideParagraphsIn place, const std::string& properties,
                  const std::string& text) {
  AppendSlideLine(xml, 6, place);
  xml += "<a:r>";
  xml += properties;
  AppendSlideLine(xml, 7, place);
  xml += "<a:t>";
  xml += text;
  xml += "</a:t>";
  AppendSlideLine(xml, 6, place);
  xml += "</a:r>";
}

}  // namespace

void AppendSlideLine(std::string& xml, int depth, SlideParagraphsIn place) {
  if (place == SlideParagraphsIn::kTableCell) return;
  xml += '\n';
  xml.append(static_cast<std::size_t>(depth), '\t');
}

SlideRun& SlideRuns::Next() {
  next_.properties.clear();
  next_.text.clear();
  return next_;
}

void SlideRuns::AddNext() {
  if (hasPending_ && pending_.properties == next_.properties) {
    pending_.text += next_.text;
    return;
  }
  Flush();
  // The written run becomes the pending one; the old pending one's strings take the next run.
  std::swap(pending_, next_);
  hasPending_ = true;
}

void SlideRuns::AddBreak() {
  Flush();
  AppendSlideLine(xml_, 6, place_);
  xml_ += "<a:br></a:br>";
}

void SlideRuns::MoveTo(std::string& xml) {
  Flush();
  xml += xml_;
  xml_.clear();
}

void SlideRuns::Flush() {
  if (!hasPending_) return;
  AppendRunXml(xml_, place_, pending_.properties, pending_.text);
  hasPending_ = false;
}

bool SlideRuns::IsEastAsianFace(const WString& fontName) {
  if (!faceKnown_ || fontName != lastFace_) {
    faceKnown_ = true;
    lastFace_ = fontName;
    lastFaceEastAsian_ = IsEastAsianRunFont(fontName);
  }
  return lastFaceEastAsian_;
}

namespace {

bool HasAddressLink(const CTextWord& word) {
  return word.linkKind == kLinkWeb || word.linkKind == kLinkMail;
}

// Every field of the format and the word that a word's run properties are made from.
bool SameRunLook(const WordRunLook& look, const CTextWord& word) {
  const CharFormat& a = look.format;
  const CharFormat& b = word.format;
  return a.size == b.size && look.charSpacing == word.charSpacing && a.bold == b.bold &&
         a.italic == b.italic && a.underline == b.underline && a.underlineKind == b.underlineKind &&
         a.strike == b.strike && a.strikeKind == b.strikeKind && look.red == word.red &&
         look.green == word.green && look.blue == word.blue && a.underlineRed == b.underlineRed &&
         a.underlineGreen == b.underlineGreen && a.underlineBlue == b.underlineBlue &&
         a.faceOrigin == b.faceOrigin && a.faceClass == b.faceClass && a.fontName == b.fontName;
}

}  // namespace

const std::string* SlideRuns::LastWordProperties(const CTextWord& word, bool& eastAsian) const {
  if (!wordKnown_ || HasAddressLink(word) || wordLook_.place != place_ ||
      wordLook_.eastAsianFace != eastAsianFace_ || !SameRunLook(wordLook_, word)) {
    return nullptr;
  }
  eastAsian = wordEastAsian_;
  return &wordProperties_;
}

void SlideRuns::KeepWordProperties(const CTextWord& word, const std::string& properties,
                                   bool eastAsian) {
  wordKnown_ = false;
  if (HasAddressLink(word)) return;
  wordLook_.place = place_;
  wordLook_.eastAsianFace = eastAsianFace_;
  wordLook_.format = word.format;
  wordLook_.charSpacing = word.charSpacing;
  wordLook_.red = word.red;
  wordLook_.green = word.green;
  wordLook_.blue = word.blue;
  wordProperties_ = properties;
  wordEastAsian_ = eastAsian;
  wordKnown_ = true;
}

bool IsEastAsianRunFont(const WString& fontName) {
  for (const char16_t* name : kEastAsianRunFonts) {
    if (fontName == name) return true;
  }
  return false;
}

void PptxSlideMarkup::AddTextRun(SlideRuns& runs, bool& lastRunEastAsian, const CTextWord& word,
                                 SlideRunEnd end) {
  SlideRun& run = runs.Next();
  if (const std::string* same = runs.LastWordProperties(word, lastRunEastAsian)) {
    run.properties = *same;
  } else {
    AppendWordRunProperties(runs, lastRunEastAsian, word, run.properties);
    runs.KeepWordProperties(word, run.properties, lastRunEastAsian);
  }
  if (end == SlideRunEnd::kOptionalHyphen) {
    AppendEscapedXmlMarkupToUtf8(run.text,
                                 std::u16string_view(word.text).substr(0, word.text.size() - 1));
    AppendEscapedXmlMarkupToUtf8(run.text, std::u16string_view(u"\u00AD"));
  } else {
    AppendEscapedXmlMarkupToUtf8(run.text, word.text);
  }
  if (end == SlideRunEnd::kTab) run.text.push_back('\t');
  runs.AddNext();
}

void PptxSlideMarkup::AppendWordRunProperties(SlideRuns& runs, bool& lastRunEastAsian,
                                              const CTextWord& word, std::string& xml) {
  lastRunEastAsian = runs.IsEastAsianFace(word.format.fontName);
  XmlTagAppender properties = StartRunPropertiesXml(xml, runs.Place());
  Language(properties, runs.Place(), lastRunEastAsian);
  properties.Attr("sz", pptx::FontSizeText(word.format.size));
  if (std::fabs(word.charSpacing) > kSpacingNoise) {
    properties.Attr("spc", pptx::CharSpacingText(word.charSpacing));
  }
  if (word.format.bold) properties.Attr("b", 1);
  if (word.format.italic) properties.Attr("i", 1);
  Decoration(properties, word);
  CheckedMark(properties, runs.Place());
  properties.Open();
  // Web and mail links only: a page link stays plain text on a slide.
  std::string link;
  if (word.linkKind == kLinkWeb || word.linkKind == kLinkMail) {
    const int id = LinkRelationship(word.linkKind == kLinkWeb ? PptxRelationshipKind::kWebLink
                                                              : PptxRelationshipKind::kMailLink,
                                    EscapeXmlAttributeToUtf8(word.linkText));
    AppendSlideLine(link, 8, runs.Place());
    AppendXmlTag(link, "a:hlinkClick").Attr("r:id", PptxRelationshipId(id)).Empty();
  }
  EndRunPropertiesXml(xml, runs, lastRunEastAsian, word, word.format.underline != 0, link);
}

void PptxSlideMarkup::AddSpaceRun(SlideRuns& runs, bool lastRunEastAsian, bool sameFormatAsNext,
                                  const CTextWord& word) const {
  SlideRun& run = runs.Next();
  XmlTagAppender properties = StartRunPropertiesXml(run.properties, runs.Place());
  Language(properties, runs.Place(), lastRunEastAsian);
  properties.Attr("sz", pptx::FontSizeText(word.format.size));
  if (std::fabs(word.spaceSpacing()) > kSpacingNoise) {
    properties.Attr("spc", pptx::CharSpacingText(word.spaceSpacing()));
  }
  if (word.format.bold) properties.Attr("b", 1);
  if (word.format.italic) properties.Attr("i", 1);
  if (sameFormatAsNext) Decoration(properties, word);
  CheckedMark(properties, runs.Place());
  properties.Open();
  // The same faces as a word's run, so that blanks between words of one look join their run.
  EndRunPropertiesXml(run.properties, runs, lastRunEastAsian, word,
                      sameFormatAsNext && word.format.underline != 0, {});
  const int blanks = word.spacesAfter > 0 ? word.spacesAfter : 0;
  run.text.append(static_cast<std::size_t>(blanks), ' ');
  runs.AddNext();
}
