// Job control of the e-book writer: the working folder and its fixed parts, the page markup
// kept per page (in a scratch file once it grows), and at the end the chapters of fifty pages
// (written last, so that links between chapters find the file of their target), the package
// document and the zip with "mimetype" first and stored.
#include "writers/epub/epub_writer.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/text.h"
#include "writers/epub/book_id.h"
#include "writers/epub/book_parts.h"

namespace {

WString Decimal(int value) { return IntToWString(10, value); }

// Where the picture files lie in the package.
constexpr char kPictureEntryFolder[] = "OEBPS/Images/";
constexpr char kChapterEntryFolder[] = "OEBPS/Text/";

// The decimal number a picture file is named by ("12.jpg" gives 12), or 0.
int PictureNumber(const std::string& name) {
  if (name.size() < 5 || name.compare(name.size() - 4, 4, ".jpg") != 0) return 0;
  int number = 0;
  for (std::size_t i = 0; i + 4 < name.size(); ++i) {
    const char c = name[i];
    if (c < '0' || c > '9' || number > 100000000) return 0;
    number = number * 10 + (c - '0');
  }
  return name[0] == '0' ? 0 : number;
}

}  // namespace

bool CEpubWriter::Begin(const WriterJob& job) {
  outputPath_ = job.outputPath;
  title_ = job.title;
  book_ = EpubBookContext();
  book_.pageCount = job.pageCount;
  book_.pdfPages = job.pdfPages;
  book_.blankLineAfterParagraph = job.blankLineAfterParagraph;
  pageBodies_.Clear();
  anchorPositions_.clear();
  pictures_.Clear();
  bookId_ = NewBookId();
  imagesFolder_.clear();
  textFolder_.clear();
  if (!package_.Create(job.tempFolder, job.writeFailures)) return false;
  const WString& folder = package_.Path();
  imagesFolder_ = folder + u"/OEBPS/Images";
  textFolder_ = folder + u"/OEBPS/Text";
  // The pages' scratch file lies in the working folder, removed from it as soon as it is made.
  pageBodies_.Reset(folder + u"/pages");
  book_.imagesFolder = imagesFolder_;
  const bool ok = MakeFolder(folder + u"/META-INF") && MakeFolder(imagesFolder_) &&
                  MakeFolder(textFolder_) &&
                  WriteStringFile(folder + u"/mimetype", "application/epub+zip") &&
                  WriteStringFile(folder + u"/META-INF/container.xml", ContainerXml()) &&
                  WriteStringFile(folder + u"/OEBPS/toc.ncx", NavigationMap(title_, bookId_));
  if (!ok) {
    package_.Remove();
    imagesFolder_.clear();
    return false;
  }
  // The pictures make up most of a book: they go into the archive page by page while the job
  // runs, instead of all at the end. When that cannot start, End zips the folder as a whole.
  package_.StreamTo(outputPath_, u"mimetype");
  return true;
}

void CEpubWriter::ShareRepeatedPictures(nsPDFData::CTextPage& page) {
  for (ImageItem* picture : page.images) {
    if (picture == nullptr || picture->fileNo <= 0 || picture->dataSize <= 0) continue;
    const WString name = Decimal(picture->fileNo);
    const WString path = imagesFolder_ + u"/" + name + u".jpg";
    if (!FileExists(path)) continue;
    const PictureBytes bytes(picture->data.get(), static_cast<std::size_t>(picture->dataSize));
    const WString stored = pictures_.Find(bytes);
    if (stored.empty()) {
      pictures_.Add(bytes, name, path);
      // The encoder has finished the file and no later page changes it: it can be packed now.
      package_.StreamPart(kPictureEntryFolder + WideToUtf8(name) + ".jpg");
    } else if (stored != name) {
      std::string native;
      if (!NativePath(path, native) || ::unlink(native.c_str()) != 0) continue;
      picture->fileNo = std::stoi(WideToUtf8(stored));
    }
  }
}

void CEpubWriter::AddPage(nsPDFData::CTextPage& page, int position) {
  if (!package_.IsOpen()) return;
  ShareRepeatedPictures(page);
  EpubPageMarkup markup = BuildPageXhtml(page, position, book_);
  for (int anchor : markup.anchors) anchorPositions_.emplace(anchor, position);
  pageBodies_.Add(markup.text);
}

