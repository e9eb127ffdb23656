#pragma once
// A page-model object that counts its own deletion, so tests can see who deleted what.
#include "model/text_base.h"

class TrackedObject final : public nsPDFData::CTextBase {
 public:
  explicit TrackedObject(int* deaths, nsPDFData::TextKind textKind = nsPDFData::kTextWord)
      : CTextBase(textKind, NodeClass::kLeaf), deaths_(deaths) {}
  ~TrackedObject() override { ++*deaths_; }

 private:
  int* deaths_;
};
