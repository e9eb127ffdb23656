// The recording device of the numbered display list. Each callback copies its operands (keeping
// references on the library's shared objects), works out the item's bounds and appends it.
#include <cstring>
#include <new>

#include "engine/capture/capture_session.h"
#include "engine/capture/display_list.h"
#include "engine/capture/image_decode_budget.h"

namespace {

// Turns the drawing calls of one page run into a flat list of items in call order, so that the
// page can be replayed later. Each callback measures its operands in page space, takes its own
// references on them and hands the item to Append, which enforces the size limit and assigns
// numbers. Beside the list, the recorder keeps a stack of open clip levels and a count of open
// tiles; painted boxes are united into the innermost level, and PopClip uses the union to shrink
// the clip item that opened it. Errors leave as library errors, so references must already be
// owned by the list, or dropped, when one is raised. RecordPage runs the sequence: create the
// device, run the page, close, drop.
constexpr int kMaxClipLevels = 96;
// Operations a page may hold. A detailed map or plot draws a few hundred thousand; a page beyond
// this many is refused (its list alone would take hundreds of megabytes, and the layout's passes
// could not finish it in time) rather than left to fill the memory.
constexpr std::size_t kMaxDisplayItems = 500000;

// One open clip. The opener is held as an index because the vector of items may move its storage
// while the level is still open.
struct ClipLevel {
  int item;  // index of the clip item that opened the level, -1 for none
  // Union of the boxes painted inside the level so far, in page space. It starts empty, so a level
  // that paints nothing ends up empty.
  fz_rect collected;
};

// The library sees only the fz_device part and the callbacks cast back to the whole, so super must
// stay the first member.
struct Recorder {
  fz_device super;
  DisplayItemList* list;
  // An entry is written when its level opens, so the array needs no initial values.
  ClipLevel levels[kMaxClipLevels];
  int depth;  // open clip levels; only the first kMaxClipLevels are tracked
  int tiles;  // open tile levels
};

Recorder* AsRecorder(fz_device* dev) { return reinterpret_cast<Recorder*>(dev); }

// Zeroing the whole item makes each operand pointer null, which DropOperands relies on, and leaves
// the number at 0, which Append reads as not assigned yet. The infinite rect means no scissor
// until a callback sets one.
DisplayItem NewItem(DisplayItemKind kind) {
  DisplayItem item;
  std::memset(&item, 0, sizeof item);
  item.kind = kind;
  item.bounds = fz_empty_rect;
  item.ctm = fz_identity;
  item.rect = fz_infinite_rect;
  item.alpha = 1;
  return item;
}

// The library's drop functions accept null, so one routine serves every kind of item. Clearing the
// pointers afterwards makes a second call on the same item harmless.
void DropOperands(fz_context* ctx, DisplayItem& item) {
  fz_drop_path(ctx, item.path);
  fz_drop_text(ctx, item.text);
  fz_drop_shade(ctx, item.shade);
  fz_drop_image(ctx, item.image);
  fz_drop_stroke_state(ctx, item.stroke);
  fz_drop_colorspace(ctx, item.colorspace);
  fz_drop_default_colorspaces(ctx, item.defaults);
  fz_free(ctx, item.layerName);
  item.path = nullptr;
  item.text = nullptr;
  item.shade = nullptr;
  item.image = nullptr;
  item.stroke = nullptr;
  item.colorspace = nullptr;
  item.defaults = nullptr;
  item.layerName = nullptr;
}

// Borrowed operands in, own references out. On failure nothing stays kept.
void KeepOperands(fz_context* ctx, DisplayItem& item, const fz_path* path, const fz_text* text,
                  fz_shade* shade, fz_image* image, const fz_stroke_state* stroke,
                  fz_colorspace* cs) {
  // Keeping a stroke state may allocate and so may throw after earlier operands were kept. The
  // item is plain data with no destructor, so those references have to be released here before the
  // error travels on.
  fz_try(ctx) {
    if (path) item.path = fz_keep_path(ctx, path);
    if (text) item.text = fz_keep_text(ctx, text);
    if (shade) item.shade = fz_keep_shade(ctx, shade);
    if (image) item.image = fz_keep_image(ctx, image);
    if (stroke) item.stroke = fz_keep_stroke_state(ctx, stroke);  // clones a state on the stack
    if (cs) item.colorspace = fz_keep_colorspace(ctx, cs);
  }
  fz_catch(ctx) {
    DropOperands(ctx, item);
    fz_rethrow(ctx);
  }
}

// A missing colour space or colour leaves the zeros from NewItem. The count is capped because the
// array in the item has FZ_MAX_COLORS entries.
void CopyColor(fz_context* ctx, DisplayItem& item, fz_colorspace* cs, const float* color) {
  if (cs == nullptr || color == nullptr) return;
  int n = fz_colorspace_n(ctx, cs);
  if (n > FZ_MAX_COLORS) n = FZ_MAX_COLORS;
  for (int i = 0; i < n; ++i) item.color[i] = color[i];
}

// Adds a box to the innermost tracked clip level; tiles collect nothing.
void Collect(Recorder* rec, fz_rect bounds) {
  // Levels past the tracked ones have no entry to write to. Their content is accounted for in
  // PopClip, which reports an infinite box to the level outside.
  if (rec->tiles > 0 || rec->depth == 0 || rec->depth > kMaxClipLevels) return;
  ClipLevel& level = rec->levels[rec->depth - 1];
  level.collected = fz_union_rect(level.collected, bounds);
}

// The depth is raised even when no entry is left, so that pops still pair up with their openers.
// With 96 levels open, the next one stores nothing and the depth becomes 97.
void OpenLevel(Recorder* rec, int item) {
  if (rec->depth < kMaxClipLevels) rec->levels[rec->depth] = {item, fz_empty_rect};
  ++rec->depth;
}

// Whether an appended item takes a display item number: drawn paths, shadings, pictures and
// the end of a tile do; text and the clip and group levels do not.
enum class ItemNumber { kNone, kNumbered };

// Appends the item, giving it a number when it is of a numbered kind. The list then owns its
// references. No C++ exception leaves here: a failed append becomes a library error.
void Append(fz_context* ctx, Recorder* rec, DisplayItem& item, ItemNumber numbering) {
  auto& items = rec->list->items;
  // Checked before a number is taken. With 499,999 items held one more is accepted; with 500,000
  // the call is refused and the operands, which the list does not own yet, are dropped first.
  if (items.size() >= kMaxDisplayItems) {
    DropOperands(ctx, item);
    fz_throw(ctx, FZ_ERROR_GENERIC, "the page draws more than %zu operations", kMaxDisplayItems);
  }
  // A number set beforehand is kept, which is how a stroke shares the number of its fill.
  if (numbering == ItemNumber::kNumbered && item.number == 0) item.number = TakeDisplayItemNumber();
  // The failure is only noted in the handler and raised after it. The library throws by a long
  // jump, and jumping out of a catch block would skip the end of the handling of the C++
  // exception. A failed push_back leaves the list as it was, so the operands still belong to this
  // item and are dropped exactly once.
  bool failed = false;
  try {
    items.push_back(item);
  } catch (...) {
    failed = true;
  }
  if (failed) {
    DropOperands(ctx, item);
    fz_throw(ctx, FZ_ERROR_MEMORY, "cannot grow the display list");
  }
}

// Meant to be called right after Append, when the last item is the one just added. The limit on
// items keeps the index well within an int.
int LastIndex(Recorder* rec) { return static_cast<int>(rec->list->items.size()) - 1; }

// Exact comparison without tolerance: the matrices compared come unchanged from two calls of the
// same operator.
bool SameMatrix(fz_matrix a, fz_matrix b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
}

void FillPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::FillPath);
  // Measuring comes before KeepOperands here and in the other callbacks, so an error while
  // measuring finds no reference to release.
  item.bounds = fz_bound_path(ctx, path, nullptr, ctm);
  item.ctm = ctm;
  item.evenOdd = even_odd;
  item.alpha = alpha;
  item.colorParams = cp;
  CopyColor(ctx, item, cs, color);
  KeepOperands(ctx, item, path, nullptr, nullptr, nullptr, nullptr, cs);
  Append(ctx, rec, item, ItemNumber::kNumbered);
  Collect(rec, item.bounds);
}

