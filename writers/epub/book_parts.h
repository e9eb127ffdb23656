#pragma once
// The fixed parts of an e-book package and its chapter split: the container document, the
// navigation map, the package document and the head of every chapter file, as UTF-8 text.
#include <string>
#include <vector>

#include "foundation/wstring.h"

// Pages per chapter file; a remainder of up to kChapterTailJoin pages joins the last full
// chapter instead of making a short one of its own.
constexpr int kPagesPerChapter = 50;
constexpr int kChapterTailJoin = 20;

// How many chapter files a book of `pageCount` pages has (at least 1).
int ChapterCount(int pageCount);
// The 1-based chapter that holds the page at `position` (1-based) of a book of `pageCount` pages.
int ChapterOf(int position, int pageCount);

// META-INF/container.xml.
std::string ContainerXml();
// OEBPS/toc.ncx: one entry, "begin", pointing at the first chapter.
std::string NavigationMap(const WString& title, const std::string& bookId);

struct PackageContents {
  WString title;
  std::string bookId;
  int chapterCount = 1;
  std::vector<int> pictureNumbers;  // files Images/<n>.jpg, ascending
  bool hasCover = false;            // Images/cover.jpg
};
// OEBPS/content.opf.
std::string PackageDocument(const PackageContents& contents);

// The opening of a chapter file up to and including the body's start; and its end.
std::string ChapterHead();
std::string ChapterTail();
