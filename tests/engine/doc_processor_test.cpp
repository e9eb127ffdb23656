// Opening documents: passwords, result codes, closing and page sizes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/doc_processor.h"
#include "engine/job_page_state.h"
#include "engine/render.h"
#include "foundation/text.h"
#include "pipeline/conversion_session.h"
#include "processor_test_util.h"
#include "support/pdf_fixture.h"
#include "support/temp_dir.h"
#include "test_profiles.h"

namespace {

// The path's own bytes are read as UTF-8, so a name used in these tests has to be valid UTF-8 to
// reach the processor unchanged.
WString W(const std::filesystem::path& path) { return Utf8ToWide(path.string()); }

// A one-page file written by hand, with a correct cross-reference table, whose page tree claims
// `count` pages.
std::string OnePageClaiming(const std::string& count) {
  // The position in the vector has to give the object number, because the references are written
  // out by hand: the catalog is 1, the page tree 2, the page 3. A further object goes at the end.
  // `count` is pasted in as text, so negative and oversized numbers can be written too.
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count " + count + " >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>",
  };
  return RawPdfText(objects);
}

class DocProcessorTest : public ::testing::Test {
 protected:
  // Gives every page the same blue square, so the files differ only in page count and encryption.
  // With `pages` at 0 the loop adds nothing and the page tree stays empty.
  std::filesystem::path MakePdf(const std::string& name, int pages,
                                const PdfEncryption& encryption = {}) {
    PdfFixture pdf;
    for (int i = 0; i < pages; ++i) pdf.AddPage("0 0 1 rg 10 10 50 50 re f");
    const auto path = dir_ / name;
    pdf.Save(path, encryption);
    return path;
  }

  TempDir dir_;
};

struct PasswordCase {
  const char* name;
  PdfCipher cipher;
  const char* user;   // set on the file
  const char* owner;  // set on the file
  const char* typedUser;
  const char* typedOwner;
  int expected;  // 3 pages, or a code
};

class PasswordTest : public DocProcessorTest, public ::testing::WithParamInterface<PasswordCase> {};

// `expected` serves twice: a result of 0 or more is a page count and means open, so the error
// codes must stay negative. The probe has to return the same number as Open, 3 for a readable
// file, and it runs while the processor may still hold that file open.
TEST_P(PasswordTest, OpenAndProbeAgree) {
  const PasswordCase& c = GetParam();
  const auto path = MakePdf("file.pdf", 3, {c.cipher, c.user, c.owner});
  CDocProcessor processor;
  EXPECT_EQ(processor.Open(W(path), c.typedUser, c.typedOwner), c.expected);
  EXPECT_EQ(processor.IsOpen(), c.expected >= 0);
  EXPECT_EQ(CDocProcessor::ProbePassword(W(path), c.typedUser, c.typedOwner), c.expected);
}

// "你好" as code page 936 bytes, the way a Chinese system of the time stored the password.
const char* kNihaoCp936 = "\xc4\xe3\xba\xc3";
// The same two characters in UTF-8, three bytes each: the form in which the cases below type them,
// whatever bytes the file was encrypted with.
const char* kNihaoUtf8 = "\xe4\xbd\xa0\xe5\xa5\xbd";

// AesWrong and AesOwnerOnly type the same right owner password "o". With the user field empty it
// opens the file; with a wrong "x" there it does not help. Rc4Cp936 types UTF-8 against a code
// page 936 password, so Open must try more than the typed bytes. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, PasswordTest,
    ::testing::Values(
        PasswordCase{"PlainNoPasswords", PdfCipher::None, "", "", "", "", 3},
        PasswordCase{"PlainAnyPasswords", PdfCipher::None, "", "", "x", "y", 3},
        PasswordCase{"AesUser", PdfCipher::Aes256, "u", "o", "u", "", 3},
        PasswordCase{"AesOwnerOnly", PdfCipher::Aes256, "u", "o", "", "o", 3},
        PasswordCase{"AesNone", PdfCipher::Aes256, "u", "o", "", "", kOpenBadPassword},
        PasswordCase{"AesWrong", PdfCipher::Aes256, "u", "o", "x", "o", kOpenBadPassword},
        PasswordCase{"Rc4Owner", PdfCipher::Rc4_128, "u", "o", "", "o", 3},
        PasswordCase{"Rc4None", PdfCipher::Rc4_40, "u", "o", "", "", kOpenBadPassword},
        PasswordCase{"Rc4Cp936", PdfCipher::Rc4_128, kNihaoCp936, "o", kNihaoUtf8, "", 3},
        PasswordCase{"AesUtf8", PdfCipher::Aes256, kNihaoUtf8, "o", kNihaoUtf8, "", 3}),
    [](const ::testing::TestParamInfo<PasswordCase>& param) { return param.param.name; });

