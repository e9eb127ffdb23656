#pragma once
// What paragraph splitting reads from one line beside its geometry: whether it opens a list item
// (a bullet or a number, then the item's text), which font family and which script most of its
// characters are in. A paragraph keeps one family and one script; an item's wrapped lines line up
// with its text, not with its label.
#include <span>
#include <vector>

#include "model/text_line.h"
#include "model/text_word.h"

// The script of a line's letters, as far as paragraphs go: the direction, and among right-to-left
// scripts which one.
enum class LineScript {
  kNone,  // no letters (digits, punctuation)
  kLeftToRight,
  kArabic,
  kHebrew,
  kOtherRightToLeft,
};

// The script that most of the words' letters are in.
LineScript ScriptOfWords(std::span<nsPDFData::CTextWord* const> words);

// The family of the font that most of the words' characters are in: the PDF font name without
// its style ("DejaVuSans-Bold" and "DejaVuSans" are one family, "DejaVuSansMono" another).
WString FamilyOfWords(std::span<nsPDFData::CTextWord* const> words);
// The family part of one font name.
WString FontFamilyKey(const WString& fontName);

// A bullet character or a word in a bullet font.
bool IsBulletWord(const nsPDFData::CTextWord& word);

// A line that opens a list item: a bullet word or a list number, then at least one word of text.
// Returns the index of the item's first text word, or 0 when the line is no list item.
std::size_t ListItemTextIndex(const nsPDFData::CTextLine& line,
                              std::span<nsPDFData::CTextWord* const> words);

// The line holds a run of one repeated leader character (dots, hyphens, underscores, middle
// dots), as the entries of contents and indexes do between a title and its page.
bool HasLeaderRun(const nsPDFData::CTextLine& line);
