#pragma once
// The four legal texts shipped in data/Legal/, one plain-text file per document.
#include <string>

enum class LegalDocument { Eula, Disclaimer, TermsConditions, PrivacyPolicy };

namespace LegalTexts {

// The file under data/ holding the document.
const char* ResourceName(LegalDocument document);
// The document's text; a missing or oversized file is logged and reads as a short notice, so a
// screen never shows an empty window.
std::string Load(LegalDocument document);

} // namespace LegalTexts
