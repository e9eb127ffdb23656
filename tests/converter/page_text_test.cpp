#include <gtest/gtest.h>

#include "app/core/page_text.h"
#include "model/logic_table.h"
#include "model/page_area.h"
#include "model/text_line.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// The nodes of these small pages, kept for the whole test program.
nsPDFData::NodeArena& Nodes() {
  static nsPDFData::NodeArena arena;
  return arena;
}

// A page of one block holding one paragraph whose children are `items`.
std::unique_ptr<nsPDFData::CTextPage> PageWith(std::vector<CTextBase*> items) {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  auto* block = Nodes().Make<CTextLine>(nsPDFData::kTextBlock);
  auto* paragraph = Nodes().Make<CTextLine>(nsPDFData::kTextParagraph);
  for (CTextBase* item : items) paragraph->children.push_back(item);
  block->children.push_back(paragraph);
  page->blocks.push_back(block);
  return page;
}

nsPDFData::CLogicTable* Table(bool withContent) {
  auto* table = Nodes().Make<nsPDFData::CLogicTable>();
  auto cell = std::make_unique<CLogicCell>();
  if (withContent) cell->content = Nodes().Make<CTextLine>(nsPDFData::kTextLine);
  table->cells.push_back(std::move(cell));
  return table;
}

CTextLine* Spacer(std::vector<CTextBase*> children = {}) {
  auto* spacer = Nodes().Make<CTextLine>(nsPDFData::kTextFormattedParagraph);
  spacer->isSpacer = 1;
  for (CTextBase* child : children) spacer->children.push_back(child);
  return spacer;
}

TEST(PageText, WhatCountsAsText) {
  EXPECT_FALSE(PageShowsText(nsPDFData::CTextPage()));
  EXPECT_FALSE(PageShowsText(*PageWith({})));
  EXPECT_FALSE(PageShowsText(*PageWith({Spacer()})));
  EXPECT_FALSE(PageShowsText(*PageWith({Table(false)})));
  EXPECT_FALSE(PageShowsText(*PageWith({Spacer({Table(false)})})));
  EXPECT_TRUE(PageShowsText(*PageWith({Table(true)})));
  EXPECT_TRUE(PageShowsText(*PageWith({Spacer({Table(true)})})));
  EXPECT_TRUE(PageShowsText(*PageWith({Spacer({Nodes().Make<CTextLine>(nsPDFData::kTextLine)})})));
  EXPECT_TRUE(PageShowsText(*PageWith({Spacer(), Nodes().Make<CTextLine>(nsPDFData::kTextLine)})));

  // A floating item is text even on a page without blocks.
  nsPDFData::CTextPage floating;
  floating.floatItems.push_back(Nodes().Make<CFloatItem>());
  EXPECT_TRUE(PageShowsText(floating));
}

}  // namespace

// A table kept as a picture stays in its area: a page whose only text it holds has text.
TEST(PageText, TableInItsAreaCountsWhenItHoldsText) {
  for (const bool withContent : {false, true}) {
    nsPDFData::CTextPage page;
    CPageArea* area = page.arena.Make<CPageArea>();
    area->table = std::make_unique<nsPDFData::CLogicTable>();
    auto cell = std::make_unique<CLogicCell>();
    if (withContent) cell->content = page.arena.Make<CTextLine>(nsPDFData::kTextLine);
    area->table->cells.push_back(std::move(cell));
    page.tableAreas.push_back(area);
    EXPECT_EQ(PageShowsText(page), withContent);
  }
}
