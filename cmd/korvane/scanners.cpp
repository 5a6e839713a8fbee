#include "cmd/korvane/scanners.h"

#include <memory>

#include "internal/scanner/rules/common/boldoveruse.h"
#include "internal/scanner/rules/common/chatbotphrases.h"
#include "internal/scanner/rules/common/chatgptartifacts.h"
#include "internal/scanner/rules/common/colonbulletcascade.h"
#include "internal/scanner/rules/common/ellipsis.h"
#include "internal/scanner/rules/common/emdash.h"
#include "internal/scanner/rules/common/emoji.h"
#include "internal/scanner/rules/common/endashwordjoin.h"
#include "internal/scanner/rules/common/invisiblespace.h"
#include "internal/scanner/rules/common/labellist.h"
#include "internal/scanner/rules/common/metadisclaimersignature.h"
#include "internal/scanner/rules/common/minussign.h"
#include "internal/scanner/rules/common/nonbreakingspace.h"
#include "internal/scanner/rules/common/placeholdertext.h"
#include "internal/scanner/rules/common/ruleofthree.h"
#include "internal/scanner/rules/common/skippingheadinglevels.h"
#include "internal/scanner/rules/common/smartquotes.h"
#include "internal/scanner/rules/common/thematicbreak.h"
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
#include "internal/scanner/rules/swissgerman/swiss_german.h"

namespace korvane::cli {

std::vector<scanner::ScannerPtr> RegisteredScanners(std::string_view region) {
  namespace c = rules::common;
  namespace g = rules::german;
  // The order does not decide the run order: the selection is sorted by ID.
  std::vector<scanner::ScannerPtr> list = {
      std::make_shared<g::German>(),
      std::make_shared<g::AIVocabulary>(),
      std::make_shared<g::NegativeParallelism>(),
      std::make_shared<g::SuperficialAnalysis>(),
      std::make_shared<g::PromotionalLanguage>(),
      std::make_shared<g::VagueAttribution>(),
      std::make_shared<g::HedgingStack>(),
      std::make_shared<g::SentenceStarterCascade>(),
      std::make_shared<g::EmptyTransitionSentence>(),
      std::make_shared<g::HeadingCapitalisation>(),
      std::make_shared<c::EmDash>(),
      std::make_shared<c::EnDashWordJoin>(),
      std::make_shared<c::SmartQuotes>(),
      std::make_shared<c::Ellipsis>(),
      std::make_shared<c::NonBreakingSpace>(),
      std::make_shared<c::InvisibleSpace>(),
      std::make_shared<c::MinusSign>(),
      std::make_shared<c::LabelList>(),
      std::make_shared<c::ColonBulletCascade>(),
      std::make_shared<c::ChatGPTArtifacts>(),
      std::make_shared<c::ChatbotPhrases>(),
      std::make_shared<c::MetaDisclaimerSignature>(),
      std::make_shared<c::PlaceholderText>(),
      std::make_shared<c::BoldOveruse>(),
      std::make_shared<c::ThematicBreak>(),
      std::make_shared<c::Emoji>(),
      std::make_shared<c::SkippingHeadingLevels>(),
      std::make_shared<c::RuleOfThree>(),
  };
  if (region == "ch") list.push_back(std::make_shared<rules::swissgerman::SwissGerman>());
  return list;
}

}  // namespace korvane::cli