void StrokePath(fz_context* ctx, fz_device* dev, const fz_path* path, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::StrokePath);
  // Passing the stroke state widens the box by the line, where FillPath passes null.
  item.bounds = fz_bound_path(ctx, path, stroke, ctm);
  item.ctm = ctm;
  item.alpha = alpha;
  item.colorParams = cp;
  CopyColor(ctx, item, cs, color);
  // One operator that fills and strokes arrives as fill_path then stroke_path of the same path
  // object under the same transform: the stroke shares the fill's number.
  const auto& items = rec->list->items;
  // Only the item directly before counts, so any call in between gives the stroke a number of its
  // own. Comparing addresses is enough because the list holds a reference on the fill's path, so
  // its address cannot have been reused for another path. If the fill got number 7, the stroke is
  // set to 7 here and Append takes no new one.
  if (!items.empty() && items.back().kind == DisplayItemKind::FillPath &&
      items.back().path == path && SameMatrix(items.back().ctm, ctm)) {
    item.number = items.back().number;
  }
  KeepOperands(ctx, item, path, nullptr, nullptr, nullptr, stroke, cs);
  Append(ctx, rec, item, ItemNumber::kNumbered);
  Collect(rec, item.bounds);
}

void ClipPath(fz_context* ctx, fz_device* dev, const fz_path* path, int even_odd, fz_matrix ctm,
              fz_rect scissor) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::ClipPath);
  // A clip cannot show anything outside its scissor, so the box starts as the overlap of both.
  // PopClip may shrink it further.
  item.bounds = fz_intersect_rect(fz_bound_path(ctx, path, nullptr, ctm), scissor);
  item.ctm = ctm;
  item.evenOdd = even_odd;
  item.rect = scissor;
  KeepOperands(ctx, item, path, nullptr, nullptr, nullptr, nullptr, nullptr);
  Append(ctx, rec, item, ItemNumber::kNone);
  // The level is opened after Append, when the index of the clip item is known and the item is
  // certainly in the list.
  OpenLevel(rec, LastIndex(rec));
}

