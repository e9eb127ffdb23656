// Text boxes of a slide: every text container of the page becomes a borderless box where its
// text stood, every floating item a box of its own (turned for vertical text) or, holding a
// table, a table frame. Inside a box the paragraphs keep the page's lines: explicit breaks end a
// line where the layout marked one, and the margins and first-line indent follow where the first
// two lines start. A table cell's text leaves out what its cell or its defaults carry: a left
// margin of 0, the east Asian face of text in Latin letters alone, and an empty first paragraph
// whose height the cell's top margin takes.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/markup.h"
#include "foundation/text.h"
#include "foundation/xml_append.h"
#include "model/run_joining.h"
#include "writers/pptx/pptx_units.h"
#include "writers/pptx/slide_markup.h"

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

// A box grows by this many points to the right so that the reader's fonts, which measure a
// little differently, do not wrap its lines: much for a single line, little for a paragraph.
constexpr float kSingleLineGrowth = 10;
constexpr float kParagraphGrowth = 1;
// A turned box is moved by this many points so that its text stands where the page had it.
constexpr float kTurnedBoxShift = 5;
// A floating item's rotation snaps to a right angle within this many degrees.
constexpr int kRotationSnap = 2;
// Offsets and spacing smaller than this many points are noise of the page's positions.
constexpr float kOffsetNoise = 0.95f;
// Rotation is written in 60000ths of a degree.
constexpr int kAngleUnitsPerDegree = 60000;
// Single line spacing as a spacing percentage writes it: a table cell's text takes it by default,
// as the presentation's text style names no spacing.
constexpr std::string_view kSingleSpacingPercent = "100000";
// The first character a reader may set in a run's east Asian face. Below it lie the Latin
// blocks (Basic Latin, Latin-1 Supplement, Latin Extended-A and -B), which readers set in the
// latin face of a run marked as English; from it on come phonetic and modifier letters, Greek,
// Cyrillic and punctuation such as curly quotes, which some readers give the east Asian face.
constexpr char16_t kEastAsianSlotStart = 0x0250;
// A table cell without text holds one small blank so that its row keeps its height.
constexpr char kEmptyCellParagraph[] =
    "<a:p><a:pPr><a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc></a:pPr><a:r><a:rPr "
    "lang=\"en-US\" altLang=\"zh-CN\" sz=\"600\" dirty=\"0\"><a:solidFill><a:srgbClr "
    "val=\"000000\"/></a:solidFill><a:latin typeface=\"Times New Roman\"/><a:ea "
    "typeface=\"Times New Roman\"/></a:rPr><a:t> </a:t></a:r></a:p>";

// A new line indented `depth` levels (none in a table cell), then `markup`, at the end of
// `xml`.
void AppendOnLine(std::string& xml, int depth, std::string_view markup,
                  SlideParagraphsIn place = SlideParagraphsIn::kTextBox) {
  AppendSlideLine(xml, depth, place);
  xml += markup;
}

int SnapRotation(int rotation) {
  for (int right : {90, 180, 270}) {
    if (std::abs(rotation - right) < kRotationSnap) return right;
  }
  if (std::abs(rotation - 360) < kRotationSnap || std::abs(rotation) < kRotationSnap) return 0;
  return rotation;
}

// The a:pPr alignment of a paragraph; null for a left-aligned one, the default.
const char* AlignmentValue(nsPDFData::ParagraphAlignment alignment) {
  switch (alignment) {
    case nsPDFData::kAlignCenter: return "ctr";
    case nsPDFData::kAlignRight: return "r";
    case nsPDFData::kAlignJustify: return "just";
    case nsPDFData::kAlignLeft: break;
  }
  return nullptr;
}

// The words of a line into `words`, emptied first: the slide's buffers are filled again for
// every line, not made anew.
void CollectWords(const CTextLine& line, std::vector<const CTextWord*>& words) {
  words.clear();
  for (const CTextBase* object : line.words) {
    if (const CTextWord* word = nsPDFData::AsWord(object)) words.push_back(word);
  }
}

void CollectChildLines(const CTextLine& container, std::vector<const CTextLine*>& lines) {
  lines.clear();
  for (const CTextBase* object : container.children) {
    if (const CTextLine* line = nsPDFData::AsLine(object)) lines.push_back(line);
  }
}

