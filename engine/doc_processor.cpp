// Opening a PDF: the program opens the file itself and refuses anything but a regular file, the
// library reads the document from that stream, and passwords are tried as typed and in code page
// 936; a repaired document without pages counts as damaged, and so does one whose page tree
// claims more pages than the file could hold. Closing frees what the pages left.
#include "engine/doc_processor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <new>
#include <system_error>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "engine/fonts/font_manager.h"
#include "engine/glyph_names.h"
#include "engine/mupdf_context.h"
#include "engine/ocr/ocr_ahead.h"
#include "engine/ocr/ocr_engine.h"
#include "engine/page_tree_check.h"
#include "engine/processor_state.h"
#include "foundation/paths.h"
#include "foundation/regular_file.h"
#include "foundation/text.h"

namespace {

// The page count is read from the page tree as written and sizes per-page storage.
// No real document has more pages than this; a page tree claiming more is damaged.
constexpr int kMaxPageCount = 1000000;
// Every page is an object of its own and takes at least this many bytes of the file, even packed
// into a compressed object stream; a claimed count the file's size cannot hold is damage.
constexpr std::int64_t kMinBytesPerPage = 2;

// The password as typed (UTF-8) and, when it differs, as code page 936 bytes.
std::vector<std::string> PasswordForms(const std::string& password) {
  std::vector<std::string> forms{password};
  WString wide;
  AnsiToWide(password, wide);
  std::string cp936;
  WideToCp936(wide, cp936);
  if (!cp936.empty() && cp936 != password) forms.push_back(cp936);
  return forms;
}

// Opens the file for reading; null for a missing, unreadable or non-regular file. The file is
// checked before it is read and opened without blocking, so a named pipe in place of a PDF is
// refused at once instead of waiting for a writer that never comes.
std::FILE* OpenPdfFile(const std::string& native) {
  RegularFileStatus status = RegularFileStatus::kOk;
  const int fd = OpenRegularFileForReading(native, status);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  if (file == nullptr) ::close(fd);
  return file;
}

// Whether the open file is big enough for the page count its page tree claims.
bool FileCanHoldPages(std::FILE* file, int count) {
  if (count < 0 || count > kMaxPageCount) return false;
  struct stat info;
  if (::fstat(::fileno(file), &info) != 0) return true;
  return count * kMinBytesPerPage <= static_cast<std::int64_t>(info.st_size);
}

// Whether every object the library holds for the document is as the file has it, so one
// forgotten can be read again the same: not when the file had to be rebuilt (objects a repair
// made exist only in memory) or when the library changed or added objects (appearances it drew).
bool ObjectsRereadable(fz_context* ctx, pdf_document* pdf) {
  return pdf != nullptr && !pdf_was_repaired(ctx, pdf) && !pdf_has_unsaved_changes(ctx, pdf);
}

// Marks what the document holds once it is open (its trailer's objects, the page tree the
// check walked: finding a page walks the tree through every page before it) to be kept for the
// document's life, and says whether what the pages read later may be forgotten between pages:
// only on a document read as the file has it.
bool PreparePageObjects(fz_context* ctx, pdf_document* pdf) {
  if (!ObjectsRereadable(ctx, pdf)) return false;
  pdf_mark_xref(ctx, pdf);
  return true;
}

// Opens the PDF document on the open file and authenticates it with the first password form the
// document accepts. Returns the page count and the document in *out, or a negative code with
// nothing kept. Plain data only: the library's errors jump through this frame.
int OpenPdfDocument(fz_context* ctx, std::FILE* file, const StreamWatch& watch,
                    const char* const* passwords, int passwordCount, fz_document** out) {
  fz_stream* stm = nullptr;
  fz_document* doc = nullptr;
  int result = 0;
  fz_var(stm);
  fz_var(doc);
  fz_var(result);
  *out = nullptr;
  fz_try(ctx) {
    stm = OpenWatchedFileStream(ctx, file, watch);
    doc = &pdf_open_document_with_stream(ctx, stm)->super;
    if (fz_needs_password(ctx, doc)) {
      result = kOpenBadPassword;
      for (int i = 0; i < passwordCount && result == kOpenBadPassword; ++i) {
        if (fz_authenticate_password(ctx, doc, passwords[i])) result = 0;
      }
    }
    if (result == 0) {
      const int count = fz_count_pages(ctx, doc);
      result = FileCanHoldPages(file, count) ? count : kOpenDamaged;
      // Counting pages is part of opening, under its time limit: a tree that lists its pages
      // over and over holds fewer pages than it claims.
      if (result > 0) {
        const PageTreeCheck tree =
            CheckPageTree(ctx, pdf_document_from_fz_document(ctx, doc), watch.stop);
        if (tree == PageTreeCheck::kStopped) result = kOpenStopped;
        if (tree == PageTreeCheck::kRepeats) result = kOpenDamaged;
      }
    }
    // A file the library had to rebuild and in which it found no page is a damaged file (one
    // cut short, say), not an empty document.
    if (result == 0 && pdf_was_repaired(ctx, pdf_document_from_fz_document(ctx, doc)))
      result = kOpenDamaged;
  }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) {
    const int error = fz_caught(ctx);
    result = error == FZ_ERROR_ABORT    ? kOpenStopped
             : error == FZ_ERROR_MEMORY ? kOpenOverBudget
                                        : kOpenDamaged;
  }
  if (result < 0) {
    fz_drop_document(ctx, doc);
    return result;
  }
  *out = doc;
  return result;
}

