#pragma once
// The program's settings: named text values kept for the current user in
// $XDG_CONFIG_HOME/Tolvane Software/Quellan.conf (default ~/.config), one "name=value" line each.
// The file is replaced atomically on every write and is readable by its owner only. Safe to call
// from any thread; writers in other processes are serialised by a lock on the folder. A settings
// file that is not a regular file, or is too large to be real settings, is neither read nor
// rewritten: the defaults are used and stderr says so once for that file.
#include <cstddef>
#include <string>

#include "foundation/wstring.h"

// There is no 32-bit registry view to pick on Linux; kept so callers read as they always did.
bool IsRunningOnWow64();

// The value of `name` (names match ignoring ASCII case); empty when the file or value is missing
// or can't be read. `wow64View` is ignored.
WString ReadSettingString(const WString& name, bool wow64View = false);

// Stores `count` characters of `chars`, up to the first NUL among them, as the value of `name`,
// creating the folder and the file when missing. Any character may be stored: line breaks and
// the like are escaped in the file. False when the value could not be stored.
bool WriteSettingString(bool wow64View, const WString& name, const WChar* chars, std::size_t count);
bool WriteSettingString(bool wow64View, const WString& name, const WString& value);

// The settings file's path, or empty when neither XDG_CONFIG_HOME nor a home folder is known.
std::string SettingsFilePath();
