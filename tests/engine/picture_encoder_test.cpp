// Pictures encoded on worker threads: the same bytes, files and order as on the caller's thread,
// few rasters pending at once, raster memory lent out again, and a whole book's pictures the same
// with workers as without.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/jpeg_encode.h"
#include "engine/mupdf_context.h"
#include "engine/picture_encoder.h"
#include "engine/processor_state.h"
#include "foundation/text.h"
#include "mupdf_test_util.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

namespace fs = std::filesystem;

WString W(const fs::path& path) { return Utf8ToWide(path.string()); }

// A raster of `components` samples a pixel with `padding` spare bytes after each row; the
// pixels vary with place so that every picture differs.
struct TestRaster {
  int width, height, components, padding;
  std::vector<std::uint8_t> bytes;

  TestRaster(int w, int h, int n, int pad, int seed)
      : width(w), height(h), components(n), padding(pad) {
    bytes.assign(static_cast<std::size_t>(Stride()) * h, 0xEE);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        for (int c = 0; c < n; ++c)
          bytes[y * Stride() + x * n + c] =
              static_cast<std::uint8_t>((x * 7 + y * 3 + c * 50) ^ seed);
  }
  std::ptrdiff_t Stride() const {
    return static_cast<std::ptrdiff_t>(width) * components + padding;
  }
  PictureRaster View() const { return {bytes.data(), components, width, height, Stride()}; }
};

std::vector<TestRaster> SomeRasters() {
  std::vector<TestRaster> rasters;
  const struct {
    int width, height, components, padding;
  } cases[] = {{40, 30, 3, 0}, {17, 5, 4, 0},   {64, 64, 1, 3}, {1, 1, 3, 0},
               {33, 90, 3, 5}, {200, 20, 4, 8}, {9, 9, 1, 0}};
  int seed = 0;
  for (int round = 0; round < 3; ++round)
    for (const auto& c : cases)
      rasters.emplace_back(c.width, c.height, c.components, c.padding, seed++);
  return rasters;
}

// Each picture as `done` saw it, in the order `done` ran.
struct Outcome {
  std::vector<int> order;
  std::vector<std::vector<std::uint8_t>> jpegs;
  std::vector<std::vector<unsigned char>> files;
};

Outcome EncodeAll(unsigned workers, const std::vector<TestRaster>& rasters, const fs::path& dir) {
  Outcome outcome;
  {
    PictureEncoder encoder(workers);
    for (std::size_t i = 0; i < rasters.size(); ++i) {
      JpegPathBuffer target;
      target.path = W(dir / (std::to_string(i) + ".jpg"));
      encoder.Submit(rasters[i].View(), kDocumentPictureJpegQuality, target,
                     [&outcome, i](EncodedPicture& picture) {
                       EXPECT_TRUE(picture.encoded) << picture.target.message;
                       EXPECT_TRUE(picture.stored);
                       outcome.order.push_back(static_cast<int>(i));
                       const std::uint8_t* bytes = picture.jpeg.bytes.get();
                       outcome.jpegs.emplace_back(bytes, bytes + picture.jpeg.size);
                     });
    }
    encoder.Finish();
  }
  for (std::size_t i = 0; i < rasters.size(); ++i)
    outcome.files.push_back(ReadFileBytes(dir / (std::to_string(i) + ".jpg")));
  return outcome;
}

