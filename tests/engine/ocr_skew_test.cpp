// Pages scanned askew. The recogniser's layout analysis loses most of a page that lies a few
// degrees askew one way (a page turned four degrees clockwise read no word at all), so a page
// is turned straight before it is read; its words then stand on straight lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "english_recogniser.h"
#include "support/pdf_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPi = 3.14159265358979323846;

// Three paragraphs of eight lines of ten words, the same every run.
std::vector<std::string> ProseLines() {
  static const char* const kWords[] = {"harbour", "lantern", "meadow",  "copper",
                                       "willow",  "thistle", "granite", "ember",
                                       "orchard", "signal",  "compass", "ledger"};
  std::mt19937 random(5);
  std::uniform_int_distribution<int> pick(0, 11);
  std::vector<std::string> lines;
  for (int paragraph = 0; paragraph < 3; ++paragraph) {
    for (int line = 0; line < 8; ++line) {
      std::string text;
      for (int word = 0; word < 10; ++word)
        text += std::string(word ? " " : "") + kWords[pick(random)];
      lines.push_back(text);
    }
    lines.emplace_back();
  }
  return lines;
}

// A letter page of the prose, turned `degrees` anticlockwise about its centre (clockwise when
// negative).
fs::path WriteTurnedProse(const fs::path& dir, double degrees) {
  const double c = std::cos(degrees * kPi / 180), s = std::sin(degrees * kPi / 180);
  std::string content = "q 1 0 0 1 306 396 cm " + std::to_string(c) + " " + std::to_string(s) +
                        " " + std::to_string(-s) + " " + std::to_string(c) +
                        " 0 0 cm 1 0 0 1 -306 -396 cm BT /F1 11 Tf 72 720 Td 14 TL ";
  for (const std::string& line : ProseLines()) content += "(" + line + ") ' ";
  content += "ET Q";
  PdfFixture pdf;
  const int page = pdf.AddPage(content, 612, 792);
  pdf.AddFont(page, "F1");
  const fs::path path = dir / ("turned" + std::to_string(static_cast<int>(degrees)) + ".pdf");
  pdf.Save(path);
  return path;
}

class SkewedPageTest : public EnglishRecogniserTest {};

TEST_F(SkewedPageTest, APageAskewIsReadWholeOnStraightLines) {
  int printed = 0;
  for (const std::string& line : ProseLines()) {
    for (char ch : line) printed += ch == ' ';
    printed += line.empty() ? 0 : 1;
  }
  for (const double degrees : {-4.0, 7.0}) {
    SCOPED_TRACE(degrees);
    const std::string picture = RenderFirstPage(WriteTurnedProse(dir_.path(), degrees),
                                                "turned" + std::to_string(degrees) + ".jpg");
    ASSERT_FALSE(picture.empty());
    const OcrRecognition read =
        recogniser_->Recognise(picture, kPictureDpi, OcrThreading::kOneThread, {});
    ASSERT_EQ(read.status, OcrPageStatus::kRecognised);
    // Turned back the way it lay: a page drawn turned anticlockwise is turned clockwise.
    EXPECT_NEAR(read.straightenedDegrees, degrees, 0.5);
    int words = 0;
    for (const OcrWordRecord& word : read.words) words += !IsBlankWordText(word.text);
    EXPECT_GE(words, printed * 9 / 10);
    // Each line's first and last words stand level: the line runs straight across the picture
    // (askew by four degrees, a line of six inches would drop by over a hundred pixels).
    const OcrWordRecord* first = nullptr;
    for (const OcrWordRecord& word : read.words) {
      if (word.lineStart) first = &word;
      if (word.lineEnd && first != nullptr && &word != first) {
        EXPECT_LT(std::abs(word.top - first->top), 20) << first->text << " .. " << word.text;
      }
    }
  }
}

}  // namespace
