// An interpreter of a page's content that follows only what places text, run beside the
// library's own: the transform (q, Q, cm, forms), the text state and matrices, and the marked
// content. Glyphs are placed in the order and with the arithmetic of the library's own text
// placing (its helpers move the text matrices), so that each glyph noted here lands where the
// text device receives it. Only glyphs shown inside marked content with /ActualText are noted; a
// run nested in another takes no part, the outer run's text standing for all of it.
#include "engine/capture/actual_text_locator.h"

#include <mupdf/pdf.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/resource_forms.h"

namespace {

// Forms drawn within forms deeper than this are not followed: a form that draws itself would
// never end, and no document nests text so deep.
constexpr int kMaxFormDepth = 16;
// Glyphs noted on a page at most, as many as the text device takes from one.
constexpr std::size_t kMaxNotedGlyphs = 500000;
// Characters of replacement text a page gives at most, twice its glyphs: a run beyond is read as
// its glyphs' own characters, so that a hostile page cannot fill the memory with copies of one
// long text.
constexpr std::size_t kMaxRunText = 2 * kMaxNotedGlyphs;

// The graphics state as far as text placing needs it. The font is held while the state is.
struct PlacingState {
  fz_matrix ctm = fz_identity;
  pdf_text_state text{};
};

struct LocatorState {
  ActualTextSpans* spans = nullptr;
  pdf_document* doc = nullptr;
  fz_cookie* cookie = nullptr;
  std::vector<PlacingState> states;  // the top is the current state; fonts held
  pdf_text_object_state tos{};
  // Marked content open: whether each opened a run of replacement text.
  std::vector<bool> marks;
  bool inRun = false;
  ActualTextSpan run;
  std::size_t noted = 0;
  std::size_t runText = 0;  // characters of the runs' texts so far
  int formDepth = 0;

