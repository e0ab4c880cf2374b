/*
 * Maps each legal document to its resource file and loads it as text. A file that is missing,
 * empty or too large is logged and replaced by a notice, so callers get displayable text and need
 * no error path.
 */
#include "ads/Legal/LegalTexts.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace LegalTexts {

namespace {
// Far above any real document; a replaced file larger than this is refused.
constexpr size_t kMaxBytes = 1 << 20;
} // namespace

const char* ResourceName(LegalDocument document) {
    switch (document) {
    case LegalDocument::Eula:
        return "Legal/EndUserLicenseAgreement.txt";
    case LegalDocument::Disclaimer:
        return "Legal/Disclaimer.txt";
    case LegalDocument::TermsConditions:
        return "Legal/TermsAndConditions.txt";
    case LegalDocument::PrivacyPolicy:
        return "Legal/PrivacyPolicy.txt";
    }
    return "";
}

std::string Load(LegalDocument document) {
    const char* name = ResourceName(document);
    std::optional<std::string> text = engine::Resources::loadText(name);
    // The limit is 1 << 20, or 1048576 bytes; a text of exactly that size is still accepted.
    if (!text || text->empty() || text->size() > kMaxBytes) {
        engine::Log::error(std::string("LegalTexts: ") + name +
                           (text ? " is empty or too large" : " is missing"));
        return "This document could not be loaded.";
    }
    // The text is a part of the optional, not a local of its own, so without the move it would be
    // copied.
    return std::move(*text);
}

} // namespace LegalTexts