void ClipStrokePath(fz_context* ctx, fz_device* dev, const fz_path* path,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::ClipStrokePath);
  item.bounds = fz_intersect_rect(fz_bound_path(ctx, path, stroke, ctm), scissor);
  item.ctm = ctm;
  item.rect = scissor;
  KeepOperands(ctx, item, path, nullptr, nullptr, nullptr, stroke, nullptr);
  Append(ctx, rec, item, ItemNumber::kNone);
  OpenLevel(rec, LastIndex(rec));
}

// Text bounds are not widened for stroked text.
void RecordText(fz_context* ctx, fz_device* dev, DisplayItemKind kind, const fz_text* text,
                const fz_stroke_state* stroke, fz_matrix ctm, fz_colorspace* cs, const float* color,
                float alpha, fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(kind);
  item.bounds = fz_bound_text(ctx, text, nullptr, ctm);
  item.ctm = ctm;
  item.alpha = alpha;
  item.colorParams = cp;
  CopyColor(ctx, item, cs, color);
  KeepOperands(ctx, item, nullptr, text, nullptr, nullptr, stroke, cs);
  Append(ctx, rec, item, ItemNumber::kNone);
  // Ignored text comes through here too, so a clip that holds nothing but invisible text keeps a
  // box around it and is not narrowed to empty.
  Collect(rec, item.bounds);
}