std::string CEpubWriter::ResolvePageLinks(const std::string& markup) const {
  std::string out;
  out.reserve(markup.size());
  std::size_t from = 0;
  while (true) {
    const std::size_t open = markup.find(kPageLinkMark, from);
    const std::size_t close =
        open == std::string::npos ? std::string::npos : markup.find(kPageLinkMark, open + 1);
    if (close == std::string::npos) {
      out.append(markup, from, std::string::npos);
      return out;
    }
    out.append(markup, from, open - from);
    const std::string mark = markup.substr(open + 1, close - open - 1);
    const std::size_t colon = mark.find(':');
    const int anchor = std::atoi(mark.substr(0, colon).c_str());
    const int position = colon == std::string::npos ? 0 : std::atoi(mark.c_str() + colon + 1);
    // The anchor where the record was placed; else the top of the target page.
    const int pages = static_cast<int>(pageBodies_.Count());
    const auto placed = anchorPositions_.find(anchor);
    if (anchor != 0 && placed != anchorPositions_.end()) {
      out += std::to_string(ChapterOf(placed->second, pages)) + ".html#C" + std::to_string(anchor);
    } else {
      out += std::to_string(ChapterOf(position, pages)) + ".html#P" + std::to_string(position);
    }
    from = close + 1;
  }
}

bool CEpubWriter::WriteChapters() {
  const int pages = static_cast<int>(pageBodies_.Count());
  const int chapters = ChapterCount(pages);
  bool ok = true;
  std::string body;
  for (int k = 1; k <= chapters; ++k) {
    std::string text = ChapterHead();
    for (int p = 1; p <= pages; ++p) {
      if (ChapterOf(p, pages) != k) continue;
      if (!pageBodies_.Read(static_cast<std::size_t>(p - 1), body)) return false;
      text += ResolvePageLinks(body);
    }
    text += ChapterTail();
    const WString name = Decimal(k) + u".html";
    const bool written = WriteStringFile(textFolder_ + u"/" + name, text);
    // Compressed on the packing thread while the next chapter is put together.
    if (written) package_.StreamPart(kChapterEntryFolder + WideToUtf8(name));
    ok = written && ok;
  }
  return ok;
}

std::vector<int> CEpubWriter::PictureFiles() const {
  std::vector<int> numbers;
  std::string native;
  if (!NativePath(imagesFolder_, native)) return numbers;
  DIR* folder = opendir(native.c_str());
  if (folder == nullptr) return numbers;
  while (const dirent* entry = readdir(folder)) {
    const int number = PictureNumber(entry->d_name);
    if (number > 0) numbers.push_back(number);
  }
  closedir(folder);
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

bool CEpubWriter::End() {
  if (!package_.IsOpen()) return false;
  bool partsWritten = pageBodies_.Count() > 0;
  if (partsWritten) {
    PackageContents contents;
    contents.title = title_;
    contents.bookId = bookId_;
    contents.chapterCount = ChapterCount(static_cast<int>(pageBodies_.Count()));
    contents.pictureNumbers = PictureFiles();
    contents.hasCover = FileExists(imagesFolder_ + u"/cover.jpg");
    // A book without pictures (a recognised scan, a page of text only) leaves no empty
    // picture folder behind: book checkers warn about empty folders in a package.
    std::string nativeImages;
    if (contents.pictureNumbers.empty() && !contents.hasCover &&
        NativePath(imagesFolder_, nativeImages)) {
      ::rmdir(nativeImages.c_str());
    }
    partsWritten = WriteChapters() && WriteStringFile(package_.Path() + u"/OEBPS/content.opf",
                                                      PackageDocument(contents));
  }
  // "mimetype" goes first and uncompressed: readers identify the book by it.
  const bool ok = package_.Finish(outputPath_, partsWritten, u"mimetype");
  pageBodies_.Clear();
  anchorPositions_.clear();
  pictures_.Clear();
  return ok;
}

void CEpubWriter::Abort() {
  package_.Remove();
  pageBodies_.Clear();
  anchorPositions_.clear();
  pictures_.Clear();
}
