#include "foundation/font_service.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "foundation/sanitizers.h"
#include "foundation/text.h"

namespace {

// Windows families and the installed family whose metrics stand in for them. Documents keep
// the Windows name; only the measuring uses the stand-in.
struct Alias {
  const char* windowsName;
  const char* target;
};

// The OS/2 selection bit by which a face asks to be set by its typographic metrics.
constexpr unsigned kUseTypoMetrics = 1u << 7;
constexpr const char* kSerifSc = "Noto Serif CJK SC";
constexpr const char* kSansSc = "Noto Sans CJK SC";
constexpr const char* kSerifTc = "Noto Serif CJK TC";
constexpr const char* kSansTc = "Noto Sans CJK TC";
constexpr const char* kSerifJp = "Noto Serif CJK JP";
constexpr const char* kSansJp = "Noto Sans CJK JP";
constexpr const char* kSerifKr = "Noto Serif CJK KR";
constexpr const char* kSansKr = "Noto Sans CJK KR";

constexpr Alias kAliases[] = {
    {"Arial", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Calibri", "Carlito"},
    {"Cambria", "Caladea"},
    {"Symbol", "OpenSymbol"},
    {"Wingdings", "OpenSymbol"},
    // Simplified Chinese.
    {"宋体", kSerifSc},
    {"SimSun", kSerifSc},
    {"新宋体", kSerifSc},
    {"NSimSun", kSerifSc},
    {"仿宋", kSerifSc},
    {"FangSong", kSerifSc},
    {"楷体", kSerifSc},
    {"KaiTi", kSerifSc},
    {"华文宋体", kSerifSc},
    {"STSong", kSerifSc},
    {"华文仿宋", kSerifSc},
    {"STFangsong", kSerifSc},
    {"华文楷体", kSerifSc},
    {"STKaiti", kSerifSc},
    {"华文中宋", kSerifSc},
    {"STZhongsong", kSerifSc},
    {"黑体", kSansSc},
    {"SimHei", kSansSc},
    {"微软雅黑", kSansSc},
    {"Microsoft YaHei", kSansSc},
    {"微软雅黑 Light", kSansSc},
    {"Microsoft YaHei Light", kSansSc},
    {"华文细黑", kSansSc},
    {"STXihei", kSansSc},
    {"等线", kSansSc},
    {"DengXian", kSansSc},
    {"Arial Unicode MS", kSansSc},
    // Traditional Chinese.
    {"PMingLiU", kSerifTc},
    {"MingLiU", kSerifTc},
    {"PMingLiU-ExtB", kSerifTc},
    {"MingLiU-ExtB", kSerifTc},
    {"新細明體", kSerifTc},
    {"細明體", kSerifTc},
    {"DFKai-SB", kSerifTc},
    {"標楷體", kSerifTc},
    {"Microsoft JhengHei", kSansTc},
    {"微軟正黑體", kSansTc},
    // Japanese.
    {"MS Gothic", kSansJp},
    {"MS PGothic", kSansJp},
    {"MS UI Gothic", kSansJp},
    {"ＭＳ ゴシック", kSansJp},
    {"ＭＳ Ｐゴシック", kSansJp},
    {"Meiryo", kSansJp},
    {"Yu Gothic", kSansJp},
    {"MS Mincho", kSerifJp},
    {"MS PMincho", kSerifJp},
    {"ＭＳ 明朝", kSerifJp},
    {"Yu Mincho", kSerifJp},
    // Korean.
    {"Malgun Gothic", kSansKr},
    {"맑은 고딕", kSansKr},
    {"Gulim", kSansKr},
    {"굴림", kSansKr},
    {"Dotum", kSansKr},
    {"돋움", kSansKr},
    {"Batang", kSerifKr},
    {"바탕", kSerifKr},
    {"BatangChe", kSerifKr},
    {"Gungsuh", kSerifKr},
    {"궁서", kSerifKr},
};

// Names that count as installed even without their stand-in, so that the rules for them apply.
constexpr const char* kAlwaysInstalled[] = {"Symbol", "Wingdings"};

// Family names compare like Windows compares them: ASCII letters without regard to case.
bool SameFamily(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string AliasFor(const std::string& family) {
  for (const Alias& a : kAliases) {
    if (SameFamily(family, a.windowsName)) return a.target;
  }
  return {};
}

struct FaceFile {
  std::string path;
  int index = 0;
  bool operator<(const FaceFile& o) const {
    return path != o.path ? path < o.path : index < o.index;
  }
};

// One opened face with its advances cached in font units.
class Face {
 public:
  explicit Face(FT_Face face) : face_(face) {
    unitsPerEm_ = face->units_per_EM;
    lineSpacing_ = LineSpacingUnits(face);
    ascentShare_ = AscentShareOf(face, lineSpacing_);
    riseShare_ = RiseShareOf(face, lineSpacing_);
    if (!face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    symbolCmap_ = face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
  }
  ~Face() {
    if (shaper_ != nullptr) hb_font_destroy(shaper_);
    FT_Done_Face(face_);
  }
  Face(const Face&) = delete;
  Face& operator=(const Face&) = delete;

  int UnitsPerEm() const { return unitsPerEm_; }
  long LineSpacing() const { return lineSpacing_; }
  float AscentShare() const { return ascentShare_; }
  float BoxAscender() const { return static_cast<float>(face_->ascender) / unitsPerEm_; }
  float BoxDescender() const { return static_cast<float>(face_->descender) / unitsPerEm_; }
  float RiseShare() const { return riseShare_; }

  long Advance(char32_t c) {
    if (c < 0x10000) {
      std::unique_ptr<int32_t[]>& page = bmp_[c >> 8];
      if (!page) {
        page = std::make_unique<int32_t[]>(256);
        std::fill_n(page.get(), 256, -1);
      }
      int32_t& slot = page[c & 0xFF];
      if (slot < 0) slot = LoadAdvance(c);
      return slot;
    }
    auto it = astral_.find(c);
    if (it != astral_.end()) return it->second;
    const int32_t a = LoadAdvance(c);
    astral_.emplace(c, a);
    return a;
  }

  // The width (font units) of the text as a shaping reader sets it: the face's pair kerning and
  // standard ligatures applied. -1 where the face is not shaped (symbol-encoded faces are set
  // glyph by glyph from their private page).
  long ShapedWidth(const WString& text) {
    if (symbolCmap_) return -1;
    if (shaper_ == nullptr) {
      hb_face_t* face = hb_ft_face_create_referenced(face_);
      shaper_ = hb_font_create(face);
      hb_face_destroy(face);
      hb_font_set_scale(shaper_, unitsPerEm_, unitsPerEm_);
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const std::uint16_t*>(text.data()),
                        static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(shaper_, buffer, nullptr, 0);
    unsigned int count = 0;
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    long units = 0;
    for (unsigned int i = 0; i < count; ++i) units += positions[i].x_advance;
    hb_buffer_destroy(buffer);
    return units;
  }

 private:
  // The face asks for its typographic metrics and has them (an ascent and a descent).
  static bool SetByTypoMetrics(const TT_OS2& os2) {
    return (os2.fsSelection & kUseTypoMetrics) != 0 && os2.sTypoAscender != 0 &&
           os2.sTypoDescender != 0;
  }

  // Line spacing as the readers of the output set a single line: a face that asks for its
  // typographic metrics (Caladea, which stands in for Cambria, does) gets its typographic ascent,
  // descent and line gap; any other the win ascent and descent plus the part of the typographic
  // line gap that they do not already cover, as the Windows text measuring gives it.
  static long LineSpacingUnits(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (!os2 || os2->version == 0xFFFF || !hhea) return face->height;
    if (SetByTypoMetrics(*os2))
      return static_cast<long>(os2->sTypoAscender) - os2->sTypoDescender + os2->sTypoLineGap;
    const long win = static_cast<long>(os2->usWinAscent) + os2->usWinDescent;
    const long typo = static_cast<long>(hhea->Ascender) - hhea->Descender;
    const long extra = static_cast<long>(hhea->Line_Gap) - (win - typo);
    return win + std::max(0L, extra);
  }

  // The share of the line spacing above the baseline: all of it but the descent of the metrics
  // the spacing is taken from.
  static float AscentShareOf(FT_Face face, long lineSpacing) {
    if (lineSpacing <= 0) return 1;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long below = -static_cast<long>(face->descender);
    if (os2 && os2->version != 0xFFFF && hhea) {
      below = SetByTypoMetrics(*os2) ? -static_cast<long>(os2->sTypoDescender)
                                     : -static_cast<long>(hhea->Descender);
    }
    const double above = static_cast<double>(lineSpacing - std::max(0L, below));
    return static_cast<float>(std::clamp(above / static_cast<double>(lineSpacing), 0.0, 1.0));
  }

  // Where a reader sets the text inside a single line, against the box a PDF viewer draws
  // round its glyphs (the horizontal header's ascent and descent): the share of the extra height
  // that lies above the text, or -1 where the line has no extra height or the face is set by its
  // typographic metrics. A face set by its win metrics has the horizontal header's line gap set
  // above the text, whether its win ascent holds the gap (Carlito, standing in for Calibri) or
  // the line spacing adds it (Liberation Serif, standing in for Times New Roman): the reader's
  // baseline lies the gap and the box's ascent below the line's top.
  static float RiseShareOf(FT_Face face, long lineSpacing) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    if (!os2 || os2->version == 0xFFFF || !hhea || face->units_per_EM == 0) return -1;
    if ((os2->fsSelection & kUseTypoMetrics) != 0) return -1;
    const long boxHeight = static_cast<long>(hhea->Ascender) - hhea->Descender;
    const long extra = lineSpacing - boxHeight;
    if (extra <= 0 || hhea->Line_Gap <= 0) return -1;
    return static_cast<float>(std::min(1.0, static_cast<double>(hhea->Line_Gap) / extra));
  }

  int32_t LoadAdvance(char32_t c) {
    FT_UInt gid = FT_Get_Char_Index(face_, c);
    // Symbol-encoded faces keep their glyphs in the U+F000 page.
    if (gid == 0 && symbolCmap_ && c < 0x100) gid = FT_Get_Char_Index(face_, 0xF000 + c);
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face_, gid, FT_LOAD_NO_SCALE, &advance) != 0) return 0;
    return static_cast<int32_t>(std::max<FT_Fixed>(0, advance));
  }

  FT_Face face_;
  hb_font_t* shaper_ = nullptr;  // made on the first shaped measure
  int unitsPerEm_ = 0;
  long lineSpacing_ = 0;
  float ascentShare_ = 1;
  float riseShare_ = -1;
  bool symbolCmap_ = false;
  std::array<std::unique_ptr<int32_t[]>, 256> bmp_;
  std::unordered_map<char32_t, int32_t> astral_;
};

// The sum of the glyph advances (font units) of the text up to its first NUL.
long SumOfAdvances(Face& face, const WString& text) {
  long units = 0;
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n; ++i) {
    char32_t c = text[i];
    if (c == 0) break;
    // A surrogate pair is one character; a lone surrogate is measured as it stands.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    units += face.Advance(c);
  }
  return units;
}

int StyleIndex(bool bold, bool italic) { return (bold ? 1 : 0) | (italic ? 2 : 0); }

// The blocks of the scripts whose letters join their neighbours: Arabic (with its supplement and
// extensions), Syriac and N'Ko; Thaana, between them, does not join.
constexpr char16_t kFirstJoiningLetter = 0x0600;
constexpr char16_t kFirstThaanaLetter = 0x0780;
constexpr char16_t kFirstNkoLetter = 0x07C0;
constexpr char16_t kFirstSamaritanLetter = 0x0800;
constexpr char16_t kFirstSyriacSupplementLetter = 0x0860;
constexpr char16_t kFirstAfterArabicExtended = 0x0900;

bool IsJoiningLetter(char16_t c) {
  return (c >= kFirstJoiningLetter && c < kFirstThaanaLetter) ||
         (c >= kFirstNkoLetter && c < kFirstSamaritanLetter) ||
         (c >= kFirstSyriacSupplementLetter && c < kFirstAfterArabicExtended);
}

bool HoldsJoiningLetter(const WString& text) {
  return std::any_of(text.begin(), text.end(), IsJoiningLetter);
}

}  // namespace

