#pragma once
// Helpers of the run markup shared with the package assembly and the tests.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/wstring.h"
#include "model/line_baseline.h"
#include "model/page_model.h"
#include "writers/docx/relationships.h"

struct TextLook;

// w:rFonts naming one font (escaped for an attribute) for every script.
std::string RunFontsXml(const std::string& escapedFont);
// Whether `text`, escaped for an attribute, reads `escaped`. Plain printable ASCII, which the
// escape copies as it is, is compared as it stands; only other text is escaped to be compared.
bool EscapesToXmlAttribute(std::u16string_view text, std::string_view escaped);
// A run's font size in the half points w:sz takes, within the 1 to 1638 points Word accepts.
int RunHalfPoints(float size);
// A word's colour as w:color writes it.
std::string RunColorHex(const nsPDFData::CTextWord& word);

// The w:rPr children of a word's run and of the gap run after it (next: the word after the
// gap, if any), leaving out the font, colour and size the paragraph's style gives (inherited,
// may be null): appended to `out`, or as a string. A word its line's baseline (may be null) tells
// a superscript or a subscript is written as one; the gap after it stays on the line.
void AppendWordProperties(std::string& out, const nsPDFData::CTextWord& word,
                          const TextLook* inherited,
                          const nsPDFData::LineBaseline* baseline = nullptr);
void AppendGapProperties(std::string& out, const nsPDFData::CTextWord& word,
                         const nsPDFData::CTextWord* next, const TextLook* inherited);
std::string WordPropertiesXml(const nsPDFData::CTextWord& word, const TextLook* inherited,
                              const nsPDFData::LineBaseline* baseline = nullptr);
std::string GapPropertiesXml(const nsPDFData::CTextWord& word, const nsPDFData::CTextWord* next,
                             const TextLook* inherited);
// The blanks of the gap run after a word.
std::string GapBlanks(const nsPDFData::CTextWord& word);
// A run of the given w:rPr children (empty: none) around escaped text:
// appended to `out`, or as a string.
void AppendPlainRun(std::string& out, std::string_view properties, std::string_view escapedText);
std::string PlainRunXml(const std::string& properties, const std::string& escapedText);

// The runs of a paragraph as they are written: a text run whose properties are those of the run
// before it joins that run (same look, fewer runs); any other run is written as it comes. A text
// run's properties are written into NextProperties() before its text is added; the buffers are
// kept and reused from run to run.
class DocxRunList {
 public:
  std::string& NextProperties() { return nextProperties_; }
  // A text run of the properties in NextProperties(), of the text (escaped here) or of `count`
  // blanks.
  void AddText(std::u16string_view text);
  void AddBlanks(int count);
  // An optional hyphen after the text run before it, in its look: shown only where a line ends.
  void AddSoftHyphen();
  void AddRun(const std::string& markup);
  // The runs' markup; the list is empty afterwards.
  std::string Take();
  // The runs' markup, read in place until the list changes again.
  std::string_view Finish();
  // Empties the list; its buffers keep their room for the next paragraph.
  void Clear();

 private:
  // Either the run before goes on (same properties) or it is written and a new one begins.
  void StartText();
  void Flush();

  std::string markup_;
  bool pending_ = false;
  // The pending run ends with an optional hyphen: no text joins it.
  bool pendingSoftHyphen_ = false;
  std::string pendingProperties_;
  std::string pendingText_;
  std::string nextProperties_;
};

// The decimal page number of a page link; 0 when the text is not one.
int ParseLinkPage(const WString& text);

// True when lower <= trunc(value) <= upper.
bool IsIntBetween(double value, double upper, double lower);
// The WordprocessingML highlight name nearest to a colour of channels 0..255.
std::string HighlightColorName(double red, double green, double blue);

// The Target text of a link relationship: escaped, "mailto:" put before a mail address that
// lacks it, and (addWebScheme) "http://" before a web address without a scheme.
std::string BuildRelationshipTarget(const DocxRelationship& relationship, bool addWebScheme);
