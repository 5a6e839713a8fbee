#include "cmd/korvane/cli.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "cmd/korvane/build_info.h"
#include "cmd/korvane/output.h"
#include "cmd/korvane/scan.h"
#include "cmd/korvane/update_commands.h"
#include "internal/locale/locale.h"
#include "internal/platform/context/context.h"
#include "internal/platform/term/printers.h"
#include "internal/platform/term/visible.h"

namespace korvane::cli {
namespace {

constexpr char kHelpUsage[] = "show help";
constexpr char kHelpCommandUsage[] = "Shows a list of commands or help for one command";
constexpr char kVersionUsage[] = "print the version";

// The parsed command tree and where each command's values went.
struct Tree {
  CLI::App root;
  RootValues values;
  CLI::App* update = nullptr;
  CLI::App* check = nullptr;
  CLI::App* apply = nullptr;
  // The help command under the root and under update, with its topic.
  struct Help {
    CLI::App* command = nullptr;
    std::vector<std::string> topic;
  };
  Help root_help;
  Help update_help;
  // The --disable values as given, before they are split at commas.
  std::vector<std::string> disable;
  // Words after the last word of update, check or apply; nothing reads
  // them. (Those after the document are RootValues::further.)
  std::vector<std::string> ignored;
  // Commands whose names closed while the command line was read.
  std::vector<CLI::App*> closed;
};

// Usage lines show a positional whose type name is in angle brackets by
// that name: the root reads "<document>", not CLI11's "[document...]".
class Formatter : public CLI::Formatter {
 public:
  std::string make_option_usage(const CLI::Option* opt) const override {
    const std::string name = opt->get_type_name();
    return name.starts_with('<') ? name : CLI::Formatter::make_option_usage(opt);
  }
};

// Only the first word of a command may name a sub-command. Once a word is
// taken otherwise (the document; an unknown word under update), or an
// action without sub-commands starts, the command names not yet used there
// and above close: later words are ignored, never commands.
void CloseCommandNames(Tree& t, CLI::App& from) {
  for (CLI::App* app = &from; app != nullptr; app = app->get_parent()) {
    for (CLI::App* sub : app->get_subcommands({})) {
      if (sub->get_name().empty() || sub->parsed() || sub->get_disabled()) continue;
      sub->disabled();
      t.closed.push_back(sub);
    }
  }
}

void ReopenCommandNames(Tree& t) {
  for (CLI::App* sub : t.closed) sub->disabled(false);
  t.closed.clear();
}

// CLI11 gives a positional to a validator before it takes it; this one
// closes the command names behind that word.
CLI::Validator ClosesCommandNames(Tree& t, CLI::App& command) {
  return CLI::Validator(
      [&t, &command](std::string&) {
        CloseCommandNames(t, command);
        return std::string();
      },
      "");
}

// A hidden sink, `words`, for the words `command` does not take, so that
// they are no usage error; options it does not know still are.
CLI::Option* IgnoreFurtherWords(CLI::App& command, std::vector<std::string>& words) {
  CLI::App* sink = command.add_option_group("");
  sink->validate_positionals();
  return sink->add_option("ignored", words);
}

void AddHelpCommand(CLI::App& parent, Tree::Help& help) {
  help.command = parent.add_subcommand("help", kHelpCommandUsage);
  help.command->alias("h");
  help.command->add_option("command", help.topic, "[command]");
}

void BuildTree(Tree& t, const locale::Messages& m) {
  CLI::App& app = t.root;
  app.name(std::string(kProgramName));
  app.description(std::string(kProgramName) + " - " + m.AppUsage + "\n\n" + m.AppDescription);
  app.footer(m.AppCopyright);
  app.set_help_flag("-h,--help", kHelpUsage);
  app.set_version_flag("--version", std::string(kProgramName) + " version " + std::string(BuildVersion()),
                       kVersionUsage);
  app.formatter(std::make_shared<Formatter>());
  app.validate_positionals();

  app.add_option("document", t.values.document, m.ArgDocument)
      ->type_name("<document>")
      ->check(ClosesCommandNames(t, app));
  IgnoreFurtherWords(app, t.values.further);
  app.add_option("-d,--disable", t.disable, m.FlagDisable)->allow_extra_args(false)->envname("KORVANE_DISABLE");
  app.add_option("-r,--report", t.values.report, m.FlagReport)->envname("KORVANE_REPORT");
  app.add_flag("--force-ocr", t.values.force_ocr, m.FlagForceOCR);
  app.add_flag("-v,--verbose", t.values.verbose, m.FlagVerbose);
  app.add_option("--log-level", t.values.log_level, m.FlagLogLevel)
      ->envname("KORVANE_LOG_LEVEL")
      ->capture_default_str();
  app.add_option("-l,--language", t.values.language, m.FlagLanguage)
      ->envname("KORVANE_LANGUAGE")
      ->capture_default_str();
  app.add_option("--ui-language", t.values.ui_language, m.FlagUILanguage)->envname("KORVANE_UI_LANGUAGE");
  app.add_option("--locale", t.values.locale, m.FlagLocale)->envname("KORVANE_LOCALE")->capture_default_str();

  t.update = app.add_subcommand("update", m.UpdateCmdUsage);
  t.check = t.update->add_subcommand("check", m.UpdateCheckUsage);
  t.apply = t.update->add_subcommand("apply", m.UpdateApplyUsage);
  // "update foo" shows the help of update, as "update" alone does.
  IgnoreFurtherWords(*t.update, t.ignored)->check(ClosesCommandNames(t, *t.update));
  for (CLI::App* action : {t.check, t.apply}) {
    action->preparse_callback([&t, action](std::size_t) { CloseCommandNames(t, *action); });
    IgnoreFurtherWords(*action, t.ignored);
  }
  AddHelpCommand(*t.update, t.update_help);
  AddHelpCommand(app, t.root_help);
}

// Boolean flags read their environment variable here, with the usual
// boolean words, because an unreadable value must be an error.
Status ApplyBoolEnv(const CLI::App& app, std::string_view flag, const char* env, bool& value) {
  if (app.count(std::string(flag)) > 0) return {};
  const char* raw = std::getenv(env);
  if (raw == nullptr) return {};
  std::optional<bool> parsed = ParseBoolWord(raw);
  if (!parsed) {
    return Fail("could not parse \"" + std::string(raw) + "\" as bool value from env " + env + " for flag " +
                std::string(flag.substr(2)));
  }
  value = *parsed;
  return {};
}

// Each value split at every comma, empty parts kept ("a,,b" gives three
// entries); CLI11's own delimiter would drop them.
std::vector<std::string> SplitAtCommas(const std::vector<std::string>& values) {
  std::vector<std::string> parts;
  for (const std::string& value : values) {
    std::size_t start = 0;
    for (std::size_t comma = value.find(','); comma != std::string::npos; comma = value.find(',', start)) {
      parts.push_back(value.substr(start, comma - start));
      start = comma + 1;
    }
    parts.push_back(value.substr(start));
  }
  return parts;
}

// The help of one command itself (App::help would show that of the
// sub-command that was parsed).
std::string HelpOf(const CLI::App& command) {
  std::string path = command.get_name();
  for (const CLI::App* p = command.get_parent(); p != nullptr; p = p->get_parent()) path = p->get_name() + " " + path;
  return command.get_formatter()->make_help(&command, path, CLI::AppFormatMode::Normal);
}

// The help command: its parent's help, or that of the named sub-command.
Status ShowHelp(const CLI::App& parent, const std::vector<std::string>& topic) {
  if (topic.empty()) {
    std::cout << HelpOf(parent);
    return {};
  }
  for (const CLI::App* sub : parent.get_subcommands({})) {
    if (sub->check_name(topic.front())) {
      std::cout << HelpOf(*sub);
      return {};
    }
  }
  return Fail("No help topic for '" + topic.front() + "'");
}

Status Dispatch(Tree& t, const Context& ctx, const locale::Messages& m, const update::Checker& checker) {
  if (t.root_help.command->parsed()) {
    // CLI11 takes a topic that names a sibling command as that command.
    std::vector<std::string> topic = t.root_help.topic;
    if (topic.empty() && t.update->parsed()) topic = {"update"};
    return ShowHelp(t.root, topic);
  }
  if (t.update->parsed()) {
    if (t.update_help.command->parsed()) return ShowHelp(*t.update, t.update_help.topic);
    if (t.check->parsed()) return RunUpdateCheck(ctx, checker, m);
    if (t.apply->parsed()) return RunUpdateApply(ctx, checker, m);
    std::cout << HelpOf(*t.update);
    return {};
  }
  if (Status st = ApplyBoolEnv(t.root, "--force-ocr", "KORVANE_FORCE_OCR", t.values.force_ocr); !st) return st;
  if (Status st = ApplyBoolEnv(t.root, "--verbose", "KORVANE_VERBOSE", t.values.verbose); !st) return st;
  t.values.disable = SplitAtCommas(t.disable);
  return Run(ctx, t.values, m, checker);
}

// Every help lists all commands, so the names closed while reading open
// again however the parse ends.
void Parse(Tree& t, int argc, const char* const* argv) {
  struct Reopen {
    Tree& t;
    ~Reopen() { ReopenCommandNames(t); }
  } reopen{t};
  t.root.parse(argc, argv);
}

std::string StartupLanguage() {
  const char* env = std::getenv("KORVANE_UI_LANGUAGE");
  if (env != nullptr && *env != '\0') return env;
  return locale::DetectUILanguage();
}

}  // namespace

std::optional<bool> ParseBoolWord(std::string_view value) {
  static constexpr std::string_view kTrue[] = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::string_view kFalse[] = {"", "0", "f", "F", "FALSE", "false", "False"};
  for (std::string_view w : kTrue) {
    if (value == w) return true;
  }
  for (std::string_view w : kFalse) {
    if (value == w) return false;
  }
  return std::nullopt;
}

int Main(int argc, const char* const* argv) {
  // Built before the command line is read, so a missing configuration
  // directory stops even --help.
  StatusOr<update::Checker> checker = update::New(UpdateCheckerConfig());
  if (!checker) {
    term::PrintError(term::Visible(checker.error().message()));
    return 1;
  }
  const locale::Messages messages = locale::Get(StartupLanguage());
  EndOnOutOfMemory(messages);
  auto tree = std::make_unique<Tree>();
  BuildTree(*tree, messages);
  try {
    Parse(*tree, argc, argv);
  } catch (const CLI::CallForHelp&) {
    // App::help shows the help of the innermost parsed command.
    std::cout << tree->root.help();
    return 0;
  } catch (const CLI::CallForVersion& e) {
    std::cout << e.what() << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    const std::string shown = term::Visible(e.what());
    std::cerr << "Incorrect Usage: " << shown << "\n\n" << tree->root.help();
    term::PrintError(shown);
    return 1;
  }
  Status st = Dispatch(*tree, Context::Background(), messages, *checker);
  if (!st) {
    // Error messages carry file names, option values and the causes that
    // tools and the system give: outside text.
    term::PrintError(term::Visible(st.error().message()));
    return 1;
  }
  return 0;
}

}  // namespace korvane::cli
