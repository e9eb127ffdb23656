#pragma once
// The runs of one slide paragraph as they are made: a run that looks exactly like the one before
// it (the same run properties) is joined to it, so a line of words and blanks in one look is one
// run rather than one per word and one per blank.
#include <string>

#include "foundation/text.h"
#include "model/char_format.h"
#include "model/text_word.h"

// Where paragraphs go: a text box's body, whose first paragraph skips leading spacers, or a
// table cell, which keeps its spacers and leaves room for a nested table. A text box's markup
// puts every element on a line of its own, indented by its depth; a table cell's is written
// without line breaks and its runs leave out what the table's text takes by default, as a table
// of many small cells would otherwise spend most of its bytes on them. A reader skips both.
enum class SlideParagraphsIn { kTextBox, kTableCell };

// Whether the runs of a paragraph name their east Asian face. A table cell's paragraph whose text
// no reader sets in that face leaves it out on its runs not marked as Chinese text: the face is
// named on every run, and a table of many small cells spends a fifth of its run bytes on it.
enum class EastAsianFaceIn { kNamed, kLeftOut };

// A line break and `depth` tabs at the end of `xml` in a text box; nothing in a table cell.
void AppendSlideLine(std::string& xml, int depth, SlideParagraphsIn place);

// The colour and faces of the last run's properties as markup, with what they were made from:
// neighbouring runs mostly share them, and a slide of many short runs would otherwise build them
// again for every word and every blank.
struct RunLookMarkup {
  bool made = false;
  SlideParagraphsIn place = SlideParagraphsIn::kTextBox;
  bool eastAsianFace = true;  // whether the markup names the east Asian face
  int colour[3] = {0, 0, 0};
  bool underlineFill = false;
  int underlineColour[3] = {0, 0, 0};
  WString fontName;
  FaceOrigin faceOrigin = FaceOrigin::kNameTable;
  FaceClass faceClass = FaceClass::kSerif;
  std::string xml;
};

// What the properties of a word's run are made from, besides the paragraph's place and its east
// Asian face setting: two words alike in all of these get the same properties. A word with a
// link is never taken for another (its link is a relationship of its own).
struct WordRunLook {
  SlideParagraphsIn place = SlideParagraphsIn::kTextBox;
  EastAsianFaceIn eastAsianFace = EastAsianFaceIn::kNamed;
  CharFormat format;
  float charSpacing = 0;
  double red = 0, green = 0, blue = 0;
};

// One text run: its properties element (with its line breaks and indentation) and its escaped
// text, both UTF-8.
struct SlideRun {
  std::string properties;
  std::string text;
};

class SlideRuns {
 public:
  // The run to add next, emptied: its properties and text are written into it, then AddNext
  // adds it. Its strings keep their room from run to run (a slide of many short runs would
  // otherwise make two new strings for every word).
  SlideRun& Next();
  // Adds the run written into Next, joined to the last one when their properties are the same.
  void AddNext();
  // Appends a line break; the runs on either side of it are never joined.
  void AddBreak();
  // Where the runs stand, which sets how their markup is written; set before a paragraph's
  // first run.
  void SetPlace(SlideParagraphsIn place) { place_ = place; }
  SlideParagraphsIn Place() const { return place_; }
  // Whether the paragraph's runs name their east Asian face; set before its first run.
  void SetEastAsianFace(EastAsianFaceIn face) { eastAsianFace_ = face; }
  EastAsianFaceIn EastAsianFace() const { return eastAsianFace_; }
  // Adds the paragraph's run markup to `xml`; the runs are empty after it, and keep their room
  // for the next paragraph.
  void MoveTo(std::string& xml);
  // The colour and faces of the runs' properties, kept from run to run.
  RunLookMarkup& Look() { return look_; }
  // Whether runs in the face are marked as Chinese text (IsEastAsianRunFont), kept for the last
  // face asked about: the words of a slide mostly share a few faces.
  bool IsEastAsianFace(const WString& fontName);
  // The properties made for the last word's run when `word` (in the runs' place and face
  // setting) looks exactly like that word, with whether they mark Chinese text; null otherwise.
  // The words of a line or a cell mostly share one look, and a slide of many short runs would
  // otherwise build the same properties for every word.
  const std::string* LastWordProperties(const nsPDFData::CTextWord& word, bool& eastAsian) const;
  // Keeps the properties just made for `word`'s run for the next word alike.
  void KeepWordProperties(const nsPDFData::CTextWord& word, const std::string& properties,
                          bool eastAsian);

 private:
  void Flush();

  std::string xml_;
  SlideRun pending_;
  SlideRun next_;
  bool hasPending_ = false;
  SlideParagraphsIn place_ = SlideParagraphsIn::kTextBox;
  EastAsianFaceIn eastAsianFace_ = EastAsianFaceIn::kNamed;
  RunLookMarkup look_;
  bool wordKnown_ = false;
  WordRunLook wordLook_;
  std::string wordProperties_;
  bool wordEastAsian_ = false;
  bool faceKnown_ = false;
  WString lastFace_;
  bool lastFaceEastAsian_ = false;
};