struct FontService::Impl {
  FT_Library library = nullptr;
  bool fontconfigReady = false;
  std::map<FaceFile, std::unique_ptr<Face>> faces;  // opened faces, shared by all names
  struct Resolved {
    std::array<Face*, 4> face{};
    std::array<bool, 4> exact{};
    std::array<bool, 4> known{};
  };
  std::unordered_map<WString, Resolved> byName;
  // The entry asked for last (its node never moves): the words of a line mostly share their
  // family, and a repeated name is then one comparison rather than a hash of the whole name.
  const WString* lastName = nullptr;
  Resolved* lastResolved = nullptr;

  Impl() {
    fontconfigReady = FcInit() == FcTrue;
    if (FT_Init_FreeType(&library) != 0) library = nullptr;
  }
  ~Impl() {
    faces.clear();  // faces go before their library
    if (library) FT_Done_FreeType(library);
  }

  // The face for a family and style, or null when the family is not installed. `exact` tells
  // whether the face has the style itself (else it stands in for a synthesised style).
  Face* Resolve(const WString& family, bool bold, bool italic, bool* exact = nullptr) {
    if (lastName == nullptr || *lastName != family) {
      auto entry = byName.try_emplace(family).first;
      lastName = &entry->first;
      lastResolved = &entry->second;
    }
    Resolved& r = *lastResolved;
    const int s = StyleIndex(bold, italic);
    if (!r.known[s]) {
      bool isExact = false;
      r.face[s] = Lookup(WideToUtf8(family), bold, italic, isExact);
      r.exact[s] = r.face[s] && isExact;
      r.known[s] = true;
    }
    if (exact) *exact = r.exact[s];
    return r.face[s];
  }