void FillText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
  RecordText(ctx, dev, DisplayItemKind::FillText, text, nullptr, ctm, cs, color, alpha, cp);
}

void StrokeText(fz_context* ctx, fz_device* dev, const fz_text* text, const fz_stroke_state* stroke,
                fz_matrix ctm, fz_colorspace* cs, const float* color, float alpha,
                fz_color_params cp) {
  RecordText(ctx, dev, DisplayItemKind::StrokeText, text, stroke, ctm, cs, color, alpha, cp);
}

void IgnoreText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm) {
  // Invisible text has no colour to copy; the null colour space makes CopyColor return at once,
  // and the alpha of 1 is just a neutral value.
  RecordText(ctx, dev, DisplayItemKind::IgnoreText, text, nullptr, ctm, nullptr, nullptr, 1,
             fz_default_color_params);
}

// Text clips open a level that no clip item bounds.
void RecordTextClip(fz_context* ctx, fz_device* dev, DisplayItemKind kind, const fz_text* text,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(kind);
  item.bounds = fz_intersect_rect(fz_bound_text(ctx, text, nullptr, ctm), scissor);
  item.ctm = ctm;
  item.rect = scissor;
  KeepOperands(ctx, item, nullptr, text, nullptr, nullptr, stroke, nullptr);
  Append(ctx, rec, item, ItemNumber::kNone);
  // With -1 PopClip leaves the box of the text clip as recorded and gives the pop item the union
  // of what was painted inside.
  OpenLevel(rec, -1);
}

void ClipText(fz_context* ctx, fz_device* dev, const fz_text* text, fz_matrix ctm,
              fz_rect scissor) {
  RecordTextClip(ctx, dev, DisplayItemKind::ClipText, text, nullptr, ctm, scissor);
}

void ClipStrokeText(fz_context* ctx, fz_device* dev, const fz_text* text,
                    const fz_stroke_state* stroke, fz_matrix ctm, fz_rect scissor) {
  RecordTextClip(ctx, dev, DisplayItemKind::ClipStrokeText, text, stroke, ctm, scissor);
}

void FillShade(fz_context* ctx, fz_device* dev, fz_shade* shade, fz_matrix ctm, float alpha,
               fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::FillShade);
  // The box comes from the library's own bound of the shading under this transform, not from the
  // clip around it.
  item.bounds = fz_bound_shade(ctx, shade, ctm);
  item.ctm = ctm;
  item.alpha = alpha;
  item.colorParams = cp;
  KeepOperands(ctx, item, nullptr, nullptr, shade, nullptr, nullptr, nullptr);
  Append(ctx, rec, item, ItemNumber::kNumbered);
  Collect(rec, item.bounds);
}

void FillImage(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm, float alpha,
               fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  if (LeaveOutCostlyImage(ctx, image)) {
    ++rec->list->picturesLeftOut;
    return;
  }
  DisplayItem item = NewItem(DisplayItemKind::FillImage);
  // The library draws a picture into the unit square, so its box is that square under the
  // transform. A scale of 200 by 100 moved by (50, 60) gives the box from (50, 60) to (250, 160).
  item.bounds = fz_transform_rect(fz_unit_rect, ctm);
  item.ctm = ctm;
  item.alpha = alpha;
  item.colorParams = cp;
  KeepOperands(ctx, item, nullptr, nullptr, nullptr, image, nullptr, nullptr);
  Append(ctx, rec, item, ItemNumber::kNumbered);
  Collect(rec, item.bounds);
}

void FillImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_colorspace* cs, const float* color, float alpha, fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  if (LeaveOutCostlyImage(ctx, image)) {
    ++rec->list->picturesLeftOut;
    return;
  }
  DisplayItem item = NewItem(DisplayItemKind::FillImageMask);
  item.bounds = fz_transform_rect(fz_unit_rect, ctm);
  item.ctm = ctm;
  item.alpha = alpha;
  item.colorParams = cp;
  // The picture gives only the shape here; the paint is this colour, so the colour space is kept
  // along with the image.
  CopyColor(ctx, item, cs, color);
  KeepOperands(ctx, item, nullptr, nullptr, nullptr, image, nullptr, cs);
  Append(ctx, rec, item, ItemNumber::kNone);
  Collect(rec, item.bounds);
}

// A mask left out shows nothing of what it clips: an empty clip path stands in for it, which
// also keeps the clip levels balanced.
void ClipEverything(fz_context* ctx, fz_device* dev, fz_matrix ctm, fz_rect scissor) {
  // Created before the try block, so a failure here leaves nothing to release.
  fz_path* nothing = fz_new_path(ctx);
  fz_try(ctx) { ClipPath(ctx, dev, nothing, 0, ctm, scissor); }
  // Drops only the local reference. ClipPath has taken its own for the list, and on an error this
  // one must go as well.
  fz_always(ctx) { fz_drop_path(ctx, nothing); }
  fz_catch(ctx) { fz_rethrow(ctx); }
}

void ClipImageMask(fz_context* ctx, fz_device* dev, fz_image* image, fz_matrix ctm,
                   fz_rect scissor) {
  if (LeaveOutCostlyImage(ctx, image)) {
    ++AsRecorder(dev)->list->picturesLeftOut;
    // The interpreter will still send a pop for this clip, so a level has to be opened even though
    // the mask is not recorded.
    ClipEverything(ctx, dev, ctm, scissor);
    return;
  }
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::ClipImageMask);
  item.bounds = fz_intersect_rect(fz_transform_rect(fz_unit_rect, ctm), scissor);
  item.ctm = ctm;
  item.rect = scissor;
  KeepOperands(ctx, item, nullptr, nullptr, nullptr, image, nullptr, nullptr);
  Append(ctx, rec, item, ItemNumber::kNone);
  OpenLevel(rec, LastIndex(rec));
}

// Closing a level narrows its clip item to what the level painted, so a replay can leave out a
// clip, with all it holds, when that lies outside the target box.
void PopClip(fz_context* ctx, fz_device* dev) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::PopClip);
  // Infinite is the cautious answer for a pop whose content was not tracked: one inside a tile,
  // beyond the tracked depth, or without an open level.
  item.bounds = fz_infinite_rect;
  if (rec->depth > 0) {
    // Lowered before anything else, so that depth is the index of the closing level and the
    // Collect at the end reaches the level outside it. For the 97th level depth becomes 96, which
    // has no entry: the box stays infinite and is added to the 96th, whose clip is then not
    // narrowed by content nobody measured.
    --rec->depth;
    if (rec->depth < kMaxClipLevels && rec->tiles == 0) {
      const ClipLevel& level = rec->levels[rec->depth];
      if (level.item >= 0) {
        DisplayItem& clip = rec->list->items[level.item];
        // For a clip from (0, 0) to (100, 100) whose content spans (10, 10) to (50, 200), the box
        // becomes (10, 10) to (50, 100). The pop carries the same box, and the outer level
        // collects that instead of the full content. A level that painted nothing makes its clip
        // empty.
        clip.bounds = fz_intersect_rect(clip.bounds, level.collected);
        item.bounds = clip.bounds;
      } else {
        item.bounds = level.collected;
      }
    }
  }
  Append(ctx, rec, item, ItemNumber::kNone);
  Collect(rec, item.bounds);
}

void BeginMask(fz_context* ctx, fz_device* dev, fz_rect area, int luminosity, fz_colorspace* cs,
               const float* bc, fz_color_params cp) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::BeginMask);
  item.bounds = area;
  item.rect = area;
  item.luminosity = luminosity;
  item.colorParams = cp;
  CopyColor(ctx, item, cs, bc);
  KeepOperands(ctx, item, nullptr, nullptr, nullptr, nullptr, nullptr, cs);
  Append(ctx, rec, item, ItemNumber::kNone);
  // The whole mask area counts as painted in the enclosing level, whatever is drawn into the mask.
  Collect(rec, item.bounds);
}

