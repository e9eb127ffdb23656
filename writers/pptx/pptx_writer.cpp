// Job control of the PowerPoint writer: the working folder and its templates, one slide per page
// call, and at the end the parts that list the slides and the zip of the package.
#include "writers/pptx/pptx_writer.h"

#include <cerrno>

#include <algorithm>

#include "foundation/files.h"
#include "foundation/text.h"
#include "writers/pptx/pptx_package.h"

namespace {

// Slide markup per word of the page: a run with its properties and the blanks' run after it
// take some 600 bytes; room for a slide's markup is made once from this, not grown by doubling.
constexpr std::size_t kSlideBytesPerWord = 600;
// The slide's frame, shape tree and a few shapes around the text.
constexpr std::size_t kSlideFrameBytes = 4096;

std::size_t WordsBelow(const nsPDFData::CTextBase& node) {
  const nsPDFData::CTextLine* line = nsPDFData::AsLine(&node);
  if (line == nullptr) return 0;
  std::size_t count = line->words.size();
  for (const nsPDFData::CTextBase* child : line->children) {
    if (child != nullptr) count += WordsBelow(*child);
  }
  return count;
}

std::size_t EstimatedSlideBytes(const nsPDFData::CTextPage& page) {
  std::size_t words = 0;
  for (const nsPDFData::CTextBase* block : page.blocks) {
    if (block != nullptr) words += WordsBelow(*block);
  }
  return kSlideFrameBytes + words * kSlideBytesPerWord;
}

}  // namespace

bool CPptxWriter::Begin(const WriterJob& job) {
  outputPath_ = job.outputPath;
  programFolder_ = job.programFolder;
  job_ = PptxJobContext();
  pictures_.Clear();
  job_.pictures = &pictures_;
  job_.pageCount = job.pageCount;
  job_.pdfPages = job.pdfPages;
  slidesWritten_ = 0;
  maxPageWidth_ = 0;
  maxPageHeight_ = 0;
  foldersMade_ = false;
  if (!package_.Create(job.tempFolder, job.writeFailures)) return false;
  job_.workFolder = package_.Path();
  PrepareWorkFolder();
  return true;
}

void CPptxWriter::PrepareWorkFolder() {
  if (package_.CopyTemplateTree(programFolder_ + u"/Resource/PptxRes"))
    package_.MovePart(u"/_rels/temp.rels", u"/_rels/.rels");
  // The folders of the generated parts are made here, not shipped as empty template folders.
  foldersMade_ = true;
  for (const char16_t* name :
       {u"ppt", u"ppt/_rels", u"ppt/slides", u"ppt/slides/_rels", u"ppt/media"}) {
    if (!MakeFolder(job_.workFolder + u"/" + name)) foldersMade_ = false;
  }
}

void CPptxWriter::CopyThumbnail(const nsPDFData::CTextPage& page) {
  if (page.picturePath.empty()) return;
  CopyFileReplacing(page.picturePath, job_.workFolder + u"/docProps/thumbnail.jpeg");
}

void CPptxWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  if (job_.workFolder.empty()) return;
  if (position == 1) CopyThumbnail(page);
  maxPageWidth_ = std::max(maxPageWidth_, page.rect.width);
  maxPageHeight_ = std::max(maxPageHeight_, page.rect.height);
  PptxSlideMarkup slide(job_);
  const WString number = IntToWString(10, position);
  // One buffer for all slides: emptied, it keeps its room for the next one.
  slideXml_.clear();
  slideXml_.reserve(EstimatedSlideBytes(page));
  slide.AppendSlideXml(page, slideXml_);
  if (!WriteUtf8File(job_.workFolder + u"/ppt/slides/slide" + number + u".xml", slideXml_) ||
      !WriteUtf8File(job_.workFolder + u"/ppt/slides/_rels/slide" + number + u".xml.rels",
                     slide.BuildRelationshipsXml())) {
    job_.NoteWriteFailure();
  }
  slidesWritten_ = std::max(slidesWritten_, position);
}

bool CPptxWriter::WritePackageParts() {
  const bool types = WriteUtf8File(job_.workFolder + u"/[Content_Types].xml",
                                   BuildContentTypesXml(slidesWritten_));
  const bool presentation =
      WriteUtf8File(job_.workFolder + u"/ppt/presentation.xml",
                    BuildPresentationXml(slidesWritten_, maxPageWidth_, maxPageHeight_));
  const bool relationships = WriteUtf8File(job_.workFolder + u"/ppt/_rels/presentation.xml.rels",
                                           BuildPresentationRelationshipsXml(slidesWritten_));
  // Without styles of its own the job keeps the template's list, which names only the plain one.
  const bool styles =
      job_.tableStyles.Empty() ||
      WriteUtf8File(job_.workFolder + u"/ppt/tableStyles.xml", job_.tableStyles.BuildListXml());
  return types && presentation && relationships && styles;
}

bool CPptxWriter::End() {
  if (!package_.IsOpen()) return false;
  // Every position must have its slide: a package that lists a missing slide is unreadable, and
  // one that leaves a page out is incomplete.
  const bool complete = slidesWritten_ == job_.pageCount;
  const bool partsWritten = foldersMade_ && complete && !job_.writeFailed && WritePackageParts();
  // The reason of the write that failed first, not of what followed it.
  if (job_.writeFailed) errno = job_.writeError;
  const bool ok = package_.Finish(outputPath_, partsWritten);
  const int error = job_.writeFailed ? job_.writeError : errno;
  Abort();
  errno = error;
  return ok;
}

void CPptxWriter::Abort() { package_.Remove(); }
