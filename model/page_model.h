#pragma once
// The whole page model in one include, for code that walks the page tree with all its parts.
#include "model/char_format.h"
#include "model/draw_items.h"
#include "model/float_item.h"
#include "model/geometry.h"
#include "model/image_item.h"
#include "model/link_item.h"
#include "model/logic_table.h"
#include "model/page_area.h"
#include "model/text_base.h"
#include "model/text_line.h"
#include "model/text_page.h"
#include "model/text_word.h"
