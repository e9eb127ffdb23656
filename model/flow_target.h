#pragma once
// The kind of document the flow passes shape a page for. Word processors and slides differ in
// how far a line box may grow upwards, in how line spacing and character scaling are chosen,
// and in whether tables stay in the text or float; spreadsheets and plain text only need the
// reading order; e-books run a flow of their own.

enum class FlowTarget {
  kNone,       // no flow at all (pictures of pages)
  kWord,       // Word, RTF and DOC documents
  kSlide,      // presentations: tables float at their own positions
  kSheet,      // spreadsheets and comma-separated values: tables stay in the flow
  kPlainText,  // plain text: the reading order without spacing
  kBook,       // e-books: their own flow, wrapped lines joined into paragraphs
};
