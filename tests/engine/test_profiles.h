#pragma once
// Output profiles for the engine's tests, each as the writer table fills it for the kind of
// output named (the converter's tests check the table itself).
#include "model/output_profile.h"

// A Word-like document: the Word flow, the table passes, pictures cut out and kept in memory.
inline OutputProfile DocumentProfile() {
  return {.flowTarget = FlowTarget::kWord,
          .tablePasses = true,
          .resetsPictureRecordOnFirstPage = true,
          .ocrResult = OcrResultForm::kPositioned,
          .ocrSetsWordFonts = true,
          .ocrBuildsMarkedTables = true};
}

// An e-book: its own flow, pictures as numbered files and the first page as the cover; placed
// pictures only when kept.
inline OutputProfile BookProfile(bool keepPictures = false) {
  return {
      .flowTarget = FlowTarget::kBook,
      .placedPictures = keepPictures ? PlacedPictures::kKeepAsPlaced : PlacedPictures::kLeaveOut,
      .picturesToFiles = true,
      .firstPageCover = true,
      .resetsPictureRecordOnFirstPage = true,
      .ocrResult = OcrResultForm::kPositioned,
      .ocrSetsWordFonts = true,
      .ocrBuildsMarkedTables = true};
}

// A sheet (a workbook, or CSV files without the picture record): the table passes, no crops.
inline OutputProfile SheetProfile(bool workbook = true) {
  return {.flowTarget = FlowTarget::kSheet,
          .tablePasses = true,
          .cropsPictures = false,
          .resetsPictureRecordOnFirstPage = workbook,
          .ocrResult = OcrResultForm::kPositioned,
          .ocrBuildsMarkedTables = true};
}

// Plain text: the reading order only, no crops.
inline OutputProfile PlainTextProfile() {
  return {.flowTarget = FlowTarget::kPlainText,
          .cropsPictures = false,
          .ocrResult = OcrResultForm::kTextOnly};
}

// Pictures of whole pages.
inline OutputProfile PagePicturesProfile() { return {.pagePictures = true}; }
