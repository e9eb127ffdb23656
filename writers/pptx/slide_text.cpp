// Text boxes of a slide: every text container of the page becomes a borderless box where its
// text stood, every floating item a box of its own (turned for vertical text) or, holding a
// table, a table frame. Inside a box the paragraphs keep the page's lines: explicit breaks end a
// line where the page ended it and the next word would still have fitted, and the margins and
// first-line indent follow where the first two lines start.
#include <cmath>
#include <cstdlib>

#include "foundation/markup.h"
#include "foundation/text.h"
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
// Character spacing smaller than this many points does not change a measured width.
constexpr float kSpacingNoise = 0.04f;
// A line is broken explicitly when the next line's first word would have fitted with this many
// points to spare.
constexpr float kBreakSlack = 2;
// The first character of the scripts that break between any two characters.
constexpr char16_t kFirstIdeograph = 0x2E80;
// Rotation is written in 60000ths of a degree.
constexpr int kAngleUnitsPerDegree = 60000;
// A table cell without text holds one small blank so that its row keeps its height.
constexpr char16_t kEmptyCellParagraph[] =
    u"<a:p><a:pPr><a:lnSpc><a:spcPct val=\"100000\"/></a:lnSpc></a:pPr><a:r><a:rPr "
    u"lang=\"en-US\" altLang=\"zh-CN\" sz=\"600\" dirty=\"0\"><a:solidFill><a:srgbClr "
    u"val=\"000000\"/></a:solidFill><a:latin typeface=\"Times New Roman\"/><a:ea "
    u"typeface=\"Times New Roman\"/></a:rPr><a:t> </a:t></a:r></a:p>";

int SnapRotation(int rotation) {
  for (int right : {90, 180, 270}) {
    if (std::abs(rotation - right) < kRotationSnap) return right;
  }
  if (std::abs(rotation - 360) < kRotationSnap || std::abs(rotation) < kRotationSnap) return 0;
  return rotation;
}

// The a:pPr alignment of a paragraph; null for a left-aligned one, the default.
const char16_t* AlignmentValue(nsPDFData::ParagraphAlignment alignment) {
  switch (alignment) {
    case nsPDFData::kAlignCenter: return u"ctr";
    case nsPDFData::kAlignRight: return u"r";
    case nsPDFData::kAlignJustify: return u"just";
    case nsPDFData::kAlignLeft: break;
  }
  return nullptr;
}

std::vector<const CTextWord*> WordsOf(const CTextLine& line) {
  std::vector<const CTextWord*> words;
  for (const CTextBase* object : line.words) {
    if (const CTextWord* word = nsPDFData::AsWord(object)) words.push_back(word);
  }
  return words;
}

std::vector<const CTextLine*> ChildLines(const CTextLine& container) {
  std::vector<const CTextLine*> lines;
  for (const CTextBase* object : container.children) {
    if (const CTextLine* line = nsPDFData::AsLine(object)) lines.push_back(line);
  }
  return lines;
}

// The table a paragraph stands for: the table itself, or the only child of a paragraph.
const nsPDFData::CLogicTable* HeldTable(const CTextLine& paragraph) {
  if (const nsPDFData::CLogicTable* table = nsPDFData::AsTable(&paragraph)) return table;
  if (paragraph.children.size() != 1) return nullptr;
  return nsPDFData::AsTable(paragraph.children.front());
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

WString OffsetExtentXml(int depth, const BoxGeometry& g) {
  return XmlLine(depth) +
         XmlElement(u"a:off")
             .Attr(u"x", pptx::PointsToEmuText(g.x))
             .Attr(u"y", pptx::PointsToEmuText(g.y))
             .Empty() +
         XmlLine(depth) +
         XmlElement(u"a:ext")
             .Attr(u"cx", pptx::PositiveEmuText(g.cx))
             .Attr(u"cy", pptx::PositiveEmuText(g.cy))
             .Empty();
}

WString LineSpacingXml(const CTextLine& paragraph) {
  WString value;
  switch (paragraph.lineSpacingRule()) {
    case nsPDFData::kLineRuleSingle:
      value = XmlElement(u"a:spcPct").Attr(u"val", pptx::SpacingPercentText(100)).Empty();
      break;
    case nsPDFData::kLineRuleMultiple:
      value = XmlElement(u"a:spcPct")
                  .Attr(u"val", pptx::SpacingPercentText(paragraph.lineSpacing / 12 * 100))
                  .Empty();
      break;
    default:
      value = XmlElement(u"a:spcPts")
                  .Attr(u"val", pptx::SpacingPointsText(paragraph.lineSpacing))
                  .Empty();
      break;
  }
  return XmlLine(7) + XmlElement(u"a:lnSpc").Open() + XmlLine(8) + value + XmlLine(7) +
         XmlElement(u"a:lnSpc").Close();
}

}  // namespace

