#pragma once
// Which way a table rule runs: the rule lists, boundaries and stretches of a table area are kept
// apart for horizontal and vertical rules.

enum class RuleAxis {
  kHorizontal,  // runs across the page; its position is its y
  kVertical,    // runs down the page; its position is its x
};