// The table a paragraph stands for: the table itself, or the only child of a paragraph.
const nsPDFData::CLogicTable* HeldTable(const CTextLine& paragraph) {
  if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(&paragraph)) return table;
  if (paragraph.children.size() != 1) return nullptr;
  return nsPDFData::AsTable(paragraph.children.front());
}

// Whether every character of the lines' words lies below kEastAsianSlotStart. The whole
// paragraph is asked, not each run: a blank or a digit takes its script from the letters beside
// it, so one east Asian letter in a paragraph may set its neighbours' blanks in that face too.
bool InLatinBlocksOnly(const std::vector<const CTextLine*>& lines,
                       std::vector<const CTextWord*>& words) {
  for (const CTextLine* line : lines) {
    CollectWords(*line, words);
    for (const CTextWord* word : words) {
      for (const char16_t c : word->text) {
        if (c >= kEastAsianSlotStart) return false;
      }
    }
  }
  return true;
}

// The spacer paragraph a cell's top margin stands for: the cell's first paragraph, when it is
// empty spacing of some height followed by a paragraph of text without space before it. A top
// margin of the spacer's height puts that text where the spacer did, in one attribute instead of
// a paragraph; space before the text is left alone, as readers may differ on it in a cell's first
// paragraph. Null when there is no such spacer.
const CTextLine* TopMarginSpacer(const CTextLine& content) {
  const CTextLine* lines[2] = {nullptr, nullptr};
  std::size_t found = 0;
  for (const CTextBase* object : content.children) {
    const CTextLine* line = nsPDFData::AsLine(object);
    if (line == nullptr) continue;
    lines[found++] = line;
    if (found == 2) break;
  }
  const CTextLine* spacer = lines[0];
  const CTextLine* text = lines[1];
  if (spacer == nullptr || text == nullptr) return nullptr;
  if (!spacer->isSpacer || HeldTable(*spacer) != nullptr) return nullptr;
  if (text->isSpacer || HeldTable(*text) != nullptr || text->spaceBefore > kOffsetNoise) {
    return nullptr;
  }
  if (pptx::SpacingEmu(spacer->lineSpacing) <= 0) return nullptr;
  return spacer;
}

bool SameDecoration(const CTextWord& a, const CTextWord& b) {
  return a.format.strike == b.format.strike && a.format.underline == b.format.underline &&
         a.format.strikeKind == b.format.strikeKind &&
         a.format.underlineKind == b.format.underlineKind;
}

// The table a floating item holds (its object's first paragraph's first child), if any.
const nsPDFData::CLogicTable* FloatingTable(const CTextLine& object) {
  if (object.kind == nsPDFData::kTextTable) return nsPDFData::AsTable(&object);
  if (object.children.empty()) return nullptr;
  const CTextLine* first = nsPDFData::AsLine(object.children.front());
  if (!first || first->children.empty()) return nullptr;
  return nsPDFData::AsTable(first->children.front());
}

struct BoxGeometry {
  float x = 0, y = 0, cx = 0, cy = 0;
};

BoxGeometry Geometry(int rotation, float x, float y, float w, float h, float growth) {
  switch (rotation) {
    case 90:
      return {x + w / 2 - h / 2 + kTurnedBoxShift, y + h / 2 - w / 2 - kTurnedBoxShift,
              h + kSingleLineGrowth, w};
    case 180: return {x - kSingleLineGrowth, y, w + kSingleLineGrowth, h};
    case 270:
      return {x + w / 2 - h / 2 + kTurnedBoxShift, y + h / 2 - w / 2 - kTurnedBoxShift, h,
              w + growth};
    default: return {x, y, w + growth, h};
  }
}

std::string OffsetExtentXml(int depth, const BoxGeometry& g) {
  return XmlLine<char>(depth) +
         Utf8XmlElement("a:off")
             .Attr("x", pptx::PointsToEmuText(g.x))
             .Attr("y", pptx::PointsToEmuText(g.y))
             .Empty() +
         XmlLine<char>(depth) +
         Utf8XmlElement("a:ext")
             .Attr("cx", pptx::PositiveEmuText(g.cx))
             .Attr("cy", pptx::PositiveEmuText(g.cy))
             .Empty();
}