float MeasureLeadingWord(TextMeasureCallback measure, const CTextLine& line) {
  if (!measure) return 0;
  float total = 0;
  bool anyGathered = false;
  for (const CTextWord* word : WordsOf(line)) {
    // Each word's own characters up to the first ideograph, measured in its own font.
    WString gathered;
    bool stop = false;
    for (char16_t c : word->text) {
      if (c >= kFirstIdeograph) {
        // An ideograph that starts the line is a word by itself.
        if (!anyGathered && gathered.empty()) gathered.push_back(c);
        stop = true;
        break;
      }
      gathered.push_back(c);
    }
    if (!gathered.empty()) {
      anyGathered = true;
      float width = 0, height = 0;
      if (measure(gathered, word->format.fontName, word->format.size, word->format.bold != 0,
                  word->format.italic != 0, width, height)) {
        if (word->scalePercent != 100) width = width * static_cast<float>(word->scalePercent) / 100;
        if (std::fabs(word->charSpacing) > kSpacingNoise) {
          width += word->charSpacing * static_cast<float>(gathered.size());
        }
        total += width;
      }
    }
    if (stop || word->spacesAfter != 0) break;
  }
  return total;
}

WString BuildSpacerParagraphXml(float height) {
  return XmlLine(5) + XmlElement(u"a:p").Open() + XmlLine(6) + XmlElement(u"a:pPr").Open() +
         XmlLine(7) + XmlElement(u"a:lnSpc").Open() + XmlLine(8) +
         XmlElement(u"a:spcPts").Attr(u"val", pptx::SpacingPointsText(height)).Empty() +
         XmlLine(7) + XmlElement(u"a:lnSpc").Close() + XmlLine(6) + XmlElement(u"a:pPr").Close() +
         XmlLine(5) +
         XmlElement(u"a:endParaRPr")
             .Attr(u"lang", u"en-US")
             .Attr(u"dirty", 0)
             .Attr(u"smtClean", 0)
             .Empty() +
         XmlLine(4) + XmlElement(u"a:p").Close();
}

WString PptxSlideMarkup::BuildParagraphsXml(const CTextLine& container, bool inCell) {
  WString xml;
  bool leading = !inCell;
  // Offsets are taken from the box's left edge; a container without a box uses its own rect.
  const RectF& box = container.boxRect().width > 0 ? container.boxRect() : container.rect;
  for (const CTextLine* child : ChildLines(container)) {
    if (leading && child->isSpacer) continue;
    if (const nsPDFData::CLogicTable* nested = inCell ? HeldTable(*child) : nullptr) {
      // A slide table cannot hold a table: the nested table stands in a frame of its own over
      // this room kept in the cell (see NestedTableFramesXml).
      xml += BuildSpacerParagraphXml(nested->rect.height);
    } else {
      xml += BuildParagraphXml(leading, box, *child);
    }
    leading = false;
  }
  return xml;
}

