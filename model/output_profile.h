#pragma once
// What an output needs of the engine, the page pipeline and the layout passes: which passes run,
// what becomes of the page's pictures, how recognised text comes back and how text is measured.
// The converter fills one per job from its writer table; nothing below it knows which output
// format the profile stands for.
#include <optional>

#include "foundation/measure.h"
#include "model/flow_target.h"

// How the recogniser hands back the text of a page.
enum class OcrResultForm {
  kPositioned,  // blocks of lines of words, each where it stands on the page
  kTextOnly,    // the text in reading order, without positions
  // Positioned words in the recogniser's blocks and paragraphs, in its reading order, shaped as
  // the reflowed pages of a book (block, column, formatted paragraph, lines).
  kParagraphs,
};

// What becomes of the pictures placed on a page.
enum class PlacedPictures {
  kExtract,       // collected, then sorted out of the drawings with them
  kKeepAsPlaced,  // collected and kept as placed: overlapping ones merged, ordered from the top
  kLeaveOut,      // never collected
};

struct OutputProfile {
  // Every page becomes one picture at the job's resolution; its text is not looked at.
  bool pagePictures = false;
  // The kind of document the flow passes shape each page for.
  FlowTarget flowTarget = FlowTarget::kNone;
  // Underlines from the rules and the table passes run (tables found, or built from the user's
  // marked areas).
  bool tablePasses = false;
  // The page's tables are cut out of a render as pictures; the table passes run to find them.
  bool tablesAsPictures = false;
  PlacedPictures placedPictures = PlacedPictures::kExtract;
  // The page's pictures are cut out of a render of the page.
  bool cropsPictures = true;
  // Every cut-out picture (placed or marked) is written to the next numbered picture file of the
  // work folder, instead of being kept with the page.
  bool picturesToFiles = false;
  // A render of the whole first page becomes the cover picture.
  bool firstPageCover = false;
  // Once the first page is converted, the page picture record is made and the page lets go of
  // its picture path (the cover stays on disk for the writer).
  bool resetsPictureRecordOnFirstPage = false;
  // A page of a picture output that has no picture (it could not be rendered, or an empty page
  // stands in for it) gets a white one of its size, so the output keeps one picture per page.
  bool blankPictureStandsIn = false;
  // Each page gets its cell grid, read from where its text stands, before it is written: the
  // sheet's rows and columns by data structures.
  bool sheetTextGrid = false;

  // The form recognised pages are read in; none: recognition is skipped and the page stays empty.
  std::optional<OcrResultForm> ocrResult;
  // Recognised words are set in the recognition face, keeping their recognised sizes.
  bool ocrSetsWordFonts = false;
  // Each word set in that face then gets the size at which it measures as wide as its box, for
  // outputs that flow their text boxes by size.
  bool ocrFitsWordSizes = false;
  // The user's marked table areas become tables on recognised pages.
  bool ocrBuildsMarkedTables = false;

  // How the job's text is measured: the processor and the writer measure with this rule.
  LineHeightRule lineHeights = LineHeightRule::kFontMetrics;
};
