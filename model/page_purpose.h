#pragma once
// What a page is built for: a conversion, which keeps everything the page shows (highlights,
// substituted fonts, the job's count of unreadable characters), or the preview, which needs only
// the words, the lines under them and the tables.
enum class PagePurpose { kConversion, kPreview };