int OpenWithPasswords(fz_context* ctx, std::FILE* file, const StreamWatch& watch,
                      const std::string& password, fz_document** out) {
  const std::vector<std::string> forms = PasswordForms(password);
  const char* passwords[2] = {forms[0].c_str(), forms.size() > 1 ? forms[1].c_str() : nullptr};
  return OpenPdfDocument(ctx, file, watch, passwords, static_cast<int>(forms.size()), out);
}

// Bounds of page pageNumber (1-based); false when it cannot be loaded.
bool BoundPage(fz_context* ctx, fz_document* doc, int pageNumber, fz_rect* bounds) {
  fz_page* page = nullptr;
  bool ok = true;
  fz_var(page);
  fz_try(ctx) {
    page = fz_load_page(ctx, doc, pageNumber - 1);
    *bounds = fz_bound_page(ctx, page);
  }
  fz_always(ctx) { fz_drop_page(ctx, page); }
  fz_catch(ctx) { ok = false; }
  return ok;
}

}  // namespace

CDocProcessor::CDocProcessor()
    : fontManager_(std::make_unique<CFontManager>()), state_(std::make_unique<ProcessorState>()) {}

CDocProcessor::CDocProcessor(WithoutFontManager) : state_(std::make_unique<ProcessorState>()) {}

CDocProcessor::~CDocProcessor() {
  fontManager_.reset();  // before the pages it may still name
  Close();
}

int CDocProcessor::Open(const WString& path, const std::string& userPassword,
                        const std::string& ownerPassword) {
  Close();
  ProcessorState& state = *state_;
  state.sourcePath = path;
  state.glyphNameScanDone = false;
  state.hexGlyphNames = false;
  state.fontNotes.clear();
  state.password = !userPassword.empty() ? userPassword : ownerPassword;

  const std::size_t storeLimit =
      settings_.output.pagePictures ? kPagePictureStoreLimit : kEngineStoreLimit;
  state.context = NewJobEngineContext(state.pageStop, settings_.memoryBudget, storeLimit);
  if (state.context == nullptr) {
    std::fputs("cannot initialise context\n", stderr);
    Close();
    return kOpenNoContext;
  }
  std::string native;
  if (NativePath(path, native)) state.file = OpenPdfFile(native);
  if (state.file == nullptr) {
    Close();
    return kOpenFileError;
  }
  // Reading and repairing the file obeys the page stop: a cancel, or the time budget of
  // opening, ends it at the next block read (or the next block the library allocates). Pages
  // read through the same watch; between pages the stop's abort is lowered, so a page's own
  // stop never fails a read after it.
  state.pageStop.BeginPage(settings_.openTimeLimit);
  state.streamWatch.stop = &state.pageStop;
  int result = OpenWithPasswords(state.context, state.file, state.streamWatch, state.password,
                                 &state.document);
  if (result > 0)
    state.pageObjectsForgettable = PreparePageObjects(
        state.context, pdf_document_from_fz_document(state.context, state.document));
  state.pageStop.EndPage();
  // A stopped opening fails even when the library went on without what it could not read.
  if (state.pageStop.Stopped()) result = kOpenStopped;
  // The library may report a refused block as damage once it tried to repair around it.
  if (result < 0 && JobMemorySpent(state.context)) result = kOpenOverBudget;
  if (result < 0) {
    Close();
    return result;
  }
  state.pageCount = result;
  return result;
}