  // The name itself when fontconfig has a family of that name, else its stand-in.
  Face* Lookup(const std::string& family, bool bold, bool italic, bool& exact) {
    if (!library || !fontconfigReady || family.empty()) return nullptr;
    FaceFile file;
    if (FindFace(family, bold, italic, file, exact)) return Open(file);
    const std::string target = AliasFor(family);
    if (!target.empty() && FindFace(target, bold, italic, file, exact)) return Open(file);
    return nullptr;
  }

  // Picks the face of `family` closest to the requested style; `exact` tells whether it has
  // that style itself. fontconfig's matching substitutes other families freely, so the faces
  // are listed and checked here instead.
  static bool FindFace(const std::string& family, bool bold, bool italic, FaceFile& out,
                       bool& exact) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_FILE,
                                            FC_INDEX, FC_VARIABLE, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (!set) return false;

    const int wantWeight = bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR;
    constexpr int kWrongSlant = 10000;
    constexpr int kWrongWeightClass = 5000;
    int bestScore = -1;
    for (int i = 0; i < set->nfont; ++i) {
      FcPattern* p = set->fonts[i];
      if (!HasFamily(p, family)) continue;
      FcBool flag = FcFalse;
      if (FcPatternGetBool(p, FC_VARIABLE, 0, &flag) == FcResultMatch && flag) continue;
      if (FcPatternGetBool(p, FC_OUTLINE, 0, &flag) == FcResultMatch && !flag) continue;
      int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL, index = 0;
      FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(p, FC_SLANT, 0, &slant);
      FcPatternGetInteger(p, FC_WIDTH, 0, &width);
      FcPatternGetInteger(p, FC_INDEX, 0, &index);
      FcChar8* path = nullptr;
      if (FcPatternGetString(p, FC_FILE, 0, &path) != FcResultMatch) continue;
      int score = std::abs(weight - wantWeight) + std::abs(width - FC_WIDTH_NORMAL);
      if ((slant != FC_SLANT_ROMAN) != italic) score += kWrongSlant;
      if ((weight >= FC_WEIGHT_DEMIBOLD) != bold) score += kWrongWeightClass;
      if (bestScore < 0 || score < bestScore) {
        bestScore = score;
        out.path = reinterpret_cast<const char*>(path);
        out.index = index;
      }
    }
    FcFontSetDestroy(set);
    exact = bestScore >= 0 && bestScore < kWrongWeightClass;
    return bestScore >= 0;
  }

  static bool HasFamily(FcPattern* p, const std::string& family) {
    FcChar8* name = nullptr;
    for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &name) == FcResultMatch; ++n) {
      if (SameFamily(reinterpret_cast<const char*>(name), family)) return true;
    }
    return false;
  }

  Face* Open(const FaceFile& file) {
    auto it = faces.find(file);
    if (it != faces.end()) return it->second.get();
    FT_Face face = nullptr;
    Face* result = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) == 0) {
      if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        result = faces.emplace(file, std::make_unique<Face>(face)).first->second.get();
      } else {
        FT_Done_Face(face);
      }
    }
    if (!result) faces.emplace(file, nullptr);  // remember the failure
    return result;
  }
};

