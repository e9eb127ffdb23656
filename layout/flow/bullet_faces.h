#pragma once
// List bullets drawn in a symbol face ("Symbol", "Wingdings") sit at private-use code points of
// that face; a reader without the face (any Linux desktop) shows nothing there. This pass, run
// once a page's flow is laid out, writes each such bullet as its standard character in the face
// of the text it introduces.
#include "model/page_model.h"

// The standard character for a symbol face's private-use bullet, or 0 when the character is none
// of the bullets known for that face.
char16_t StandardBullet(const WString& face, char16_t symbol);

// A one-character word in a symbol face whose character is one of that face's bullets: the
// output writes it in the face of its text instead.
bool IsSymbolFaceBullet(const nsPDFData::CTextWord& word);

// Every bullet word of the page (blocks, floating items, table cells) in a symbol face gets its
// standard character and the face of the first following word of its line in another face (else
// the nearest such word before it); a bullet alone on its line takes the face of the nearest word
// of the page in another face, most likely its item's text beside it (the face stays when the
// page has no such word).
void WriteBulletsInTextFace(nsPDFData::CTextPage& page);
