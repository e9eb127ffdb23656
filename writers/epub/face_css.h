#pragma once
// The face of an e-book paragraph as a CSS font-family list: the face the output names, a similar
// common face for the document's own faces, and the generic family last, so that a reading system
// lacking the faces still sets the text in the right kind of face.
#include <string>
#include <vector>

#include "model/page_model.h"

// The font-family list of a run's face, UTF-8, family names in single quotes; empty for a face
// of the name table, whose design class the page does not say.
std::string FontFamilyCss(const CharFormat& format);

// The format of the face most of the lines' characters are in (the first seen wins a tie); null
// without words.
const CharFormat* DominantFace(const std::vector<const nsPDFData::CTextLine*>& lines);