WString PptxSlideMarkup::BuildParagraphXml(bool first, const RectF& box,
                                           const CTextLine& paragraph) {
  if (paragraph.isSpacer) return BuildSpacerParagraphXml(paragraph.lineSpacing);
  const std::vector<const CTextLine*> lines = ChildLines(paragraph);
  bool lastRunEastAsian = false;
  SlideRuns runs;
  std::vector<float> tabStops;
  float firstOffset = 0, secondOffset = 0;
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const CTextLine& line = *lines[l];
    const std::vector<const CTextWord*> words = WordsOf(line);
    for (std::size_t w = 0; w < words.size(); ++w) {
      const CTextWord& word = *words[w];
      const bool last = w + 1 == words.size();
      if (word.spacesAfter > 0) {
        runs.Add(BuildTextRun(lastRunEastAsian, word, false));
        runs.Add(
            BuildSpaceRun(lastRunEastAsian, !last && SameDecoration(word, *words[w + 1]), word));
      } else if (word.spacesAfter == 0 || last) {
        runs.Add(BuildTextRun(lastRunEastAsian, word, false));
      } else {
        runs.Add(BuildTextRun(lastRunEastAsian, word, true));
        tabStops.push_back(words[w + 1]->rect.x - box.x);
      }
    }
    if (l + 1 < lines.size()) {
      const float lineEnd = line.rect.x + line.rect.width;
      const float boxEnd = box.x + box.width;
      if (boxEnd > lineEnd + MeasureLeadingWord(job_.measure, *lines[l + 1]) - kBreakSlack) {
        runs.AddBreak();
      }
    }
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

  XmlElement properties(u"a:pPr");
  if (lines.size() > 1) properties.Attr(u"hangingPunct", 0);
  properties.Attr(u"marL", pptx::TextMarginText(secondOffset));
  // A justified paragraph's full lines are widened to the box's right margin: it stands where
  // their text ends, not where the box (grown a little past the column) does.
  if (paragraph.alignment == nsPDFData::kAlignJustify) {
    float textRight = 0;
    for (std::size_t l = 0; l + 1 < lines.size(); ++l) {
      const std::vector<const CTextWord*> words = WordsOf(*lines[l]);
      if (!words.empty()) textRight = std::max(textRight, RightOf(words.back()->rect));
    }
    const float margin = box.x + box.width + kParagraphGrowth - textRight;
    if (textRight > 0 && margin > kOffsetNoise) {
      properties.Attr(u"marR", pptx::TextMarginText(margin));
    }
  }
  if (firstOffset != 0) properties.Attr(u"indent", pptx::TextIndentText(firstOffset));
  if (const char16_t* align = AlignmentValue(paragraph.alignment)) properties.Attr(u"algn", align);
  WString inner = LineSpacingXml(paragraph);
  if (!first && paragraph.spaceBefore > kOffsetNoise) {
    inner += XmlLine(7) + XmlElement(u"a:spcBef").Open() + XmlLine(8) +
             XmlElement(u"a:spcPts")
                 .Attr(u"val", pptx::SpacingPointsText(paragraph.spaceBefore))
                 .Empty() +
             XmlLine(7) + XmlElement(u"a:spcBef").Close();
  }
  if (!tabStops.empty()) {
    WString tabs;
    for (float stop : tabStops) {
      tabs += XmlLine(8) + XmlElement(u"a:tab")
                               .Attr(u"pos", pptx::PointsToEmuText(stop))
                               .Attr(u"algn", u"l")
                               .Empty();
    }
    inner += XmlLine(7) + XmlElement(u"a:tabLst").Open() + tabs + XmlLine(7) +
             XmlElement(u"a:tabLst").Close();
  }
  return XmlLine(5) + XmlElement(u"a:p").Open() + XmlLine(6) + properties.Open() + inner +
         XmlLine(6) + properties.Close() + runs.Xml() + XmlLine(4) + XmlElement(u"a:p").Close();
}

WString PptxSlideMarkup::BuildCellTextXml(const CLogicCell& cell) {
  const CTextLine* content = nsPDFData::AsLine(cell.content.get());
  if (!content) return kEmptyCellParagraph;
  const WString paragraphs = BuildParagraphsXml(*content, true);
  return paragraphs.empty() ? WString(kEmptyCellParagraph) : paragraphs;
}

WString PptxSlideMarkup::BuildTextBoxXml(const CTextLine& container, bool floating, int rotation,
                                         const RectF& rect) {
  if (floating) {
    if (const nsPDFData::CLogicTable* table = FloatingTable(container)) {
      return BuildTableFrameXml(*table, rect);
    }
  }
  WString paragraphs = BuildParagraphsXml(container, false);
  // A text body holds at least one paragraph.
  if (paragraphs.empty()) {
    paragraphs = XmlLine(5) + XmlElement(u"a:p").Wrap(
                                  XmlElement(u"a:endParaRPr").Attr(u"lang", u"en-US").Empty());
  }
  bool singleLine = floating;
  if (!floating && container.children.size() == 1) {
    const CTextLine* only = nsPDFData::AsLine(container.children.front());
    singleLine = only && only->children.size() == 1;
  }
  const BoxGeometry g = Geometry(rotation, rect.x, rect.y, rect.width, rect.height,
                                 singleLine ? kSingleLineGrowth : kParagraphGrowth);
  const int id = NextShapeId();
  XmlElement xfrm(u"a:xfrm");
  if (rotation != 0) xfrm.Attr(u"rot", (360 - rotation) * kAngleUnitsPerDegree);
  return XmlLine(3) + XmlElement(u"p:sp").Open() + XmlLine(4) + XmlElement(u"p:nvSpPr").Open() +
         XmlLine(5) +
         XmlElement(u"p:cNvPr")
             .Attr(u"id", id)
             .Attr(u"name", u"TextBox " + IntToWString(10, id))
             .Empty() +
         XmlLine(5) + XmlElement(u"p:cNvSpPr").Attr(u"txBox", 1).Empty() + XmlLine(5) +
         XmlElement(u"p:nvPr").Empty() + XmlLine(4) + XmlElement(u"p:nvSpPr").Close() + XmlLine(4) +
         XmlElement(u"p:spPr").Open() + XmlLine(5) + xfrm.Open() + OffsetExtentXml(6, g) +
         XmlLine(5) + xfrm.Close() + XmlLine(5) +
         XmlElement(u"a:prstGeom").Attr(u"prst", u"rect").Open() + XmlLine(6) +
         XmlElement(u"a:avLst").Empty() + XmlLine(5) + XmlElement(u"a:prstGeom").Close() +
         XmlLine(5) + XmlElement(u"a:noFill").Empty() + XmlLine(4) + XmlElement(u"p:spPr").Close() +
         XmlLine(4) + XmlElement(u"p:txBody").Open() + XmlLine(5) +
         XmlElement(u"a:bodyPr")
             .Attr(u"wrap", u"square")
             .Attr(u"lIns", 0)
             .Attr(u"tIns", 0)
             .Attr(u"rIns", 0)
             .Attr(u"bIns", 0)
             .Attr(u"rtlCol", 0)
             .Open() +
         XmlLine(6) + XmlElement(u"a:spAutoFit").Empty() + XmlLine(5) +
         XmlElement(u"a:bodyPr").Close() + XmlLine(5) + XmlElement(u"a:lstStyle").Empty() +
         paragraphs + XmlLine(4) + XmlElement(u"p:txBody").Close() + XmlLine(3) +
         XmlElement(u"p:sp").Close();
}

