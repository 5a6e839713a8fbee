#ifndef KORVANE_INTERNAL_LOCALE_CATALOGUE_H_
#define KORVANE_INTERNAL_LOCALE_CATALOGUE_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "internal/locale/locale.h"

// The builders behind Get. Each language's finding templates are a table
// parallel to kFindingKeys: entry i is the template of key i.
namespace korvane::locale {

inline constexpr std::size_t kFindingCount = 59;
using FindingTemplates = std::array<std::string_view, kFindingCount>;

// The description keys, in table order.
extern const std::array<std::string_view, kFindingCount> kFindingKeys;

// A new map that stores templates[i] under kFindingKeys[i].
FindingDescriptionMap BuildFindingDescriptions(const FindingTemplates& templates);

FindingDescriptionMap GermanFindings();
FindingDescriptionMap EnglishFindings();

Messages German();
Messages English();

}  // namespace korvane::locale

#endif  // KORVANE_INTERNAL_LOCALE_CATALOGUE_H_
