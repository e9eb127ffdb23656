// Line traits for paragraph splitting: the script and font family most of a line is in, and
// where a list item's text starts after its bullet or number. Counting characters rather than
// looking at the first word keeps a line of prose with one word of code in it in its family.
#include "layout/flow/line_traits.h"

#include <algorithm>
#include <array>
#include <map>

#include "foundation/bidi_text.h"
#include "layout/flow/list_markers.h"

using nsPDFData::CTextLine;
using nsPDFData::CTextWord;

namespace {

bool InRange(char16_t c, char16_t first, char16_t last) { return c >= first && c <= last; }

bool IsArabic(char16_t c) {
  return InRange(c, 0x0600, 0x06FF) || InRange(c, 0x0750, 0x077F) || InRange(c, 0x08A0, 0x08FF) ||
         InRange(c, 0xFB50, 0xFDFF) || InRange(c, 0xFE70, 0xFEFF);
}

bool IsHebrew(char16_t c) { return InRange(c, 0x0590, 0x05FF) || InRange(c, 0xFB1D, 0xFB4F); }

// Characters that mark list items: bullets, dashes and the private-use bullets of symbol fonts.
constexpr std::array<char16_t, 19> kBulletChars = {
    0x2022, 0x25E6, 0x25AA, 0x25AB, 0x25CF, 0x25CB, 0x25A0, 0x25A1, 0x2023, 0x2043,
    0x2219, 0x00B7, 0x2013, 0x2014, u'-',   u'*',   0xF0B7, 0xF095, 0xF0A7};

// Style words that PDF font names append to a family's name.
constexpr std::array<const char16_t*, 3> kStyleSeparators = {u"-", u",", u"_"};
// Suffixes some families add to every style's name ("ArialMT", "TimesNewRomanPS-BoldMT").
constexpr std::array<const char16_t*, 2> kFamilySuffixes = {u"MT", u"PS"};

}  // namespace

LineScript ScriptOfWords(std::span<CTextWord* const> words) {
  std::array<int, 5> counts{};
  for (const CTextWord* word : words) {
    for (char16_t c : word->text) {
      LineScript script = LineScript::kNone;
      if (IsArabic(c)) {
        script = LineScript::kArabic;
      } else if (IsHebrew(c)) {
        script = LineScript::kHebrew;
      } else if (IsStrongRightToLeft(c)) {
        script = LineScript::kOtherRightToLeft;
      } else if (IsStrongLeftToRight(c)) {
        script = LineScript::kLeftToRight;
      }
      ++counts[static_cast<std::size_t>(script)];
    }
  }
  // Letters decide; a line without any reads as having no script.
  std::size_t best = 0;
  int most = 0;
  for (std::size_t i = 1; i < counts.size(); ++i) {
    if (counts[i] > most) {
      most = counts[i];
      best = i;
    }
  }
  return static_cast<LineScript>(best);
}

WString FontFamilyKey(const WString& fontName) {
  WString key = fontName;
  for (const char16_t* separator : kStyleSeparators) {
    const std::size_t at = key.find(separator);
    if (at != WString::npos && at > 0) key.erase(at);
  }
  for (const char16_t* suffix : kFamilySuffixes) {
    const WString tail(suffix);
    if (key.size() > tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0)
      key.erase(key.size() - tail.size());
  }
  return key;
}

WString FamilyOfWords(std::span<CTextWord* const> words) {
  std::map<WString, std::size_t> counts;
  for (const CTextWord* word : words) {
    const WString& name =
        word->format.sourceFontName.empty() ? word->format.fontName : word->format.sourceFontName;
    counts[FontFamilyKey(name)] += word->text.size();
  }
  WString best;
  std::size_t most = 0;
  for (const auto& [family, count] : counts) {
    if (count > most) {
      most = count;
      best = family;
    }
  }
  return best;
}

bool IsBulletWord(const CTextWord& word) {
  if (word.text.size() != 1) return false;
  const WString& font = word.format.fontName;
  if (font == u"Symbol" || font == u"Wingdings" || font == u"OpenSymbol") return true;
  return std::find(kBulletChars.begin(), kBulletChars.end(), word.text.front()) !=
         kBulletChars.end();
}

std::size_t ListItemTextIndex(const CTextLine& line, std::span<CTextWord* const> words) {
  if (words.size() < 2) return 0;
  if (IsBulletWord(*words.front())) return 1;
  // Lines measured for a word processor know whether they open with a number; the e-book flow
  // does not measure, so the first word is read here too.
  const WString& first = words.front()->text;
  const std::size_t lead = std::min(first.size(), kListNumberLead);
  if (!line.startsWithListNumber && !LooksLikeListNumber(first.data(), lead)) return 0;
  // The number may come in touching pieces ("1" "."): its text starts after the first gap.
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i - 1]->spacesAfter != 0) return i;
  }
  return 0;
}

namespace {

// This many repeats of one leader character in a row (after the first) make a leader: fewer are
// an ellipsis or a rule of a few strokes in running text.
constexpr int kLeaderRepeats = 6;

bool IsLeader(WChar c) { return c == u'-' || c == u'.' || c == u'_' || c == u'\u00B7'; }

}  // namespace

bool HasLeaderRun(const nsPDFData::CTextLine& line) {
  int count = 0;
  WChar leader = u'.';
  for (const nsPDFData::CTextBase* item : line.words) {
    const nsPDFData::CTextWord* word = nsPDFData::AsWord(item);
    if (word == nullptr) continue;
    for (WChar c : word->text) {
      if (!IsLeader(c)) {
        count = 0;
      } else if (c == leader) {
        if (++count > kLeaderRepeats) return true;
      } else {
        leader = c;
        count = 0;
      }
    }
  }
  return false;
}
