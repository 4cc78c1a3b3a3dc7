#pragma once

// Makes Qt's accessibility speak of every DialogEditBox as an editable text whose value is its
// text. Installed once, by the first backend made.
void InstallEditBoxAccessible();