TEST(PictureEncoderTest, WorkersGiveTheBytesFilesAndOrderOfTheCallersThread) {
  const std::vector<TestRaster> rasters = SomeRasters();
  TempDir serialDir, threadedDir;
  const Outcome serial = EncodeAll(0, rasters, serialDir.path());
  const Outcome threaded = EncodeAll(3, rasters, threadedDir.path());
  std::vector<int> inOrder(rasters.size());
  for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = static_cast<int>(i);
  EXPECT_EQ(serial.order, inOrder);
  EXPECT_EQ(threaded.order, inOrder);
  ASSERT_EQ(threaded.jpegs.size(), rasters.size());
  for (std::size_t i = 0; i < rasters.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(threaded.jpegs[i], serial.jpegs[i]);
    EXPECT_EQ(std::vector<unsigned char>(serial.jpegs[i].begin(), serial.jpegs[i].end()),
              serial.files[i]);
    EXPECT_EQ(threaded.files[i], serial.files[i]);
    // Padding after the rows is not part of the picture: the same pixels unpadded encode alike.
    const TestRaster& r = rasters[i];
    if (r.components == 4) continue;  // EncodeJpegSamples takes grey or RGB only
    std::vector<std::uint8_t> packed;
    for (int y = 0; y < r.height; ++y) {
      const auto row = r.bytes.begin() + y * r.Stride();
      packed.insert(packed.end(), row, row + r.width * r.components);
    }
    std::vector<std::uint8_t> jpeg;
    std::string message;
    ASSERT_TRUE(EncodeJpegSamples(packed.data(), r.components, r.width, r.height, jpeg, message,
                                  kDocumentPictureJpegQuality, kDefaultJpegDensity));
    EXPECT_EQ(jpeg, serial.jpegs[i]);
  }
}

// A render with alpha over white is encoded where it lies: the fourth byte changes nothing.
TEST(PictureEncoderTest, RgbWithAnUnusedFourthByteEncodesAsRgb) {
  for (const auto& [w, h] : {std::pair{1, 1}, {13, 7}, {120, 45}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const TestRaster rgbx(w, h, 4, 0, 11);
    std::vector<std::uint8_t> rgb;
    for (std::size_t p = 0; p + 3 < rgbx.bytes.size(); p += 4)
      rgb.insert(rgb.end(), rgbx.bytes.begin() + p, rgbx.bytes.begin() + p + 3);
    std::vector<std::uint8_t> fromRgb, fromRgbx;
    std::string message;
    ASSERT_TRUE(EncodeJpegSamples(rgb.data(), 3, w, h, fromRgb, message, 92, 72));
    ASSERT_TRUE(
        EncodeJpegRows(rgbx.bytes.data(), 4, w, h, rgbx.Stride(), fromRgbx, message, 92, 72));
    EXPECT_EQ(fromRgbx, fromRgb);
  }
}

// A JPEG decoded to RGB rows, with the number of channels it was written with.
struct DecodedJpeg {
  int channels = 0;
  std::vector<std::uint8_t> rgb;
};

DecodedJpeg Decode(const std::vector<std::uint8_t>& jpeg) {
  DecodedJpeg decoded;
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&cinfo, TRUE);
  decoded.channels = cinfo.num_components;
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  const std::size_t rowBytes = static_cast<std::size_t>(cinfo.output_width) * 3;
  decoded.rgb.resize(rowBytes * cinfo.output_height);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = decoded.rgb.data() + rowBytes * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return decoded;
}

// A raster without colour asked to be grey is written as one channel, smaller, and decodes to
// the very pixels its three-channel picture does; a raster with one coloured pixel is written as
// it would be without asking.
TEST(PictureEncoderTest, AColourlessRasterIsWrittenGreyWithTheSamePixels) {
  for (const auto& size : {std::tuple{1, 1, 3}, {37, 21, 3}, {37, 21, 4}, {120, 45, 4}}) {
    // Named copies rather than a structured binding, which clang 14's lambdas cannot capture.
    const int w = std::get<0>(size), h = std::get<1>(size), n = std::get<2>(size);
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", " + std::to_string(n));
    TestRaster raster(w, h, n, 3, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        std::uint8_t* pixel = &raster.bytes[y * raster.Stride() + x * n];
        pixel[1] = pixel[2] = pixel[0];
      }
    const auto encode = [&](ColourlessRaster colourless) {
      std::vector<std::uint8_t> jpeg;
      std::string message;
      EXPECT_TRUE(EncodeJpegRows(raster.bytes.data(), n, w, h, raster.Stride(), jpeg, message,
                                 kDocumentPictureJpegQuality, 72, colourless));
      return jpeg;
    };
    const std::vector<std::uint8_t> asRgb = encode(ColourlessRaster::kThreeChannels);
    const std::vector<std::uint8_t> asGrey = encode(ColourlessRaster::kOneGreyChannel);
    const DecodedJpeg rgb = Decode(asRgb), grey = Decode(asGrey);
    EXPECT_EQ(rgb.channels, 3);
    EXPECT_EQ(grey.channels, 1);
    EXPECT_LT(asGrey.size(), asRgb.size());
    EXPECT_EQ(grey.rgb, rgb.rgb);

    raster.bytes[(h - 1) * raster.Stride() + (w - 1) * n + 2] ^= 0x40;
    EXPECT_EQ(encode(ColourlessRaster::kOneGreyChannel), encode(ColourlessRaster::kThreeChannels));
  }
}

