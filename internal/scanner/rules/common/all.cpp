/*
 * Builds the list of language-independent rule scanners as fresh shared instances. Each rule type
 * appears once, in the order fixed here, and the tests check that order by ID. Every call
 * constructs new objects. Registering the result of two calls in one Registry would fail at the
 * first repeated ID, because Register rejects duplicates and each class reports the same ID on
 * every instance.
 */
#include "internal/scanner/rules/common/all.h"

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

namespace korvane::rules::common {

std::vector<scanner::ScannerPtr> All() {
  // The order here is the registration order. Registry selection re-sorts by ID, but the ID list
  // in all_test.cpp checks this order directly.
  return {
      std::make_shared<EmDash>(),
      std::make_shared<EnDashWordJoin>(),
      std::make_shared<SmartQuotes>(),
      std::make_shared<Ellipsis>(),
      std::make_shared<NonBreakingSpace>(),
      std::make_shared<InvisibleSpace>(),
      std::make_shared<MinusSign>(),
      std::make_shared<LabelList>(),
      std::make_shared<ColonBulletCascade>(),
      std::make_shared<ChatGPTArtifacts>(),
      std::make_shared<ChatbotPhrases>(),
      std::make_shared<MetaDisclaimerSignature>(),
      std::make_shared<PlaceholderText>(),
      std::make_shared<BoldOveruse>(),
      std::make_shared<ThematicBreak>(),
      std::make_shared<Emoji>(),
      std::make_shared<SkippingHeadingLevels>(),
      std::make_shared<RuleOfThree>(),
  };
}

}  // namespace korvane::rules::common
