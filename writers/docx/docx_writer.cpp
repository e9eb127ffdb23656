// Job control of the Word writer: working folder, templates, page calls, document assembly and
// the zip of the package.
#include "writers/docx/docx_writer.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/zip.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/measure_hook.h"
#include "writers/docx/package.h"
#include "writers/docx/page_markup.h"
#include "writers/docx/run_markup.h"

using docx::Dec;

namespace {

constexpr int kPagesPerSpill = 50;

WString SpillFolder(const CDocxWriter& writer) { return writer.tempFolder + u"/PagesFile"; }
WString SpillFile(const CDocxWriter& writer, int number) {
  return SpillFolder(writer) + u"/" + Dec(number) + u".tmp";
}

bool MakeFolder(const WString& path) {
  std::string native;
  if (!NativePath(path, native)) return false;
  std::error_code error;
  std::filesystem::create_directory(native, error);
  return !error && std::filesystem::is_directory(native, error);
}

bool CopyFileOver(const WString& from, const WString& to) {
  std::string source, destination;
  if (!NativePath(from, source) || !NativePath(to, destination)) return false;
  std::error_code error;
  std::filesystem::copy_file(source, destination,
                             std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

bool BeginJob(const WString& appFolder, const WString& systemTempFolder, CDocxWriter& writer,
              int pageCount, int mode, int layoutMode, const WString& outputPath) {
  writer.pageXml.clear();
  writer.pageCount = pageCount;
  writer.mode = mode;
  writer.layoutMode = layoutMode;
  writer.relationships.clear();
  writer.jobPages.clear();
  writer.writeFailed = false;
  writer.templatesCopied = false;
  writer.documentClosed = true;
  GetTextMeasureHook().measure = &MeasureText;
  writer.outputPath = outputPath;
  writer.appFolder = appFolder;
  // Never work at the file-system root: without a temporary folder there is no working folder.
  const WString temp = systemTempFolder.empty() ? SystemTempFolderW() : systemTempFolder;
  if (temp.empty()) {
    writer.tempFolder.clear();
    writer.writeFailed = true;
    return false;
  }
  writer.tempFolder = temp + u"/TempCreateDir";
  DeleteFolderTree(writer.tempFolder);
  CDocxWriter::CreateTempFolders(writer);
  writer.templatesCopied = CDocxWriter::CopyTemplates(writer);
  return true;
}

// Links between pages read the job's page list while the page is written.
class JobPagesInScope {
 public:
  explicit JobPagesInScope(const CDocxWriter& writer) {
    DocxJobPages = &writer.jobPages;
    DocxJobPageCount = writer.pageCount;
  }
  ~JobPagesInScope() {
    DocxJobPages = nullptr;
    DocxJobPageCount = 0;
  }
  JobPagesInScope(const JobPagesInScope&) = delete;
  JobPagesInScope& operator=(const JobPagesInScope&) = delete;
};

}  // namespace

bool CDocxWriter::Begin(const WString& appFolder, const WString& systemTempFolder,
                        CDocxWriter& writer, int pageCount, int mode, int layoutMode,
                        const WString& outputPath, bool /*showPageNumber*/) {
  BeginJob(appFolder, systemTempFolder, writer, pageCount, mode, layoutMode, outputPath);
  return true;
}

bool CDocxWriter::BeginOcr(const WString& appFolder, const WString& systemTempFolder,
                           CDocxWriter& writer, int pageCount, int mode, int layoutMode,
                           const WString& outputPath, bool showPageNumber) {
  OcrShowPageNumber = showPageNumber;
  BeginJob(appFolder, systemTempFolder, writer, pageCount, mode, layoutMode, outputPath);
  return true;
}

void CDocxWriter::SetJobPages(CDocxWriter& writer, const std::vector<int>& pdfPages) {
  writer.jobPages = pdfPages;
}

void CDocxWriter::CreateTempFolders(CDocxWriter& writer) {
  MakeFolder(writer.tempFolder);
  for (const char16_t* name : {u"_rels", u"docProps", u"word", u"word/_rels", u"word/theme",
                               u"word/media", u"word/media/image"}) {
    CreateTempSubfolder(writer, name);
  }
}

void CDocxWriter::CreateTempSubfolder(CDocxWriter& writer, const WString& name) {
  MakeFolder(writer.tempFolder + u"/" + name);
}

bool CDocxWriter::CopyTemplates(CDocxWriter& writer) {
  bool all = true;
  const WString resources = writer.appFolder + u"/Resource/DocxRes";
  for (const DocxTemplatePart& part : DocxTemplateParts()) {
    if (!CopyFileOver(resources + part.source, writer.tempFolder + part.destination)) all = false;
  }
  return all;
}

void CDocxWriter::CopyThumbnail(CDocxWriter& writer, const nsPDFData::CTextPage& page) {
  if (page.picturePath.empty()) return;  // the template thumbnail stays
  CopyFileOver(page.picturePath, writer.tempFolder + u"/docProps/thumbnail.jpeg");
}

void CDocxWriter::AddPage(CDocxWriter& writer, nsPDFData::CTextPage& page, int position) {
  if (writer.mode != kDocxModePackage || writer.tempFolder.empty()) return;
  JobPagesInScope linksInScope(writer);
  if (position == 1) CopyThumbnail(writer, page);
  const bool isLast = position == writer.pageCount;
  writer.documentClosed = isLast;
  writer.lastPageWidth = page.rect.width;
  writer.lastPageHeight = page.rect.height;
  bool picturesWritten = true;
  writer.pageXml += BuildPageXmlChecked(page, writer.relationships, writer.tempFolder, isLast,
                                        position, &picturesWritten);
  if (!picturesWritten) writer.writeFailed = true;
  // Long documents keep at most 50 pages of markup in memory; the rest waits in spill files.
  if (position % kPagesPerSpill == 0) {
    if (position == kPagesPerSpill) MakeFolder(SpillFolder(writer));
    if (!WriteUtf8File(SpillFile(writer, position / kPagesPerSpill), writer.pageXml)) {
      writer.writeFailed = true;
    }
    writer.pageXml.clear();
  }
}

void CDocxWriter::AddOcrPage(CDocxWriter& writer, nsPDFData::CTextPage& page, int position) {
  switch (writer.mode) {
    case kDocxModeText:
      writer.pageXml += BuildOcrPageText(position, page);
      break;
    case kDocxModePictures:
      if (!CopyPageImage(writer.outputPath, position, page)) writer.writeFailed = true;
      break;
    default:
      // Word pages recognised by OCR are written by the OCR page flow, which is not part of
      // this writer yet; such a job gets an empty document.
      break;
  }
}

bool CDocxWriter::WriteDocumentXml(CDocxWriter& writer) {
  std::string path;
  if (!NativePath(writer.tempFolder + u"/word/document.xml", path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string start = WideToUtf8(DocxDocumentStart());
  out.write(start.data(), static_cast<std::streamsize>(start.size()));
  for (int i = 1; out && FileExistsW(SpillFile(writer, i)); ++i) {
    std::string spillPath;
    if (!NativePath(SpillFile(writer, i), spillPath)) return false;
    std::ifstream in(spillPath, std::ios::binary);
    if (!in) return false;
    out << in.rdbuf();
  }
  if (!out) return false;
  DeleteFolderTree(SpillFolder(writer));
  if (!writer.pageXml.empty()) {
    const std::string pages = WideToUtf8(writer.pageXml);
    out.write(pages.data(), static_cast<std::streamsize>(pages.size()));
  }
  const std::string end = WideToUtf8(DocxDocumentEnd());
  out.write(end.data(), static_cast<std::streamsize>(end.size()));
  out.flush();
  return static_cast<bool>(out);
}

void CDocxWriter::WrapOcrDocument(CDocxWriter& writer) {
  writer.pageXml = DocxDocumentStart() + writer.pageXml + DocxDocumentEnd();
}

static bool FinishPackage(CDocxWriter& writer, bool documentWritten, bool ocr) {
  const bool relationshipsWritten =
      WriteUtf8File(writer.tempFolder + u"/word/_rels/document.xml.rels",
                    BuildDocumentRelationshipsXml(writer.relationships, ocr));
  // A package with a missing part (a template, the document, its relationships, a picture that
  // a relationship names, a spilled run of pages) is unreadable or incomplete: it then does not
  // replace the output at all.
  if (!writer.templatesCopied || !documentWritten || !relationshipsWritten || writer.writeFailed) {
    return false;
  }
  return ZipFolderToFile(writer.outputPath, writer.tempFolder) == ZipResult::kOk;
}

bool CDocxWriter::End(CDocxWriter& writer) {
  bool ok = !writer.writeFailed;
  if (writer.mode == kDocxModePackage) {
    // A job whose last position never came (a page the engine could not convert) still needs
    // the body's closing section; a continuous, empty one adds no page.
    if (!writer.documentClosed) {
      writer.pageXml += BuildClosingSectionXml(writer.lastPageWidth, writer.lastPageHeight);
      writer.documentClosed = true;
    }
    ok = !writer.tempFolder.empty() && FinishPackage(writer, WriteDocumentXml(writer), false);
  }
  if (writer.mode != kDocxModePictures && !writer.tempFolder.empty()) {
    DeleteFolderTree(writer.tempFolder);
  }
  return ok;
}

bool CDocxWriter::EndOcr(CDocxWriter& writer) {
  bool ok = !writer.writeFailed;
  if (writer.mode == kDocxModePackage) {
    WrapOcrDocument(writer);
    const bool written = !writer.tempFolder.empty() &&
                         WriteUtf8File(writer.tempFolder + u"/word/document.xml", writer.pageXml);
    ok = written && FinishPackage(writer, written, true);
  }
  if (writer.mode != kDocxModePictures && !writer.tempFolder.empty()) {
    DeleteFolderTree(writer.tempFolder);
  }
  return ok;
}
