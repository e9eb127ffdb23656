#pragma once
// Characters of simple fonts whose glyphs carry names outside the standard glyph list ("g12",
// "uni0041", "G3A", ...): guessed from the names by fixed rules before a page is recorded. Whether
// two-digit names are hexadecimal is decided once per document, by the first font that has such
// names, so the flags live with the document.
#include <mupdf/fitz.h>

#include "engine/font_notes.h"
#include "engine/kept_font_objects.h"

struct GlyphNameFlags {
  bool& scanDone;  // the hexadecimal-style scan has run for this document
  bool& hexNames;  // the scan found hexadecimal-style names
  // What earlier pages of the document decoded, by font object; null: every page decodes anew.
  FontNotes* notes = nullptr;
  // Where the font objects the walk parsed are held until the next page's walk; null: not held.
  KeptFontObjects* kept = nullptr;
};

// True when some name of the 256 (entries may be null) looks hexadecimal: a letter and two hex
// digits, or two hex digits, with at least one digit a letter a-f.
bool HasHexStyleGlyphNames(const char* const names[256]);

// The character the rules give a name that is not in the standard glyph list: -1 for ".notdef"
// and for names no rule fits or whose value exceeds 65535.
int DecodeGlyphName(const char* name, bool hexNames);

// The fonts of one page: their names as the document gives them (not cut short) and which had
// characters decoded from their glyph names. Holds the fonts until dropped.
struct PageFonts;

// Walks the fonts of the page (its resources, forms, patterns, Type 3 glyph resources and
// annotation appearances) and gives every code of each simple font the character the rules
// decode from its glyph name where the standard list has none. Run it before the page is
// recorded. Null when the page is not a PDF page or on a library error (the fonts walked so far
// keep their decoded characters). A font that fails to load is left to the page run.
PageFonts* PreparePageFonts(fz_context* ctx, fz_page* page, GlyphNameFlags flags);
void DropPageFonts(fz_context* ctx, PageFonts* fonts);
// Lets go of the font objects held for the next page; before the document goes.
void ReleaseKeptFontObjects(fz_context* ctx, KeptFontObjects& kept);

// False for a null table and unknown fonts.
bool FontNamesDecoded(const PageFonts* fonts, const fz_font* font);
// The /Flags of the font's descriptor; -1 for unknown fonts and fonts without a descriptor.
int DocumentFontFlags(const PageFonts* fonts, const fz_font* font);
// The /Ascent and /Descent of the font's descriptor, in ems; false for unknown fonts, fonts
// without a descriptor and descriptors without both.
bool DocumentFontExtent(const PageFonts* fonts, const fz_font* font, float& ascent, float& descent);
// The BaseFont of the font as the document gives it; null when unknown.
const char* DocumentFontName(const PageFonts* fonts, const fz_font* font);
// True when the document names the font without embedding it (Type 3 fonts aside): the library
// then paints it with a face of its own, which the output does not use. False for unknown fonts.
bool FontNotEmbedded(const PageFonts* fonts, const fz_font* font);