void EndMask(fz_context* ctx, fz_device* dev) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::EndMask);
  Append(ctx, rec, item, ItemNumber::kNone);
  // In the library's device protocol the end of a mask makes it a clip over what follows, closed
  // by an ordinary pop. A level must therefore open here. It has no clip item to narrow, hence -1.
  OpenLevel(rec, -1);
}

void BeginGroup(fz_context* ctx, fz_device* dev, fz_rect area, fz_colorspace* cs, int isolated,
                int knockout, int blendmode, float alpha) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::BeginGroup);
  item.bounds = area;
  item.rect = area;
  item.isolated = isolated;
  item.knockout = knockout;
  item.blendmode = blendmode;
  item.alpha = alpha;
  KeepOperands(ctx, item, nullptr, nullptr, nullptr, nullptr, nullptr, cs);
  Append(ctx, rec, item, ItemNumber::kNone);
  // A group opens no clip level. Its area is collected at once, and the drawings inside it add
  // their boxes to the same enclosing level.
  Collect(rec, item.bounds);
}

void EndGroup(fz_context* ctx, fz_device* dev) {
  DisplayItem item = NewItem(DisplayItemKind::EndGroup);
  Append(ctx, AsRecorder(dev), item, ItemNumber::kNone);
}

// Always 0 ("not cached"), so the interpreter sends the tile's content every time.
int BeginTile(fz_context* ctx, fz_device* dev, fz_rect area, fz_rect view, float xstep, float ystep,
              fz_matrix ctm, int id) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::BeginTile);
  item.bounds = area;
  item.rect = area;
  item.view = view;
  item.xstep = xstep;
  item.ystep = ystep;
  item.ctm = ctm;
  item.tileId = id;
  Append(ctx, rec, item, ItemNumber::kNone);
  // Drawings inside a tile are not collected, since the cell is repeated over an area their boxes
  // do not describe. The enclosing level is made infinite instead, so its clip keeps the box it
  // was recorded with. This happens before the count is raised and only for the outermost tile;
  // nested ones find the level already widened.
  if (rec->depth > 0 && rec->depth <= kMaxClipLevels && rec->tiles == 0) {
    rec->levels[rec->depth - 1].collected = fz_infinite_rect;
  }
  ++rec->tiles;
  return 0;
}

void EndTile(fz_context* ctx, fz_device* dev) {
  Recorder* rec = AsRecorder(dev);
  DisplayItem item = NewItem(DisplayItemKind::EndTile);
  // The number is taken when the tile ends, so it comes after those taken by the drawings inside
  // it.
  Append(ctx, rec, item, ItemNumber::kNumbered);
  if (rec->tiles > 0) --rec->tiles;
}

void RenderFlags(fz_context* ctx, fz_device* dev, int set, int clear) {
  DisplayItem item = NewItem(DisplayItemKind::RenderFlags);
  item.flagsSet = set;
  item.flagsClear = clear;
  Append(ctx, AsRecorder(dev), item, ItemNumber::kNone);
}

void SetDefaultColorspaces(fz_context* ctx, fz_device* dev, fz_default_colorspaces* defaults) {
  DisplayItem item = NewItem(DisplayItemKind::SetDefaultColorspaces);
  // A single reference is taken, so KeepOperands is not needed: if this fails nothing is held, and
  // if the append fails Append drops it.
  item.defaults = fz_keep_default_colorspaces(ctx, defaults);
  Append(ctx, AsRecorder(dev), item, ItemNumber::kNone);
}

