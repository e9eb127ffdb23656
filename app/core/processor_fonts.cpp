/*
 * Chooses one Korean face from the installed families and gives it to both the coverage check and
 * the processor, so the two agree; a processor without a font manager skips the last two settings.
 */
#include "app/core/processor_fonts.h"

#include "engine/doc_processor.h"
#include "engine/fonts/font_manager.h"
#include "foundation/code_page_coverage.h"
#include "foundation/measure.h"

void PrepareProcessorFonts(CDocProcessor& processor, const std::vector<WString>& installedFamilies) {
  const WString korean = ChooseKoreanFace(installedFamilies);
  SetCoverageKoreanFace(korean);
  processor.SetKoreanFont(korean);
  processor.MeasureCallback = &MeasureText;
  if (processor.FontManager) {
    processor.FontManager->SetCoverageCallback(&CodePageCoverage);
    processor.FontManager->SetInstalledFonts(installedFamilies);
  }
}