// The library's own grey stream of RGB rows (it converts them itself), at the document quality and
// the default density.
std::vector<std::uint8_t> LibraryGreyJpeg(const std::vector<std::uint8_t>& rgb, int w, int h) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(w);
  cinfo.image_height = static_cast<JDIMENSION>(h);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_colorspace(&cinfo, JCS_GRAYSCALE);
  jpeg_set_quality(&cinfo, kDocumentPictureJpegQuality, TRUE);
  cinfo.density_unit = 1;
  cinfo.X_density = cinfo.Y_density = static_cast<UINT16>(kDefaultJpegDensity);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(rgb.data()) + cinfo.next_scanline * w * 3;
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> jpeg(buffer, buffer + size);
  std::free(buffer);
  return jpeg;
}

// A grey raster, and a colourless one written grey, is the very stream the library makes of its
// RGB rows, for sizes that end inside a block on the right and at the bottom, with or without a
// fourth byte and spare bytes after the rows.
TEST(PictureEncoderTest, AGreyPictureIsTheLibrarysOwnGreyStream) {
  const struct {
    int width, height, components, padding;
  } cases[] = {{1, 1, 3, 0},   {7, 3, 3, 2},   {9, 9, 4, 0},    {16, 16, 3, 0},
               {37, 21, 3, 5}, {35, 17, 4, 4}, {120, 45, 3, 0}, {203, 67, 4, 0},
               {1, 1, 1, 0},   {13, 9, 1, 3},  {64, 17, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", " +
                 std::to_string(c.components));
    TestRaster raster(c.width, c.height, c.components, c.padding, 0);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x) {
        std::uint8_t* pixel = &raster.bytes[y * raster.Stride() + x * c.components];
        const auto level = static_cast<std::uint8_t>(x * x * 5 + y * 29);
        std::fill_n(pixel, std::min(c.components, 3), level);
        rgb.insert(rgb.end(), 3, level);
      }
    std::vector<std::uint8_t> jpeg;
    std::string message;
    ASSERT_TRUE(EncodeJpegRows(raster.bytes.data(), c.components, c.width, c.height,
                               raster.Stride(), jpeg, message, kDocumentPictureJpegQuality,
                               kDefaultJpegDensity, ColourlessRaster::kOneGreyChannel));
    EXPECT_EQ(jpeg, LibraryGreyJpeg(rgb, c.width, c.height));
  }
}

TEST(PictureEncoderTest, RowsShorterThanTheirPixelsAreRefused) {
  const TestRaster r(10, 10, 3, 0, 1);
  std::vector<std::uint8_t> jpeg;
  std::string message;
  EXPECT_FALSE(EncodeJpegRows(r.bytes.data(), 3, 10, 10, 29, jpeg, message, 92, 72));
  EXPECT_FALSE(EncodeJpegRows(r.bytes.data(), 2, 10, 10, 30, jpeg, message, 92, 72));
  EXPECT_TRUE(jpeg.empty());
}

