// Runs of words, the blanks and tabs between them, colours and links.
#include "writers/docx/run_markup.h"

#include <algorithm>
#include <cstdlib>

#include "writers/docx/docx_numbers.h"
#include "writers/docx/page_markup.h"

using docx::Dec;
using docx::Twips;

namespace {

WString EscapedAttribute(const WString& text) {
  WString out;
  EscapeXmlAttribute(out, text);
  return out;
}

WString FontsXml(const WString& escapedFont) {
  return u"\n\t\t\t\t<w:rFonts w:ascii=\"" + escapedFont + u"\" w:hAnsi=\"" + escapedFont +
         u"\" w:cs=\"" + escapedFont + u"\" w:eastAsia=\"" + escapedFont + u"\"/>";
}

WString SizesXml(float size) {
  const WString halfPoints = Dec(static_cast<int>(2 * size));
  return u"\n\t\t\t\t<w:sz w:val=\"" + halfPoints + u"\" />" + u"\n\t\t\t\t<w:szCs w:val=\"" +
         halfPoints + u"\" />";
}

// WordprocessingML takes scales of 1 to 600 percent.
WString ScaleXml(int scale) {
  return u"<w:w w:val=\"" + Dec(std::clamp(scale, 1, 600)) + u"\" />";
}
WString SpacingXml(float spacing) { return u"<w:spacing w:val=\"" + Twips(spacing) + u"\" />"; }

bool StartsWith(const WString& text, const char16_t* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool IsIntBetween(double value, double upper, double lower) {
  const double truncated = static_cast<double>(static_cast<long long>(value));
  return lower <= truncated && truncated <= upper;
}

WString HighlightColorName(double red, double green, double blue) {
  const int r = static_cast<int>(red);
  const int g = static_cast<int>(green);
  const int b = static_cast<int>(blue);
  if (r == g && g == b) {
    if (r >= 41 && r <= 151) return u"darkGray";
    if (r >= 150 && r <= 240) return u"lightGray";
    if (r >= 0 && r <= 40) return u"black";
  }
  if (std::abs(r - g) <= 20 && std::abs(g - b) <= 20) {
    auto all = [&](double low, double high) {
      return IsIntBetween(red, high, low) && IsIntBetween(green, high, low) &&
             IsIntBetween(blue, high, low);
    };
    if (all(0, 40)) return u"black";
    if (all(41, 151)) return u"darkGray";
    if (all(150, 240)) return u"lightGray";
  }
  struct Row {
    const char16_t* name;
    double rLow, rHigh, gLow, gHigh, bLow, bHigh;
  };
  static const Row kRows[] = {
      {u"darkCyan", 0, 55, 41, 199, 41, 199},      {u"darkCyan", 20, 75, 31, 128, 31, 128},
      {u"cyan", 0, 220, 190, 255, 180, 255},       {u"darkGreen", 0, 55, 41, 191, 0, 55},
      {u"darkGreen", 55, 90, 41, 191, 55, 100},    {u"green", 0, 200, 170, 255, 0, 200},
      {u"darkMagenta", 41, 190, 0, 90, 41, 190},   {u"magenta", 180, 255, 0, 220, 120, 255},
      {u"red", 200, 255, 0, 220, 0, 220},          {u"darkRed", 41, 229, 0, 41, 0, 41},
      {u"yellow", 170, 255, 170, 255, 0, 190},     {u"darkYellow", 46, 190, 46, 190, 0, 50},
      {u"darkYellow", 150, 190, 150, 190, 41, 149}, {u"blue", 0, 180, 0, 180, 140, 255},
      {u"darkBlue", 0, 65, 0, 100, 41, 179},
  };
  for (const Row& row : kRows) {
    if (IsIntBetween(red, row.rHigh, row.rLow) && IsIntBetween(green, row.gHigh, row.gLow) &&
        IsIntBetween(blue, row.bHigh, row.bLow)) {
      return row.name;
    }
  }
  return u"yellow";
}

WString BuildUnderlineXml(const nsPDFData::CTextWord& word) {
  const CharFormat& f = word.format;
  const WString start = f.underlineKind == 2 ? u"<w:u w:val=\"double\" w:color=\""
                                             : u"<w:u w:val=\"single\" w:color=\"";
  return start +
         RgbToHexLower(static_cast<int>(f.underlineRed), static_cast<int>(f.underlineGreen),
                       static_cast<int>(f.underlineBlue)) +
         u"\" />";
}

WString BuildHighlightXml(double red, double green, double blue) {
  return u"<w:highlight w:val=\"" + HighlightColorName(red, green, blue) + u"\" />";
}

WString DocxPageMarkup::BuildRunXml(const nsPDFData::CTextWord& word) {
  const CharFormat& f = word.format;
  WString run = u"\n\t\t<w:r>";
  run += u"\n\t\t\t<w:rPr>";
  run += FontsXml(EscapedAttribute(f.fontFamily));
  if (f.bold) run += u"<w:b />";
  if (f.italic) run += u"<w:i />";
  if (f.strike) run += u"<w:strike />";
  run += u"\n\t\t\t\t<w:color w:val=\"" +
         RgbToHexLower(static_cast<int>(255 * word.red), static_cast<int>(255 * word.green),
                       static_cast<int>(255 * word.blue)) +
         u"\" />";
  if (word.scalePercent != 100) run += ScaleXml(word.scalePercent);
  if (word.charSpacing != 0) run += SpacingXml(word.charSpacing);
  run += SizesXml(f.size);
  if (f.underline) run += BuildUnderlineXml(word);
  if (word.highlighted) {
    run += BuildHighlightXml(word.highlightRed, word.highlightGreen, word.highlightBlue);
  }
  run += u"\n\t\t\t</w:rPr>";
  WString text;
  EscapeXmlMarkup(text, word.text);
  run += u"\n\t\t\t<w:t>" + text + u"</w:t>";
  run += u"\n\t\t</w:r>";

  switch (word.linkKind) {
    case kLinkPage: {
      // Page bookmarks are named by position in the job; a page the job left out has none, so
      // the link would lead nowhere and the word stays plain text.
      const int target = ParseLinkPage(word.linkText);
      const int position = target > 0 ? job_.LinkPosition(target) : 0;
      if (position == 0) return run;
      return u"\n\t\t<w:hyperlink w:anchor=\"PageMark" + Dec(position) + u"\" w:history=\"1\">" +
             run + u"\n\t\t</w:hyperlink>";
    }
    case kLinkWeb:
    case kLinkMail: {
      if (word.linkText.empty()) return run;
      const int number = NextRelationshipId(relationships_);
      relationships_.push_back(DocxRelationship{word.linkKind == kLinkMail
                                                    ? DocxRelationshipKind::kMailLink
                                                    : DocxRelationshipKind::kWebLink,
                                                word.linkText});
      return u"\n\t\t<w:hyperlink r:id=\"rId" + Dec(number) + u"\" w:history=\"1\">" + run +
             u"\n\t\t</w:hyperlink>";
    }
    default:
      return run;
  }
}

WString BuildGapRunXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next) {
  const CharFormat& f = word.format;
  WString run = u"\n\t\t<w:r>";
  run += u"\n\t\t\t<w:rPr>";
  run += FontsXml(EscapedAttribute(f.fontFamily));
  run += SizesXml(f.size);
  if (f.bold) run += u"<w:b />";
  if (f.italic) run += u"<w:i />";
  if (next != nullptr && f.strike && next->format.strike) run += u"<w:strike />";
  if (next != nullptr && f.underline && next->format.underline) run += BuildUnderlineXml(word);
  if (next != nullptr && word.highlighted && next->highlighted) {
    run += BuildHighlightXml(word.highlightRed, word.highlightGreen, word.highlightBlue);
  }
  if (word.scalePercentAlt != 100) run += ScaleXml(word.scalePercentAlt);
  if (word.spaceAdjust != 0) run += SpacingXml(word.spaceAdjust);
  run += u"\n\t\t\t</w:rPr>";
  run += u"\n\t\t\t<w:t>";
  run.append(static_cast<std::size_t>(word.spacesAfter > 0 ? word.spacesAfter : 0), u' ');
  run += u"</w:t>";
  run += u"\n\t\t</w:r>";
  return run;
}

WString BuildTabRunXml() { return u"\n\t\t<w:r>\n\t\t\t<w:tab/>\n\t\t</w:r>"; }

WString BuildRelationshipTarget(const DocxRelationship& relationship, bool addWebScheme) {
  WString target;
  EscapeXmlAttribute(target, relationship.target);
  if (relationship.kind == DocxRelationshipKind::kMailLink && !StartsWith(target, u"mailto:")) target = u"mailto:" + target;
  if (relationship.kind == DocxRelationshipKind::kWebLink && addWebScheme && !StartsWith(target, u"http://") &&
      !StartsWith(target, u"https://")) {
    target = u"http://" + target;
  }
  return target;
}

int ParseLinkPage(const WString& text) {
  if (text.empty() || text.size() > 9) return 0;
  int value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
  }
  return value;
}
