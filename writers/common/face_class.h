#pragma once
// What the output files say of a face beyond its name, so that a reader lacking the face picks a
// like one: a similar face every reader has, the face's PANOSE class numbers, its family class and
// its pitch, as each format spells them.
#include "foundation/wstring.h"
#include "model/char_format.h"

struct FaceClassFields {
  const char16_t* similarFace;  // the common face of the same design
  const char* panose;           // ten PANOSE bytes in hexadecimal, of the similar face
  const char* wordFamily;       // WordprocessingML's w:family value
  const char* wordPitch;        // WordprocessingML's w:pitch value
  const char* rtfFamily;        // RTF's font-family control word
  int rtfPitch;                 // RTF's \fprq value
  int pitchFamily;              // DrawingML's pitchFamily byte (pitch in the low bits)
  const char16_t* cssGeneric;   // the CSS generic family that ends a font-family list
};

const FaceClassFields& FieldsOfClass(FaceClass faceClass);
