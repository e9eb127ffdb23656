// The run builder shared by both kinds of page. A run first closes what the previous run of the
// line left open and this one does not continue, then writes the control words that changed,
// then opens the field, underline, strike and highlight groups it starts; groups nest in that
// order and all close with the line's last run.
#include "writers/rtf/rtf_runs.h"

#include "writers/rtf/rtf_numbers.h"

namespace {

bool SameLink(const RtfRunFormat& a, const RtfRunFormat& b) {
  return a.link && b.link && a.linkTarget == b.linkTarget;
}

bool SameUnderline(const RtfRunFormat& a, const RtfRunFormat& b) {
  return b.underline && a.underlineKind == b.underlineKind && a.underlineColor == b.underlineColor;
}

std::string Closers(const RtfRunFormat& last, const RtfRunFormat& run, int runCounter) {
  std::string closers;
  if (last.link && !SameLink(last, run)) {
    closers = "}}";
    if (last.underline) closers += "}";
    if (last.strike) closers += "}";
    if (last.highlight) closers += "}";
    return closers;
  }
  if (runCounter == 1) return closers;
  if (last.underline && !SameUnderline(last, run)) {
    closers = "}";
    if (last.strike) closers += "}";
    if (last.highlight) closers += "}";
  } else if (last.strike && !(run.strike && run.strikeKind == last.strikeKind)) {
    closers = "}";
    if (last.highlight) closers += "}";
  } else if (last.highlight && !(run.highlight && run.highlightColor == last.highlightColor)) {
    closers = "}";
  }
  return closers;
}

// `turned`: the run's direction differs from that of the characters before it. The direction
// word comes first, since it decides which set of face and size the words after it give; a run
// that turns states its face and size again for that set. Right-to-left runs give them to the
// associated properties as well.
std::string ControlWords(const RtfRunFormat& last, const RtfRunFormat& run, bool forced,
                         bool turned) {
  std::string text;
  if (turned) text += run.rightToLeft ? "\\rtlch" : "\\ltrch";
  forced = forced || turned;
  if (forced || run.font != last.font) {
    text += "\\f" + RtfInt(run.font);
    if (run.rightToLeft) text += "\\af" + RtfInt(run.font);
  }
  if (forced || run.size != last.size) {
    const std::string halfPoints = RtfInt(TruncateToInt(run.size * 2.0));
    text += "\\fs" + halfPoints;
    if (run.rightToLeft) text += "\\afs" + halfPoints;
  }
  if (forced || run.color != last.color) text += "\\cf" + RtfInt(run.color);
  if (!run.bold) {
    text += "\\b0";
  } else if (forced || !last.bold) {
    text += "\\b1";
  }
  if (!run.italic) {
    text += "\\i0";
  } else if (forced || !last.italic) {
    text += "\\i1";
  }
  // Kerning from the smallest size up, or none (the value is in half points).
  if (forced || run.kerned != last.kerned) text += run.kerned ? "\\kerning1" : "\\kerning0";
  return text;
}

std::string UnderlineOpen(const RtfRunFormat& run) {
  switch (run.underlineKind) {
    case kUnderlineDouble: return "{\\uldb\\ulc" + RtfInt(run.underlineColor);
    case kUnderlineDashed: return "{\\uld\\ulc" + RtfInt(run.underlineColor);
    default: return "{\\ul\\ulc" + RtfInt(run.underlineColor);
  }
}

// Field start and the groups this run opens.
std::string Openers(const RtfRunFormat& last, const RtfRunFormat& run, bool firstRun, bool reopen) {
  std::string text;
  if (run.link && (firstRun || !SameLink(last, run)))
    text += BuildHyperlinkFieldStart(run.linkKind, run.linkTarget);
  if (run.underline && (firstRun || reopen || !SameUnderline(last, run)))
    text += UnderlineOpen(run);
  if (run.strike && (firstRun || reopen || !last.strike || last.strikeKind != run.strikeKind))
    text += run.strikeKind == kStrikeDouble ? "{\\striked1 " : "{\\strike ";
  if (run.highlight &&
      (firstRun || reopen || !last.highlight || last.highlightColor != run.highlightColor))
    text += "{\\highlight" + RtfInt(run.highlightColor);
  return text;
}

std::string FinalClosers(const RtfRunFormat& run, int lineWordCount, int runCounter) {
  if (lineWordCount != 1 && lineWordCount != runCounter) return std::string();
  std::string text;
  if (run.link) text += "}}";
  if (run.underline) text += "}";
  if (run.strike) text += "}";
  if (run.highlight) text += "}";
  return text;
}

std::string ScaleWords(int scale, float spacing) {
  return "\\charscalex" + RtfInt(ClampCharScale(static_cast<float>(scale))) + "\\expnd" +
         RtfInt(2 * TruncateToInt(spacing * 2.0)) + "\\expndtw" +
         RtfInt(RtfTwips(spacing, RtfTwipsRule::kNudged)) + " ";
}

// The shared part of both builders: closers, control words and openers; `tail` comes next.
struct RunHead {
  std::string closers;
  std::string controls;
  std::string openers;
};

RunHead BeginRun(RtfRunState& state, const RtfRunFormat& run) {
  if (state.lastFormat == nullptr) {
    state.lastFormat = std::make_unique<RtfRunFormat>(run);
    state.forced = true;
  } else {
    state.forced = false;
  }
  const RtfRunFormat& last = *state.lastFormat;
  RunHead head;
  head.closers = Closers(last, run, state.runCounter);
  if (!head.closers.empty() && state.wroteRightToLeft) state.directionUnsure = true;
  const bool turned = run.rightToLeft != state.rightToLeft || state.directionUnsure;
  head.controls = ControlWords(last, run, state.forced, turned);
  state.rightToLeft = run.rightToLeft;
  state.directionUnsure = false;
  state.wroteRightToLeft = state.wroteRightToLeft || run.rightToLeft;
  head.openers = Openers(last, run, state.runCounter == 1, !head.closers.empty());
  return head;
}

std::string FinishRun(RtfRunState& state, const RtfRunFormat& run, int lineWordCount,
                      std::string text) {
  const std::string closers = FinalClosers(run, lineWordCount, state.runCounter);
  if (!closers.empty() && state.wroteRightToLeft) state.directionUnsure = true;
  text += closers;
  *state.lastFormat = run;
  ++state.runCounter;
  return text;
}

}  // namespace

