/*
 * Turns the converter's fraction into page and batch figures, then words them.
 * ComputeConvertFigures brings its input into range first, so ConvertFiguresText can use the
 * figures unchecked.
 */
#include "app/convert_figures.h"

#include <algorithm>
#include <cmath>

#include "app/string_table.h"

ConvertFigures ComputeConvertFigures(int file, int fileCount, float fraction, int pageCount,
                                     bool recognising) {
  ConvertFigures figures;
  // At least 1, because it is the upper bound for the file number and the divisor of the batch
  // share below.
  figures.fileCount = std::max(1, fileCount);
  figures.file = std::clamp(file, 1, figures.fileCount);
  figures.pageCount = std::max(0, pageCount);
  figures.recognising = recognising;
  const double part = std::clamp(static_cast<double>(fraction), 0.0, 1.0);
  if (figures.pageCount > 0) {
    const double pages = part * figures.pageCount;
    // Half a page means the page is read and being written: it still is the current one.
    figures.page = std::min(figures.pageCount, static_cast<int>(std::floor(pages)) + 1);
    // Rounds half a page up, unlike the current page: at 0.625 of 4 pages, 2.5 pages give page 3
    // and 3 pages done.
    figures.pagesDone = std::min(figures.pageCount, static_cast<int>(std::floor(pages + 0.5)));
  }
  // Each file weighs the same, however many pages it has: halfway through file 2 of 4 is 1.5 / 4,
  // shown as 37 percent.
  const double batch = ((figures.file - 1) + part) / figures.fileCount;
  figures.percent = std::clamp(static_cast<int>(std::floor(batch * 100.0)), 0, 100);
  return figures;
}

QString ConvertFiguresText(const ConvertFigures& figures) {
  // Without a page count there is no current page to name, so only the file and the percentage are
  // given.
  if (figures.pageCount <= 0) {
    return Tr("progress.file").arg(figures.file).arg(figures.fileCount).arg(figures.percent);
  }
  if (figures.recognising) {
    return Tr("progress.recognised")
        .arg(figures.file)
        .arg(figures.fileCount)
        .arg(figures.pagesDone)
        .arg(figures.pageCount)
        .arg(figures.percent);
  }
  return Tr("progress.page")
      .arg(figures.file)
      .arg(figures.fileCount)
      .arg(figures.page)
      .arg(figures.pageCount)
      .arg(figures.percent);
}