WString PptxSlideMarkup::BuildFloatItemXml(const CFloatItem& item) {
  const CTextLine* object = nsPDFData::AsLine(item.object.get());
  if (!object) return WString();
  return BuildTextBoxXml(*object, true, SnapRotation(item.rotation), object->rect);
}

WString PptxSlideMarkup::NestedTableFramesXml(const nsPDFData::CLogicTable& table) {
  WString xml;
  for (const auto& cell : table.cells) {
    const CTextLine* content = cell ? nsPDFData::AsLine(cell->content.get()) : nullptr;
    if (content == nullptr) continue;
    for (const CTextLine* child : ChildLines(*content)) {
      const nsPDFData::CLogicTable* nested = HeldTable(*child);
      if (nested == nullptr || nested->rowBounds.empty() || nested->colBounds.empty()) continue;
      // The frame covers the nested table's grid (its rect also holds the space above it).
      const float left = nested->colBounds.front(), top = nested->rowBounds.front();
      xml += BuildTableFrameXml(*nested, RectF{left, top, nested->colBounds.back() - left,
                                               nested->rowBounds.back() - top});
    }
  }
  return xml;
}

WString PptxSlideMarkup::BuildTableFrameXml(const nsPDFData::CLogicTable& table,
                                            const RectF& rect) {
  if (table.rowBounds.size() < 2 || table.colBounds.size() < 2) return WString();
  const int id = NextShapeId();
  return XmlLine(3) + XmlElement(u"p:graphicFrame").Open() + XmlLine(4) +
         XmlElement(u"p:nvGraphicFramePr").Open() + XmlLine(5) +
         XmlElement(u"p:cNvPr")
             .Attr(u"id", id)
             .Attr(u"name", u"Table " + IntToWString(10, id))
             .Empty() +
         XmlLine(5) + XmlElement(u"p:cNvGraphicFramePr").Open() + XmlLine(6) +
         XmlElement(u"a:graphicFrameLocks").Attr(u"noGrp", 1).Empty() + XmlLine(5) +
         XmlElement(u"p:cNvGraphicFramePr").Close() + XmlLine(5) + XmlElement(u"p:nvPr").Empty() +
         XmlLine(4) + XmlElement(u"p:nvGraphicFramePr").Close() + XmlLine(4) +
         XmlElement(u"p:xfrm").Open() +
         OffsetExtentXml(5, Geometry(0, rect.x, rect.y, rect.width, rect.height, 0)) + XmlLine(4) +
         XmlElement(u"p:xfrm").Close() + XmlLine(4) + XmlElement(u"a:graphic").Open() + XmlLine(5) +
         XmlElement(u"a:graphicData")
             .Attr(u"uri", u"http://schemas.openxmlformats.org/drawingml/2006/table")
             .Wrap(BuildTableXml(table)) +
         XmlLine(4) + XmlElement(u"a:graphic").Close() + XmlLine(3) +
         XmlElement(u"p:graphicFrame").Close() + NestedTableFramesXml(table);
}
