#pragma once
// Drawings for the table and decoration tests, made as the capture device leaves them: a stroked
// path piece per group, filled rectangles as four edges, thin filled bars as a centre line.
#include <vector>

#include "model/page_model.h"

namespace kit {

struct Ink {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// A stroked straight line as its own group (display item numbers run on from 1000).
DrawGroup* StrokeLine(nsPDFData::CTextPage* page, float x0, float y0, float x1, float y1,
                      float width = 1, Ink ink = {}, int dash = kDashSolid);
// A filled rectangle path (four straight edges) of one colour.
DrawGroup* FillRect(nsPDFData::CTextPage* page, const RectF& rect, Ink ink);
// A filled bar thinner than 3.1 pt as capture records it: one stroked centre line, not filled.
DrawGroup* FillBar(nsPDFData::CTextPage* page, const RectF& rect, Ink ink = {});
// A curve piece group (a quarter circle around the point).
DrawGroup* CurveGroup(nsPDFData::CTextPage* page, float x, float y, float radius);

// A ruled grid: horizontal lines at ys across [xs.front(), xs.back()], vertical lines at xs
// across [ys.front(), ys.back()]; `headerRows` rows at the top get no inner vertical lines.
// With `bars`, lines are 0.5 pt filled bars instead of 1 pt strokes.
void Grid(nsPDFData::CTextPage* page, const std::vector<float>& xs, const std::vector<float>& ys,
          int headerRows = 0, bool bars = false);

}  // namespace kit