// The paragraph's line spacing, added to `xml`; nothing for a table cell's single spacing, which
// its text takes by default.
void AppendLineSpacingXml(std::string& xml, const CTextLine& paragraph, SlideParagraphsIn place) {
  bool percent = true;
  std::string value;
  switch (paragraph.lineSpacingRule()) {
    case nsPDFData::kLineRuleSingle: value = pptx::SpacingPercentText(100); break;
    case nsPDFData::kLineRuleMultiple:
      value = pptx::SpacingPercentText(paragraph.lineSpacing / 12 * 100);
      break;
    default:
      percent = false;
      value = pptx::SpacingPointsText(paragraph.lineSpacing);
      break;
  }
  if (place == SlideParagraphsIn::kTableCell && percent && value == kSingleSpacingPercent) return;
  AppendOnLine(xml, 7, "<a:lnSpc>", place);
  AppendSlideLine(xml, 8, place);
  AppendXmlTag(xml, percent ? "a:spcPct" : "a:spcPts").Attr("val", value).Empty();
  AppendOnLine(xml, 7, "</a:lnSpc>", place);
}

}  // namespace

std::string BuildSpacerParagraphXml(float height) {
  std::string xml;
  AppendSpacerParagraphXml(xml, height, SpacerEnd::kMarked, SlideParagraphsIn::kTextBox);
  return xml;
}

void AppendSpacerParagraphXml(std::string& xml, float height, SpacerEnd end,
                              SlideParagraphsIn place) {
  AppendOnLine(xml, 5, "<a:p>", place);
  AppendOnLine(xml, 6, "<a:pPr>", place);
  AppendOnLine(xml, 7, "<a:lnSpc>", place);
  AppendSlideLine(xml, 8, place);
  Utf8XmlElement("a:spcPts").Attr("val", pptx::SpacingPointsText(height)).EmptyTo(xml);
  AppendOnLine(xml, 7, "</a:lnSpc>", place);
  AppendOnLine(xml, 6, "</a:pPr>", place);
  if (end == SpacerEnd::kMarked) {
    AppendOnLine(xml, 5, "<a:endParaRPr lang=\"en-US\" dirty=\"0\" smtClean=\"0\"/>", place);
  }
  AppendOnLine(xml, 4, "</a:p>", place);
}

void PptxSlideMarkup::AppendParagraphsXml(std::string& xml, const CTextLine& container,
                                          SlideParagraphsIn place, const CTextLine* marginSpacer) {
  const bool inCell = place == SlideParagraphsIn::kTableCell;
  bool leading = !inCell;
  // Offsets are taken from the box's left edge; a container without a box uses its own rect.
  const RectF& box = container.boxRect().width > 0 ? container.boxRect() : container.rect;
  for (const CTextBase* object : container.children) {
    const CTextLine* child = nsPDFData::AsLine(object);
    if (child == nullptr || child == marginSpacer) continue;
    if (leading && child->isSpacer) continue;
    if (const nsPDFData::CLogicTable* nested = inCell ? HeldTable(*child) : nullptr) {
      // A slide table cannot hold a table: the nested table stands in a frame of its own over
      // this room kept in the cell (see AppendNestedTableFramesXml).
      AppendSpacerParagraphXml(xml, nested->rect.height, SpacerEnd::kBare, place);
    } else if (inCell && child->isSpacer) {
      AppendSpacerParagraphXml(xml, child->lineSpacing, SpacerEnd::kBare, place);
    } else {
      AppendParagraphXml(xml, leading, box, *child, place);
    }
    leading = false;
  }
}

