/*
 * Chooses a Korean face from the installed families and gives it to the processor with the text
 * measure; the coverage callback and the family list follow only if a font manager exists.
 */
#include "pipeline/processor_fonts.h"

#include "engine/doc_processor.h"
#include "engine/fonts/font_manager.h"
#include "foundation/code_page_coverage.h"
#include "foundation/measure.h"

void PrepareProcessorFonts(CDocProcessor& processor,
                           const std::vector<WString>& installedFamilies) {
  const WString korean = ChooseKoreanFace(installedFamilies);
  processor.SetKoreanFont(korean);
  processor.SetMeasureCallback(&MeasureText);
  if (CFontManager* fonts = processor.FontManager()) {
    fonts->SetCoverageCallback(&CodePageCoverage);
    fonts->SetInstalledFonts(installedFamilies);
  }
}
