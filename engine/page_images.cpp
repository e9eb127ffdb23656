// Picture crops: the page's pictures, marked areas and table regions, each cut out of a render of
// its own part of the page as JPEG; a whole-page picture drawn from one image taken from that
// image; outputs that ask for picture files also get them as numbered files, and the cover.
#include "engine/page_images.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/capture/capture_session.h"
#include "engine/doc_processor.h"
#include "engine/page_run.h"
#include "engine/picture_encoder.h"
#include "engine/render.h"
#include "engine/render_budget.h"
#include "engine/whole_page_picture.h"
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

// The next numbered picture file of the work folder; advances the source's counter.
WString NextPictureFile(const CDocProcessor& processor, const CropSource& source, int& number) {
  number = (*source.pictureCounter)++;
  return PictureFileName(processor.WorkFolder(), IntToWString(10, number) + u".jpg");
}

// The pixels a crop of `rect` (points) takes at `dpi`, as CropImageItem rounds them.
fz_irect CropBox(const RectF& rect, float dpi) {
  const float d = dpi / 72.0f;
  return {static_cast<int>(d * rect.x), static_cast<int>(d * rect.y),
          static_cast<int>(std::ceil(d * RightOf(rect))),
          static_cast<int>(std::ceil(d * BottomOf(rect)))};
}

// Copies one row of RGBA pixels (the renders' own form) to RGB at `out`. Each pixel moves as
// one four-byte word and the next pixel's word overwrites the alpha it brought along; the last
// pixel moves by its three bytes, so nothing is written past the row. A crop's pixels all pass
// through here, so it is kept to one load and one store a pixel.
void CopyRgbaRowAsRgb(const unsigned char* row, int width, std::uint8_t* out) {
  if (width <= 0) return;
  for (int x = 0; x + 1 < width; ++x) std::memcpy(out + 3 * x, row + 4 * x, 4);
  std::memcpy(out + 3 * (width - 1), row + 4 * (width - 1), 3);
}

// The pixels of a page render as they lie in it: RGB, with or without alpha, or grey without.
// False for any other form.
bool RasterOf(fz_context* ctx, fz_pixmap* pixmap, PictureRaster& out) {
  const int n = fz_pixmap_components(ctx, pixmap);
  const int colours = fz_colorspace_n(ctx, fz_pixmap_colorspace(ctx, pixmap));
  if (!(colours == 3 && (n == 3 || n == 4)) && !(colours == 1 && n == 1)) return false;
  out.samples = fz_pixmap_samples(ctx, pixmap);
  out.components = n;
  out.width = fz_pixmap_width(ctx, pixmap);
  out.height = fz_pixmap_height(ctx, pixmap);
  out.stride = fz_pixmap_stride(ctx, pixmap);
  return out.width > 0 && out.height > 0;
}

// Sets the item's place and pixel size to those of the crop of `box` (pixels at `dpi`).
void PlaceCrop(ImageItem& item, fz_irect box, float dpi) {
  const float d = dpi / 72.0f;
  item.pixelWidth = static_cast<float>(box.x1 - box.x0);
  item.pixelHeight = static_cast<float>(box.y1 - box.y0);
  item.rect = {box.x0 / d, box.y0 / d, (box.x1 - box.x0) / d, (box.y1 - box.y0) / d};
}

