#pragma once
// Visits every word of a page in reading order: its blocks, and each line before its children.
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"

#include <vector>

template <typename Visit>
void ForEachPageWord(const nsPDFData::CTextPage& page, Visit visit) {
  std::vector<const nsPDFData::CTextBase*> pending(page.blocks.rbegin(), page.blocks.rend());
  while (!pending.empty()) {
    const auto* node = nsPDFData::AsLine(pending.back());
    pending.pop_back();
    if (node == nullptr) continue;
    for (const auto* item : node->words) {
      if (const auto* word = nsPDFData::AsWord(item)) visit(*word);
    }
    for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
      pending.push_back(*it);
  }
}
