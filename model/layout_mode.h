#pragma once
// How the Word-like outputs (Word, RTF, DOC) lay a converted page out. The converter chooses it
// per job; the document processor hands it to the page flow, which alone acts on it.

enum class LayoutMode {
  // The page keeps its blocks, tables and pictures as extracted: no Word flow, no spacing pass.
  kAsExtracted,
  // The Word flow turns the blocks into formatted paragraphs and the spacing pass spaces them;
  // every conversion job asks for this.
  kFlowing,
};