// Cuts the item's rectangle out of a render of that part of the page, left to the source's
// encoder, which may run it on a worker while the page goes on to its next crop. The render
// covers exactly the pixels the crop takes, so it is encoded where it lies and freed once the
// item has its picture; the item takes its place and picture then, and a failed render is noted
// in the source's list of unpainted pictures. `colourless` says how a render without colour is
// encoded.
void CropFromRender(ImageItem& item, JpegPathBuffer target, const CropSource& source,
                    CDocProcessor& processor, ColourlessRaster colourless) {
  const fz_irect box = fz_intersect_irect(CropBox(item.rect, source.dpi), source.pageBox);
  if (fz_is_empty_irect(box)) return;  // off the page: nothing to cut
  const RasterColours colours = colourless == ColourlessRaster::kOneGreyChannel
                                    ? source.colourlessCrops
                                    : RasterColours::kRgb;
  RasterMemory memory = source.encoder->LendMemory(RasterBytes(box, colours));
  // The render's pixmap, kept from the paint to the picture's `done`, which drops it.
  auto pixmap = std::make_shared<fz_pixmap*>(nullptr);
  std::function<fz_pixmap*(fz_context*)> render =
      source.cropRender(box, memory.bytes.get(), memory.capacity, colours);
  PictureEncoder::Paint paint = [render = std::move(render), pixmap, colourless](
                                    fz_context* ctx, PictureRaster& raster) {
    *pixmap = render(ctx);
    if (*pixmap == nullptr) return PaintOutcome::kRenderFailed;
    if (!RasterOf(ctx, *pixmap, raster)) return PaintOutcome::kNothing;
    raster.colourless = colourless;
    return PaintOutcome::kPainted;
  };
  fz_context* ctx = source.ctx;
  const float dpi = source.dpi;
  std::vector<const ImageItem*>* unpainted = source.unpainted;
  source.encoder->SubmitPainting(
      ctx, std::move(paint), kDocumentPictureJpegQuality, std::move(target),
      [ctx, pixmap, box, dpi, unpainted, &item, &processor](EncodedPicture& picture) {
        fz_drop_pixmap(ctx, *pixmap);
        if (picture.painting == PaintOutcome::kRenderFailed) unpainted->push_back(&item);
        if (picture.painting != PaintOutcome::kPainted) return;
        PlaceCrop(item, box, dpi);
        // A picture that could not be encoded is left out rather than handed on as bytes that
        // are not a picture. The item takes the encoder's block as it is, uncopied.
        if (picture.jpeg.size > static_cast<std::size_t>(INT_MAX))
          throw std::length_error("picture data too large");
        AdoptImageData(item, std::move(picture.jpeg.bytes), static_cast<int>(picture.jpeg.size));
        NoteFailedPicture(picture.target, processor);
      },
      std::move(memory));
}

// The picture taken from the image it shows when it is the whole page drawn from one image;
// false when it is not, or the image cannot be used (it is then cut from a render). Its place and
// its size in pixels stay those of the cut-out, so the picture stands and shows as one would.
bool TakeWholePageImage(ImageItem& item, JpegPathBuffer& target, const CropSource& source) {
  if (source.list == nullptr) return false;
  fz_image* image = WholePageImage(source.ctx, *source.list, item.displayItemNo, source.pageBounds);
  if (image == nullptr) return false;
  std::vector<std::uint8_t> jpeg;
  const float pageWidth = source.pageBounds.x1 - source.pageBounds.x0;
  if (!WholePageImageJpeg(source.ctx, image, pageWidth, kDocumentPictureJpegQuality,
                          static_cast<long long>(kMaxPicturePixels), jpeg)) {
    return false;
  }
  const fz_irect box = fz_intersect_irect(CropBox(item.rect, source.dpi), source.pageBox);
  if (fz_is_empty_irect(box)) return false;
  const float d = source.dpi / 72.0f;
  item.pixelWidth = static_cast<float>(box.x1 - box.x0);
  item.pixelHeight = static_cast<float>(box.y1 - box.y0);
  item.rect = {box.x0 / d, box.y0 / d, item.pixelWidth / d, item.pixelHeight / d};
  StoreJpegImage(target, item, jpeg.data(), jpeg.size());
  return true;
}

// Whether an area's picture is also written to the next numbered picture file.
enum class AreaPictureFile { kNone, kWrite };

