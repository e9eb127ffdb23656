#pragma once
// The front end of the table path: the writer of Excel and CSV jobs whose tables are found by
// their drawn borders. It makes the workbook writer or the CSV writer of the job's file kind and
// hands each page to it.
#include <memory>

#include "writers/common/output_writer.h"
#include "writers/common/package_folder.h"
#include "writers/xlsx/table_sheet_options.h"

class CXlsxTableWriter;
class CCsvTableWriter;

class CTableSheetExport final : public OutputWriter {
 public:
  explicit CTableSheetExport(const TableSheetOptions& options);
  ~CTableSheetExport() override;

  // False when an Excel job has no working folder or a CSV job no output folder.
  bool Begin(const WriterJob& job) override;
  void AddPage(nsPDFData::CTextPage& page, int position) override;
  // False when a template, a part, a sheet, a file or the zip could not be written.
  bool End() override;
  void Abort() override;

 private:
  void Release();

  TableSheetOptions options_;
  std::unique_ptr<CXlsxTableWriter> xlsxWriter_;
  std::unique_ptr<CCsvTableWriter> csvWriter_;
  WString outputPath_;
  PackageFolder package_;
};