// However many pictures are handed in, only a few are waiting for their `done` at any time, so
// only a few rasters are alive.
TEST(PictureEncoderTest, KeepsFewPicturesPending) {
  const TestRaster raster(300, 200, 3, 0, 5);
  PictureEncoder encoder(2);
  int submitted = 0, done = 0, mostPending = 0;
  for (int i = 0; i < 40; ++i) {
    encoder.Submit(raster.View(), 92, JpegPathBuffer{}, [&done](EncodedPicture&) { ++done; });
    ++submitted;
    mostPending = std::max(mostPending, submitted - done);
  }
  EXPECT_LE(mostPending, 4);
  encoder.Finish();
  EXPECT_EQ(done, 40);
}

TEST(PictureEncoderTest, FailedPicturesComeBackWithoutBytes) {
  for (unsigned workers : {0u, 2u}) {
    PictureEncoder encoder(workers);
    bool ran = false;
    encoder.Submit(PictureRaster{nullptr, 3, 0, 0, 0}, 92, JpegPathBuffer{},
                   [&ran](EncodedPicture& picture) {
                     ran = true;
                     EXPECT_FALSE(picture.encoded);
                     EXPECT_FALSE(picture.stored);
                     EXPECT_EQ(picture.jpeg.size, 0u);
                     EXPECT_EQ(picture.jpeg.bytes, nullptr);
                     EXPECT_FALSE(picture.target.message.empty());
                   });
    encoder.Finish();
    EXPECT_TRUE(ran) << workers;
  }
}

// Painted pictures: each is painted once, in a context of the library (a worker's own, never
// shared by two threads at once, or the caller's), and comes back in the order handed in with
// what its paint said: encoded when painted, nothing when there was nothing or the render failed.
TEST(PictureEncoderTest, PaintedPicturesComeBackInOrderWithTheirOutcome) {
  const std::vector<TestRaster> rasters = SomeRasters();
  fz_context* caller = NewEngineContext();
  ASSERT_NE(caller, nullptr);
  for (unsigned workers : {0u, 3u}) {
    SCOPED_TRACE(workers);
    std::vector<int> order;
    std::vector<PaintOutcome> outcomes;
    std::vector<std::vector<std::uint8_t>> jpegs;
    std::atomic<int> painted{0};
    std::atomic<bool> withoutContext{false};
    {
      PictureEncoder encoder(workers, caller);
      for (std::size_t i = 0; i < rasters.size(); ++i) {
        const PaintOutcome wanted = i % 5 == 3   ? PaintOutcome::kRenderFailed
                                    : i % 5 == 4 ? PaintOutcome::kNothing
                                                 : PaintOutcome::kPainted;
        const TestRaster* raster = &rasters[i];
        encoder.SubmitPainting(
            caller,
            [raster, wanted, &painted, &withoutContext](fz_context* ctx, PictureRaster& out) {
              if (ctx == nullptr) withoutContext = true;
              ++painted;
              if (wanted == PaintOutcome::kPainted) out = raster->View();
              return wanted;
            },
            kDocumentPictureJpegQuality, JpegPathBuffer{},
            [&, i](EncodedPicture& picture) {
              order.push_back(static_cast<int>(i));
              outcomes.push_back(picture.painting);
              EXPECT_EQ(picture.encoded, picture.painting == PaintOutcome::kPainted);
              const std::uint8_t* bytes = picture.jpeg.bytes.get();
              jpegs.emplace_back(bytes, bytes + picture.jpeg.size);
            });
      }
      encoder.Finish();
    }
    EXPECT_EQ(painted, static_cast<int>(rasters.size()));
    EXPECT_FALSE(withoutContext);
    ASSERT_EQ(order.size(), rasters.size());
    for (std::size_t i = 0; i < rasters.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(order[i], static_cast<int>(i));
      if (outcomes[i] != PaintOutcome::kPainted) {
        EXPECT_TRUE(jpegs[i].empty());
        continue;
      }
      std::vector<std::uint8_t> direct;
      std::string message;
      const TestRaster& r = rasters[i];
      ASSERT_TRUE(EncodeJpegRows(r.bytes.data(), r.components, r.width, r.height, r.Stride(),
                                 direct, message, kDocumentPictureJpegQuality,
                                 kDefaultJpegDensity));
      EXPECT_EQ(jpegs[i], direct);
    }
  }
  DropEngineContext(caller);
}

