// The fields of the three design classes. The PANOSE numbers are those of the faces named as
// similar, so a reader matching by PANOSE lands on the same kind of face as one matching by name.
#include "writers/common/face_class.h"

namespace {

// DrawingML's pitchFamily packs the family class (high nibble: roman 1, swiss 2, modern 3) with
// the pitch (low bits: fixed 1, variable 2).
constexpr int kRomanVariable = 0x12;
constexpr int kSwissVariable = 0x22;
constexpr int kModernFixed = 0x31;
// RTF's \fprq: 1 fixed pitch, 2 variable pitch.
constexpr int kRtfFixedPitch = 1;
constexpr int kRtfVariablePitch = 2;

constexpr FaceClassFields kSerifFields = {
    u"Times New Roman", "02020603050405020304", "roman",        "variable",
    "\\froman",         kRtfVariablePitch,      kRomanVariable, u"serif"};
constexpr FaceClassFields kSansSerifFields = {
    u"Arial",   "020B0604020202020204", "swiss",        "variable",
    "\\fswiss", kRtfVariablePitch,      kSwissVariable, u"sans-serif"};
constexpr FaceClassFields kMonospacedFields = {
    u"Courier New", "02070309020205020404", "modern",     "fixed",
    "\\fmodern",    kRtfFixedPitch,         kModernFixed, u"monospace"};

}  // namespace

const FaceClassFields& FieldsOfClass(FaceClass faceClass) {
  switch (faceClass) {
    case FaceClass::kSansSerif: return kSansSerifFields;
    case FaceClass::kMonospaced: return kMonospacedFields;
    case FaceClass::kSerif: break;
  }
  return kSerifFields;
}
