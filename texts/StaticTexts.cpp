/*
 * Defines the module-wide texts, each default-constructed, that other sources share.
 */
#include "texts/StaticTexts.h"

CString mfgName;
CString modelName;
CString protocolName;
CString revisionSuffix;
CString shortName;
CString helpFileName;
CString versionLabel;