// Memory lent for a raster comes back after the picture's `done` and is lent again for a raster
// it holds; a larger raster gets a block of its own.
// A page's pictures are finished up to its mark while the next page's go on being encoded.
TEST(PictureEncoderTest, FinishingThroughAMarkLeavesLaterPicturesPending) {
  const std::vector<TestRaster> rasters = SomeRasters();
  ASSERT_GE(rasters.size(), 6u);
  for (unsigned workers : {0u, 2u}) {
    SCOPED_TRACE(workers);
    PictureEncoder encoder(workers);
    std::vector<int> done;
    auto submit = [&](int i) {
      encoder.Submit(rasters[i].View(), 90, JpegPathBuffer{}, [&done, i](EncodedPicture& picture) {
        EXPECT_TRUE(picture.encoded);
        done.push_back(i);
      });
    };
    for (int i = 0; i < 3; ++i) submit(i);
    const std::size_t mark = encoder.HandedIn();
    EXPECT_EQ(mark, 3u);
    for (int i = 3; i < 6; ++i) submit(i);
    encoder.FinishThrough(mark);
    ASSERT_GE(done.size(), 3u);
    EXPECT_EQ(std::vector<int>(done.begin(), done.begin() + 3), (std::vector<int>{0, 1, 2}));
    // Without workers each picture is done as it is handed in; with two, four may wait.
    EXPECT_EQ(done.size(), workers == 0 ? 6u : 3u);
    encoder.Finish();
    EXPECT_EQ(done, (std::vector<int>{0, 1, 2, 3, 4, 5}));
  }
}

TEST(PictureEncoderTest, LentRasterMemoryIsLentAgain) {
  PictureEncoder encoder(1);
  RasterMemory memory = encoder.LendMemory(3000);
  ASSERT_NE(memory.bytes, nullptr);
  EXPECT_GE(memory.capacity, 3000u);
  const std::uint8_t* block = memory.bytes.get();
  std::fill_n(memory.bytes.get(), 3000, 128);
  encoder.Submit(
      {block, 3, 25, 40, 75}, 92, JpegPathBuffer{}, [](EncodedPicture&) {}, std::move(memory));
  encoder.Finish();
  EXPECT_EQ(encoder.LendMemory(2000).bytes.get(), block);
  RasterMemory larger = encoder.LendMemory(5000);
  EXPECT_NE(larger.bytes.get(), block);
  EXPECT_GE(larger.capacity, 5000u);
}

