#pragma once
// One converted page: the root of the tree the engine builds and the layout passes rearrange. It
// holds the text blocks in reading order, the drawings, pictures and floating objects, the table
// areas still to be placed, and what the writers need to know of the page as a whole.
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "foundation/measure.h"
#include "foundation/wstring.h"
#include "model/draw_items.h"
#include "model/float_item.h"
#include "model/font_name.h"
#include "model/geometry.h"
#include "model/image_item.h"
#include "model/link_item.h"
#include "model/node_arena.h"
#include "model/page_area.h"
#include "model/text_base.h"
#include "model/text_grid.h"

// The fallback font a page's words of one PDF font received.
struct FontSubstitution {
  FontName fontName;
  FontName fontFamily;
  FontName fontAltName;
  FontName sourceFontName;
};

namespace nsPDFData {

// Its arena owns everything on the page: the blocks and all text under them, the drawing groups,
// images, floating items and the table areas, and whatever a pass made and later dropped from
// these lists. Dying, the page also removes the page picture file named by `picturePath`.
class CTextPage final : public CTextBase {
 public:
  CTextPage() : CTextBase(kTextPage, NodeClass::kPage) {}
  // A page whose arena fills, and leaves behind, the spare blocks of the pages before it.
  explicit CTextPage(std::shared_ptr<SpareArenaBlocks> spareBlocks)
      : CTextBase(kTextPage, NodeClass::kPage), arena(std::move(spareBlocks)) {}
  ~CTextPage() override;

  NodeArena arena;
  NodeList blocks{arena.Nodes()};
  std::vector<InArena<DrawGroup>> drawGroups;
  std::list<InArena<ImageItem>> images;
  std::vector<InArena<CFloatItem>> floatItems;
  // Kept table areas waiting for the flow pass.
  std::vector<InArena<CPageArea>> tableAreas;
  int pageNumber = 0;  // 1-based; set by the preview variants only
  // The page rendered as a picture (a temporary JPEG file), when it is converted as a picture or
  // shown in the preview; empty otherwise.
  WString picturePath;
  std::vector<CPageArea*> markedImageAreas;  // the user's picture areas on this page; not owned
  // The page's rules as first split by the preview table passes; not owned.
  std::vector<DrawItem*> cachedHRules;
  std::vector<DrawItem*> cachedVRules;
  std::uint8_t rulesSplit = 0;
  std::list<LinkItem*> incomingLinks;  // page links whose target is this page; not owned
  // Measures text in the output's fonts, for the passes that space runs; null when not set.
  TextMeasureCallback measureCallback = nullptr;
  std::vector<FontSubstitution> fontSubstitutions;
  // The box around the page's content, whose left edge gives the Word page margin.
  RectF contentBox;
  // The page's cell grid by text positions, when a sheet job by data structures asked for it.
  std::unique_ptr<GridTable> textGrid;
};

}  // namespace nsPDFData
