#pragma once
// The answers of opening a document below 0 (0 and above are page counts).

enum DocOpenResult : int {
  kOpenNoContext = -1,    // no PDF library context could be made
  kOpenFileError = -2,    // the file could not be opened
  kOpenBadPath = -3,      // the path has no UTF-8 form (ProbePassword only)
  kOpenBadPassword = -4,  // the document needs a password and refused the one given
  kOpenDamaged = -5,      // the library failed to open the document or count its pages
  kOpenStopped = -6,      // a cancel or the time budget of opening ended it (see the page stop)
  kOpenOverBudget = -7,   // opening needed more memory than a document may use
};