// A new picture per area, cut from a render of its part of the page and appended to the page's
// pictures, and written to a file when asked. A table's picture carries the table's text as its
// description.
void CropAreasAsImages(nsPDFData::CTextPage& page, const std::vector<CPageArea*>& areas,
                       AreaPictureFile file, CDocProcessor& processor, const CropSource& source,
                       ColourlessRaster colourless) {
  for (const CPageArea* area : areas) {
    auto item = std::make_unique<ImageItem>();
    const bool printedElsewhere = area->printedRect.width > 0 && area->printedRect.height > 0;
    item->rect = printedElsewhere ? area->printedRect : area->rect;
    item->pixelWidth = item->rect.width;
    item->pixelHeight = item->rect.height;
    item->displayItemNo = TakeDisplayItemNumber();
    JpegPathBuffer target;
    if (file == AreaPictureFile::kWrite)
      target.path = NextPictureFile(processor, source, item->fileNo);
    CropFromRender(*item, std::move(target), source, processor, colourless);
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
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = samples + y * stride;
    std::uint8_t* dest = rgb.get() + static_cast<std::size_t>(y) * w * 3;
    if (n == 4) {
      CopyRgbaRowAsRgb(row, w, dest);
    } else if (n == 3) {
      std::memcpy(dest, row, static_cast<std::size_t>(w) * 3);
    } else {
      for (int x = 0; x < w; ++x) std::memcpy(dest + 3 * x, row + n * x, 3);
    }
  }
  AdoptImageData(out, std::move(rgb), static_cast<int>(size));
  out.pixelWidth = static_cast<float>(w);
  out.pixelHeight = static_cast<float>(h);
  out.rect = {static_cast<float>(fz_pixmap_x(ctx, pixmap)),
              static_cast<float>(fz_pixmap_y(ctx, pixmap)), static_cast<float>(w),
              static_cast<float>(h)};
  return true;
}

void CropPageImages(nsPDFData::CTextPage& page, const CropSource& source,
                    CDocProcessor& processor) {
  for (ImageItem* item : page.images) {
    JpegPathBuffer target;
    if (processor.Settings().output.picturesToFiles)
      target.path = NextPictureFile(processor, source, item->fileNo);
    if (TakeWholePageImage(*item, target, source)) {
      NoteFailedPicture(target, processor);
    } else {
      CropFromRender(*item, std::move(target), source, processor, ColourlessRaster::kThreeChannels);
    }
  }
}

void CropMarkedImages(nsPDFData::CTextPage& page, const CropSource& source,
                      CDocProcessor& processor) {
  const AreaPictureFile file = processor.Settings().output.picturesToFiles ? AreaPictureFile::kWrite
                                                                           : AreaPictureFile::kNone;
  CropAreasAsImages(page, page.markedImageAreas, file, processor, source,
                    ColourlessRaster::kThreeChannels);
}

// A table drawn in black and grey, as most are, is encoded as a grey picture: it shows the same
// pixels, its colour channels no longer encoded (a quarter of the encoding time) nor stored.
void CropTablesAsImages(nsPDFData::CTextPage& page, const CropSource& source,
                        CDocProcessor& processor) {
  CropAreasAsImages(page, page.tableAreas, AreaPictureFile::kWrite, processor, source,
                    ColourlessRaster::kOneGreyChannel);
}

bool WriteCoverImage(nsPDFData::CTextPage& page, const CropSource& source,
                     CDocProcessor& processor) {
  const float dpi = DpiWithinPixelBudget(source.pageBounds.x1 - source.pageBounds.x0,
                                         source.pageBounds.y1 - source.pageBounds.y0, source.dpi,
                                         kMaxCoverPixels);
  fz_context* ctx = source.ctx;
  fz_pixmap* pixmap = dpi < source.dpi && source.renderWhole
                          ? source.renderWhole(dpi)
                          : source.render(source.pageBox, nullptr, 0);
  if (pixmap == nullptr) return false;
  PictureRaster raster;
  if (!RasterOf(ctx, pixmap, raster)) {
    fz_drop_pixmap(ctx, pixmap);
    return true;
  }
  raster.colourless = ColourlessRaster::kOneGreyChannel;  // a page of black print stays grey
  JpegPathBuffer target;
  target.path = PictureFileName(processor.WorkFolder(), u"cover.jpg");
  // The page deletes the file at its picture path when it dies (unless the pipeline resets the
  // path), so it names only a file this call wrote.
  source.encoder->Submit(raster, kDocumentPictureJpegQuality, std::move(target),
                         [ctx, pixmap, &page, &processor](EncodedPicture& picture) {
                           fz_drop_pixmap(ctx, pixmap);
                           if (picture.stored) page.picturePath = picture.target.path;
                           NoteFailedPicture(picture.target, processor);
                         });
  return true;
}
