#pragma once
// Small files made to exhaust a converter's memory or time: each is a few kilobytes to a few
// megabytes on disk and asks the PDF library for gigabytes of work somewhere, at the opening or
// inside a page. Written by hand (the library's own writer would not make some of them).
#include <filesystem>

// One page showing text in an embedded font whose stream inflates to 2 GiB.
void WriteFontBombPdf(const std::filesystem::path& path);
// One page with a 35,000 x 35,000 colour picture deflated twice (3.4 GiB of samples).
void WriteNestedImageBombPdf(const std::filesystem::path& path);
// One page that draws a form which draws the next form ten times, ten levels deep: a thousand
// million strokes.
void WriteFormTimeBombPdf(const std::filesystem::path& path);
// The catalog kept in an object stream behind a gibibyte of spaces, so that opening the file
// inflates all of them first.
void WriteObjectStreamBombPdf(const std::filesystem::path& path);
// A page tree of six levels in which every node lists the next one ten times, claiming a million
// pages in a file of a few hundred bytes.
void WriteHugePageTreePdf(const std::filesystem::path& path);
// `pages` pages sharing one content stream that inflates to a gibibyte of save and restore
// operators: every page runs out its time limit while the library interprets it.
void WriteInflatingPagesPdf(const std::filesystem::path& path, int pages);
// A page tree of one node listing the same page `references` times.
void WriteRepeatedPageReferencesPdf(const std::filesystem::path& path, int references);
