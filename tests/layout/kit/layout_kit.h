#pragma once
// Test kit for the layout passes: small synthetic pages, a deterministic measurer (no test
// depends on installed fonts) and a compact text dump of the page tree.
//
//   PageBuilder b;                           // 612 x 792 page measured by FakeMeasure
//   b.RawLine("Hello world", 72, 100);       // a raw block: one paragraph holding one line
//   BuildWordFlow(b.page());
//   EXPECT_EQ(DumpPage(b.page()), "B\n P\n  L Hello world\n");
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "model/page_model.h"

namespace kit {

// Fake measuring function with the TextMeasureCallback signature. Per code unit, in ems of
// `size`: blank 0.25, CJK 1.0, anything else 0.5; a font name containing "Wide" measures 1.5
// times as wide, "Narrow" 0.6 times; bold adds 5 %. Line height is 1.2 x size.
bool FakeMeasure(const WString& text, const WString& fontName, float size, bool bold, bool italic,
                 float& width, float& height);
// Calls of FakeMeasure since the last reset (on this thread).
int FakeMeasureCalls();
void ResetFakeMeasureCalls();
// FakeMeasure's width of UTF-8 text.
float FakeWidth(const std::string& utf8, float size, const std::string& font = "Arial",
                bool bold = false);

RectF Rect(float x, float y, float width, float height);

struct WordStyle {
  float size = 10;
  std::string font = "Arial";
  bool bold = false;
  bool italic = false;
};

// The arena of the nodes the kit makes apart from a page: they live as long as the test program,
// so a test may hand them to any page or container.
nsPDFData::NodeArena& KitArena();

// A word at (x, y): its box is FakeWidth wide and 1.2 x size tall unless given; one character
// box per code unit, laid evenly across the word.
nsPDFData::CTextWord* MakeWord(const std::string& utf8, float x, float y, int itemNo = 0,
                               const WordStyle& style = {}, float width = -1, float height = -1);
// A line (nsPDFData::kTextLine) listing the words, its rectangle their union.
// Right-to-left text as a page shows it, its characters left to right: "abc" gives "cba".
std::string Shown(const std::string& utf8);

nsPDFData::CTextLine* MakeLine(std::initializer_list<nsPDFData::CTextWord*> words);
nsPDFData::CTextLine* MakeLine(const std::vector<nsPDFData::CTextWord*>& words);
// A container of `kind` listing the children, its rectangle their union.
nsPDFData::CTextLine* MakeContainer(nsPDFData::TextKind kind,
                                    std::initializer_list<nsPDFData::CTextBase*> children);
// A ruled table of evenly split rows and columns with one empty cell per slot, in the kit's
// arena; NewTable makes the same table for an area to own.
nsPDFData::CLogicTable* MakeTable(const RectF& rect, int rows, int cols);
std::unique_ptr<nsPDFData::CLogicTable> NewTable(const RectF& rect, int rows, int cols);
// Puts a line of words into cell (row, col), 1-based, as the cell's content (a container whose
// child is the line).
void SetCellLine(nsPDFData::CLogicTable* table, int row, int col, nsPDFData::CTextLine* line);

struct LineStyle {
  WordStyle word;
  int firstItem = -1;   // -1: continue the builder's running item number
  float gapSpaces = 1;  // gap between words, in blank widths
};

class PageBuilder {
 public:
  explicit PageBuilder(float width = 612, float height = 792);

  nsPDFData::CTextPage* page() { return page_.get(); }
  // Gives the page away (the builder holds nothing afterwards).
  std::unique_ptr<nsPDFData::CTextPage> Release() { return std::move(page_); }

  // The words of a text, one per blank-separated token, laid out from x.
  std::vector<nsPDFData::CTextWord*> Words(const std::string& text, float x, float y,
                                           const LineStyle& style = {});
  // A raw block as text extraction leaves it: block > paragraph > line > words. Returns the line.
  nsPDFData::CTextLine* RawLine(const std::string& text, float x, float y,
                                const LineStyle& style = {});
  // A raw block holding a line made elsewhere.
  nsPDFData::CTextLine* RawBlock(nsPDFData::CTextLine* line);
  // A detected table waiting in a table area.
  nsPDFData::CLogicTable* TableArea(const RectF& rect, int rows = 2, int cols = 2);
  // A filled drawing group.
  DrawGroup* Drawing(const RectF& bounds, bool filled = true);

  int nextItem() const { return nextItem_; }

 private:
  std::unique_ptr<nsPDFData::CTextPage> page_;
  int nextItem_ = 0;
};

struct DumpOptions {
  bool rects = false;   // "@x,y wxh" after each container (one decimal)
  bool layout = false;  // spacing, indents, line rule of formatted paragraphs; word fitting fields
};
// One line per node, indented by depth: "B" block, "P" paragraph (kTextParagraph), "Q" formatted
// paragraph (kTextFormattedParagraph), "S" spacer, "L" line with its words' texts, "T" table, then
// "F" per floating item with its object below.
std::string DumpPage(const nsPDFData::CTextPage* page, const DumpOptions& options = {});
std::string DumpNode(const nsPDFData::CTextBase* node, const DumpOptions& options = {},
                     int depth = 0);

}  // namespace kit
