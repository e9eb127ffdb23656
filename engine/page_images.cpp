// Picture crops: the page's pictures, marked areas and table regions cut out of a rendered raster
// as JPEG; outputs that ask for picture files also get them as numbered files, and the cover.
#include "engine/page_images.h"

#include <memory>
#include <vector>

#include <mupdf/fitz.h>

#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "engine/processor_state.h"
#include "engine/render.h"
#include "foundation/text.h"
#include "foundation/write_failure.h"
#include "model/table_text.h"

namespace {

constexpr std::size_t kMaxPictureName = 512;

// Tells the job's log when a picture file the output needs could not be written.
void NoteFailedPicture(const JpegPathBuffer& target, const CDocProcessor& processor) {
  if (target.writeFailed && processor.WriteFailures() != nullptr)
    processor.WriteFailures()->Note(target.path, target.writeError);
}

// The next numbered picture file of the work folder; advances the processor's counter.
WString NextPictureFile(CDocProcessor& processor, int& number) {
  number = processor.State().pictureCounter++;
  return PictureFileName(processor.WorkFolder(), IntToWString(10, number) + u".jpg");
}

// A new picture per area, cut from `pixmap` (rendered at `dpi`) and appended to the page's
// pictures; with `toFile` each is also written to the next numbered picture file. A table's
// picture carries the table's text as its description.
void CropAreasAsImages(nsPDFData::CTextPage& page, const std::vector<CPageArea*>& areas,
                       bool toFile, CDocProcessor& processor, fz_context* ctx, fz_pixmap* pixmap,
                       float dpi) {
  if (areas.empty()) return;
  ImageItem source;
  if (!PixmapToSourceBitmap(ctx, pixmap, source)) return;
  for (const CPageArea* area : areas) {
    auto item = std::make_unique<ImageItem>();
    item->rect = area->rect;
    item->pixelWidth = area->rect.width;
    item->pixelHeight = area->rect.height;
    item->displayItemNo = TakeDisplayItemNumber();
    JpegPathBuffer target;
    if (toFile) target.path = NextPictureFile(processor, item->fileNo);
    CropImageItem(*item, target, source, dpi);
    NoteFailedPicture(target, processor);
    if (area->table) item->altText = nsPDFData::TableTextByRows(*area->table);
    page.images.push_back(page.arena.Adopt(std::move(item)));
  }
}

}  // namespace

WString PictureFileName(const WString& folder, const WString& name) {
  if (folder.empty()) return WString();  // never the current directory
  WString path = folder;
  if (!path.empty() && path.back() != u'/') path += u'/';
  path += name;
  if (path.size() > kMaxPictureName) return WString();
  return path;
}

bool PixmapToSourceBitmap(fz_context* ctx, fz_pixmap* pixmap, ImageItem& out) {
  if (pixmap == nullptr) return false;
  const int w = fz_pixmap_width(ctx, pixmap);
  const int h = fz_pixmap_height(ctx, pixmap);
  const int n = fz_pixmap_components(ctx, pixmap);
  if (w <= 0 || h <= 0 || n < 3 || fz_colorspace_n(ctx, fz_pixmap_colorspace(ctx, pixmap)) != 3)
    return false;
  const std::ptrdiff_t stride = fz_pixmap_stride(ctx, pixmap);
  const unsigned char* samples = fz_pixmap_samples(ctx, pixmap);
  const std::size_t size = static_cast<std::size_t>(w) * h * 3;
  std::unique_ptr<std::uint8_t[]> rgb(new std::uint8_t[size]);
  std::uint8_t* d = rgb.get();
  for (int y = 0; y < h; ++y) {
    const unsigned char* s = samples + y * stride;
    for (int x = 0; x < w; ++x, s += n) {
      *d++ = s[0];
      *d++ = s[1];
      *d++ = s[2];
    }
  }
  AdoptImageData(out, std::move(rgb), static_cast<int>(size));
  out.pixelWidth = static_cast<float>(w);
  out.pixelHeight = static_cast<float>(h);
  out.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  return true;
}

void CropPageImages(nsPDFData::CTextPage& page, fz_context* ctx, fz_pixmap* pixmap, float dpi,
                    CDocProcessor& processor) {
  if (page.images.empty()) return;
  ImageItem source;
  if (!PixmapToSourceBitmap(ctx, pixmap, source)) return;
  for (ImageItem* item : page.images) {
    JpegPathBuffer target;
    if (processor.Settings().output.picturesToFiles)
      target.path = NextPictureFile(processor, item->fileNo);
    CropImageItem(*item, target, source, dpi);
    NoteFailedPicture(target, processor);
  }
}

void CropMarkedImages(nsPDFData::CTextPage& page, fz_context* ctx, fz_pixmap* pixmap, float dpi,
                      CDocProcessor& processor) {
  CropAreasAsImages(page, page.markedImageAreas, processor.Settings().output.picturesToFiles,
                    processor, ctx, pixmap, dpi);
}

void CropTablesAsImages(nsPDFData::CTextPage& page, CDocProcessor& processor, fz_context* ctx,
                        fz_pixmap* pixmap, float dpi) {
  CropAreasAsImages(page, page.tableAreas, true, processor, ctx, pixmap, dpi);
}

void WriteCoverImage(nsPDFData::CTextPage& page, fz_context* ctx, fz_pixmap* pixmap,
                     CDocProcessor& processor) {
  ImageItem whole;
  if (!PixmapToSourceBitmap(ctx, pixmap, whole)) return;
  JpegPathBuffer target;
  target.path = PictureFileName(processor.WorkFolder(), u"cover.jpg");
  // The page deletes the file at its picture path when it dies (unless the pipeline resets the
  // path), so it names only a file this call wrote.
  if (EncodeJpegImage(target, whole)) page.picturePath = target.path;
  NoteFailedPicture(target, processor);
}