void BeginLayer(fz_context* ctx, fz_device* dev, const char* name) {
  DisplayItem item = NewItem(DisplayItemKind::BeginLayer);
  // The name is only borrowed for the call, so the list needs its own copy, which DropOperands
  // frees with fz_free. A layer without a name stays null.
  item.layerName = name ? fz_strdup(ctx, name) : nullptr;
  Append(ctx, AsRecorder(dev), item, ItemNumber::kNone);
}

void EndLayer(fz_context* ctx, fz_device* dev) {
  DisplayItem item = NewItem(DisplayItemKind::EndLayer);
  Append(ctx, AsRecorder(dev), item, ItemNumber::kNone);
}

}  // namespace

void DropDisplayItemList(fz_context* ctx, DisplayItemList* list) {
  if (list == nullptr) return;
  // The items have no destructor, so deleting the vector alone would leak their references. They
  // go first, while the storage that holds the pointers still exists.
  for (DisplayItem& item : list->items) DropOperands(ctx, item);
  delete list;
}

fz_device* NewDisplayItemRecorder(fz_context* ctx, DisplayItemList* list) {
  // The new device comes zeroed from the library. No close or drop callback is set, because the
  // recorder merely borrows the list: dropping the device leaves the list and its references
  // intact.
  Recorder* rec = fz_new_derived_device(ctx, Recorder);
  rec->list = list;
  rec->depth = 0;
  rec->tiles = 0;
  rec->super.fill_path = FillPath;
  rec->super.stroke_path = StrokePath;
  rec->super.clip_path = ClipPath;
  rec->super.clip_stroke_path = ClipStrokePath;
  rec->super.fill_text = FillText;
  rec->super.stroke_text = StrokeText;
  rec->super.clip_text = ClipText;
  rec->super.clip_stroke_text = ClipStrokeText;
  rec->super.ignore_text = IgnoreText;
  rec->super.fill_shade = FillShade;
  rec->super.fill_image = FillImage;
  rec->super.fill_image_mask = FillImageMask;
  rec->super.clip_image_mask = ClipImageMask;
  rec->super.pop_clip = PopClip;
  rec->super.begin_mask = BeginMask;
  rec->super.end_mask = EndMask;
  rec->super.begin_group = BeginGroup;
  rec->super.end_group = EndGroup;
  rec->super.begin_tile = BeginTile;
  rec->super.end_tile = EndTile;
  rec->super.render_flags = RenderFlags;
  rec->super.set_default_colorspaces = SetDefaultColorspaces;
  rec->super.begin_layer = BeginLayer;
  rec->super.end_layer = EndLayer;
  return &rec->super;
}

DisplayItemList* RecordPage(fz_context* ctx, fz_page* page, fz_cookie* cookie, fz_matrix ctm) {
  // The non-throwing form returns null, so that running out of memory is reported as a library
  // error and no C++ exception passes through the library's frames.
  DisplayItemList* list = new (std::nothrow) DisplayItemList(ctx);
  if (list == nullptr) fz_throw(ctx, FZ_ERROR_MEMORY, "cannot allocate a display list");
  fz_device* dev = nullptr;
  // The device pointer is assigned inside the try block and read after a possible long jump;
  // without this mark its value there would be undefined. The list pointer does not change after
  // the try begins and needs no mark.
  fz_var(dev);
  fz_try(ctx) {
    dev = NewDisplayItemRecorder(ctx, list);
    fz_run_page(ctx, page, dev, ctm, cookie);
    fz_close_device(ctx, dev);
  }
  // Runs on success and on failure, and before the catch block, so the device that points at the
  // list is gone by the time the list is deleted. The pointer is still null if creating the device
  // failed, which the drop accepts.
  fz_always(ctx) { fz_drop_device(ctx, dev); }
  fz_catch(ctx) {
    DropDisplayItemList(ctx, list);
    fz_rethrow(ctx);
  }
  // Returning has to wait until the try construct is over, since leaving it early would unbalance
  // the library's error stack. The caller now owns the list and releases it with
  // DropDisplayItemList.
  return list;
}