TEST_F(DocProcessorTest, MissingDamagedAndOddPaths) {
  const auto good = MakePdf("good.pdf", 2);
  std::filesystem::create_directory(dir_ / "folder.pdf");
  std::ofstream(dir_ / "text.pdf") << "this is no PDF at all";
  std::ofstream(dir_ / "empty.pdf");
  // A named pipe nobody writes to: opening it must not wait for a writer.
  ASSERT_EQ(::mkfifo((dir_ / "pipe.pdf").c_str(), 0600), 0);

  struct Case {
    WString path;
    int expected;
  };
  // What is not a readable regular file gives kOpenFileError; a regular file whose content is no
  // PDF, even one of zero bytes, gives kOpenDamaged. /dev/zero has no end, so it must be refused
  // before anything tries to read it whole.
  const Case cases[] = {
      {W(dir_ / "missing.pdf"), kOpenFileError},
      {W(dir_ / "folder.pdf"), kOpenFileError},
      {W(dir_ / "pipe.pdf"), kOpenFileError},
      {u"/dev/zero", kOpenFileError},
      {WString(), kOpenFileError},
      {W(dir_ / "text.pdf"), kOpenDamaged},
      {W(dir_ / "empty.pdf"), kOpenDamaged},
  };
  for (const Case& c : cases) {
    CDocProcessor processor;
    EXPECT_EQ(processor.Open(c.path, "", ""), c.expected) << WideToUtf8(c.path);
    EXPECT_FALSE(processor.IsOpen());
    EXPECT_EQ(CDocProcessor::ProbePassword(c.path, "", ""), c.expected) << WideToUtf8(c.path);
  }
  // A path with an unpaired surrogate has no file-system form.
  WString broken = W(good);
  broken.push_back(0xD800);
  // Here the two entry points part: the probe names the bad path, while Open folds it into the
  // general file error.
  EXPECT_EQ(CDocProcessor::ProbePassword(broken, "", ""), kOpenBadPath);
  CDocProcessor processor;
  EXPECT_EQ(processor.Open(broken, "", ""), kOpenFileError);
}

TEST_F(DocProcessorTest, DocumentWithoutPagesGivesASessionNoLinkLists) {
  const auto path = MakePdf("none.pdf", 0);
  CDocProcessor processor;
  const int pages = processor.Open(W(path), "", "");
  // The library may refuse a page tree without pages; either way nothing is left open.
  if (pages == 0) {
    // The job state keeps one link list for each page, so a document of 0 pages must give an empty
    // vector.
    ConversionSession session(processor);
    EXPECT_TRUE(session.JobState().pageLinkLists.empty());
  } else {
    EXPECT_EQ(pages, kOpenDamaged);
  }
}

TEST_F(DocProcessorTest, APageCountTheFileCannotHoldIsDamage) {
  struct Case {
    const char* count;
    int expected;
  } cases[] = {
      {"1", 1},
      {"2000000000", kOpenDamaged},  // past any real document
      {"5000", kOpenDamaged},        // more pages than a file of a few hundred bytes holds
      {"-3", kOpenDamaged},
  };
  for (const Case& c : cases) {
    const auto path = dir_ / "claims.pdf";
    // The temporary stream is closed at the end of this statement, so the whole file is written
    // before Open reads it. Each case overwrites the file of the one before.
    std::ofstream(path, std::ios::binary) << OnePageClaiming(c.count);
    CDocProcessor processor;
    EXPECT_EQ(processor.Open(W(path), "", ""), c.expected) << c.count;
    EXPECT_EQ(processor.PageCount(), c.expected > 0 ? 1 : 0) << c.count;
    EXPECT_EQ(CDocProcessor::ProbePassword(W(path), "", ""), c.expected) << c.count;
  }
}

