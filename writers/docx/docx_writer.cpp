// Job control of the Word writer: the working folder and its templates, the page calls (each
// page's markup goes straight into word/document.xml as UTF-8, so a long document never waits in
// memory), and the zip of the package.
#include "writers/docx/docx_writer.h"

#include <cerrno>

#include <fstream>
#include <iterator>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "writers/docx/ocr_page_markup.h"
#include "writers/docx/package.h"

bool CDocxWriter::Begin(const WriterJob& job) {
  if (document_.is_open()) document_.close();  // an earlier job that never ended
  relationships_.clear();
  textStyles_ = DocxTextStyles();
  fontTable_ = DocxFontTable();
  job_.textStyles = &textStyles_;
  pictures_.Clear();
  job_.pictures = &pictures_;
  writeFailed_ = false;
  writeError_ = 0;
  documentClosed_ = true;
  outputPath_ = job.outputPath;
  programFolder_ = job.programFolder;
  ocr_ = job.ocr;
  job_.pageCount = job.pageCount;
  job_.pdfPages = job.pdfPages;
  if (!package_.Create(job.tempFolder, job.writeFailures)) {
    job_.workFolder.clear();
    NoteWriteFailure();
    return false;
  }
  job_.workFolder = package_.Path();
  CreateWorkFolders();
  package_.CopyTemplateParts(programFolder_ + u"/Resource/DocxRes", DocxTemplateParts());
  OpenDocument();
  return true;
}

void CDocxWriter::CreateWorkFolders() {
  MakeFolder(job_.workFolder);
  for (const char16_t* name : {u"_rels", u"docProps", u"word", u"word/_rels", u"word/theme",
                               u"word/media", u"word/media/image"}) {
    MakeFolder(job_.workFolder + u"/" + name);
  }
}

void CDocxWriter::CopyThumbnail(const nsPDFData::CTextPage& page) {
  if (page.picturePath.empty()) return;  // the template thumbnail stays
  CopyFileReplacing(page.picturePath, job_.workFolder + u"/docProps/thumbnail.jpeg");
}

void CDocxWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  if (job_.workFolder.empty()) return;
  if (position == 1) CopyThumbnail(page);
  const bool isLast = position == job_.pageCount;
  documentClosed_ = isLast;
  lastPageWidth_ = page.rect.width;
  lastPageHeight_ = page.rect.height;
  bool picturesWritten = true;
  fontTable_.NotePage(page);
  if (ocr_) {
    WriteToDocument(
        BuildDocxOcrPageXml(job_, relationships_, page, isLast, position, &picturesWritten));
  } else {
    pageMarkup_.clear();
    AppendDocxPageXml(pageMarkup_, job_, relationships_, page, isLast, position, &picturesWritten);
    WriteToDocument(pageMarkup_);
  }
  if (!picturesWritten) NoteWriteFailure();
}

void CDocxWriter::OpenDocument() {
  std::string path;
  if (!NativePath(job_.workFolder + u"/word/document.xml", path)) {
    NoteWriteFailure();
    return;
  }
  document_.open(path, std::ios::binary | std::ios::trunc);
  if (!document_) NoteWriteFailure();
  WriteToDocument(DocxDocumentStart());
}

void CDocxWriter::WriteToDocument(std::string_view markup) {
  if (!document_.is_open()) return;
  document_.write(markup.data(), static_cast<std::streamsize>(markup.size()));
  if (!document_) NoteWriteFailure();
}

bool CDocxWriter::CloseDocument() {
  if (!document_.is_open()) return false;
  WriteToDocument(DocxDocumentEnd());
  document_.close();
  if (document_.fail()) NoteWriteFailure();
  return !writeFailed_;
}

bool CDocxWriter::FinishPackage(bool documentWritten) {
  const bool relationshipsWritten =
      WriteUtf8File(job_.workFolder + u"/word/_rels/document.xml.rels",
                    BuildDocumentRelationshipsXml(relationships_, ocr_));
  if (!relationshipsWritten) NoteWriteFailure();
  const bool stylesWritten = AddTextStyles() && AddFontTableEntries();
  if (!stylesWritten) NoteWriteFailure();
  // A package with a missing part (a template, the document, its relationships or styles, a
  // picture that a relationship names, a spilled run of pages) is unreadable or incomplete: it
  // then does not replace the output at all.
  const bool partsWritten =
      documentWritten && relationshipsWritten && stylesWritten && !writeFailed_;
  // The reason of the write that failed first, not of what followed it.
  if (writeFailed_) errno = writeError_;
  return package_.Finish(outputPath_, partsWritten);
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

bool CDocxWriter::AddFontTableEntries() {
  if (fontTable_.empty()) return true;
  std::string path;
  if (!NativePath(job_.workFolder + u"/word/fontTable.xml", path)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::string part((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  return WriteStringFile(job_.workFolder + u"/word/fontTable.xml",
                         fontTable_.AddToFontTablePart(part));
}

bool CDocxWriter::End() {
  // A job whose last position never came (a page the engine could not convert) still needs
  // the body's closing section; a continuous, empty one adds no page.
  if (!documentClosed_) {
    WriteToDocument(BuildClosingSectionXml(lastPageWidth_, lastPageHeight_));
    documentClosed_ = true;
  }
  const bool ok = package_.IsOpen() && FinishPackage(CloseDocument());
  const int error = writeFailed_ ? writeError_ : errno;
  Abort();
  // The reason of the write that failed first, not of what followed it.
  errno = error;
  return ok;
}

void CDocxWriter::NoteWriteFailure() {
  if (!writeFailed_) writeError_ = errno;
  writeFailed_ = true;
}

void CDocxWriter::Abort() {
  if (document_.is_open()) document_.close();
  package_.Remove();
}
