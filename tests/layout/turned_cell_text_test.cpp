// Text turned upright in a table's cell joins the cell in sheets.
#include "layout/flow/turned_cell_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "layout/flow/page_flow.h"
#include "layout/kit/layout_kit.h"
#include "model/float_item.h"
#include "model/logic_table.h"

using namespace kit;
using nsPDFData::CTextLine;

namespace {

// A line of text running up the page as a floating item: its word's box tall and narrow.
CFloatItem* TurnedLine(PageBuilder& b, const std::string& text, float x, float bottom) {
  const float height = 8.0f * static_cast<float>(text.size());
  auto* item = KitArena().Make<CFloatItem>();
  item->object = MakeLine({MakeWord(text, x, bottom - height, 0, {}, 12, height)});
  item->rect = item->object->rect;
  item->rotation = 90;
  b.page()->floatItems.push_back(item);
  return item;
}

}  // namespace

// A survey's header set sideways over its columns: each heading in its cell's text; a turned
// line beside the table, and one across two cells, stay floating.
TEST(MoveTurnedTextIntoTableCells, ASidewaysHeaderJoinsItsCell) {
  PageBuilder b;
  // Two rows, three columns of 60: the header row 100..180, the next 180..200.
  nsPDFData::CLogicTable* table = b.TableArea(Rect(72, 100, 180, 100), 2, 3);
  table->rowBounds = {100, 180, 200};
  SetCellLine(table, 1, 1, MakeLine({MakeWord("Question", 76, 160)}));
  SetCellLine(table, 2, 2, MakeLine({MakeWord("16", 140, 184)}));
  TurnedLine(b, "Agree", 150, 176);                        // in cell (1, 2)
  CFloatItem* beside = TurnedLine(b, "Margin", 300, 176);  // beside the table
  CFloatItem* across = TurnedLine(b, "Across", 184, 176);  // over the rule between two cells
  RunPageFlow(b.page(), FlowTarget::kSheet, LayoutMode::kAsExtracted);
  EXPECT_EQ(b.page()->floatItems.size(), 2u);
  EXPECT_NE(std::find(b.page()->floatItems.begin(), b.page()->floatItems.end(), beside),
            b.page()->floatItems.end());
  EXPECT_NE(std::find(b.page()->floatItems.begin(), b.page()->floatItems.end(), across),
            b.page()->floatItems.end());
  ASSERT_NE(table->cells[1]->content.get(), nullptr);
  EXPECT_EQ(DumpNode(table->cells[1]->content.get()), "P\n L Agree\n");
}
