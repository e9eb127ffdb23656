#pragma once
// The document processor: one open PDF document with the settings that decide how its pages
// are converted. Opens with a password, gives page sizes, keeps what the page pipeline builds
// from the document, and closes again. The PDF library's handles stay in its private state.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/doc_open_result.h"
#include "engine/ocr/ocr_reading.h"
#include "engine/processor_settings.h"
#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "model/text_page.h"

class CFontManager;
class OcrEngine;
class PageCapture;
class PageStop;
class WriteFailureLog;
struct ProcessorState;

// Tag of the constructor without a font manager (the preview's processors).
struct WithoutFontManager {};

class CDocProcessor {
 public:
  CDocProcessor();  // with a font manager
  explicit CDocProcessor(WithoutFontManager);
  ~CDocProcessor();
  CDocProcessor(const CDocProcessor&) = delete;
  CDocProcessor& operator=(const CDocProcessor&) = delete;

  // Opens the PDF at `path` with the user password, or the owner password when the user password
  // is empty; passwords are tried as given (UTF-8) and then as code page 936 bytes. Closes any
  // document held before. Returns the page count or a DocOpenResult; a failed Open keeps nothing.
  int Open(const WString& path, const std::string& userPassword, const std::string& ownerPassword);
  // Opens, tests and closes the file without touching any processor.
  static int ProbePassword(const WString& path, const std::string& userPassword,
                           const std::string& ownerPassword);
  // Frees the document and everything built from it; the settings keep their values.
  void Close();

  // The choices of the job and page being converted; Open reads them too.
  void SetSettings(const ProcessorSettings& settings) { settings_ = settings; }
  const ProcessorSettings& Settings() const { return settings_; }

  void SetKoreanFont(const WString& name);
  void SetWorkFolder(const WString& folder) { workFolder_ = folder; }
  const WString& WorkFolder() const { return workFolder_; }
  // Where the picture files the pages write (crops, the cover, page pictures) note a failed
  // write; null: nobody is told. The log must outlive the job that uses it.
  void SetWriteFailureLog(WriteFailureLog* log) { writeFailures_ = log; }
  WriteFailureLog* WriteFailures() const { return writeFailures_; }
  void SetTessdataFolder(const std::string& folder) { tessdataFolder_ = folder; }
  void SetMeasureCallback(TextMeasureCallback callback) { measureCallback_ = callback; }
  TextMeasureCallback MeasureCallback() const { return measureCallback_; }
  // Null for a processor made without one.
  CFontManager* FontManager() const { return fontManager_.get(); }

  // Width and height in points of page pageNumber (1-based) as the library bounds it, with the
  // page's own rotation; false (and 0 x 0) when the page cannot be loaded.
  bool GetPageSize(int pageNumber, float& width, float& height);
  // Makes the page picture record when missing and empties the picture path of the current page.
  void ResetPageImagePath();

  // The page the pipeline is converting. SetPreviousPageAside deletes the last page, or keeps it
  // until Close while the settings keep pages; DropCurrentPage deletes a page that could not be
  // converted. While the settings let pictures overlap the next page, SetPreviousPageAside
  // first sets the last page aside as the previous page, and puts away the one set aside before.
  void SetPreviousPageAside();
  nsPDFData::CTextPage& NewCurrentPage();
  nsPDFData::CTextPage* CurrentPage() const;
  void DropCurrentPage();
  // Keeps the capture of the current page, whose pictures are still being painted, with the
  // page: the next SetPreviousPageAside sets both aside together, and CompletePreviousPage, or
  // CompleteCurrentPage for the last page, puts the pictures in it.
  void KeepPicturesInFlight(std::unique_ptr<PageCapture> capture);
  // The page the last SetPreviousPageAside set aside; null when none was. It stays valid until
  // the next SetPreviousPageAside.
  nsPDFData::CTextPage* PreviousPage() const;
  // Waits for the previous page's pictures; false when one of their renders failed, and the page
  // is incomplete. Asked again, it answers as it did.
  bool CompletePreviousPage();
  // The same for the current page's pictures.
  bool CompleteCurrentPage();
  // Makes the page picture record when missing and sets the turn of the page pictures (degrees).
  void PreparePictureRecord(int rotation);
  // A file deleted by Close.
  void AddTempFile(const WString& path);
  // Loads the job's OCR language into this processor's recogniser (made when missing), so a job
  // can learn before its first page whether the language's data is there.
  OcrLoadResult PrepareOcr();
  // The data folder the recogniser reads languages from.
  const std::string& TessdataFolder() const { return tessdataFolder_; }
  // Recognises the page's picture (rendered at `pixelsPerPoint`) in the job's OCR language and
  // fills the page with its words. When recognition fails it prints "Error during processing."
  // and empties the page in place (the page keeps its size and picture path); false then.
  bool RunOcr(nsPDFData::CTextPage& page, float pixelsPerPoint);
  // How the last RunOcr went (cleared when the processor makes a new current page).
  const OcrPageReading& LastOcrReading() const { return lastOcrReading_; }

  bool IsOpen() const;
  int PageCount() const;
  // The size in bytes of the open source file now, asked of the handle the document reads
  // through (so a file replaced under its name does not count); -1 when none is open.
  std::int64_t SourceFileSize() const;
  // Stops the page being converted; its Cancel may be called from any thread.
  PageStop& CurrentPageStop();
  // True once the open document's work was refused memory because it would have taken more than
  // the settings' memoryBudget (the opening and every page count); the job should be abandoned.
  bool MemoryBudgetSpent() const;
  // The pictures the converted pages left out since the document was opened, each too large to
  // decode within a page's budgets.
  int PicturesLeftOut() const;
  // The characters the converted pages left out since the document was opened: neither the
  // document nor its embedded font tells what they are.
  int UnreadableChars() const;

  // The open document and what is kept between pages, for the engine and the page pipeline
  // (engine/processor_state.h).
  ProcessorState& State() { return *state_; }
  const ProcessorState& State() const { return *state_; }

 private:
  void ReleaseDocument();
  // Deletes a page the pipeline is done with, or keeps it until Close while the settings keep
  // pages.
  void PutPageAway(std::unique_ptr<nsPDFData::CTextPage> page);
  // Finishes the capture's pictures in `page`; when a render of them failed (false) the page's
  // numbered picture files are deleted, as the page will not be written.
  bool CompletePictures(std::unique_ptr<PageCapture> capture, const nsPDFData::CTextPage& page);
  // ProbePassword's work, held to the budgets of an opening; may throw std::bad_alloc or
  // std::system_error.
  static int ProbeWithBudgets(const WString& path, const std::string& userPassword,
                              const std::string& ownerPassword);

  ProcessorSettings settings_;
  std::unique_ptr<CFontManager> fontManager_;
  TextMeasureCallback measureCallback_ = nullptr;
  std::string tessdataFolder_;
  // The recogniser of the thread that converts with this processor, made on the first OCR page
  // and kept with its loaded language until the processor goes.
  std::unique_ptr<OcrEngine> ocrEngine_;
  OcrPageReading lastOcrReading_;
  WString workFolder_;
  WriteFailureLog* writeFailures_ = nullptr;
  std::unique_ptr<ProcessorState> state_;
};
