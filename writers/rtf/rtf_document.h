#pragma once
// The RTF document of one job: the font and colour tables grow over the whole job in memory
// (indices once given never change), the body goes page by page to a scratch file beside the
// output, and the end of the job writes the head (tables and document control words) followed
// by the body into the output. Memory stays the same however many pages the job has.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/spooled_text.h"
#include "foundation/wstring.h"
#include "model/char_format.h"
#include "model/geometry.h"

class CRtfDocument {
 public:
  explicit CRtfDocument(const WString& outputPath) : body_(outputPath) { body_.Append(" "); }
  CRtfDocument(const CRtfDocument&) = delete;
  CRtfDocument& operator=(const CRtfDocument&) = delete;

  // The position of the name in the font table, added at the end when new (exact comparison).
  // A document's own face (`faceClass` given) is entered with its family class, pitch, PANOSE
  // numbers and a similar face, for readers that lack it.
  int FindOrAddFont(const WString& name, const FaceClass* faceClass = nullptr);
  // How a colour's components are given: as fractions 0..1 (text colours) or as channels 0..255
  // (fills, borders, highlights).
  enum class ColorRange { kFractions, kChannels };
  // The 0-based position of the colour in the colour table (the number written is one more:
  // entry 0 of the table is the automatic colour).
  int FindOrAddColor(ColorRange range, double red, double green, double blue);
  void AppendDocumentFormat(const std::string& text) { documentFormat_ += text; }
  // Adds to the body; what has gathered goes to the scratch file now and then (it stays in
  // memory when no scratch file can be made).
  void AppendBody(std::string_view text) { body_.Append(text); }

  // Whether the head lists the paragraph styles the body names (pages converted from text) or
  // none (pages converted by recognition name their fonts as the engine read them).
  enum class Stylesheet { kWith, kWithout };
  // The head of the file: header, font table, the stylesheet when asked for, the colour table
  // when a colour was used, and the document control words.
  std::string Head(Stylesheet stylesheet) const;
  // Writes the head, the body and the closing brace under the output path, replacing it whole
  // or not at all. False with errno saying why, also when an earlier write of the body failed.
  bool Save(Stylesheet stylesheet);

 private:
  std::vector<WString> fontNames_;
  std::vector<RgbColor> colors_;
  std::string fontEntries_;
  std::string colorEntries_;
  std::string documentFormat_ = "\\jexpand\\dntblnsbdb\\viewkind1";
  SpooledText body_;
};