// A book of table pages and pictures: every picture file and every picture in the pages is the
// same with the default workers as with none, and with each page's pictures still being painted
// while the next page is converted (`overlap`) as with each page complete when it comes back.
std::map<std::string, std::vector<unsigned char>> BookPictures(
    const fs::path& pdf, const fs::path& work, unsigned workers,
    std::vector<std::vector<std::uint8_t>>& inPages, bool overlap = false) {
  CDocProcessor processor;
  EXPECT_EQ(processor.Open(W(pdf), "", ""), 3);
  ChangeSettings(processor, [overlap](ProcessorSettings& s) {
    s.output = BookProfile(/*keepPictures=*/true);
    s.output.tablesAsPictures = true;
    s.picturesOverlapNextPage = overlap;
  });
  processor.SetWorkFolder(W(work));
  ConversionSession session(processor);
  // The workers paint the crops too, in contexts cloned from the document's.
  session.JobState().pictureEncoder =
      std::make_unique<PictureEncoder>(workers, processor.State().context);
  auto takePictures = [&inPages](const nsPDFData::CTextPage& page) {
    for (const ImageItem* image : page.images)
      inPages.emplace_back(image->data.get(), image->data.get() + image->dataSize);
  };
  for (int page = 1; page <= 3; ++page) {
    nsPDFData::CTextPage* result = session.ProcessPage(page, TableSearch{.detect = true});
    EXPECT_NE(result, nullptr);
    if (overlap) {
      // The page before is complete now, and still there.
      EXPECT_EQ(session.PreviousPage() != nullptr, page > 1);
      EXPECT_TRUE(session.CompletePreviousPage());
      if (session.PreviousPage() != nullptr) takePictures(*session.PreviousPage());
    } else if (result != nullptr) {
      takePictures(*result);
    }
  }
  if (overlap) {
    EXPECT_TRUE(session.CompleteLastPage());
    if (session.CurrentPage() != nullptr) takePictures(*session.CurrentPage());
  }
  session.End();
  processor.Close();
  std::map<std::string, std::vector<unsigned char>> files;
  for (const auto& entry : fs::directory_iterator(work))
    files[entry.path().filename().string()] = ReadFileBytes(entry.path());
  return files;
}

TEST(PictureEncoderTest, BookPicturesAreTheSameWithWorkersAsWithout) {
  TempDir dir;
  PdfFixture fixture;
  // Each page: two pictures and a ruled table of three rows and three columns.
  std::string table = "0 0 0 RG 1 w ";
  for (int r = 0; r <= 3; ++r)
    table +=
        "72 " + std::to_string(300 - 20 * r) + " m 372 " + std::to_string(300 - 20 * r) + " l S ";
  for (int c = 0; c <= 3; ++c)
    table += std::to_string(72 + 100 * c) + " 300 m " + std::to_string(72 + 100 * c) + " 240 l S ";
  table += "BT /F1 10 Tf ";
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      table += "1 0 0 1 " + std::to_string(80 + 100 * c) + " " + std::to_string(286 - 20 * r) +
               " Tm (cell " + std::to_string(r * 3 + c) + ") Tj ";
  table += "ET ";
  for (int page = 0; page < 3; ++page) {
    const int p =
        fixture.AddPage("q 150 0 0 90 72 600 cm /A Do Q q 60 0 0 60 300 420 cm /B Do Q " + table);
    fixture.AddFont(p, "F1");
    fixture.AddImage(p, "A", 24, 16, GradientRgb(24, 16));
    fixture.AddImage(p, "B", 8, 8, SolidRgb(8, 8, 40 * page, 90, 200));
  }
  const fs::path pdf = dir / "book.pdf";
  fixture.Save(pdf);
  fs::create_directories(dir / "serial");
  fs::create_directories(dir / "threaded");
  std::vector<std::vector<std::uint8_t>> serialPages, threadedPages;
  const auto serial = BookPictures(pdf, dir / "serial", 0, serialPages);
  const auto threaded = BookPictures(pdf, dir / "threaded",
                                     std::max(2u, PictureEncoder::DefaultWorkers()), threadedPages);
  EXPECT_EQ(serial.size(), 10u);  // six pictures, three tables and the cover
  EXPECT_EQ(serial.count("cover.jpg"), 1u);
  EXPECT_EQ(threaded, serial);
  EXPECT_EQ(threadedPages, serialPages);
  for (const auto& bytes : serialPages) EXPECT_FALSE(bytes.empty());

  fs::create_directories(dir / "overlapped");
  std::vector<std::vector<std::uint8_t>> overlappedPages;
  const auto overlapped =
      BookPictures(pdf, dir / "overlapped", std::max(2u, PictureEncoder::DefaultWorkers()),
                   overlappedPages, /*overlap=*/true);
  EXPECT_EQ(overlapped, serial);
  EXPECT_EQ(overlappedPages, serialPages);
}

}  // namespace