void PptxSlideMarkup::AppendParagraphXml(std::string& xml, bool first, const RectF& box,
                                         const CTextLine& paragraph, SlideParagraphsIn place) {
  if (paragraph.isSpacer) {
    AppendSpacerParagraphXml(xml, paragraph.lineSpacing, SpacerEnd::kMarked, place);
    return;
  }
  std::vector<const CTextLine*>& lines = paragraphLines_;
  CollectChildLines(paragraph, lines);
  std::vector<const CTextWord*>& words = lineWords_;
  const bool inCell = place == SlideParagraphsIn::kTableCell;
  bool lastRunEastAsian = false;
  // The runs are gathered before the paragraph's properties, which depend on where its lines
  // start and on its tabs; the slide's one run buffer keeps its room from paragraph to paragraph.
  SlideRuns& runs = paragraphRuns_;
  runs.SetPlace(place);
  runs.SetEastAsianFace(inCell && InLatinBlocksOnly(lines, words) ? EastAsianFaceIn::kLeftOut
                                                                  : EastAsianFaceIn::kNamed);
  std::vector<float> tabStops;
  float firstOffset = 0, secondOffset = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const CTextLine& line = *lines[l];
    CollectWords(line, words);
    // A word broken at the line's end goes on at the next line's start, with no blank between.
    const CTextLine* nextLine = l + 1 < lines.size() ? lines[l + 1] : nullptr;
    const bool brokenWordEnds = nsPDFData::EndsInBrokenWord(line, nextLine);
    // An address broken after one of its hyphens goes on at the next line's start, nothing between.
    const bool brokenAddressEnds = nsPDFData::EndsInBrokenAddress(line, nextLine);
    for (std::size_t w = 0; w < words.size(); ++w) {
      const CTextWord& word = *words[w];
      const bool last = w + 1 == words.size();
      if (last && brokenWordEnds && word.linkKind == kNoLink) {
        AddTextRun(runs, lastRunEastAsian, word, SlideRunEnd::kOptionalHyphen);
      } else if (last && brokenAddressEnds) {
        AddTextRun(runs, lastRunEastAsian, word, SlideRunEnd::kText);
      } else if (word.spacesAfter > 0) {
        AddTextRun(runs, lastRunEastAsian, word, SlideRunEnd::kText);
        AddSpaceRun(runs, lastRunEastAsian, !last && SameDecoration(word, *words[w + 1]), word);
      } else if (word.spacesAfter == 0 || last) {
        AddTextRun(runs, lastRunEastAsian, word, SlideRunEnd::kText);
      } else {
        AddTextRun(runs, lastRunEastAsian, word, SlideRunEnd::kTab);
        tabStops.push_back(words[w + 1]->rect.x - box.x);
      }
    }
    // The flow marked the lines the page ended early on purpose.
    if (l + 1 < lines.size() && line.endsWithBreak) runs.AddBreak();
    if (l == 0) firstOffset = line.rect.x - box.x;
    if (l == 1) {
      secondOffset = line.rect.x - box.x;
      firstOffset -= secondOffset;
    }
  }
  if (std::fabs(firstOffset) < kOffsetNoise) firstOffset = 0;
  if (secondOffset < kOffsetNoise) secondOffset = 0;

  // A centred or right-aligned paragraph is placed by its alignment across the box, not by the
  // offsets that happened to put its lines there.
  const bool placedByAlignment = paragraph.alignment == nsPDFData::kAlignCenter ||
                                 paragraph.alignment == nsPDFData::kAlignRight;
  if (placedByAlignment) firstOffset = secondOffset = 0;

  Utf8XmlElement properties("a:pPr");
  if (lines.size() > 1) properties.Attr("hangingPunct", 0);
  // A cell's text takes a left margin of 0 from the presentation's default text style.
  const std::string leftMargin = pptx::TextMarginText(secondOffset);
  if (!inCell || leftMargin != "0") properties.Attr("marL", leftMargin);
  // A justified paragraph's full lines are widened to the box's right margin: it stands where
  // their text ends, not where the box (grown a little past the column) does.
  if (paragraph.alignment == nsPDFData::kAlignJustify) {
    float textRight = 0;
    for (std::size_t l = 0; l + 1 < lines.size(); ++l) {
      CollectWords(*lines[l], words);
      if (!words.empty()) textRight = std::max(textRight, RightOf(words.back()->rect));
    }
    const float margin = box.x + box.width + kParagraphGrowth - textRight;
    if (textRight > 0 && margin > kOffsetNoise) {
      properties.Attr("marR", pptx::TextMarginText(margin));
    }
  }
  if (firstOffset != 0) properties.Attr("indent", pptx::TextIndentText(firstOffset));
  if (const char* align = AlignmentValue(paragraph.alignment)) properties.Attr("algn", align);
  // A right-to-left paragraph reads from its right edge: its lines start there, and the marks
  // between its words and other scripts take its direction.
  if (paragraph.rightToLeft != 0) properties.Attr("rtl", 1);
  AppendOnLine(xml, 5, "<a:p>", place);
  AppendSlideLine(xml, 6, place);
  properties.OpenTo(xml);
  const std::size_t propertiesOpened = xml.size();
  AppendLineSpacingXml(xml, paragraph, place);
  if (!first && paragraph.spaceBefore > kOffsetNoise) {
    AppendOnLine(xml, 7, "<a:spcBef>", place);
    AppendSlideLine(xml, 8, place);
    Utf8XmlElement("a:spcPts")
        .Attr("val", pptx::SpacingPointsText(paragraph.spaceBefore))
        .EmptyTo(xml);
    AppendOnLine(xml, 7, "</a:spcBef>", place);
  }
  if (!tabStops.empty()) {
    AppendOnLine(xml, 7, "<a:tabLst>", place);
    for (float stop : tabStops) {
      AppendSlideLine(xml, 8, place);
      Utf8XmlElement("a:tab")
          .Attr("pos", pptx::PointsToEmuText(stop))
          .Attr("algn", "l")
          .EmptyTo(xml);
    }
    AppendOnLine(xml, 7, "</a:tabLst>", place);
  }
  if (xml.size() == propertiesOpened) {
    // Properties with nothing inside them are written as one self-closed element: most of a
    // table's cell paragraphs have no spacing or tab stops, and a table has many of them.
    xml.back() = '/';
    xml += '>';
  } else {
    AppendSlideLine(xml, 6, place);
    properties.CloseTo(xml);
  }
  runs.MoveTo(xml);
  AppendOnLine(xml, 4, "</a:p>", place);
}

