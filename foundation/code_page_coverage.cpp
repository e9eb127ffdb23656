/*
 * Scores how many characters of a text a named font face can be expected to show, judged by the
 * code page tied to the face and not by the font's own glyphs. The face name selects a code page,
 * whose set of encodable characters is built through iconv on first use and then kept, so later
 * counts are plain bit tests. A face name not listed here scores 0.
 */
#include "foundation/code_page_coverage.h"

#include <iconv.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <mutex>

namespace {

using CharSet = std::bitset<0x10000>;

// The BMP characters that the code page can encode, gathered once through iconv.
CharSet BuildCodePageSet(const char* codePage) {
  CharSet set;
  iconv_t cd = iconv_open(codePage, "UTF-32LE");
  // When iconv doesn't know the code page the set stays empty, and since it is built only once,
  // faces judged by it then score 0 for the whole run.
  if (cd == reinterpret_cast<iconv_t>(-1)) return set;
  for (uint32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c < 0xE000) continue;
    // Little-endian bytes: U+4E2D becomes 2D 4E 00 00.
    char in[4] = {static_cast<char>(c & 0xFF), static_cast<char>((c >> 8) & 0xFF), 0, 0};
    char out[8];
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = sizeof in;
    size_t outLeft = sizeof out;
    // Returns the converter to its initial state, so a character that failed leaves nothing behind
    // for the next.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<size_t>(-1) && inLeft == 0) {
      set.set(c);
    }
  }
  iconv_close(cd);
  return set;
}

const CharSet& CodePageSet(int which) {
  static const char* const kCodePages[] = {"GBK", "CP950", "CP932", "CP949"};
  static CharSet sets[4];
  // One flag per code page: only the pages asked for are built, and threads asking at once wait
  // for the same build.
  static std::once_flag once[4];
  std::call_once(once[which], [which] { sets[which] = BuildCodePageSet(kCodePages[which]); });
  return sets[which];
}

// These values index kCodePages, so both must keep the same order.
enum { kGbk = 0, kBig5 = 1, kShiftJis = 2, kUhc = 3 };

// Both Korean candidates use code page 949, so either name is judged by it; the font manager
// asks only about the one it chose.
bool IsKoreanFace(const WString& name) { return name == u"Malgun Gothic" || name == u"Batang"; }

// Counts occurrences, not distinct characters: a letter standing three times adds 3.
unsigned CountIn(const WString& text, const CharSet& set) {
  return static_cast<unsigned>(
      std::count_if(text.begin(), text.end(), [&](WChar c) { return set.test(c); }));
}

bool IsPanUnicode(WChar c) {
  const bool surrogate = c >= 0xD800 && c < 0xE000;
  const bool privateUse = c >= 0xE000 && c < 0xF900;
  return !surrogate && !privateUse;
}

}  // namespace

WString ChooseKoreanFace(const std::vector<WString>& installedFamilies) {
  const WString malgun = u"Malgun Gothic";
  const bool hasMalgun = std::find(installedFamilies.begin(), installedFamilies.end(), malgun) !=
                         installedFamilies.end();
  return hasMalgun ? malgun : WString(u"Batang");
}

unsigned CodePageCoverage(const WString& text, const WString& faceName) {
  if (text.empty()) return 0;
  if (faceName == u"Arial Unicode MS") {
    return static_cast<unsigned>(std::count_if(text.begin(), text.end(), IsPanUnicode));
  }
  if (faceName == u"宋体") return CountIn(text, CodePageSet(kGbk));
  if (faceName == u"Microsoft JhengHei") return CountIn(text, CodePageSet(kBig5));
  if (faceName == u"MS Gothic") return CountIn(text, CodePageSet(kShiftJis));
  if (IsKoreanFace(faceName)) return CountIn(text, CodePageSet(kUhc));
  return 0;
}