  PlacingState& Top() { return states.back(); }
};

struct Locator {
  pdf_processor super;
  LocatorState* state;
};

LocatorState& StateOf(pdf_processor* proc) { return *reinterpret_cast<Locator*>(proc)->state; }

void DropFonts(fz_context* ctx, LocatorState& s) {
  for (PlacingState& p : s.states) {
    pdf_drop_font(ctx, p.text.font);
    p.text.font = nullptr;
  }
}

// C++ work inside the library's callbacks: a failure to allocate becomes the library's error.
template <typename Work>
void Guarded(fz_context* ctx, Work&& work) {
  bool failed = false;
  try {
    work();
  } catch (...) {
    failed = true;
  }
  if (failed) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while reading marked text");
}

std::u32string Utf32Of(const char* utf8) {
  std::u32string out;
  while (utf8 != nullptr && *utf8 != 0) {
    int rune = 0;
    utf8 += fz_chartorune(&rune, utf8);
    out.push_back(static_cast<char32_t>(rune));
  }
  return out;
}

void CloseRun(LocatorState& s) {
  if (!s.inRun) return;
  s.inRun = false;
  s.spans->Add(std::move(s.run));
  s.run = ActualTextSpan{};
}

// --- graphics state ---

void OpSave(fz_context* ctx, pdf_processor* proc) {
  LocatorState& s = StateOf(proc);
  Guarded(ctx, [&] { s.states.push_back(s.Top()); });
  pdf_keep_font(ctx, s.Top().text.font);
}

void OpRestore(fz_context* ctx, pdf_processor* proc) {
  LocatorState& s = StateOf(proc);
  if (s.states.size() <= 1) return;  // an unmatched Q, as the library ignores it
  pdf_drop_font(ctx, s.Top().text.font);
  s.states.pop_back();
}

void OpConcat(fz_context*, pdf_processor* proc, float a, float b, float c, float d, float e,
              float f) {
  PlacingState& top = StateOf(proc).Top();
  top.ctm = fz_concat(fz_make_matrix(a, b, c, d, e, f), top.ctm);
}

// --- text state ---

void OpBeginText(fz_context*, pdf_processor* proc) {
  LocatorState& s = StateOf(proc);
  s.tos.tm = fz_identity;
  s.tos.tlm = fz_identity;
}

void OpCharSpace(fz_context*, pdf_processor* proc, float v) {
  StateOf(proc).Top().text.char_space = v;
}
void OpWordSpace(fz_context*, pdf_processor* proc, float v) {
  StateOf(proc).Top().text.word_space = v;
}
void OpScale(fz_context*, pdf_processor* proc, float v) {
  StateOf(proc).Top().text.scale = v / 100;
}
void OpLeading(fz_context*, pdf_processor* proc, float v) { StateOf(proc).Top().text.leading = v; }
void OpRender(fz_context*, pdf_processor* proc, int v) { StateOf(proc).Top().text.render = v; }
void OpRise(fz_context*, pdf_processor* proc, float v) { StateOf(proc).Top().text.rise = v; }

void OpFont(fz_context* ctx, pdf_processor* proc, const char*, pdf_font_desc* font, float size) {
  pdf_text_state& text = StateOf(proc).Top().text;
  pdf_drop_font(ctx, text.font);
  text.font = pdf_keep_font(ctx, font);
  text.size = size;
}

void OpMove(fz_context*, pdf_processor* proc, float tx, float ty) {
  pdf_tos_translate(&StateOf(proc).tos, tx, ty);
}

void OpMoveSetLeading(fz_context*, pdf_processor* proc, float tx, float ty) {
  LocatorState& s = StateOf(proc);
  s.Top().text.leading = -ty;
  pdf_tos_translate(&s.tos, tx, ty);
}

void OpTextMatrix(fz_context*, pdf_processor* proc, float a, float b, float c, float d, float e,
                  float f) {
  pdf_tos_set_matrix(&StateOf(proc).tos, a, b, c, d, e, f);
}

void OpNextLine(fz_context*, pdf_processor* proc) {
  LocatorState& s = StateOf(proc);
  pdf_tos_newline(&s.tos, s.Top().text.leading);
}

// --- text showing ---

// Moves the pen along the writing direction, as a word space or a kerning number does.
void MovePen(LocatorState& s, float adjust) {
  const pdf_text_state& text = s.Top().text;
  if (text.font->wmode == 0)
    s.tos.tm = fz_pre_translate(s.tos.tm, adjust * text.scale, 0);
  else
    s.tos.tm = fz_pre_translate(s.tos.tm, 0, adjust);
}

void NoteGlyph(LocatorState& s, int gid, fz_matrix trm, float advanceX, float advanceY) {
  const fz_matrix& ctm = s.Top().ctm;
  const fz_point origin = fz_transform_point(fz_make_point(trm.e, trm.f), ctm);
  const fz_point end = fz_transform_point(fz_make_point(trm.e + advanceX, trm.f + advanceY), ctm);
  s.run.glyphs.push_back({origin.x, origin.y, end.x, end.y, gid});
  ++s.noted;
}

// Places glyph `cid` as the library's text placing does (the glyph's matrix from the text state
// and the text matrix, then the pen moved by its advance and the character spacing), without
// the glyph's bounding box the library also works out, which nothing here needs. Only a glyph in
// a run is noted.
void ShowChar(fz_context* ctx, LocatorState& s, int cid) {
  const pdf_text_state& text = s.Top().text;
  pdf_font_desc* font = text.font;
  fz_matrix tsm = fz_make_matrix(text.size * text.scale, 0, 0, text.size, 0, text.rise);
  float tx = 0;
  float ty = 0;
  if (font->wmode == 0) {
    const pdf_hmtx h = pdf_lookup_hmtx(ctx, font, cid);
    tx = (h.w * 0.001f * text.size + text.char_space) * text.scale;
  } else {
    const pdf_vmtx v = pdf_lookup_vmtx(ctx, font, cid);
    tsm.e -= v.x * std::fabs(text.size) * 0.001f;
    tsm.f -= v.y * text.size * 0.001f;
    ty = v.w * 0.001f * text.size + text.char_space;
  }
  const fz_matrix before = s.tos.tm;
  s.tos.tm = fz_pre_translate(s.tos.tm, tx, ty);
  if (!s.inRun || s.noted >= kMaxNotedGlyphs) return;
  const fz_matrix trm = fz_concat(tsm, before);
  const int gid = pdf_font_cid_to_gid(ctx, font, cid);
  Guarded(ctx, [&] { NoteGlyph(s, gid, trm, s.tos.tm.e - before.e, s.tos.tm.f - before.f); });
}

void ShowString(fz_context* ctx, LocatorState& s, const unsigned char* bytes, std::size_t len) {
  pdf_font_desc* font = s.Top().text.font;
  if (font == nullptr) return;  // no font set: the library draws nothing either
  auto* at = const_cast<unsigned char*>(bytes);
  unsigned char* end = at + len;
  while (at < end) {
    unsigned int code = 0;
    const int width = pdf_decode_cmap(font->encoding, at, end, &code);
    at += width;
    const int cid = pdf_lookup_cmap(font->encoding, code);
    if (cid >= 0) ShowChar(ctx, s, cid);
    if (code == 32 && width == 1) MovePen(s, s.Top().text.word_space);
  }
}

void OpShowArray(fz_context* ctx, pdf_processor* proc, pdf_obj* array) {
  LocatorState& s = StateOf(proc);
  if (s.Top().text.font == nullptr) return;
  const int n = pdf_array_len(ctx, array);
  for (int i = 0; i < n; ++i) {
    pdf_obj* item = pdf_array_get(ctx, array, i);
    if (pdf_is_string(ctx, item)) {
      ShowString(ctx, s, reinterpret_cast<const unsigned char*>(pdf_to_str_buf(ctx, item)),
                 pdf_to_str_len(ctx, item));
    } else {
      MovePen(s, -pdf_to_real(ctx, item) * s.Top().text.size * 0.001f);
    }
  }
}

void OpShow(fz_context* ctx, pdf_processor* proc, char* str, std::size_t len) {
  ShowString(ctx, StateOf(proc), reinterpret_cast<const unsigned char*>(str), len);
}

void OpNextLineShow(fz_context* ctx, pdf_processor* proc, char* str, std::size_t len) {
  OpNextLine(ctx, proc);
  OpShow(ctx, proc, str, len);
}

void OpSpacedNextLineShow(fz_context* ctx, pdf_processor* proc, float aw, float ac, char* str,
                          std::size_t len) {
  pdf_text_state& text = StateOf(proc).Top().text;
  text.word_space = aw;
  text.char_space = ac;
  OpNextLineShow(ctx, proc, str, len);
}

// --- forms ---

void OpForm(fz_context* ctx, pdf_processor* proc, const char*, pdf_obj* form,
            pdf_obj* pageResources) {
  LocatorState& s = StateOf(proc);
  if (s.formDepth >= kMaxFormDepth) return;
  pdf_obj* resources = pdf_dict_get(ctx, form, PDF_NAME(Resources));
  if (resources == nullptr) resources = pageResources;
  const fz_matrix matrix = pdf_dict_get_matrix(ctx, form, PDF_NAME(Matrix));
  const std::size_t depth = s.states.size();
  OpSave(ctx, proc);
  s.Top().ctm = fz_concat(matrix, s.Top().ctm);
  // A form's text objects are its own: the page's text matrices are back after it.
  const pdf_text_object_state saved = s.tos;
  ++s.formDepth;
  fz_try(ctx) { pdf_process_contents(ctx, proc, s.doc, resources, form, s.cookie); }
  fz_always(ctx) {
    --s.formDepth;
    s.tos = saved;
    while (s.states.size() > depth) OpRestore(ctx, proc);
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

// --- marked content ---

void OpBeginMarked(fz_context* ctx, pdf_processor* proc, const char*) {
  LocatorState& s = StateOf(proc);
  Guarded(ctx, [&] { s.marks.push_back(false); });
}

void OpBeginMarkedWith(fz_context* ctx, pdf_processor* proc, const char*, pdf_obj*,
                       pdf_obj* cooked) {
  LocatorState& s = StateOf(proc);
  pdf_obj* actual = pdf_dict_get(ctx, cooked, PDF_NAME(ActualText));
  const bool opens = !s.inRun && pdf_is_string(ctx, actual);
  const char* utf8 = opens ? pdf_to_text_string(ctx, actual) : nullptr;
  Guarded(ctx, [&] {
    s.marks.push_back(false);
    if (!opens) return;
    std::u32string text = Utf32Of(utf8);
    if (s.runText + text.size() > kMaxRunText) return;
    s.runText += text.size();
    s.run.text = std::move(text);
    s.inRun = true;
    s.marks.back() = true;
  });
}

void OpEndMarked(fz_context* ctx, pdf_processor* proc) {
  LocatorState& s = StateOf(proc);
  if (s.marks.empty()) return;  // an unmatched EMC
  const bool closes = s.marks.back();
  s.marks.pop_back();
  if (closes) Guarded(ctx, [&] { CloseRun(s); });
}

void DropLocator(fz_context* ctx, pdf_processor* proc) {
  LocatorState* s = reinterpret_cast<Locator*>(proc)->state;
  if (s == nullptr) return;
  DropFonts(ctx, *s);
  delete s;
  reinterpret_cast<Locator*>(proc)->state = nullptr;
}

void SetOperators(pdf_processor& p) {
  p.drop_processor = DropLocator;
  p.op_q = OpSave;
  p.op_Q = OpRestore;
  p.op_cm = OpConcat;
  p.op_BT = OpBeginText;
  p.op_Tc = OpCharSpace;
  p.op_Tw = OpWordSpace;
  p.op_Tz = OpScale;
  p.op_TL = OpLeading;
  p.op_Tf = OpFont;
  p.op_Tr = OpRender;
  p.op_Ts = OpRise;
  p.op_Td = OpMove;
  p.op_TD = OpMoveSetLeading;
  p.op_Tm = OpTextMatrix;
  p.op_Tstar = OpNextLine;
  p.op_TJ = OpShowArray;
  p.op_Tj = OpShow;
  p.op_squote = OpNextLineShow;
  p.op_dquote = OpSpacedNextLineShow;
  p.op_Do_form = OpForm;
  p.op_BMC = OpBeginMarked;
  p.op_BDC = OpBeginMarkedWith;
  p.op_EMC = OpEndMarked;
  p.usage = "View";
}

// --- the look for the key before the reading ---

constexpr char kActualTextKey[] = "/ActualText";
constexpr std::size_t kKeyLength = sizeof kActualTextKey - 1;
// Bytes of a stream read at a time while looking for the key.
constexpr std::size_t kScanChunk = 1 << 16;

// Whether the decoded stream names the key. Each chunk is searched with the key's length less one
// byte of the chunk before it, so that a key across two chunks is found. Throws library errors.
bool StreamNamesKey(fz_context* ctx, fz_stream* stm, fz_cookie* cookie,
                    std::vector<unsigned char>& buffer) {
  std::size_t kept = 0;
  for (;;) {
    if (cookie != nullptr && cookie->abort) fz_throw(ctx, FZ_ERROR_ABORT, "page stopped");
    const std::size_t n = fz_read(ctx, stm, buffer.data() + kept, kScanChunk);
    if (n == 0) return false;
    const auto begin = buffer.begin();
    const auto end = begin + static_cast<std::ptrdiff_t>(kept + n);
    if (std::search(begin, end, kActualTextKey, kActualTextKey + kKeyLength) != end) return true;
    kept = std::min(kKeyLength - 1, kept + n);
    std::copy(end - static_cast<std::ptrdiff_t>(kept), end, begin);
  }
}

// Whether the stream `stm` (dropped here) names the key. Throws library errors.
bool OpenedStreamNamesKey(fz_context* ctx, fz_stream* stm, fz_cookie* cookie,
                          std::vector<unsigned char>& buffer) {
  bool named = false;
  fz_var(named);
  fz_try(ctx) { named = StreamNamesKey(ctx, stm, cookie, buffer); }
  fz_always(ctx) { fz_drop_stream(ctx, stm); }
  fz_catch(ctx) { fz_rethrow(ctx); }
  return named;
}

// Whether a property list of the resources holds replacement text.
bool PropertiesHoldKey(fz_context* ctx, pdf_obj* resources) {
  pdf_obj* properties = pdf_dict_get(ctx, resources, PDF_NAME(Properties));
  const int n = pdf_dict_len(ctx, properties);
  for (int i = 0; i < n; ++i) {
    if (pdf_dict_get(ctx, pdf_dict_get_val(ctx, properties, i), PDF_NAME(ActualText)) != nullptr)
      return true;
  }
  return false;
}

// Whether the page may mark runs with replacement text: its content, a property list of its
// resources, or a form its resources hold (or that form's property lists) names the key. Forms
// within those forms are not looked into. Reading the content once more costs far more than
// looking through its bytes, and most pages that mark their content (every page of a tagged
// document) mark no replacement text. Throws library errors.
bool MayMarkActualText(fz_context* ctx, pdf_page* page, fz_cookie* cookie,
                       std::vector<unsigned char>& buffer) {
  pdf_obj* resources = pdf_page_resources(ctx, page);
  if (PropertiesHoldKey(ctx, resources)) return true;
  fz_stream* contents = pdf_open_contents_stream(ctx, page->doc, pdf_page_contents(ctx, page));
  if (OpenedStreamNamesKey(ctx, contents, cookie, buffer)) return true;
  return AnyResourceForm(ctx, resources, [&](pdf_obj* form) {
    return PropertiesHoldKey(ctx, pdf_dict_get(ctx, form, PDF_NAME(Resources))) ||
           OpenedStreamNamesKey(ctx, pdf_open_stream(ctx, form), cookie, buffer);
  });
}

// MayMarkActualText, true as well when the look fails (no room, a damaged stream): the reading
// itself then decides, and reports what stops it.
bool MayMarkActualTextNoThrow(fz_context* ctx, pdf_page* page, fz_cookie* cookie) {
  std::vector<unsigned char> buffer;
  try {
    buffer.resize(kScanChunk + kKeyLength);
  } catch (const std::bad_alloc&) {
    return true;
  }
  bool may = true;
  fz_var(may);
  fz_try(ctx) { may = MayMarkActualText(ctx, page, cookie, buffer); }
  fz_catch(ctx) { may = true; }
  return may;
}

}  // namespace

void LocateActualText(fz_context* ctx, fz_page* page, fz_matrix ctm, fz_cookie* cookie,
                      ActualTextSpans& spans) {
  pdf_page* pdfPage = pdf_page_from_fz_page(ctx, page);
  if (pdfPage == nullptr) return;
  if (!MayMarkActualTextNoThrow(ctx, pdfPage, cookie)) return;
  auto* state = new (std::nothrow) LocatorState;
  if (state == nullptr) fz_throw(ctx, FZ_ERROR_MEMORY, "out of memory while reading marked text");
  state->spans = &spans;
  state->doc = pdfPage->doc;
  state->cookie = cookie;
  pdf_processor* proc = nullptr;
  fz_var(proc);
  fz_var(state);
  fz_try(ctx) {
    fz_rect mediabox;
    fz_matrix pageCtm;
    pdf_page_transform(ctx, pdfPage, &mediabox, &pageCtm);
    PlacingState first;
    first.ctm = fz_concat(pageCtm, ctm);
    first.text.scale = 1;
    Guarded(ctx, [&] { state->states.push_back(first); });
    auto* locator = static_cast<Locator*>(pdf_new_processor(ctx, sizeof(Locator)));
    locator->state = state;
    state = nullptr;  // the processor owns it now
    proc = &locator->super;
    SetOperators(*proc);
    pdf_process_contents(ctx, proc, pdfPage->doc, pdf_page_resources(ctx, pdfPage),
                         pdf_page_contents(ctx, pdfPage), cookie);
    Guarded(ctx, [&] { CloseRun(StateOf(proc)); });
    pdf_close_processor(ctx, proc);
  }
  fz_always(ctx) {
    pdf_drop_processor(ctx, proc);
    if (state != nullptr) {
      DropFonts(ctx, *state);
      delete state;
    }
  }
  fz_catch(ctx) { fz_rethrow(ctx); }
}