TEST_F(DocProcessorTest, ReopenStartsANewSessionAfreshAndFailedOpenKeepsNothing) {
  const auto first = MakePdf("first.pdf", 2);
  const auto second = MakePdf("second.pdf", 4);
  CDocProcessor processor;
  processor.Close();  // closing a processor that never opened anything is harmless
  ASSERT_EQ(processor.Open(W(first), "", ""), 2);
  {
    ConversionSession session(processor);
    EXPECT_EQ(session.JobState().pageLinkLists.size(), 2u);
    // Values unlike those of a fresh session, which starts both counters at 1, so anything carried
    // over to the next session would show below.
    session.JobState().pictureCounter = 7;
    session.JobState().linkAnchorCounter = 9;
    session.JobState().pageLinkLists[0].push_back(std::make_unique<LinkItem>());
  }
  // Open on an open processor closes the first document.
  ASSERT_EQ(processor.Open(W(second), "", ""), 4);
  {
    ConversionSession session(processor);
    EXPECT_EQ(session.JobState().pictureCounter, 1);
    EXPECT_EQ(session.JobState().linkAnchorCounter, 1);
    EXPECT_EQ(session.JobState().pageLinkLists.size(), 4u);
    EXPECT_EQ(session.JobState().imageRecord, nullptr);
  }
  EXPECT_EQ(W(second), processor.State().sourcePath);

  ChangeSettings(processor, [](ProcessorSettings& s) { s.output = PagePicturesProfile(); });
  // The failed Open still closes the second document: the page count falls from 4 to 0. The
  // changed settings survive it, as the picture record at the end shows.
  EXPECT_EQ(processor.Open(W(dir_ / "missing.pdf"), "", ""), kOpenFileError);
  EXPECT_FALSE(processor.IsOpen());
  EXPECT_EQ(processor.PageCount(), 0);
  ASSERT_EQ(processor.Open(W(first), "", ""), 2);
  // A session of a picture output has its page picture record from the start.
  ConversionSession session(processor);
  EXPECT_NE(session.JobState().imageRecord, nullptr);
}

TEST_F(DocProcessorTest, PageSizesIncludeThePageRotation) {
  PdfFixture pdf;
  pdf.AddPage("", 612, 792, 0);
  pdf.AddPage("", 612, 792, 90);
  pdf.AddPage("", 300.5f, 200, 0);
  const auto path = dir_ / "sizes.pdf";
  pdf.Save(path);
  CDocProcessor processor(WithoutFontManager{});
  EXPECT_EQ(processor.FontManager(), nullptr);
  ASSERT_EQ(processor.Open(W(path), "", ""), 3);
  struct Case {
    int page;
    float width, height;
    bool ok;
  };
  // Pages count from 1. The 90 degree turn swaps 612 by 792 into 792 by 612. Pages 0 and 4 are out
  // of range: the call returns false and sets both sizes to 0, which the starting value of -1
  // makes visible.
  for (const Case& c : {Case{1, 612, 792, true}, Case{2, 792, 612, true},
                        Case{3, 300.5f, 200, true}, Case{4, 0, 0, false}, Case{0, 0, 0, false}}) {
    float w = -1, h = -1;
    EXPECT_EQ(processor.GetPageSize(c.page, w, h), c.ok) << c.page;
    EXPECT_FLOAT_EQ(w, c.width) << c.page;
    EXPECT_FLOAT_EQ(h, c.height) << c.page;
  }
}

TEST_F(DocProcessorTest, TruncatedFileIsRepairedOrRefused) {
  const auto good = MakePdf("whole.pdf", 3);
  const auto cut = dir_ / "cut.pdf";
  WriteTruncatedCopy(good, cut, std::filesystem::file_size(good) / 2);
  CDocProcessor processor;
  const int result = processor.Open(W(cut), "", "");
  // Never an empty document: either the library rebuilds some of the pages or the file is damaged.
  EXPECT_TRUE(result == kOpenDamaged || (result >= 1 && result <= 3)) << result;
  EXPECT_EQ(CDocProcessor::ProbePassword(W(cut), "", ""), result);

  // Cut so short that the page tree is gone.
  WriteTruncatedCopy(good, cut, std::filesystem::file_size(good) / 4);
  EXPECT_EQ(processor.Open(W(cut), "", ""), kOpenDamaged);
  const auto damaged = SamplesDir() / "damaged.pdf";
  // Runs only where a samples directory is given and holds this file; elsewhere the check is
  // skipped without failing.
  if (!SamplesDir().empty() && std::filesystem::exists(damaged)) {
    EXPECT_EQ(CDocProcessor::ProbePassword(W(damaged), "", ""), kOpenDamaged);
  }
}

TEST_F(DocProcessorTest, SessionEndDeletesTemporaryFiles) {
  const auto path = MakePdf("doc.pdf", 1);
  const auto temp = dir_ / "page.jpg";
  std::ofstream(temp) << "x";
  CDocProcessor processor;
  ASSERT_EQ(processor.Open(W(path), "", ""), 1);
  {
    ConversionSession session(processor);
    session.JobState().tempFiles.push_back(W(temp));
    // A listed file that does not exist must not disturb the end of the session.
    session.JobState().tempFiles.push_back(W(dir_ / "never-made.jpg"));
  }
  // Checked before Close, so it is the end of the session that deletes the file, not the closing
  // of the document.
  EXPECT_FALSE(std::filesystem::exists(temp));
  processor.Close();
}

}  // namespace
