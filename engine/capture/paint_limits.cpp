// The limits of paint_limits.h: a pattern's repeats are its area over one step; a mesh's pixels
// are its triangles' areas, each within the part of the raster it can reach, read from the mesh
// with the library's own walk through it (which decodes, but paints nothing).
#include "engine/capture/paint_limits.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/capture/display_list.h"

namespace {

// The most repeats of one tiling pattern a raster paints: some seconds of the library's painting
// loop, well within a page's time, and about a hundred repeats for every pixel of a page at the
// resolution pictures are cut at; a pattern beyond it steps by a sliver of a pixel.
constexpr double kMostTileRepeats = 100'000'000;
// The most pixels of one mesh shading a raster paints: some seconds of the library's triangle
// loop, and over a thousand times a page's pixels at the resolution pictures are cut at, where a
// gradient mesh of a drawing paints its page a few times over.
constexpr double kMostShadePixels = 2'000'000'000;

double IrectArea(fz_irect r) {
  if (fz_is_empty_irect(r)) return 0;
  return static_cast<double>(r.x1 - r.x0) * static_cast<double>(r.y1 - r.y0);
}

// The pixels the triangles painted so far take, each counted within the scissor.
struct MeshPixels {
  fz_irect scissor;
  double pixels = 0;
};

void KeepVertex(fz_context*, void*, fz_vertex*, const float*) {}

void AddTriangle(fz_context*, void* arg, fz_vertex* a, fz_vertex* b, fz_vertex* c) {
  auto& mesh = *static_cast<MeshPixels*>(arg);
  const double area = std::fabs((static_cast<double>(b->p.x) - a->p.x) * (c->p.y - a->p.y) -
                                (static_cast<double>(c->p.x) - a->p.x) * (b->p.y - a->p.y)) /
                      2;
  fz_rect box = {a->p.x, a->p.y, a->p.x, a->p.y};
  box = fz_include_point_in_rect(box, b->p);
  box = fz_include_point_in_rect(box, c->p);
  const double reach = IrectArea(fz_intersect_irect(fz_round_rect(box), mesh.scissor));
  mesh.pixels += std::min(area, reach);
}

}  // namespace

bool TileTooFineToPaint(const DisplayItem& item, fz_matrix transform, fz_irect scissor) {
  const fz_matrix ctm = fz_concat(item.ctm, transform);
  const double pixels =
      IrectArea(fz_intersect_irect(fz_round_rect(fz_transform_rect(item.rect, ctm)), scissor));
  if (pixels == 0) return false;
  const double step =
      std::fabs(static_cast<double>(ctm.a) * ctm.d - static_cast<double>(ctm.b) * ctm.c) *
      std::fabs(static_cast<double>(item.xstep) * item.ystep);
  // A step that does not advance repeats without end.
  if (!(step > 0)) return true;
  return pixels / step > kMostTileRepeats;
}

bool ShadeTooCostlyToPaint(fz_context* ctx, const DisplayItem& item, fz_matrix transform,
                           fz_irect scissor) {
  // Function-based, axial and radial shadings paint each pixel of their area once.
  if (item.shade == nullptr || item.shade->type < FZ_MESH_TYPE4) return false;
  MeshPixels mesh{scissor};
  const fz_matrix ctm = fz_concat(item.ctm, transform);
  fz_process_shade(ctx, item.shade, ctm, fz_rect_from_irect(scissor), KeepVertex, AddTriangle,
                   &mesh);
  return mesh.pixels > kMostShadePixels;
}
