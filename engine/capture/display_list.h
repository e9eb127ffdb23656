#pragma once
// The numbered display list: a page is interpreted once into a list of device calls, which is
// then replayed into the text device, the capture device and plain renders. Every item that
// paints a path, a shading, a picture or a tile carries a display item number, so the passes can
// name one drawing across replays; every replay counts the items it plays (the replay ordinal).
#include <cstddef>
#include <limits>
#include <new>
#include <vector>

#include <mupdf/fitz.h>

class CaptureSession;

enum class DisplayItemKind {
  FillPath,
  StrokePath,
  ClipPath,
  ClipStrokePath,
  FillText,
  StrokeText,
  ClipText,
  ClipStrokeText,
  IgnoreText,
  FillShade,
  FillImage,
  FillImageMask,
  ClipImageMask,
  PopClip,
  BeginMask,
  EndMask,
  BeginGroup,
  EndGroup,
  BeginTile,
  EndTile,
  // Calls that take no number and do not count as played items.
  RenderFlags,
  SetDefaultColorspaces,
  BeginLayer,
  EndLayer,
};

// One recorded device call. Plain data (no destructor), so it may live in frames that the
// library's error handling jumps over; the list drops the references it holds.
struct DisplayItem {
  DisplayItemKind kind;
  fz_rect bounds;  // page space, before the replay transform
  int number;      // display item number, 0 for kinds that take none
  fz_matrix ctm;
  fz_path* path;
  fz_text* text;
  fz_shade* shade;
  fz_image* image;
  fz_stroke_state* stroke;
  fz_colorspace* colorspace;
  fz_default_colorspaces* defaults;
  char* layerName;
  float color[FZ_MAX_COLORS];
  float alpha;
  fz_color_params colorParams;
  int evenOdd;                        // fill and clip of paths
  int luminosity;                     // begin_mask
  int isolated, knockout, blendmode;  // begin_group
  int flagsSet, flagsClear;           // render_flags
  fz_rect rect;                       // clip scissor; mask, group and tile area
  fz_rect view;                       // tile view
  float xstep, ystep;
  int tileId;  // the interpreter's tile id; replays pass 0 so the target never uses a cached tile
};

// Storage from the library's allocator, so that what a page's list takes counts against its
// job's memory budget as the library's own blocks do: a list that would pass the budget fails to
// grow (std::bad_alloc) rather than taking memory beside it. The context must outlive the storage.
template <class T>
class LibraryAllocator {
 public:
  using value_type = T;

  explicit LibraryAllocator(fz_context* ctx) : ctx_(ctx) {}
  template <class U>
  explicit LibraryAllocator(const LibraryAllocator<U>& other) : ctx_(other.context()) {}

  T* allocate(std::size_t n) {
    if (n > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_alloc();
    void* block = fz_malloc_no_throw(ctx_, n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) { fz_free(ctx_, block); }

  fz_context* context() const { return ctx_; }
  friend bool operator==(const LibraryAllocator& a, const LibraryAllocator& b) {
    return a.ctx_ == b.ctx_;
  }

 private:
  fz_context* ctx_;
};

struct DisplayItemList {
  // The items are held in memory of `ctx`'s allocator.
  explicit DisplayItemList(fz_context* ctx) : items(LibraryAllocator<DisplayItem>(ctx)) {}

  std::vector<DisplayItem, LibraryAllocator<DisplayItem>> items;
  int picturesLeftOut = 0;  // pictures too large to decode (engine/capture/image_decode_budget.h)
};

// Drops every reference the list holds and deletes it. Null is fine.
void DropDisplayItemList(fz_context* ctx, DisplayItemList* list);

// A device that appends one item to `list` per call. Run the page into it with the identity
// transform, then fz_close_device and fz_drop_device. Throws (library error) when out of memory.
fz_device* NewDisplayItemRecorder(fz_context* ctx, DisplayItemList* list);

// Loads nothing: runs `page` into a new list, its page space turned by `ctm` (the page as shown
// when it is the identity). Throws on a library error (the list is freed), also when `cookie`
// (may be null) asks the run to stop.
DisplayItemList* RecordPage(fz_context* ctx, fz_page* page, fz_cookie* cookie = nullptr,
                            fz_matrix ctm = fz_identity);

// Plays the items into `device`, each with its own transform followed by `transform`. Items whose
// device box misses `scissor` are left out with everything they clip, and so are the skipped
// drawings when the session leaves them out. Updates the session's replay ordinal, current item,
// text suppression and fake-bold records. Errors of the device's callbacks propagate as library
// errors; a `cookie` (may be null) that asks the page's work to stop ends the replay with the
// library's abort error.
//
// A replay that paints pixels (`target`) refuses, with a library error, a tiling pattern or a mesh
// shading that would take the library longer to paint than a page may take, in a loop nothing can
// stop (engine/capture/paint_limits.h). Such a picture cannot be painted; what records the page
// plays the item as it is. It also strokes a line of thousands of segments in pieces
// (engine/capture/stroke_pieces.h). A smoothing one paints pictures the library would enlarge in
// blocks through interpolated stand-ins (engine/capture/smoothed_images.h).
enum class ReplayTarget {
  kRecords,       // a device that records or reads the page (the text pass, the capture's records)
  kRaster,        // a device that paints pixels
  kSmoothRaster,  // the same, with pictures enlarged in blocks painted smoothly
};
void ReplayDisplayItems(fz_context* ctx, const DisplayItemList& list, fz_device* device,
                        CaptureSession& session, fz_matrix transform, fz_irect scissor,
                        const fz_cookie* cookie = nullptr,
                        ReplayTarget target = ReplayTarget::kRecords);

// True when `stroked` repaints the glyphs of `filled` at the same places (to within 1 unit):
// the mark of text made bold by stroking it again.
bool IsFakeBoldPair(fz_context* ctx, const fz_text* filled, const fz_text* stroked);
