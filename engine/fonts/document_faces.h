#pragma once
// The document's own face: a font the name table does not know is still written under its own
// family when a reader can show it as it is, because it is installed here or is one of the free
// families that ship with Linux desktops. Its widths are then the document's, so its lines need no
// fitting, and nothing is lost to a stand-in 15-25 % narrower or wider.
#include <optional>
#include <vector>

#include "engine/fonts/font_stand_in.h"
#include "foundation/wstring.h"
#include "model/char_format.h"

// A family the output keeps for a document font, and the design class its entries describe.
struct DocumentFace {
  WString family;
  FaceClass faceClass = FaceClass::kSerif;
};

// The family part of a PDF font name (subset tag already removed): the name up to its style
// suffix ("DejaVuSerif-BoldItalic" -> "DejaVuSerif", "Cantarell,Bold" -> "Cantarell").
WString FamilyPartOf(const WString& sourceFontName);

// The installed family whose name equals the font's family part, blanks and letter case aside
// ("NotoSansCJKjp" is "Noto Sans CJK JP"); empty when none does.
WString InstalledFamilyOf(const WString& sourceFontName, const std::vector<WString>& installed);

// The free desktop family (by its table spelling) the font's family part names; none when it is
// none of them.
std::optional<DocumentFace> CommonFreeFaceOf(const WString& sourceFontName);

// The Windows family a metric twin stands for ("LiberationSerif" -> "Times New Roman"), so
// documents printed in the twins keep naming the faces their widths were made for.
const DocumentFace* MetricTwinOf(const WString& sourceFontName);

// The design class of a stand-in kind.
FaceClass ClassOfKind(StandInKind kind);

// The installed family of the font (see InstalledFamilyOf) with its class; none when the family
// is not installed.
std::optional<DocumentFace> ChooseInstalledFace(const WString& sourceFontName,
                                                const std::vector<WString>& installed,
                                                const FontDescriptorFlags& flags);

// The face the output keeps for a non-CJK font the name table does not know: its metric twin's
// Windows family, else its installed family, else its common free family; none otherwise. The
// class comes from the table, or for other installed families from the font's name and flags.
std::optional<DocumentFace> ChooseDocumentFace(const WString& sourceFontName,
                                               const std::vector<WString>& installed,
                                               const FontDescriptorFlags& flags);