FontService& FontService::Instance() {
  static FontService service;
  return service;
}

FontService::FontService() : impl_(std::make_unique<Impl>()) {}
FontService::~FontService() = default;

bool FontService::Measure(const WString& text, const WString& family, float size, bool bold,
                          bool italic, FontMetrics& out) {
  return MeasureWith(text, family, size, bold, italic, false, out);
}

bool FontService::MeasureShaped(const WString& text, const WString& family, float size, bool bold,
                                bool italic, FontMetrics& out) {
  return MeasureWith(text, family, size, bold, italic, true, out);
}

bool FontService::MeasureWith(const WString& text, const WString& family, float size, bool bold,
                              bool italic, bool shaped, FontMetrics& out) {
  out = FontMetrics{};
  std::lock_guard<std::mutex> lock(mutex_);
  Face* face = impl_->Resolve(family, bold, italic);
  if (!face) return false;

  // Letters of a joining script take their joined forms in every reader, kerning or not:
  // counted one by one in their isolated forms, an Arabic word is far wider than it prints.
  const WString measured = text.substr(0, text.find(u'\0'));
  long units = shaped || HoldsJoiningLetter(measured) ? face->ShapedWidth(measured) : -1;
  if (units < 0) units = SumOfAdvances(*face, text);
  const double scale = static_cast<double>(size) / face->UnitsPerEm();
  out.width = static_cast<float>(static_cast<double>(units) * scale);
  out.lineSpacing = static_cast<float>(static_cast<double>(face->LineSpacing()) * scale);
  return true;
}

