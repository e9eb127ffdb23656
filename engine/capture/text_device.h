#pragma once
// The text device of the text pass: turns every text item the display list replays into spans
// of the page's TextPage, with a box per character, the replay ordinal and suppress flag of the
// item, and styles told apart by fill colour as well as font, size and writing mode.
#include <mupdf/fitz.h>

class ActualTextSpans;
class CaptureSession;
struct TextPage;
struct PageFonts;

// A device that fills `page`. `fonts` (may be null) tells which fonts had their glyph names
// decoded; `session` (which must outlive the device) is the one the display list is replayed
// with: each span takes its replay ordinal and text suppression from it. The glyphs of the page's
// marked runs in `actualText` (may be null; must outlive the device) read as the runs' text.
// fz_close_device flushes the last span and line into the page; then fz_drop_device. Throws
// (library error) when out of memory.
fz_device* NewCaptureTextDevice(fz_context* ctx, TextPage* page, const PageFonts* fonts,
                                const CaptureSession& session,
                                const ActualTextSpans* actualText = nullptr);

// The fill colour blended with its alpha over white, as fractions 0..1; channels are first cut
// to bytes as the page's styles expect.
void BlendTextColor(const float rgb[3], float alpha, double out[3]);
