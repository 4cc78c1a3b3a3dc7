#pragma once

// Builds the module's static texts (texts/StaticTexts.h and the exported Plc_Name) in their
// fixed order at attach, and releases them in the reverse order at detach.
void BuildStaticTexts();
void ReleaseStaticTexts() noexcept;