bool FontService::RiseShare(const WString& family, bool bold, bool italic, float& share) {
  share = -1;
  std::lock_guard<std::mutex> lock(mutex_);
  Face* face = impl_->Resolve(family, bold, italic);
  if (!face || face->RiseShare() < 0) return false;
  share = face->RiseShare();
  return true;
}

bool FontService::BoxShares(const WString& family, bool bold, bool italic, float& ascender,
                            float& descender) {
  std::lock_guard<std::mutex> lock(mutex_);
  Face* face = impl_->Resolve(family, bold, italic);
  if (!face) return false;
  ascender = face->BoxAscender();
  descender = face->BoxDescender();
  return true;
}

bool FontService::AscentShare(const WString& family, bool bold, bool italic, float& share) {
  share = -1;
  std::lock_guard<std::mutex> lock(mutex_);
  Face* face = impl_->Resolve(family, bold, italic);
  if (!face) return false;
  share = face->AscentShare();
  return true;
}

bool FontService::IsInstalled(const WString& family) {
  std::lock_guard<std::mutex> lock(mutex_);
  return impl_->Resolve(family, false, false) != nullptr;
}

bool FontService::HasStyle(const WString& family, bool bold, bool italic) {
  std::lock_guard<std::mutex> lock(mutex_);
  bool exact = false;
  return impl_->Resolve(family, bold, italic, &exact) != nullptr && exact;
}

std::vector<WString> FontService::InstalledFamilies() {
  std::set<std::string> names;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (impl_->fontconfigReady) {
      FcPattern* pattern = FcPatternCreate();
      FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
      FcFontSet* set = FcFontList(nullptr, pattern, objects);
      FcObjectSetDestroy(objects);
      FcPatternDestroy(pattern);
      if (set) {
        for (int i = 0; i < set->nfont; ++i) {
          FcChar8* name = nullptr;
          for (int k = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, k, &name) == FcResultMatch;
               ++k) {
            names.insert(reinterpret_cast<const char*>(name));
          }
        }
        FcFontSetDestroy(set);
      }
    }
  }
  std::set<std::string> aliased;
  for (const Alias& a : kAliases) {
    for (const std::string& installed : names) {
      if (SameFamily(installed, a.target)) {
        aliased.insert(a.windowsName);
        break;
      }
    }
  }
  for (const char* name : kAlwaysInstalled) aliased.insert(name);
  names.insert(aliased.begin(), aliased.end());

  std::vector<WString> result;
  result.reserve(names.size());
  for (const std::string& name : names) result.push_back(Utf8ToWide(name));
  return result;
}

std::string FontService::AliasTarget(const WString& windowsFamily) {
  return AliasFor(WideToUtf8(windowsFamily));
}

#if defined(BREVIK_ADDRESS_SANITIZER)
// fontconfig keeps a few blocks of its parsed configuration for the life of the process; they
// are not ours to free, so the leak checker is told to ignore them in every program that
// measures text.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif
