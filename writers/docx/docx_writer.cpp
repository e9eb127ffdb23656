// Job control of the Word writer: the working folder and its templates, the page calls (long
// documents spill their markup to disk), document assembly and the zip of the package.
#include "writers/docx/docx_writer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/zip.h"
#include "writers/docx/docx_numbers.h"
#include "writers/docx/package.h"

using docx::Dec;

namespace {

// Long documents keep at most this many pages of markup in memory; the rest waits in spill
// files below the working folder until the document is assembled.
constexpr int kPagesPerSpill = 50;

WString SpillFolder(const WString& workFolder) { return workFolder + u"/PagesFile"; }
WString SpillFile(const WString& workFolder, int number) {
  return SpillFolder(workFolder) + u"/" + Dec(number) + u".tmp";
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
  std::filesystem::copy_file(source, destination, std::filesystem::copy_options::overwrite_existing,
                             error);
  return !error;
}

}  // namespace

bool CDocxWriter::Begin(const WriterJob& job) {
  pageXml_.clear();
  relationships_.clear();
  textStyles_ = DocxTextStyles();
  job_.textStyles = &textStyles_;
  writeFailed_ = false;
  templatesCopied_ = false;
  documentClosed_ = true;
  outputPath_ = job.outputPath;
  programFolder_ = job.programFolder;
  job_.pageCount = job.pageCount;
  job_.pdfPages = job.pdfPages;
  // Never work at the file-system root: without a temporary folder there is no working folder.
  const WString temp = job.tempFolder.empty() ? SystemTempFolderW() : job.tempFolder;
  if (temp.empty()) {
    job_.workFolder.clear();
    writeFailed_ = true;
    return false;
  }
  job_.workFolder = temp + u"/TempCreateDir";
  DeleteFolderTree(job_.workFolder);
  CreateWorkFolders();
  templatesCopied_ = CopyTemplates();
  return true;
}

void CDocxWriter::CreateWorkFolders() {
  MakeFolder(job_.workFolder);
  for (const char16_t* name : {u"_rels", u"docProps", u"word", u"word/_rels", u"word/theme",
                               u"word/media", u"word/media/image"}) {
    MakeFolder(job_.workFolder + u"/" + name);
  }
}

bool CDocxWriter::CopyTemplates() {
  bool all = true;
  const WString resources = programFolder_ + u"/Resource/DocxRes";
  for (const DocxTemplatePart& part : DocxTemplateParts()) {
    if (!CopyFileOver(resources + part.source, job_.workFolder + part.destination)) all = false;
  }
  return all;
}

void CDocxWriter::CopyThumbnail(const nsPDFData::CTextPage& page) {
  if (page.picturePath.empty()) return;  // the template thumbnail stays
  CopyFileOver(page.picturePath, job_.workFolder + u"/docProps/thumbnail.jpeg");
}

void CDocxWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  if (job_.workFolder.empty()) return;
  if (position == 1) CopyThumbnail(page);
  const bool isLast = position == job_.pageCount;
  documentClosed_ = isLast;
  lastPageWidth_ = page.rect.width;
  lastPageHeight_ = page.rect.height;
  bool picturesWritten = true;
  pageXml_ += BuildDocxPageXml(job_, relationships_, page, isLast, position, &picturesWritten);
  if (!picturesWritten) writeFailed_ = true;
  if (position % kPagesPerSpill == 0) SpillPages(position);
}

void CDocxWriter::SpillPages(int position) {
  if (position == kPagesPerSpill) MakeFolder(SpillFolder(job_.workFolder));
  if (!WriteUtf8File(SpillFile(job_.workFolder, position / kPagesPerSpill), pageXml_)) {
    writeFailed_ = true;
  }
  pageXml_.clear();
}

bool CDocxWriter::WriteDocumentXml() {
  std::string path;
  if (!NativePath(job_.workFolder + u"/word/document.xml", path)) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  const std::string start = WideToUtf8(DocxDocumentStart());
  out.write(start.data(), static_cast<std::streamsize>(start.size()));
  for (int i = 1; out && FileExistsW(SpillFile(job_.workFolder, i)); ++i) {
    std::string spillPath;
    if (!NativePath(SpillFile(job_.workFolder, i), spillPath)) return false;
    std::ifstream in(spillPath, std::ios::binary);
    if (!in) return false;
    out << in.rdbuf();
  }
  if (!out) return false;
  DeleteFolderTree(SpillFolder(job_.workFolder));
  if (!pageXml_.empty()) {
    const std::string pages = WideToUtf8(pageXml_);
    out.write(pages.data(), static_cast<std::streamsize>(pages.size()));
  }
  const std::string end = WideToUtf8(DocxDocumentEnd());
  out.write(end.data(), static_cast<std::streamsize>(end.size()));
  out.flush();
  return static_cast<bool>(out);
}

bool CDocxWriter::FinishPackage(bool documentWritten) {
  const bool relationshipsWritten =
      WriteUtf8File(job_.workFolder + u"/word/_rels/document.xml.rels",
                    BuildDocumentRelationshipsXml(relationships_, false));
  const bool stylesWritten = AddTextStyles();
  // A package with a missing part (a template, the document, its relationships or styles, a
  // picture that a relationship names, a spilled run of pages) is unreadable or incomplete: it
  // then does not replace the output at all.
  if (!templatesCopied_ || !documentWritten || !relationshipsWritten || !stylesWritten ||
      writeFailed_) {
    return false;
  }
  return ZipFolderToFile(outputPath_, job_.workFolder) == ZipResult::kOk;
}

bool CDocxWriter::AddTextStyles() {
  if (textStyles_.empty()) return true;
  std::string path;
  if (!NativePath(job_.workFolder + u"/word/styles.xml", path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string part((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  return WriteStringFile(job_.workFolder + u"/word/styles.xml", textStyles_.AddToStylesPart(part));
}

bool CDocxWriter::End() {
  // A job whose last position never came (a page the engine could not convert) still needs
  // the body's closing section; a continuous, empty one adds no page.
  if (!documentClosed_) {
    pageXml_ += BuildClosingSectionXml(lastPageWidth_, lastPageHeight_);
    documentClosed_ = true;
  }
  const bool ok = !job_.workFolder.empty() && FinishPackage(WriteDocumentXml());
  Abort();
  return ok;
}

void CDocxWriter::Abort() {
  if (!job_.workFolder.empty()) DeleteFolderTree(job_.workFolder);
}