std::int64_t PptxSlideMarkup::AppendCellTextXml(std::string& xml, const CLogicCell& cell) {
  const std::size_t start = xml.size();
  std::int64_t topMargin = 0;
  if (const CTextLine* content = nsPDFData::AsLine(cell.content.get())) {
    const CTextLine* marginSpacer = TopMarginSpacer(*content);
    if (marginSpacer != nullptr) topMargin = pptx::SpacingEmu(marginSpacer->lineSpacing);
    AppendParagraphsXml(xml, *content, SlideParagraphsIn::kTableCell, marginSpacer);
  }
  if (xml.size() == start) xml += kEmptyCellParagraph;
  return topMargin;
}

void PptxSlideMarkup::AppendTextBoxXml(std::string& xml, const CTextLine& container,
                                       SlideTextBox kind, int rotation, const RectF& rect) {
  const bool floating = kind == SlideTextBox::kFloating;
  if (floating) {
    if (const nsPDFData::CLogicTable* table = FloatingTable(container)) {
      AppendTableFrameXml(xml, *table, rect);
      return;
    }
  }
  bool singleLine = floating;
  if (!floating && container.children.size() == 1) {
    const CTextLine* only = nsPDFData::AsLine(container.children.front());
    singleLine = only && only->children.size() == 1;
  }
  const BoxGeometry g = Geometry(rotation, rect.x, rect.y, rect.width, rect.height,
                                 singleLine ? kSingleLineGrowth : kParagraphGrowth);
  const int id = NextShapeId();
  Utf8XmlElement xfrm("a:xfrm");
  if (rotation != 0) xfrm.Attr("rot", (360 - rotation) * kAngleUnitsPerDegree);
  xml += XmlLine<char>(3) + Utf8XmlElement("p:sp").Open() + XmlLine<char>(4) +
         Utf8XmlElement("p:nvSpPr").Open() + XmlLine<char>(5) +
         Utf8XmlElement("p:cNvPr")
             .Attr("id", id)
             .Attr("name", "TextBox " + IntToUtf8(10, id))
             .Empty() +
         XmlLine<char>(5) + Utf8XmlElement("p:cNvSpPr").Attr("txBox", 1).Empty() +
         XmlLine<char>(5) + Utf8XmlElement("p:nvPr").Empty() + XmlLine<char>(4) +
         Utf8XmlElement("p:nvSpPr").Close() + XmlLine<char>(4) + Utf8XmlElement("p:spPr").Open() +
         XmlLine<char>(5) + xfrm.Open() + OffsetExtentXml(6, g) + XmlLine<char>(5) + xfrm.Close() +
         XmlLine<char>(5) + Utf8XmlElement("a:prstGeom").Attr("prst", "rect").Open() +
         XmlLine<char>(6) + Utf8XmlElement("a:avLst").Empty() + XmlLine<char>(5) +
         Utf8XmlElement("a:prstGeom").Close() + XmlLine<char>(5) +
         Utf8XmlElement("a:noFill").Empty() + XmlLine<char>(4) + Utf8XmlElement("p:spPr").Close() +
         XmlLine<char>(4) + Utf8XmlElement("p:txBody").Open() + XmlLine<char>(5) +
         Utf8XmlElement("a:bodyPr")
             .Attr("wrap", "square")
             .Attr("lIns", 0)
             .Attr("tIns", 0)
             .Attr("rIns", 0)
             .Attr("bIns", 0)
             .Attr("rtlCol", 0)
             .Open() +
         XmlLine<char>(6) + Utf8XmlElement("a:spAutoFit").Empty() + XmlLine<char>(5) +
         Utf8XmlElement("a:bodyPr").Close() + XmlLine<char>(5) +
         Utf8XmlElement("a:lstStyle").Empty();
  const std::size_t bodyStart = xml.size();
  AppendParagraphsXml(xml, container, SlideParagraphsIn::kTextBox);
  // A text body holds at least one paragraph.
  if (xml.size() == bodyStart) {
    xml += XmlLine<char>(5) +
           Utf8XmlElement("a:p").Wrap(Utf8XmlElement("a:endParaRPr").Attr("lang", "en-US").Empty());
  }
  xml += XmlLine<char>(4) + Utf8XmlElement("p:txBody").Close() + XmlLine<char>(3) +
         Utf8XmlElement("p:sp").Close();
}

