#pragma once
// The figures the window shows beside the progress bar while a batch runs: which file of the
// batch, which page of that file (or how many pages are recognised), and how far the whole
// batch is, all worked out from the converter's fraction of the current file. The converter
// reports twice per page (once the page is read or recognised, once it is written), so the
// fraction tells the page being worked on.
#include <QString>

struct ConvertFigures {
  int file = 0;       // 1-based number of the file being converted
  int fileCount = 0;  // files in the batch
  int page = 0;       // 1-based page being worked on, 0 when the file's pages are unknown
  int pageCount = 0;  // pages of the file's range
  int pagesDone = 0;  // pages read (or recognised) so far
  int percent = 0;    // of the whole batch, 0..100
  bool recognising = false;
};

// `fraction` is the converter's 0..1 for the file; out-of-range values are held to it.
ConvertFigures ComputeConvertFigures(int file, int fileCount, float fraction, int pageCount,
                                     bool recognising);
// "File 2 of 5, page 3 of 12 - 31%" in the interface language; recognition counts the pages
// recognised instead.
QString ConvertFiguresText(const ConvertFigures& figures);
