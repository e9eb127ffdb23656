#pragma once
// Turns the recogniser's words into the page model: positioned words grouped one line per block
// for the formats that keep positions, text-only words in the recogniser's blocks, paragraphs and
// lines for plain text. The recogniser's own types stay in its module; what it reports of a
// word arrives here as an OcrWordRecord, so the grouping can be tested without it.
#include <string>
#include <vector>

#include "engine/ocr/ocr_word_record.h"
#include "foundation/measure.h"
#include "model/page_model.h"

// The face an OCR word is written in when the recogniser names none, and the one the formats that
// fit sizes use for every word.
inline constexpr char16_t kOcrDefaultFont[] = u"Times New Roman";

// The OCR branch renders four pixels per point unless the page is too large for that.
inline constexpr float kOcrPixelsPerPoint = 4;

// A word's size in points from the recogniser's point size, with a floor for tiny boxes.
int OcrWordSize(int pointSize);

// Positioned words into the page: one kind-1 line per recogniser line, each wrapped in a
// paragraph inside a block of its own; an outsized first word becomes a floating drop cap.
void CollectOcrLayout(const std::vector<OcrWordRecord>& words, nsPDFData::CTextPage& page,
                      float pixelsPerPoint = kOcrPixelsPerPoint);
// Text-only words into blocks, paragraphs and lines as the recogniser grouped them. A word broken
// by a hyphen at the end of a line is joined with its rest from the next line of the paragraph.
void CollectOcrText(const std::vector<OcrWordRecord>& words, nsPDFData::CTextPage& page);
// Positioned words in the recogniser's reading order: one block per recogniser block holding one
// column of formatted paragraphs, each of its recognised lines; every box in points.
void CollectOcrParagraphs(const std::vector<OcrWordRecord>& words, nsPDFData::CTextPage& page,
                          float pixelsPerPoint = kOcrPixelsPerPoint);

// Words the recogniser made of a table rule, a picture or a speck rather than of text: the words
// of a line that it read, every one, with very little confidence. Their texts are emptied, so
// that every form of the result drops them as it drops blank words; the layout flags stay.
void DropStrayOcrWords(std::vector<OcrWordRecord>& words);

// The line's rectangle from its words: their horizontal and top extent, the tallest word's height.
RectF ComputeLineRect(const nsPDFData::CTextLine& line);

// Every word of the page in `kOcrDefaultFont`, keeping its recognised size.
void SetOcrPageFonts(nsPDFData::CTextPage& page);
// The size at which the word's text, measured in its font, fits its box best (steps of 1 point
// within 6..72), or the size it had when no step fits; -1 when measuring fails at once.
float FitOcrFontSize(const nsPDFData::CTextWord& word, TextMeasureCallback measure);
// Slides flow their text boxes by size: each word's size is fitted to its box, so that a line
// set in the stand-in face is as wide as the scanned one and the slide spacing keeps its pitch;
// no word's fitted size passes the largest fitted size of the other words of its line by much.
void FitOcrPageSizes(nsPDFData::CTextPage& page, TextMeasureCallback measure);
