#pragma once
// Opening fixture PDFs with the PDF library directly, for tests of the display list and renders.
#include <filesystem>
#include <vector>

#include <mupdf/fitz.h>

#include "engine/capture/capture_session.h"
#include "engine/capture/display_list.h"

// A document opened in a context of its own; the page and its recorded list when asked for.
class OpenedPdf {
 public:
  explicit OpenedPdf(const std::filesystem::path& path);
  ~OpenedPdf();
  OpenedPdf(const OpenedPdf&) = delete;
  OpenedPdf& operator=(const OpenedPdf&) = delete;

  bool ok() const { return doc_ != nullptr; }
  fz_context* ctx() const { return ctx_; }
  fz_document* doc() const { return doc_; }

  // Records page `index` (0-based); null on error. The list is freed with this object.
  DisplayItemList* Record(int index);
  // The page as the library renders it directly, RGB without alpha on white.
  fz_pixmap* DirectRender(int index, fz_matrix ctm);
  // The recorded list replayed into a plain draw device over the same box.
  fz_pixmap* ReplayRender(DisplayItemList* list, int index, fz_matrix ctm);
  // Replays into `device` with `session`, the identity transform and no culling box; false on
  // error.
  bool Replay(DisplayItemList* list, fz_device* device, CaptureSession& session);

 private:
  fz_context* ctx_ = nullptr;
  fz_document* doc_ = nullptr;
  std::vector<DisplayItemList*> lists_;
  std::vector<fz_pixmap*> pixmaps_;
};

// Largest difference of any channel between two pixmaps of the same size; -1 when they differ in
// size.
int MaxChannelDifference(fz_context* ctx, fz_pixmap* a, fz_pixmap* b);

// Decodes a JPEG file (or bytes) into RGB rows; false when the library cannot read it.
struct DecodedPicture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
  const unsigned char* At(int x, int y) const {
    return &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
  }
};
bool DecodeJpeg(const std::vector<unsigned char>& bytes, DecodedPicture& out);
std::vector<unsigned char> ReadFileBytes(const std::filesystem::path& path);
