/*
 * Fills the module's static texts from one table, whose rows pair a CString with the function that
 * makes its value. Building walks the table forwards and release walks it backwards.
 */
#include "module/BuildTexts.h"

#include <array>

#include "gesnpx/exports.h"
#include "texts/StaticTexts.h"

namespace {

struct StaticText {
  CString* text;
  // Called while building, so a row can read texts that earlier rows have just assigned: Plc_Name
  // becomes "GE Series 90-30 SNPX - Rev A".
  CString (*value)();
};

// The order of building; the display name is composed from the four texts before it.
constexpr std::array<StaticText, 8> kStaticTexts{{
    {&mfgName, [] { return CString("GE"); }},
    {&modelName, [] { return CString("Series 90-30"); }},
    {&protocolName, [] { return CString("SNPX"); }},
    {&revisionSuffix, [] { return CString(" - Rev A"); }},
    {&Plc_Name, [] { return mfgName + " " + modelName + " " + protocolName + revisionSuffix; }},
    {&shortName, [] { return CString("GE_SNP_X"); }},
    {&helpFileName, [] { return CString("Tavin.hlp"); }},
    {&versionLabel, [] { return CString("A"); }},
}};

}  // namespace

void BuildStaticTexts() {
  for (const StaticText& entry : kStaticTexts) {
    *entry.text = entry.value();
  }
}

void ReleaseStaticTexts() noexcept {
  for (auto entry = kStaticTexts.rbegin(); entry != kStaticTexts.rend(); ++entry) {
    // The objects stay valid, so a later build can assign them again.
    entry->text->Empty();
  }
}
