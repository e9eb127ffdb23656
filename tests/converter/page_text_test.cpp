#include <gtest/gtest.h>

#include "app/core/page_text.h"
#include "model/logic_table.h"
#include "model/text_line.h"

namespace {

using nsPDFData::CTextBase;
using nsPDFData::CTextLine;

// A page of one block holding one paragraph whose children are `items`.
std::unique_ptr<nsPDFData::CTextPage> PageWith(std::vector<CTextBase*> items) {
  auto page = std::make_unique<nsPDFData::CTextPage>();
  auto* block = new CTextLine(nsPDFData::kTextBlock);
  auto* paragraph = new CTextLine(nsPDFData::kTextParagraph);
  for (CTextBase* item : items) paragraph->children.push_back(item);
  block->children.push_back(paragraph);
  page->blocks.push_back(block);
  return page;
}

nsPDFData::CLogicTable* Table(bool withContent) {
  auto* table = new nsPDFData::CLogicTable;
  auto* cell = new CLogicCell;
  if (withContent) cell->content = std::make_unique<CTextLine>(nsPDFData::kTextLine);
  table->cells.emplace_back(cell);
  return table;
}

CTextLine* Spacer(std::vector<CTextBase*> children = {}) {
  auto* spacer = new CTextLine(nsPDFData::kTextFormattedParagraph);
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
  EXPECT_TRUE(PageShowsText(*PageWith({Spacer({new CTextLine(nsPDFData::kTextLine)})})));
  EXPECT_TRUE(PageShowsText(*PageWith({Spacer(), new CTextLine(nsPDFData::kTextLine)})));

  // A floating item is text even on a page without blocks.
  nsPDFData::CTextPage floating;
  floating.floatItems.push_back(new CFloatItem);
  EXPECT_TRUE(PageShowsText(floating));
}

}  // namespace
