#pragma once
// A test fixture with the real recogniser started on the system's English data, skipped where
// the data is not installed, and the first page of a PDF drawn as a picture to recognise.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/ocr/recogniser_module.h"
#include "support/temp_dir.h"

// The folder of the English data of the system's recogniser package.
constexpr char kSystemTessdata[] = "/usr/share/tesseract-ocr/5/tessdata/";
// The resolution the test pictures are drawn and recognised at.
constexpr int kPictureDpi = 300;

class EnglishRecogniserTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Draws the first page of `pdf` at kPictureDpi and copies the picture to `name` in the test's
  // folder; its path, empty (with a failed expectation) when the page could not be drawn.
  std::string RenderFirstPage(const std::filesystem::path& pdf, const std::string& name);

  TempDir dir_;
  std::unique_ptr<OcrRecogniser> recogniser_;
};
