#pragma once
// The document processor: one open PDF document with the settings that decide how its pages
// are converted. Opens with a password, gives page sizes, holds the fonts, the recogniser and the
// library's context, and closes again. The PDF library's handles stay in its private state. The
// pages a job converts from it belong to the pipeline's conversion session, which must end
// before the document closes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/doc_open_result.h"
#include "engine/ocr/ocr_reading.h"
#include "engine/processor_settings.h"
#include "foundation/measure.h"
#include "foundation/regular_file.h"
#include "foundation/wstring.h"
#include "model/text_page.h"

class CFontManager;
class OcrAhead;
class OcrEngine;
struct JobPageState;
struct PictureSize;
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
  // Frees the document; the settings keep their values. No conversion session may still be
  // running over it.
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
  // Loads the job's OCR language into this processor's recogniser (made when missing), so a job
  // can learn before its first page whether the language's data is there.
  OcrLoadResult PrepareOcr();
  // The data folder the recogniser reads languages from.
  const std::string& TessdataFolder() const { return tessdataFolder_; }
  // The file in that folder that holds `language`'s model (a three-letter code).
  std::string OcrLanguageData(const std::string& language) const;
  // Recognises the page's picture (rendered at `pixelsPerPoint`) in the job's OCR language and
  // fills the page with its words. When recognition fails it prints "Error during processing."
  // and empties the page in place (the page keeps its size and picture path); false then. The
  // page's time limit is lifted for the recognition, which has its own (the settings'
  // ocrPageTimeLimit); a recognition cancelled or given up empties the page too, without the
  // message, and LastOcrReading says which (see OcrGaveUp).
  // A page that RecogniseAhead handed to `ahead` (the run's recognition pool) is taken from it.
  bool RunOcr(nsPDFData::CTextPage& page, float pixelsPerPoint, OcrAhead* ahead = nullptr,
              int pageNumber = 0);
  // When the settings name the job's pages and more than one OCR worker, draws the pictures of
  // `pageNumber` and of the pages after it and hands them to the run's recognition pool (made in
  // `job` with the first page); true when the page is in the pool, with its picture's size.
  bool RecogniseAhead(JobPageState& job, int pageNumber, PictureSize& size);
  // The recognition engine the processor uses from now on, instead of one of its own.
  void SetOcrEngine(std::unique_ptr<OcrEngine> engine);
  // How the last RunOcr went (cleared by ForgetOcrReading as a new page starts).
  const OcrPageReading& LastOcrReading() const { return lastOcrReading_; }
  void ForgetOcrReading() { lastOcrReading_ = {}; }

  // Lets the library forget the document's objects it read for the pages converted so far and
  // no page holds any more (it reads them from the file again when a later page names them),
  // so a job's memory does not grow with its pages. What opening read stays. Called between
  // pages, on the thread that converts them.
  void ForgetPageObjects();

  bool IsOpen() const;
  int PageCount() const;
  // The identity (device, inode, size, times) of the open source file now, asked of the handle
  // the document reads through (so a file replaced under its name does not count, one rewritten
  // in place does); unknown when none is open.
  FileIdentity SourceFileIdentity() const;
  // Stops the page being converted; its Cancel may be called from any thread.
  PageStop& CurrentPageStop();
  // True once the open document's work was refused memory because it would have taken more than
  // the settings' memoryBudget (the opening and every page count); the job should be abandoned.
  bool MemoryBudgetSpent() const;
  // The open document's handles, for the engine and the developer tools
  // (engine/processor_state.h).
  ProcessorState& State() { return *state_; }
  const ProcessorState& State() const { return *state_; }

 private:
  void ReleaseDocument();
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
