// Whole PowerPoint jobs: the package parts, the slide size, media numbering over the job, the
// thumbnail, and End's answer when the package cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "foundation/paths.h"
#include "foundation/text.h"
#include "support/package_check.h"
#include "support/temp_dir.h"
#include "writers/page_builder.h"
#include "writers/pptx/pptx_package.h"
#include "writers/pptx/pptx_writer.h"

namespace {

using fixture::CountOf;
using fixture::Rect;
using Pages = std::vector<std::unique_ptr<nsPDFData::CTextPage>>;

// Begin, a page call per page, End, as the driver runs a job. End's answer.
bool WriteSlides(const Pages& pages, const std::string& outputPath, const std::string& tempFolder,
                 const WString& programFolder = ProgramFolderW()) {
  std::error_code ignored;
  std::filesystem::create_directories(tempFolder, ignored);
  WriterJob job;
  job.outputPath = Utf8ToWide(outputPath);
  job.pageCount = static_cast<int>(pages.size());
  job.programFolder = programFolder;
  job.tempFolder = Utf8ToWide(tempFolder);
  CPptxWriter writer;
  if (!writer.Begin(job)) return false;
  for (std::size_t i = 0; i < pages.size(); ++i) writer.AddPage(*pages[i], static_cast<int>(i) + 1);
  return writer.End();
}

// Two pages of different sizes with two pictures each, four different pictures unless
// `repeated`, when both pages show the same two.
Pages PicturePages(bool repeated = false) {
  Pages pages;
  pages.push_back(fixture::MakePage(612, 500));
  pages.push_back(fixture::MakePage(400, 792));
  int shade = 0;
  for (auto& page : pages) {
    fixture::AddTextBlock(*page, Rect(72, 72, 200, 12), "hello slide");
    if (repeated) shade = 0;
    for (int i = 0; i < 2; ++i) {
      fixture::AddPicture(*page, Rect(72, 100 + 50 * static_cast<float>(i), 40, 40),
                          fixture::MakeJpeg(8, 8, 200 - 40 * shade++, 10, 10), i + 1);
    }
  }
  return pages;
}

TEST(PptxPackage, ARepeatedPictureIsStoredOnce) {
  TempDir dir;
  const std::string out = (dir / "r.pptx").string();
  ASSERT_TRUE(WriteSlides(PicturePages(true), out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  EXPECT_EQ(fixture::PackageProblems(entries), std::vector<std::string>());
  int media = 0;
  for (const auto& [name, bytes] : entries) {
    if (name.rfind("ppt/media/", 0) == 0 && name.back() != '/') ++media;
  }
  EXPECT_EQ(media, 2);
  const std::string& second = entries.at("ppt/slides/_rels/slide2.xml.rels");
  EXPECT_NE(second.find("../media/1image.jpeg"), std::string::npos) << second;
  EXPECT_NE(second.find("../media/2image.jpeg"), std::string::npos) << second;
}

TEST(PptxPackage, PartsSlidesAndMediaOfAJob) {
  TempDir dir;
  const std::string out = (dir / "x.pptx").string();
  ASSERT_TRUE(WriteSlides(PicturePages(), out, dir.str() + "/tmp"));
  const auto entries = fixture::ReadZip(out);
  EXPECT_EQ(fixture::PackageProblems(entries), std::vector<std::string>());
  EXPECT_EQ(entries.count("_rels/.rels"), 1u);
  EXPECT_EQ(entries.count("_rels/temp.rels"), 0u);
  for (const char* part :
       {"ppt/slides/slide1.xml", "ppt/slides/slide2.xml", "ppt/slides/_rels/slide2.xml.rels",
        "ppt/media/1image.jpeg", "ppt/media/4image.jpeg", "ppt/slideLayouts/slideLayout11.xml"}) {
    EXPECT_EQ(entries.count(part), 1u) << part;
  }
  EXPECT_NE(entries.at("ppt/slides/_rels/slide2.xml.rels").find("../media/3image.jpeg"),
            std::string::npos);
  const std::string& presentation = entries.at("ppt/presentation.xml");
  // The largest width and the largest height, from different pages.
  EXPECT_NE(presentation.find("<p:sldSz cx=\"7772400\" cy=\"10058400\"/>"), std::string::npos)
      << presentation;
  EXPECT_EQ(CountOf(presentation, "<p:sldId "), 2);
  EXPECT_EQ(CountOf(entries.at("[Content_Types].xml"), "presentationml.slide+xml"), 2);
  // Nothing is left in the working folder.
  EXPECT_TRUE(fixture::FoldersIn((dir / "tmp").string()).empty());
}

TEST(PptxPackage, ThumbnailIsTheFirstPagePictureWhenThereIsOne) {
  TempDir dir;
  const std::vector<std::uint8_t> jpeg = fixture::MakeJpeg(8, 8, 1, 2, 3);
  std::ofstream(dir / "page.jpeg", std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  std::ifstream shipped(WideToUtf8(ProgramFolderW()) + "/Resource/PptxRes/docProps/thumbnail.jpeg",
                        std::ios::binary);
  const std::string templateThumbnail((std::istreambuf_iterator<char>(shipped)),
                                      std::istreambuf_iterator<char>());
  ASSERT_FALSE(templateThumbnail.empty());
  struct Case {
    std::string picture;
    std::string thumbnail;
  };
  const Case cases[] = {
      {(dir / "page.jpeg").string(), std::string(jpeg.begin(), jpeg.end())},
      // A page whose picture file is gone (OCR pages remove theirs) keeps the template's.
      {(dir / "gone.jpeg").string(), templateThumbnail},
  };
  int n = 0;
  for (const Case& c : cases) {
    Pages pages;
    pages.push_back(fixture::MakePage());
    // The page removes its picture when it dies: hand it a copy.
    const std::string copy = (dir / ("copy" + std::to_string(n) + ".jpeg")).string();
    std::error_code ignored;
    std::filesystem::copy_file(c.picture, copy, ignored);
    pages[0]->picturePath = Utf8ToWide(copy);
    const std::string out = (dir / ("t" + std::to_string(n++) + ".pptx")).string();
    ASSERT_TRUE(WriteSlides(pages, out, dir.str() + "/tmp"));
    EXPECT_EQ(fixture::ReadZip(out).at("docProps/thumbnail.jpeg"), c.thumbnail);
  }
}

TEST(PptxPackage, EndReportsAPackageThatCouldNotBeMade) {
  TempDir dir;
  std::ofstream(dir / "kept.pptx") << "keep me";
  EXPECT_FALSE(
      WriteSlides(PicturePages(), (dir / "no" / "such" / "x.pptx").string(), dir.str() + "/tmp"));
  EXPECT_FALSE(WriteSlides(PicturePages(), (dir / "kept.pptx").string(), dir.str() + "/tmp",
                           Utf8ToWide((dir / "nowhere").string())));
  std::ifstream in(dir / "kept.pptx");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
            "keep me");
  EXPECT_TRUE(fixture::FoldersIn((dir / "tmp").string()).empty());
}

// No pages: an empty slide list and the smallest slide the format allows; no slide parts named.
TEST(PptxPackage, PartsOfAJobWithoutSlides) {
  const std::string presentation = BuildPresentationXml(0, 0, 0);
  EXPECT_NE(presentation.find("<p:sldIdLst>\n\t</p:sldIdLst>"), std::string::npos);
  EXPECT_NE(presentation.find("<p:sldSz cx=\"914400\" cy=\"914400\"/>"), std::string::npos);
  EXPECT_EQ(CountOf(BuildContentTypesXml(0), "/ppt/slides/"), 0);
  EXPECT_EQ(CountOf(BuildPresentationRelationshipsXml(0), "slides/"), 0);
}

}  // namespace
