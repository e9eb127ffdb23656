#pragma once
// The RTF document of one job, held in memory: the font and colour tables grow over the whole
// job (indices once given never change), the body grows page by page, and the end of the job
// assembles everything into one ASCII text and saves it.
#include <string>
#include <vector>

#include "foundation/wstring.h"
#include "model/char_format.h"
#include "model/geometry.h"

class CRtfDocument {
 public:
  explicit CRtfDocument(WString outputPath) : outputPath_(std::move(outputPath)) {}

  // The position of the name in the font table, added at the end when new (exact comparison).
  // A document's own face (`faceClass` given) is entered with its family class, pitch, PANOSE
  // numbers and a similar face, for readers that lack it.
  int FindOrAddFont(const WString& name, const FaceClass* faceClass = nullptr);
  // The 0-based position of the colour in the colour table (the number written is one more:
  // entry 0 of the table is the automatic colour). With `scaled` the components are fractions
  // 0..1, otherwise 0..255.
  int FindOrAddColor(bool scaled, double red, double green, double blue);
  void AppendDocumentFormat(const std::string& text) { documentFormat_ += text; }
  void AppendBody(const std::string& text) { body_ += text; }

  // The whole file: header, font table, the stylesheet when asked for, the colour table when a
  // colour was used, the document control words and the body.
  std::string Assemble(bool withStylesheet) const;
  // Writes the assembled text under the output path, replacing it whole or not at all.
  bool Save(bool withStylesheet) const;

 private:
  WString outputPath_;
  std::vector<WString> fontNames_;
  std::vector<RgbColor> colors_;
  std::string fontEntries_;
  std::string colorEntries_;
  std::string documentFormat_ = "\\jexpand\\dntblnsbdb\\viewkind1";
  std::string body_ = " ";
};
