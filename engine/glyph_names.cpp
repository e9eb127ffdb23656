// Characters from glyph names that are not in the standard list: numbered names ("g12", "G3A",
// "uni0041") are decoded by their digits, two-letter hex names only in documents found to use them.
#include "engine/glyph_names.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <mupdf/pdf.h>

namespace {

// Decoded characters are 16-bit codes; a larger value is no character.
constexpr long kMaxCharCode = 65535;

bool IsHex(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }
bool IsHexLetter(char c) { return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// Value of the leading run of digits of `text` in `radix`; stops early above kMaxCharCode.
long LeadingValue(const char* text, int radix) {
  long value = 0;
  for (const char* p = text; *p != 0; ++p) {
    const char c = *p;
    int digit = -1;
    if (IsDigit(c)) {
      digit = c - '0';
    } else if (radix == 16 && IsHexLetter(c)) {
      digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
    }
    if (digit < 0) break;
    value = value * radix + digit;
    if (value > kMaxCharCode) return value;
  }
  return value;
}

}  // namespace

bool HasHexStyleGlyphNames(const char* const names[256]) {
  for (int i = 0; i < 256; ++i) {
    const char* n = names[i];
    if (n == nullptr) continue;
    const std::size_t len = std::strlen(n);
    if (len == 3 && IsLetter(n[0]) && IsHex(n[1]) && IsHex(n[2]) &&
        (IsHexLetter(n[1]) || IsHexLetter(n[2]))) {
      return true;
    }
    if (len == 2 && IsHex(n[0]) && IsHex(n[1]) && (IsHexLetter(n[0]) || IsHexLetter(n[1])))
      return true;
  }
  return false;
}

int DecodeGlyphName(const char* name, bool hexNames) {
  if (name == nullptr || std::strcmp(name, ".notdef") == 0) return -1;
  const std::size_t len = std::strlen(name);
  long v = -1;
  if (hexNames && len == 3 && IsLetter(name[0]) && IsHex(name[1]) && IsHex(name[2])) {
    v = LeadingValue(name + 1, 16);
  } else if (hexNames && len == 2 && IsHex(name[0]) && IsHex(name[1])) {
    v = LeadingValue(name, 16);
  } else if (!hexNames && len >= 2 && len <= 4 && IsDigit(name[0]) && IsDigit(name[1])) {
    v = LeadingValue(name, 10);
  } else if (len >= 3 && len <= 5 && IsDigit(name[1]) && IsDigit(name[2])) {
    v = LeadingValue(name + 1, 10);
  } else if (len >= 4 && len <= 6 && IsDigit(name[2]) && IsDigit(name[3])) {
    v = LeadingValue(name + 2, 10);
  } else if (len >= 7 && std::strncmp(name, "uni", 3) == 0 && IsHex(name[3]) && IsHex(name[4]) &&
             IsHex(name[5]) && IsHex(name[6])) {
    v = LeadingValue(name + 3, 16);
  }
  if (v < 0 || v > kMaxCharCode) return -1;
  return static_cast<int>(v);
}

struct PageFonts {
  std::vector<pdf_font_desc*> held;  // dropped with the table
  std::unordered_map<const fz_font*, std::string> names;
  std::unordered_set<const fz_font*> decoded;
  std::unordered_map<const fz_font*, int> descriptorFlags;  // fonts with a descriptor only
  // The descriptor's /Ascent and /Descent in ems, for fonts whose descriptor gives both.
  std::unordered_map<const fz_font*, std::pair<float, float>> descriptorExtents;
  std::unordered_set<const fz_font*> notEmbedded;
  std::unordered_set<int> visited;  // object numbers of resource dictionaries and streams walked
  // The indirect objects the walk parsed (fonts, descriptors, resources, forms), each held by a
  // reference of the table's own from the moment it is noted, so none can go while the rest of
  // the walk runs (a file repaired half-way rebuilds the document's table). Dropped with the
  // table unless handed on to the objects kept for the next page.
  std::vector<pdf_obj*> parsed;
};

bool FontNamesDecoded(const PageFonts* fonts, const fz_font* font) {
  return fonts != nullptr && fonts->decoded.count(font) != 0;
}

int DocumentFontFlags(const PageFonts* fonts, const fz_font* font) {
  if (fonts == nullptr) return -1;
  auto it = fonts->descriptorFlags.find(font);
  return it == fonts->descriptorFlags.end() ? -1 : it->second;
}

bool DocumentFontExtent(const PageFonts* fonts, const fz_font* font, float& ascent,
                        float& descent) {
  if (fonts == nullptr) return false;
  auto it = fonts->descriptorExtents.find(font);
  if (it == fonts->descriptorExtents.end()) return false;
  ascent = it->second.first;
  descent = it->second.second;
  return true;
}

bool FontNotEmbedded(const PageFonts* fonts, const fz_font* font) {
  return fonts != nullptr && fonts->notEmbedded.count(font) != 0;
}

const char* DocumentFontName(const PageFonts* fonts, const fz_font* font) {
  if (fonts == nullptr) return nullptr;
  auto it = fonts->names.find(font);
  return it == fonts->names.end() ? nullptr : it->second.c_str();
}

namespace {

// Font descriptor metrics are in thousandths of the text size.
constexpr float kGlyphSpaceUnits = 1000;

// What the walk keeps of a font's descriptor (a composite font's is its descendant's).
struct DescriptorFacts {
  int flags = -1;  // -1: no descriptor
  bool hasExtent = false;
  float ascent = 0;  // ems
  float descent = 0;
};

// The C++ side of the walk: never throws, reports failure instead, so the walk's frames (which
// the library's errors jump through) hold nothing with a destructor.
bool FirstVisit(PageFonts* fonts, int number) noexcept {
  if (number <= 0) return true;  // direct objects cannot form cycles
  try {
    return fonts->visited.insert(number).second;
  } catch (...) {
    return false;
  }
}

// Notes an object the walk parsed and takes a reference to it; the reference is taken only once
// the object is stored, so without memory it is simply not noted and nothing is held.
void NoteParsed(fz_context* ctx, PageFonts* fonts, pdf_obj* object) noexcept {
  if (object == nullptr) return;
  try {
    fonts->parsed.push_back(object);
  } catch (...) {
    return;
  }
  pdf_keep_obj(ctx, object);
}

void DropParsed(fz_context* ctx, std::vector<pdf_obj*>& objects) noexcept {
  for (pdf_obj* object : objects) pdf_drop_obj(ctx, object);
  objects.clear();
}

// Hands the references of this page's walk to the objects kept for the next page and lets go of
// the last page's. The new references were taken before the old go, so the objects both pages
// use stay parsed.
void HoldForNextPage(fz_context* ctx, KeptFontObjects& kept, PageFonts* fonts) noexcept {
  kept.objects.swap(fonts->parsed);
  DropParsed(ctx, fonts->parsed);
}

bool HoldFont(PageFonts* fonts, pdf_font_desc* desc, const char* baseFont,
              const DescriptorFacts& descriptor, bool decoded) noexcept {
  try {
    fonts->held.push_back(desc);
  } catch (...) {
    return false;
  }
  try {
    if (baseFont != nullptr && baseFont[0] != 0) fonts->names[desc->font] = baseFont;
    if (decoded) fonts->decoded.insert(desc->font);
    if (descriptor.flags >= 0) fonts->descriptorFlags[desc->font] = descriptor.flags;
    if (descriptor.hasExtent)
      fonts->descriptorExtents[desc->font] = {descriptor.ascent, descriptor.descent};
    if (!desc->is_embedded && desc->font != nullptr && desc->font->t3procs == nullptr)
      fonts->notEmbedded.insert(desc->font);
    return true;
  } catch (...) {
    return true;  // the font is held; only its extras are missing
  }
}

[[noreturn]] void ThrowOutOfMemory(fz_context* ctx) {
  fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory in font walk");
}

bool IsSimpleFont(fz_context* ctx, pdf_obj* font) {
  pdf_obj* subtype = pdf_dict_get(ctx, font, PDF_NAME(Subtype));
  return pdf_name_eq(ctx, subtype, PDF_NAME(Type1)) ||
         pdf_name_eq(ctx, subtype, PDF_NAME(MMType1)) ||
         pdf_name_eq(ctx, subtype, PDF_NAME(TrueType)) ||
         pdf_name_eq(ctx, subtype, PDF_NAME(Type3));
}

// The 256 glyph names of a simple font: its base encoding and /Differences.
void GlyphNamesOf(fz_context* ctx, pdf_obj* font, const char* names[256]) {
  for (int i = 0; i < 256; ++i) names[i] = nullptr;
  pdf_obj* encoding = pdf_dict_get(ctx, font, PDF_NAME(Encoding));
  const bool type3 = pdf_name_eq(ctx, pdf_dict_get(ctx, font, PDF_NAME(Subtype)), PDF_NAME(Type3));
  pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
  const bool symbolic = (pdf_dict_get_int(ctx, descriptor, PDF_NAME(Flags)) & 4) != 0;
  const char* base = type3 || symbolic ? nullptr : "StandardEncoding";
  if (pdf_is_name(ctx, encoding)) {
    base = pdf_to_name(ctx, encoding);
  } else if (pdf_is_dict(ctx, encoding) &&
             pdf_is_name(ctx, pdf_dict_get(ctx, encoding, PDF_NAME(BaseEncoding)))) {
    base = pdf_to_name(ctx, pdf_dict_get(ctx, encoding, PDF_NAME(BaseEncoding)));
  }
  if (base != nullptr) pdf_load_encoding(names, base);
  pdf_obj* diff =
      pdf_is_dict(ctx, encoding) ? pdf_dict_get(ctx, encoding, PDF_NAME(Differences)) : nullptr;
  int code = 0;
  const int n = pdf_array_len(ctx, diff);
  for (int i = 0; i < n; ++i) {
    pdf_obj* item = pdf_array_get(ctx, diff, i);
    if (pdf_is_int(ctx, item)) {
      code = pdf_to_int(ctx, item);
    } else if (pdf_is_name(ctx, item)) {
      if (code >= 0 && code < 256) names[code] = pdf_to_name(ctx, item);
      ++code;
    }
  }
}

// The characters a font's decoding wrote: plain data, for the frames the library's errors cross.
struct DecodedChars {
  bool written[256];
  unsigned short value[256];
};

// Whether the font is of the Zapf Dingbats set (the standard font or a copy of it), whose glyphs
// are named "a1" to "a191" by a list of its own: "a71" is a black circle, not the letter of code
// 71. Such names are not decoded by their digits, and their glyphs read as the font's own
// character map gives them.
bool NamesGlyphsByDingbatsList(fz_context* ctx, pdf_obj* font) {
  const char* base = pdf_to_name(ctx, pdf_dict_get(ctx, font, PDF_NAME(BaseFont)));
  return std::strstr(base, "Dingbats") != nullptr;
}

bool IsDingbatsListName(const char* name) { return name[0] == 'a' && IsDigit(name[1]); }

// Whether the font's encoding names a base encoding (by name, or as a /BaseEncoding under its
// /Differences); without one, the codes /Differences does not name show the font's built-in one.
bool NamesABaseEncoding(fz_context* ctx, pdf_obj* font) {
  pdf_obj* encoding = pdf_dict_get(ctx, font, PDF_NAME(Encoding));
  return pdf_is_name(ctx, encoding) ||
         (pdf_is_dict(ctx, encoding) &&
          pdf_is_name(ctx, pdf_dict_get(ctx, encoding, PDF_NAME(BaseEncoding))));
}

// A Dingbats font without a base encoding of the document's shows codes by its built-in one,
// whose names the library reads by their digits ("a71" as "G"): every code but the blank forgets
// the guess, noting it in `found`; the codes /Differences names are decoded after.
void ForgetBuiltInGuesses(pdf_font_desc* desc, DecodedChars& found) {
  for (int code = 0; code < 256; ++code) {
    if (desc->cid_to_ucs[code] == ' ') continue;
    desc->cid_to_ucs[code] = 0;
    found.written[code] = true;
    found.value[code] = 0;
  }
}

// Overwrites the library's guesses for names outside the standard list, noting each write in
// `found`. True when some code got its character from the rules. The font's character table
// must hold at least 256 codes.
bool DecodeFontNames(fz_context* ctx, pdf_obj* font, pdf_font_desc* desc, GlyphNameFlags flags,
                     DecodedChars& found) {
  for (bool& written : found.written) written = false;
  const char* names[256];
  GlyphNamesOf(ctx, font, names);
  const bool dingbats = NamesGlyphsByDingbatsList(ctx, font);
  if (dingbats && !NamesABaseEncoding(ctx, font)) ForgetBuiltInGuesses(desc, found);
  bool decoded = false;
  for (int code = 0; code < 256; ++code) {
    const char* name = names[code];
    if (name == nullptr || name[0] == 0 || fz_unicode_from_glyph_name_strict(name) != 0) continue;
    if (!flags.scanDone) {
      // Only the font's own names count: standard names such as "ae" look hexadecimal too, and
      // every base encoding has them.
      const char* own[256];
      for (int i = 0; i < 256; ++i) {
        own[i] = names[i] != nullptr && fz_unicode_from_glyph_name_strict(names[i]) == 0 ? names[i]
                                                                                         : nullptr;
      }
      flags.hexNames = HasHexStyleGlyphNames(own);
      flags.scanDone = true;
    }
    if (std::strcmp(name, ".notdef") == 0) continue;
    const int v = dingbats && IsDingbatsListName(name) ? -1 : DecodeGlyphName(name, flags.hexNames);
    desc->cid_to_ucs[code] = static_cast<unsigned short>(v >= 0 ? v : 0);
    found.written[code] = true;
    found.value[code] = desc->cid_to_ucs[code];
    if (v >= 0) decoded = true;
  }
  return decoded;
}

// The note of font object `number` from an earlier page; null for none and direct objects.
const FontNote* FindNote(const FontNotes* notes, int number) noexcept {
  if (notes == nullptr || number <= 0) return nullptr;
  auto it = notes->find(number);
  return it == notes->end() ? nullptr : &it->second;
}

// Keeps what decoding font object `number` wrote for later pages; without memory they decode it
// again.
void KeepNote(FontNotes* notes, int number, bool decoded, const DecodedChars& found) noexcept {
  if (notes == nullptr || number <= 0) return;
  try {
    FontNote note;
    note.decoded = decoded;
    for (int code = 0; code < 256; ++code) {
      if (found.written[code])
        note.chars.emplace_back(static_cast<std::uint8_t>(code), found.value[code]);
    }
    (*notes)[number] = std::move(note);
  } catch (...) {
  }
}

// Writes the characters of an earlier page's decoding of the same font object.
bool ApplyNote(const FontNote& note, pdf_font_desc* desc) noexcept {
  for (const auto& [code, value] : note.chars) desc->cid_to_ucs[code] = value;
  return note.decoded;
}

// Decodes a simple font's names, or writes what an earlier page decoded for its object: the
// characters depend only on the font object's names and the document's hex-style flag, fixed
// by the first font that needed it.
bool DecodeSimpleFont(fz_context* ctx, pdf_obj* font, pdf_font_desc* desc, GlyphNameFlags flags) {
  if (desc->cid_to_ucs == nullptr || desc->cid_to_ucs_len < 256) return false;
  const int number = pdf_to_num(ctx, font);
  if (const FontNote* note = FindNote(flags.notes, number)) return ApplyNote(*note, desc);
  DecodedChars found;
  const bool decoded = DecodeFontNames(ctx, font, desc, flags, found);
  KeepNote(flags.notes, number, decoded, found);
  return decoded;
}

void WalkResources(fz_context* ctx, pdf_document* doc, pdf_obj* resources, PageFonts* fonts,
                   GlyphNameFlags flags, int depth);

// Notes `object` as parsed when it is an indirect object (a direct one lives in its parent).
void NoteIfIndirect(fz_context* ctx, PageFonts* fonts, pdf_obj* object) {
  if (pdf_is_indirect(ctx, object)) NoteParsed(ctx, fonts, pdf_resolve_indirect(ctx, object));
}

// The font's descriptor, or null; notes the objects it reads.
pdf_obj* FontDescriptorOf(fz_context* ctx, pdf_obj* font, PageFonts* fonts) {
  pdf_obj* descriptor = pdf_dict_get(ctx, font, PDF_NAME(FontDescriptor));
  if (descriptor == nullptr) {
    pdf_obj* descendants = pdf_dict_get(ctx, font, PDF_NAME(DescendantFonts));
    pdf_obj* descendant = pdf_array_get(ctx, descendants, 0);
    NoteIfIndirect(ctx, fonts, descendants);
    NoteIfIndirect(ctx, fonts, descendant);
    descriptor = pdf_dict_get(ctx, descendant, PDF_NAME(FontDescriptor));
  }
  if (!pdf_is_dict(ctx, descriptor)) return nullptr;
  NoteIfIndirect(ctx, fonts, descriptor);
  return descriptor;
}

DescriptorFacts ReadDescriptorFacts(fz_context* ctx, pdf_obj* font, PageFonts* fonts) {
  DescriptorFacts facts;
  pdf_obj* descriptor = FontDescriptorOf(ctx, font, fonts);
  if (descriptor == nullptr) return facts;
  facts.flags = pdf_dict_get_int(ctx, descriptor, PDF_NAME(Flags));
  pdf_obj* ascent = pdf_dict_get(ctx, descriptor, PDF_NAME(Ascent));
  pdf_obj* descent = pdf_dict_get(ctx, descriptor, PDF_NAME(Descent));
  if (pdf_is_number(ctx, ascent) && pdf_is_number(ctx, descent)) {
    facts.hasExtent = true;
    facts.ascent = pdf_to_real(ctx, ascent) / kGlyphSpaceUnits;
    facts.descent = pdf_to_real(ctx, descent) / kGlyphSpaceUnits;
  }
  return facts;
}

void WalkFont(fz_context* ctx, pdf_document* doc, pdf_obj* rdb, pdf_obj* font, PageFonts* fonts,
              GlyphNameFlags flags, int depth) {
  if (!pdf_is_dict(ctx, font) || !FirstVisit(fonts, pdf_to_num(ctx, font))) return;
  NoteIfIndirect(ctx, fonts, font);
  // Before the font is held: this may throw.
  const DescriptorFacts descriptor = ReadDescriptorFacts(ctx, font, fonts);
  pdf_font_desc* desc = pdf_load_font(ctx, doc, rdb, font);
  bool decoded = false;
  fz_try(ctx) {
    if (IsSimpleFont(ctx, font)) decoded = DecodeSimpleFont(ctx, font, desc, flags);
  }
  fz_catch(ctx) {
    pdf_drop_font(ctx, desc);
    fz_rethrow(ctx);
  }
  if (!HoldFont(fonts, desc, pdf_dict_get_name(ctx, font, PDF_NAME(BaseFont)), descriptor,
                decoded)) {
    pdf_drop_font(ctx, desc);
    ThrowOutOfMemory(ctx);
  }
  // Glyph procedures of Type 3 fonts may show text in fonts of their own.
  WalkResources(ctx, doc, pdf_dict_get(ctx, font, PDF_NAME(Resources)), fonts, flags, depth + 1);
}

// Forms, patterns and appearance streams carry resources of their own.
void WalkStream(fz_context* ctx, pdf_document* doc, pdf_obj* stream, PageFonts* fonts,
                GlyphNameFlags flags, int depth) {
  if (!pdf_is_dict(ctx, stream) || !FirstVisit(fonts, pdf_to_num(ctx, stream))) return;
  NoteIfIndirect(ctx, fonts, stream);
  WalkResources(ctx, doc, pdf_dict_get(ctx, stream, PDF_NAME(Resources)), fonts, flags, depth + 1);
}

void WalkCategory(fz_context* ctx, pdf_document* doc, pdf_obj* resources, pdf_obj* category,
                  PageFonts* fonts, GlyphNameFlags flags, int depth) {
  pdf_obj* dict = pdf_dict_get(ctx, resources, category);
  const int n = pdf_dict_len(ctx, dict);
  for (int i = 0; i < n; ++i) {
    pdf_obj* value = pdf_dict_get_val(ctx, dict, i);
    if (category == PDF_NAME(Font)) {
      // A font that fails to load stays the library's business when the page runs.
      fz_try(ctx) { WalkFont(ctx, doc, resources, value, fonts, flags, depth); }
      fz_catch(ctx) {
        if (fz_caught(ctx) == FZ_ERROR_MEMORY) fz_rethrow(ctx);
      }
    } else {
      WalkStream(ctx, doc, value, fonts, flags, depth);
    }
  }
}

void WalkResources(fz_context* ctx, pdf_document* doc, pdf_obj* resources, PageFonts* fonts,
                   GlyphNameFlags flags, int depth) {
  if (depth > 32 || !pdf_is_dict(ctx, resources) || !FirstVisit(fonts, pdf_to_num(ctx, resources)))
    return;
  NoteIfIndirect(ctx, fonts, resources);
  WalkCategory(ctx, doc, resources, PDF_NAME(Font), fonts, flags, depth);
  WalkCategory(ctx, doc, resources, PDF_NAME(XObject), fonts, flags, depth);
  WalkCategory(ctx, doc, resources, PDF_NAME(Pattern), fonts, flags, depth);
}

// Appearance streams: /N, /R and /D, each a stream or a dictionary of states.
void WalkAppearances(fz_context* ctx, pdf_document* doc, pdf_obj* annot, PageFonts* fonts,
                     GlyphNameFlags flags) {
  pdf_obj* ap = pdf_dict_get(ctx, annot, PDF_NAME(AP));
  pdf_obj* kinds[3] = {PDF_NAME(N), PDF_NAME(R), PDF_NAME(D)};
  for (pdf_obj* kind : kinds) {
    pdf_obj* entry = pdf_dict_get(ctx, ap, kind);
    if (pdf_is_stream(ctx, entry)) {
      WalkStream(ctx, doc, entry, fonts, flags, 0);
    } else if (pdf_is_dict(ctx, entry)) {
      const int n = pdf_dict_len(ctx, entry);
      for (int i = 0; i < n; ++i)
        WalkStream(ctx, doc, pdf_dict_get_val(ctx, entry, i), fonts, flags, 0);
    }
  }
}

void WalkPage(fz_context* ctx, pdf_page* page, PageFonts* fonts, GlyphNameFlags flags) {
  pdf_document* doc = page->doc;
  WalkResources(ctx, doc, pdf_page_resources(ctx, page), fonts, flags, 0);
  pdf_obj* annots = pdf_dict_get(ctx, page->obj, PDF_NAME(Annots));
  const int n = pdf_array_len(ctx, annots);
  for (int i = 0; i < n; ++i)
    WalkAppearances(ctx, doc, pdf_array_get(ctx, annots, i), fonts, flags);
}

PageFonts* NewPageFonts() noexcept { return new (std::nothrow) PageFonts; }

}  // namespace

PageFonts* PreparePageFonts(fz_context* ctx, fz_page* page, GlyphNameFlags flags) {
  pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
  if (pdfPage == nullptr) return nullptr;
  PageFonts* fonts = NewPageFonts();
  if (fonts == nullptr) return nullptr;
  fz_try(ctx) { WalkPage(ctx, pdfPage, fonts, flags); }
  fz_catch(ctx) {
    DropPageFonts(ctx, fonts);
    fonts = nullptr;
  }
  if (fonts != nullptr && flags.kept != nullptr) HoldForNextPage(ctx, *flags.kept, fonts);
  return fonts;
}

void DropPageFonts(fz_context* ctx, PageFonts* fonts) {
  if (fonts == nullptr) return;
  for (pdf_font_desc* desc : fonts->held) pdf_drop_font(ctx, desc);
  DropParsed(ctx, fonts->parsed);
  delete fonts;
}

void ReleaseKeptFontObjects(fz_context* ctx, KeptFontObjects& kept) {
  DropParsed(ctx, kept.objects);
}