void PptxSlideMarkup::AppendFloatItemXml(std::string& xml, const CFloatItem& item) {
  const CTextLine* object = nsPDFData::AsLine(item.object.get());
  if (object) {
    AppendTextBoxXml(xml, *object, SlideTextBox::kFloating, SnapRotation(item.rotation),
                     object->rect);
  }
}

void PptxSlideMarkup::AppendNestedTableFramesXml(std::string& xml,
                                                 const nsPDFData::CLogicTable& table) {
  for (const auto& cell : table.cells) {
    const CTextLine* content = cell ? nsPDFData::AsLine(cell->content.get()) : nullptr;
    if (content == nullptr) continue;
    for (const CTextBase* object : content->children) {
      const CTextLine* child = nsPDFData::AsLine(object);
      const nsPDFData::CLogicTable* nested = child ? HeldTable(*child) : nullptr;
      if (nested == nullptr || nested->rowBounds.empty() || nested->colBounds.empty()) continue;
      // The frame covers the nested table's grid (its rect also holds the space above it).
      const float left = nested->colBounds.front(), top = nested->rowBounds.front();
      AppendTableFrameXml(
          xml, *nested,
          RectF{left, top, nested->colBounds.back() - left, nested->rowBounds.back() - top});
    }
  }
}

void PptxSlideMarkup::AppendTableFrameXml(std::string& xml, const nsPDFData::CLogicTable& table,
                                          const RectF& rect) {
  if (table.rowBounds.size() < 2 || table.colBounds.size() < 2) return;
  const int id = NextShapeId();
  AppendOnLine(xml, 3, "<p:graphicFrame>");
  AppendOnLine(xml, 4, "<p:nvGraphicFramePr>");
  AppendXmlLine(xml, 5);
  Utf8XmlElement("p:cNvPr").Attr("id", id).Attr("name", "Table " + IntToUtf8(10, id)).EmptyTo(xml);
  AppendOnLine(xml, 5, "<p:cNvGraphicFramePr>");
  AppendOnLine(xml, 6, "<a:graphicFrameLocks noGrp=\"1\"/>");
  AppendOnLine(xml, 5, "</p:cNvGraphicFramePr>");
  AppendOnLine(xml, 5, "<p:nvPr/>");
  AppendOnLine(xml, 4, "</p:nvGraphicFramePr>");
  AppendOnLine(xml, 4, "<p:xfrm>");
  xml += OffsetExtentXml(5, Geometry(0, rect.x, rect.y, rect.width, rect.height, 0));
  AppendOnLine(xml, 4, "</p:xfrm>");
  AppendOnLine(xml, 4, "<a:graphic>");
  AppendOnLine(xml, 5,
               "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\">");
  AppendTableXml(xml, table);
  xml += "</a:graphicData>";
  AppendOnLine(xml, 4, "</a:graphic>");
  AppendOnLine(xml, 3, "</p:graphicFrame>");
  AppendNestedTableFramesXml(xml, table);
}
