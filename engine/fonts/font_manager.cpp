// Output font choice: the document's font name (without its subset tag) is looked up in the name
// table to give the family the output names and the styles it has; CJK words are counted against
// the candidate faces' code-page coverage so the fallback pass can pick the face that shows most.
#include "engine/fonts/font_manager.h"

#include <algorithm>

#include "engine/fonts/document_faces.h"

namespace {

const WString kArialUnicode = u"Arial Unicode MS";
const WString kSimSun = u"宋体";
const WString kMsGothic = u"MS Gothic";
const WString kJhengHei = u"Microsoft JhengHei";

bool Contains(const WString& text, const WString& part) {
  return !part.empty() && text.find(part) != WString::npos;
}

}  // namespace

WString StripSubsetTag(const WString& name) {
  if (name.size() > 7 && name[6] == u'+') return name.substr(7);
  return name;
}

bool ContainsCjkChar(const WString& text) {
  return std::any_of(text.begin(), text.end(),
                     [](WChar c) { return c >= 0x2E80 || (c >= 0x1100 && c <= 0x11FF); });
}

CFontManager::CFontManager() : koreanFont_(u"Malgun Gothic") {
  pageCovers_.fill(1);
  coveredCounts_.fill(0);
}

CFontManager::~CFontManager() = default;

void CFontManager::SetInstalledFonts(const std::vector<WString>& installedFonts) {
  installedFonts_ = installedFonts;
  usableRows_.clear();
  rowOfName_.clear();
  ownFaceOfName_.clear();
  for (const FontNameRow& row : FontNameTable()) {
    const bool usable =
        row.installedTest.empty() || std::find(installedFonts_.begin(), installedFonts_.end(),
                                               row.installedTest) != installedFonts_.end();
    if (usable) usableRows_.push_back(row);
  }
  defaultLatinFont_ = u"Times New Roman";
}

void CFontManager::Reset() {
  pageCovers_.fill(1);
  coveredCounts_.fill(0);
  pendingWords_.clear();
}

const FontNameRow* CFontManager::RowOf(const WString& sourceFontName) {
  const auto known = rowOfName_.find(sourceFontName);
  if (known != rowOfName_.end()) return known->second;
  const FontNameRow* match = nullptr;
  for (const FontNameRow& row : usableRows_) {
    if (Contains(sourceFontName, row.pattern1) || Contains(sourceFontName, row.pattern2)) {
      match = &row;
      break;
    }
  }
  rowOfName_.emplace(sourceFontName, match);
  return match;
}

const std::optional<DocumentFace>& CFontManager::OwnFaceOf(const WString& sourceFontName, bool cjk,
                                                           const FontDescriptorFlags& descriptor) {
  // CJK text asks for the installed family alone, so it is remembered apart.
  const WString key = cjk ? u'\x01' + sourceFontName : sourceFontName;
  const auto known = ownFaceOfName_.find(key);
  if (known != ownFaceOfName_.end()) return known->second;
  std::optional<DocumentFace> face =
      cjk ? ChooseInstalledFace(sourceFontName, installedFonts_, descriptor)
          : ChooseDocumentFace(sourceFontName, installedFonts_, descriptor);
  return ownFaceOfName_.emplace(key, std::move(face)).first->second;
}

WString CFontManager::MapFontName(WString& fontName, WString& fontFamily,
                                  nsPDFData::CTextWord* word, WString& sourceFontName, bool& bold,
                                  bool& italic, uint8_t& isCjk, const WString& text,
                                  FontCoverage coverage, const FontDescriptorFlags& descriptor,
                                  FaceChoice* choice) {
  sourceFontName = StripSubsetTag(fontName);
  isCjk = 0;
  // A table family (or a CJK word's later fallback) unless a branch below says otherwise.
  if (choice != nullptr) *choice = FaceChoice{};

  const FontNameRow* match = RowOf(sourceFontName);

  if (!match) {
    const bool cjk = ContainsCjkChar(text);
    // A CJK family is kept only where it is installed: a reader's substitute is taller and
    // moves the lines. Other families are kept when installed or common on Linux desktops.
    const std::optional<DocumentFace>& own = OwnFaceOf(sourceFontName, cjk, descriptor);
    if (own) {
      fontName = own->family;
      fontFamily = fontName;
      if (choice != nullptr) *choice = {FaceOrigin::kDocument, own->faceClass};
      return fontName;
    }
    if (cjk) {
      // The fallback pass picks a CJK face for the whole page later.
      isCjk = 1;
      if (coverage == FontCoverage::kCount) CountFontCoverage(text, word);
      return fontName;
    }
    const StandInKind kind = ChooseStandInKind(sourceFontName, descriptor);
    fontName = kind == StandInKind::kSerif ? defaultLatinFont_ : StandInFamily(kind);
    fontFamily = fontName;
    if (choice != nullptr) *choice = {FaceOrigin::kStandIn, ClassOfKind(kind)};
    return fontName;
  }

  fontName.clear();
  fontFamily = match->family;
  if (bold && italic) {
    if (match->boldItalicFace.empty()) bold = italic = false;
  } else if (bold) {
    if (match->boldFace.empty()) bold = false;
  } else if (italic) {
    if (match->italicFace.empty()) italic = false;
  }

  // Arial is what many producers name for CJK text they could not embed otherwise.
  if (fontFamily == u"Arial" && Contains(sourceFontName, u"ArialMT") && ContainsCjkChar(text)) {
    isCjk = 1;
    if (coverage == FontCoverage::kCount) CountFontCoverage(text, word);
    return fontName;
  }

  fontName = fontFamily;
  return fontName;
}

void CFontManager::CountFontCoverage(const WString& text, nsPDFData::CTextWord* word) {
  const auto n = static_cast<unsigned>(text.size());
  auto record = std::make_unique<PendingCjkWord>();
  record->word = word;
  record->covers.fill(1);
  for (int i = 0; i < kCandidateCount; ++i) {
    const unsigned c = coverageCallback_ ? coverageCallback_(text, CandidateFace(i)) : 0;
    if (c < n) {
      record->covers[i] = 0;
      pageCovers_[i] = 0;
    }
    coveredCounts_[i] += c;
  }
  pendingWords_.push_back(std::move(record));
}

void CFontManager::RemovePendingWord(const nsPDFData::CTextWord* word) {
  auto it =
      std::find_if(pendingWords_.begin(), pendingWords_.end(),
                   [word](const std::unique_ptr<PendingCjkWord>& p) { return p->word == word; });
  if (it != pendingWords_.end()) pendingWords_.erase(it);
}

WString CFontManager::DefaultCjkFont() const {
  const uint32_t most = *std::max_element(coveredCounts_.begin(), coveredCounts_.end());
  for (int candidate : {kCandidateSimSun, kCandidateJhengHei, kCandidateMsGothic, kCandidateKorean,
                        kCandidateArialUnicode}) {
    if (coveredCounts_[candidate] == most) return CandidateFace(candidate);
  }
  return kSimSun;
}

WString CFontManager::CandidateFace(int candidate) const {
  switch (candidate) {
    case kCandidateArialUnicode: return kArialUnicode;
    case kCandidateSimSun: return kSimSun;
    case kCandidateMsGothic: return kMsGothic;
    case kCandidateJhengHei: return kJhengHei;
    case kCandidateKorean: return koreanFont_;
    default: return WString();
  }
}
