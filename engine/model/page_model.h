#pragma once
// The whole page model in one include.
#include "engine/model/char_format.h"
#include "engine/model/draw_items.h"
#include "engine/model/float_item.h"
#include "engine/model/geometry.h"
#include "engine/model/image_item.h"
#include "engine/model/link_item.h"
#include "engine/model/logic_table.h"
#include "engine/model/page_area.h"
#include "engine/model/text_base.h"
#include "engine/model/text_line.h"
#include "engine/model/text_page.h"
#include "engine/model/text_word.h"