int CDocProcessor::ProbePassword(const WString& path, const std::string& userPassword,
                                 const std::string& ownerPassword) {
  // The stop's watchdog is a thread, and the system may refuse one (or the memory for it): the
  // probe then fails as a library that cannot start does.
  try {
    return ProbeWithBudgets(path, userPassword, ownerPassword);
  } catch (const std::bad_alloc&) {
    return kOpenNoContext;
  } catch (const std::system_error&) {
    return kOpenNoContext;
  }
}

int CDocProcessor::ProbeWithBudgets(const WString& path, const std::string& userPassword,
                                    const std::string& ownerPassword) {
  // A probe is held to the budgets of a job's opening, so that adding a hostile file to the
  // list cannot hold up the program either.
  PageStop stop;
  fz_context* ctx = NewJobEngineContext(stop, kJobMemoryBudget);
  if (ctx == nullptr) return kOpenNoContext;
  int result = kOpenFileError;
  std::string native;
  if (!path.empty() && !NativePath(path, native)) {
    result = kOpenBadPath;
  } else if (!native.empty()) {
    if (std::FILE* file = OpenPdfFile(native)) {
      fz_document* doc = nullptr;
      const StreamWatch watch{&stop};
      stop.BeginPage(kOpenTimeLimit);
      result = OpenWithPasswords(ctx, file, watch,
                                 !userPassword.empty() ? userPassword : ownerPassword, &doc);
      stop.EndPage();
      if (stop.Stopped()) result = kOpenStopped;
      if (result < 0 && JobMemorySpent(ctx)) result = kOpenOverBudget;
      fz_drop_document(ctx, doc);
      std::fclose(file);
    }
  }
  DropEngineContext(ctx);
  return result;
}

void CDocProcessor::Close() { ReleaseDocument(); }

void CDocProcessor::ReleaseDocument() {
  ProcessorState& state = *state_;
  state.pageCount = 0;
  state.pageObjectsForgettable = false;
  if (state.context != nullptr) {
    ReleaseKeptFontObjects(state.context, state.keptFontObjects);
    fz_drop_document(state.context, state.document);
  }
  state.document = nullptr;
  DropEngineContext(state.context);
  state.context = nullptr;
  state.streamWatch.stop = nullptr;
  if (state.file != nullptr) std::fclose(state.file);
  state.file = nullptr;
}

void CDocProcessor::SetKoreanFont(const WString& name) {
  if (fontManager_ != nullptr) fontManager_->SetKoreanFont(name);
}

std::string CDocProcessor::OcrLanguageData(const std::string& language) const {
  return OcrLanguageDataPath(tessdataFolder_, language);
}

void CDocProcessor::ForgetPageObjects() {
  ProcessorState& state = *state_;
  if (state.context == nullptr || state.document == nullptr || !state.pageObjectsForgettable)
    return;
  pdf_document* pdf = pdf_document_from_fz_document(state.context, state.document);
  // Only objects nothing but the document's table holds go: those of a page still loaded, or
  // kept by the library's caches, stay.
  if (ObjectsRereadable(state.context, pdf)) pdf_clear_xref_to_mark(state.context, pdf);
}

bool CDocProcessor::IsOpen() const { return state_->document != nullptr; }

FileIdentity CDocProcessor::SourceFileIdentity() const {
  if (state_->file == nullptr) return {};
  return IdentityOfOpenFile(::fileno(state_->file));
}

PageStop& CDocProcessor::CurrentPageStop() { return state_->pageStop; }

bool CDocProcessor::MemoryBudgetSpent() const {
  return state_->context != nullptr && JobMemorySpent(state_->context);
}

int CDocProcessor::PageCount() const { return state_->pageCount; }

bool CDocProcessor::GetPageSize(int pageNumber, float& width, float& height) {
  width = 0;
  height = 0;
  if (state_->context == nullptr || state_->document == nullptr) return false;
  fz_rect bounds;
  if (!BoundPage(state_->context, state_->document, pageNumber, &bounds)) {
    PrintPageLoadError(pageNumber);
    return false;
  }
  width = bounds.x1 - bounds.x0;
  height = bounds.y1 - bounds.y0;
  return true;
}
