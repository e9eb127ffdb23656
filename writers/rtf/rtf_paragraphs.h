#pragma once
// Paragraph control words of pages converted from text: indents, spacing and line rule as the
// flow measured them.
#include <string>

#include "model/text_line.h"
#include "writers/rtf/rtf_numbers.h"

// "\pard" (with kContinuedParagraphStyle for a justified paragraph whose last line ends with a
// break; "\intbl" in a table cell, with "\itap" and the depth in a nested table's cell: 0
// outside tables, 1 in a table of the page, 2 in a table nested in its cell, ...), the alignment,
// the indents and spacings that are not 0, and the line spacing by its rule.
//
// How the header opens its paragraph. A paragraph after a column break leaves out its space
// before: readers keep that space below a hard break, where the PDF's column started its text
// at the top. A paragraph's continuation after a column break also leaves out its first-line
// indent.
enum class ParagraphOpening { kFresh, kAfterColumnBreak, kContinuation };
// The style of a justified paragraph whose last line ends with a break (the page cut it): the
// style's least size keeps the empty line after the break no taller than a point. Readers
// take that line's height from the paragraph's style; the paragraph's runs state their own size.
constexpr int kContinuedParagraphStyle = 4;
// Append adds the header to `out`; Build gives it as a string.
void AppendParagraphHeader(std::string& out, const nsPDFData::CTextLine& paragraph, int tableDepth,
                           ParagraphOpening opening = ParagraphOpening::kFresh);
std::string BuildParagraphHeader(const nsPDFData::CTextLine& paragraph, int tableDepth,
                                 ParagraphOpening opening = ParagraphOpening::kFresh);
// An empty paragraph with the spacer's properties: vertical space only.
void AppendSpacerParagraph(std::string& out, const nsPDFData::CTextLine& spacer, int tableDepth);
std::string BuildSpacerParagraph(const nsPDFData::CTextLine& spacer, int tableDepth);
// "\margl0..\paperw..\paperh..": zero margins and the page size, for the document's first page.
std::string BuildPaperString(float width, float height, RtfTwipsRule rule);
// The head of a page's first section: continuous on the first page, else a new page with its
// own size.
std::string BuildPageSectionHeader(int pageNumber, float width, float height, RtfTwipsRule rule);
