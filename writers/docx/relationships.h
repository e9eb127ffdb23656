#pragma once
// Relationships of word/document.xml beyond the fixed ones: every picture and every link to a
// web or mail address gets one, numbered in the order the page markup asks for them.
#include <vector>

#include "foundation/text.h"
#include "foundation/wstring.h"

enum class DocxRelationshipKind { kPicture, kWebLink, kMailLink };

struct DocxRelationship {
  DocxRelationshipKind kind = DocxRelationshipKind::kPicture;
  WString target;  // link address; pictures store "image"
  // A picture stored once for several relationships: the relationship number whose file
  // (media/image/<number>.jpeg) it shows; 0: its own number.
  int mediaNumber = 0;
};
using DocxRelationshipList = std::vector<DocxRelationship>;

// The package's own parts (styles, settings, web settings, footnotes, endnotes, theme) take
// the relationship ids rId1..rId6; the list's entries follow them.
constexpr int kFixedRelationshipCount = 6;

// The id of relationship number `number`, as markup names it.
inline std::string RelationshipId(int number) { return "rId" + IntToUtf8(10, number); }

// The id number ("rId" + number) the next entry of the list will have.
inline int NextRelationshipId(const DocxRelationshipList& relationships) {
  return kFixedRelationshipCount + 1 + static_cast<int>(relationships.size());
}
