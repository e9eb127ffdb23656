#pragma once
// Paragraph styles made from the text's own look. Every run used to state its font, colour and
// size, the same three properties over and over, which made most of a document's markup. Now a
// paragraph names the look most of its words share as its paragraph style, and its runs state
// only what differs from it: the look on the page is the same, the document far smaller. The
// styles are collected over the job and written into the package's styles part at its end.
#include <map>
#include <vector>

#include "foundation/wstring.h"
#include "model/page_model.h"

// The font, size and colour of a run as the run markup writes them.
struct TextLook {
  std::string font;    // escaped for an attribute
  int halfPoints = 0;  // w:sz
  std::string color;   // w:color, rrggbb
  bool operator<(const TextLook& other) const;
  bool operator==(const TextLook& other) const;
};

// The look of a word's run.
TextLook LookOfWord(const nsPDFData::CTextWord& word);
// The look most of the paragraph's text is in, by characters; the first one seen wins a tie.
// False when the paragraph has no words.
bool DominantLook(const nsPDFData::CTextLine& paragraph, TextLook& look);

class DocxTextStyles {
 public:
  // The style id of the look, made on its first use.
  const std::string& StyleOf(const TextLook& look);
  bool empty() const { return ids_.empty(); }
  // The w:style elements of every look used, in the order of first use.
  std::string StylesXml() const;
  // The styles part with the styles added before its end; unchanged when no look was used or
  // the part has no end tag.
  std::string AddToStylesPart(const std::string& part) const;

 private:
  std::map<TextLook, std::string> ids_;
  std::vector<const TextLook*> order_;
};
