#pragma once
// The output formats a file can be converted to. The numbers are the ones stored in settings
// and used on the command line (7 names no format). Only the converter and the application know
// them: the writer table turns a format into the output profile the engine and the layout
// passes read.

enum OutputFormat : int {
  kFormatDocx = 1,
  kFormatPptx = 2,
  kFormatXlsx = 3,
  kFormatCsv = 4,
  kFormatTxt = 5,
  kFormatEpub = 6,
  kFormatJpeg = 8,
  kFormatRtf = 9,
  kFormatDoc = 10,
};
