#pragma once
// Output font choice: turns the font name a PDF gives a word into a family the output names,
// drops styles that family lacks, and collects per page how well five candidate CJK faces
// cover the page's CJK words, for the fallback-font pass.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/fonts/document_faces.h"
#include "engine/fonts/font_coverage.h"
#include "engine/fonts/font_stand_in.h"
#include "foundation/wstring.h"
#include "model/char_format.h"

namespace nsPDFData {
class CTextWord;
}

// (text, face name) -> how many characters of the text the face can show; 0 for faces it does
// not know. Installed by the converter at start-up.
using CoverageCallback = unsigned (*)(const WString& text, const WString& faceName);

// One row of the font-name table: a PDF name containing `pattern1` (or else `pattern2`) is
// written as `family`, usable when `installedTest` is installed; the face columns are non-empty
// when the family has that style.
struct FontNameRow {
  WString pattern1;
  WString pattern2;
  WString family;
  WString installedTest;
  WString boldFace;
  WString italicFace;
  WString boldItalicFace;
};

// The built-in font-name table, in matching order.
const std::vector<FontNameRow>& FontNameTable();

// The name without a six-letter subset tag ("ABCDEF+Name" -> "Name").
WString StripSubsetTag(const WString& name);

// True when some character is in the CJK range the manager uses (U+2E80 and up, or Hangul
// Jamo U+1100..U+11FF).
bool ContainsCjkChar(const WString& text);

// Where a word's output face came from and, for the document's own faces, their design class.
struct FaceChoice {
  FaceOrigin origin = FaceOrigin::kNameTable;
  FaceClass faceClass = FaceClass::kSerif;
};

// The candidate faces, in the order of the flags and counters below.
enum CjkCandidate : int {
  kCandidateArialUnicode = 0,
  kCandidateSimSun = 1,
  kCandidateMsGothic = 2,
  kCandidateJhengHei = 3,
  kCandidateKorean = 4,
  kCandidateCount = 5,
};

// A CJK word of the current page and which candidates show all of its characters.
struct PendingCjkWord {
  nsPDFData::CTextWord* word = nullptr;
  std::array<uint8_t, kCandidateCount> covers{};
};

class CFontManager {
 public:
  CFontManager();
  ~CFontManager();
  CFontManager(const CFontManager&) = delete;
  CFontManager& operator=(const CFontManager&) = delete;

  // Called once at start-up with the installed family names, before any page.
  void SetInstalledFonts(const std::vector<WString>& installedFonts);
  void SetKoreanFont(const WString& name) { koreanFont_ = name; }
  void SetCoverageCallback(CoverageCallback callback) { coverageCallback_ = callback; }

  // Per page: flags back to 1, counters to 0, pending words dropped.
  void Reset();

  // Maps the PDF font name of one word. `fontName` holds the PDF name on entry and the output
  // name on return (also the result); bold and italic lose styles the family lacks. Words the
  // table does not place keep the document's own family when it is installed (CJK words) or
  // installed or a common free family (other words); other CJK words keep their PDF name and are
  // counted for the fallback pass, other words get the stand-in face for the font's kind (from
  // its name and `descriptor`). *choice (when given) tells which of these the face is.
  WString MapFontName(WString& fontName, WString& fontFamily, nsPDFData::CTextWord* word,
                      WString& sourceFontName, bool& bold, bool& italic, uint8_t& isCjk,
                      const WString& text, FontCoverage coverage,
                      const FontDescriptorFlags& descriptor = {}, FaceChoice* choice = nullptr);

  void CountFontCoverage(const WString& text, nsPDFData::CTextWord* word);
  void RemovePendingWord(const nsPDFData::CTextWord* word);

  // The candidate face covering the most CJK characters of the page ("宋体" on a tie at 0).
  WString DefaultCjkFont() const;

  // The face name of a candidate (the Korean one as set).
  WString CandidateFace(int candidate) const;

  const std::vector<WString>& InstalledFonts() const { return installedFonts_; }
  const std::vector<FontNameRow>& UsableRows() const { return usableRows_; }
  const WString& DefaultLatinFont() const { return defaultLatinFont_; }
  const WString& KoreanFont() const { return koreanFont_; }
  // 1 while every CJK word of the page is fully covered by the candidate.
  uint8_t PageCovers(int candidate) const { return pageCovers_[candidate]; }
  uint32_t CoveredCount(int candidate) const { return coveredCounts_[candidate]; }
  const std::vector<std::unique_ptr<PendingCjkWord>>& PendingWords() const { return pendingWords_; }

 private:
  std::vector<WString> installedFonts_;
  // The table row a PDF font name (without its subset tag) matches.
  const FontNameRow* RowOf(const WString& sourceFontName);

  std::vector<FontNameRow> usableRows_;
  // The row each font name seen so far matched (null: none); a document names few fonts and
  // every word asks, so the table is searched once per name. Emptied with the table.
  std::unordered_map<WString, const FontNameRow*> rowOfName_;
  // The document's own face kept for each font name seen so far (none: not kept), likewise
  // searched once per name and emptied with the table.
  const std::optional<DocumentFace>& OwnFaceOf(const WString& sourceFontName, bool cjk,
                                               const FontDescriptorFlags& descriptor);
  std::unordered_map<WString, std::optional<DocumentFace>> ownFaceOfName_;
  WString defaultLatinFont_;
  WString koreanFont_;
  std::array<uint8_t, kCandidateCount> pageCovers_{};
  std::array<uint32_t, kCandidateCount> coveredCounts_{};
  std::vector<std::unique_ptr<PendingCjkWord>> pendingWords_;
  CoverageCallback coverageCallback_ = nullptr;
};
