/*
 * Builds the full list of German rule scanners, creating fresh shared instances on every call. The
 * list order is the registration order, and the test pins it exactly.
 */
#include "internal/scanner/rules/german/all.h"

#include <memory>

#include "internal/scanner/rules/german/aivocabulary.h"
#include "internal/scanner/rules/german/emptytransitionsentence.h"
#include "internal/scanner/rules/german/german.h"
#include "internal/scanner/rules/german/headingcapitalisation.h"
#include "internal/scanner/rules/german/hedgingstack.h"
#include "internal/scanner/rules/german/negativeparallelism.h"
#include "internal/scanner/rules/german/promotionallanguage.h"
#include "internal/scanner/rules/german/sentencestartercascade.h"
#include "internal/scanner/rules/german/superficialanalysis.h"
#include "internal/scanner/rules/german/vagueattribution.h"

namespace korvane::rules::german {

std::vector<scanner::ScannerPtr> All() {
  // The order of this list matters. The umlaut scanner comes first, and reordering or adding an
  // entry requires updating the ID list in all_test.
  return {
      std::make_shared<German>(),
      std::make_shared<AIVocabulary>(),
      std::make_shared<NegativeParallelism>(),
      std::make_shared<SuperficialAnalysis>(),
      std::make_shared<PromotionalLanguage>(),
      std::make_shared<VagueAttribution>(),
      std::make_shared<HedgingStack>(),
      std::make_shared<SentenceStarterCascade>(),
      std::make_shared<EmptyTransitionSentence>(),
      std::make_shared<HeadingCapitalisation>(),
  };
}

}  // namespace korvane::rules::german