std::string BuildHyperlinkFieldStart(LinkKind kind, const std::string& target) {
  return std::string("{\\field {\\fldinst { HYPERLINK ") + (kind == kLinkMail ? "mailto:" : "") +
         target + " }}{\\fldrslt ";
}

std::string BuildRun(RtfRunState& state, const RtfRunFormat& format, const std::string& text,
                     int lineWordCount, const RtfRunSpacing& spacing) {
  const RunHead head = BeginRun(state, format);
  std::string run = head.closers + head.controls + head.openers +
                    ScaleWords(spacing.scale, spacing.charSpacing) + text;
  if (spacing.tabPosition > 0) run += "\\tab";
  if (spacing.spacesAfter > 0) {
    run += ScaleWords(spacing.spaceScale, spacing.spaceSpacing) +
           std::string(static_cast<std::size_t>(spacing.spacesAfter), ' ');
  }
  return FinishRun(state, format, lineWordCount, std::move(run));
}

std::string BuildOcrRun(RtfRunState& state, const RtfRunFormat& format, const std::string& text,
                        int lineWordCount, const std::string& gap) {
  const RunHead head = BeginRun(state, format);
  const std::string written = head.controls + head.openers;
  std::string run = head.closers + gap + written + (written.empty() ? "" : " ") + text;
  return FinishRun(state, format, lineWordCount, std::move(run));
}
