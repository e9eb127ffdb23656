// The page tree walked once from its root, every object number noted as it is met: a page or
// node met again is a repeat. The walk keeps its own stack, so a deep tree cannot exhaust the
// thread's, and stops at the page stop and after a bounded number of visits.
#include "engine/page_tree_check.h"

#include <vector>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include "engine/page_stop.h"

namespace {

// References to pages or nodes already listed that a tree may hold before it counts as made to
// repeat: a damaged file may list a page twice, none lists one a thousand times.
constexpr long long kMostRepeatedReferences = 1000;
// Nodes and pages visited before the walk ends as repeats: more than the most pages a document
// may have.
constexpr long long kMostVisits = 2000000;
// Visits between two looks at the stop.
constexpr long long kVisitsPerStopCheck = 4096;

struct Walk {
  std::vector<unsigned char> seen;  // by object number
  std::vector<pdf_obj*> nodes;      // still to visit
  long long visits = 0;
  long long repeats = 0;
};

// The containers' growth, kept from throwing through the library's frames: false when memory
// ran out.
bool MakeSeen(Walk* walk, int objects) noexcept {
  try {
    walk->seen.assign(static_cast<std::size_t>(objects) + 1, 0);
    return true;
  } catch (...) {
    return false;
  }
}

bool PushNode(Walk* walk, pdf_obj* node) noexcept {
  try {
    walk->nodes.push_back(node);
    return true;
  } catch (...) {
    return false;
  }
}

// Plain data only in this frame: the library's errors jump through it.
PageTreeCheck WalkPageTree(fz_context* ctx, pdf_document* doc, const PageStop* stop, Walk* walk) {
  PageTreeCheck result = PageTreeCheck::kSound;
  fz_var(result);
  fz_try(ctx) {
    pdf_obj* root = pdf_dict_get(ctx, pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(Root)),
                                 PDF_NAME(Pages));
    if (!MakeSeen(walk, pdf_xref_len(ctx, doc)) || (root != nullptr && !PushNode(walk, root)))
      result = PageTreeCheck::kRepeats;
    while (!walk->nodes.empty() && result == PageTreeCheck::kSound) {
      pdf_obj* kids = pdf_dict_get(ctx, walk->nodes.back(), PDF_NAME(Kids));
      walk->nodes.pop_back();
      const int count = pdf_array_len(ctx, kids);
      for (int i = 0; i < count; ++i) {
        pdf_obj* kid = pdf_array_get(ctx, kids, i);
        if (++walk->visits % kVisitsPerStopCheck == 0 && stop != nullptr && stop->AbortRaised()) {
          result = PageTreeCheck::kStopped;
          break;
        }
        if (walk->visits > kMostVisits) {
          result = PageTreeCheck::kRepeats;
          break;
        }
        const int number = pdf_to_num(ctx, kid);
        if (number > 0 && static_cast<std::size_t>(number) < walk->seen.size()) {
          if (walk->seen[static_cast<std::size_t>(number)] != 0) {
            if (++walk->repeats > kMostRepeatedReferences) {
              result = PageTreeCheck::kRepeats;
              break;
            }
            continue;  // a node met again is not walked again
          }
          walk->seen[static_cast<std::size_t>(number)] = 1;
        }
        if (pdf_is_array(ctx, pdf_dict_get(ctx, kid, PDF_NAME(Kids))) && !PushNode(walk, kid)) {
          result = PageTreeCheck::kRepeats;
          break;
        }
      }
    }
  }
  fz_catch(ctx) {
    if (fz_caught(ctx) == FZ_ERROR_ABORT) result = PageTreeCheck::kStopped;
  }
  return result;
}

}  // namespace

PageTreeCheck CheckPageTree(fz_context* ctx, pdf_document* doc, const PageStop* stop) {
  if (ctx == nullptr || doc == nullptr) return PageTreeCheck::kSound;
  Walk walk;
  return WalkPageTree(ctx, doc, stop, &walk);
}
