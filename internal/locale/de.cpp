// German texts in Swiss usage: "ss" for "ß" (which only the eszett finding
// names), guillemets as quotation marks, and "tief" for the lowest
// confidence.
#include "internal/locale/catalogue.h"

namespace korvane::locale {
namespace {

// In the order of kFindingKeys.
constexpr FindingTemplates kTemplates = {
    // em-dash
    "Gedankenstrich (—) gefunden — KI-Modelle verwenden diesen statt dem Halbgeviertstrich (–) mit Leerzeichen",
    // right-double-quote
    "Englisches Anführungszeichen (”) gefunden — wird in deutscher und Schweizer Typografie nicht verwendet. "
    "KI-Modelle erzeugen englische Anführungszeichen statt „…“ oder «…»",
    // left-single-quote
    "Englisches einfaches Anführungszeichen (‘) gefunden — in deutschen Texten selten. KI-Modelle erzeugen englische "
    "statt gerader Apostrophe",
    // ellipsis
    "Unicode-Auslassungszeichen (…) gefunden — KI-Modelle verwenden das Einzelzeichen statt drei Punkten (...)",
    // non-breaking-space
    "Geschütztes Leerzeichen (U+00A0) gefunden — KI-Modelle fügen geschützte Leerzeichen ein, wo normale Leerzeichen "
    "stehen sollten",
    // zero-width-space
    "Null-Breite-Leerzeichen (U+200B) gefunden — unsichtbares Zeichen, das beim normalen Tippen nicht entsteht. "
    "Hinweis auf KI-generierten Text",
    // hair-space
    "Feinstes Leerzeichen (U+200A) gefunden — typografisches Zeichen, das beim normalen Tippen nicht entsteht",
    // thin-space
    "Schmales Leerzeichen (U+2009) gefunden — typografisches Zeichen, das beim normalen Tippen nicht entsteht",
    // narrow-no-break-space
    "Schmales geschütztes Leerzeichen (U+202F) gefunden — typografisches Zeichen, das beim normalen Tippen nicht "
    "entsteht",
    // bom
    "Byte Order Mark (U+FEFF) gefunden — unsichtbares Zeichen, das nicht im Fliesstext vorkommen sollte",
    // minus-sign
    "Mathematisches Minuszeichen (−, U+2212) gefunden — KI-Modelle verwenden dieses statt des normalen Bindestrichs "
    "(-)",
    // thematic-break
    "Trennlinie in Markdown gefunden — Lernende verwenden in Dokumenten selten horizontale Trennlinien",
    // thematic-break-heading
    "Trennlinie vor Überschrift — ChatGPT fügt häufig horizontale Linien zwischen Abschnitten ein",
    // emoji
    "Emoji gefunden — in akademischen Texten sollten keine Emoji vorkommen",
    // label-colon-list
    "KI-typisches Listenmuster \"Begriff: Beschreibung\" erkannt — %d/%d Einträge (%d%%) verwenden dieses Muster",
    // bold-overuse
    "Absatz enthält %d fettgedruckte Stellen — KI-Modelle verwenden zu viel Fettdruck",
    // skipping-heading-levels
    "Überschrift springt von h%d zu h%d (%d Ebene(n) übersprungen) — KI-Chatbots erzeugen uneinheitliche Überschriften",
    // rule-of-three
    "%d von %d Listen haben genau 3 Einträge (%.0f%%) — KI-Modelle bevorzugen Dreiergruppen",
    // chatgpt-turn-reference
    "ChatGPT-interner Verweis (turn0search) im Text gefunden",
    // chatgpt-content-reference
    "ChatGPT contentReference-Markup im Text gefunden",
    // chatgpt-oai-citation
    "ChatGPT oai_citation-Markup im Text gefunden",
    // chatgpt-attribution-json
    "ChatGPT-Attribution als JSON-Objekt im Text gefunden",
    // chatgpt-attached-file
    "ChatGPT attached_file-Verweis im Text gefunden",
    // grok-card
    "Grok-Card-Markup im Text gefunden",
    // chatgpt-web-reference
    "ChatGPT-Webverweis im Text gefunden",
    // chatgpt-utm-source
    "ChatGPT-Tracking-Parameter (utm_source) in URL gefunden",
    // grok-referrer
    "Grok-Tracking-Parameter (referrer) in URL gefunden",
    // copilot-utm-source
    "Copilot-Tracking-Parameter (utm_source) in URL gefunden",
    // chatbot-response
    "KI-Chatbot-Phrase gefunden: \"%s\"",
    // chatbot-response-de
    "KI-Chatbot-Phrase gefunden: \"%s\"",
    // chatbot-response-fr
    "KI-Chatbot-Phrase gefunden: \"%s\"",
    // bracketed-placeholder
    "Platzhalter in eckigen Klammern gefunden (z.B. [Describe the...], [Quelle einfügen])",
    // url-placeholder
    "URL-Platzhalter gefunden (z.B. INSERT_SOURCE_URL)",
    // date-placeholder
    "Datums-Platzhalter mit XX gefunden (z.B. 2025-XX-XX)",
    // html-comment-placeholder
    "HTML-Kommentar-Platzhalter gefunden (z.B. <!-- Add if available -->)",
    // angle-bracket-placeholder
    "Platzhalter in spitzen Klammern gefunden (z.B. <your name here>)",
    // ellipsis-placeholder
    "Auslassungs-Platzhalter gefunden (z.B. [...insert text here])",
    // ae-umlaut
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // oe-umlaut
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // ue-umlaut
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // ae-umlaut-upper
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // oe-umlaut-upper
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // ue-umlaut-upper
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // ae-umlaut-allcaps
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // oe-umlaut-allcaps
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // ue-umlaut-allcaps
    "\"%s\" gefunden, wo \"%s\" erwartet wird — KI-Modelle erzeugen häufig ASCII-Ersatz statt deutscher Umlaute",
    // ai-vocabulary
    "KI-typischer Wortschatz erkannt — %d Treffer in ~%d Wörtern (%.1f pro 1000 Wörter)",
    // negative-parallelism
    "Negative Parallelkonstruktion gefunden — KI-Modelle verwenden 'nicht nur ... sondern auch' zu häufig",
    // superficial-analysis
    "Oberflächliche Analyse-Phrase gefunden — KI-Modelle fügen vage analytische Phrasen ohne echte Substanz an",
    // promotional-language
    "%d werbliche Begriffe gefunden (%.1f pro 1000 Wörter) — akademische Texte sollten nicht wie Werbung klingen",
    // vague-attribution
    "Vage Quellenangabe gefunden — akademische Texte erfordern konkrete Quellenangaben, nicht namenlose Experten oder "
    "Studien",
    // hedging-stack
    "Abschwächungs-Adverb gefunden — KI-Modelle häufen Unsicherheitsmarker, um sich nicht festzulegen",
    // sentence-starter-cascade
    "Formaler Übergangsmarker am Satzanfang gefunden — KI-Modelle reihen diese wesentlich häufiger aneinander als "
    "menschliche Autorinnen und Autoren",
    // empty-transition-sentence
    "Inhaltsleerer Übergangssatz gefunden — KI-Modelle kündigen den nächsten Abschnitt an, statt ihn zu schreiben",
    // colon-bullet-cascade
    "Doppelpunkt-Listen-Übergang gefunden — %d solcher Strukturen im Dokument; KI-Modelle greifen standardmässig zu "
    "diesem Aufbau",
    // heading-capitalisation-english-style
    "Überschrift in englischer Title-Case-Schreibung — deutsche Überschriften verwenden Satzschreibweise (nur erstes "
    "Wort und Substantive gross)",
    // meta-disclaimer-signature
    "KI-Meta-Disclaimer gefunden — typische Einleitungs-/Schluss-Phrasen von Chat-Assistenten (z. B. «Natürlich! Hier "
    "ist ...», «Ich hoffe, das hilft»)",
    // eszett
    "Eszett (ß) gefunden — im Schweizer Hochdeutsch wird immer \"ss\" verwendet. KI-Modelle, die vor allem mit "
    "deutschem Text (Deutschland) trainiert wurden, erzeugen häufig ß.",
    // german-quotes
    "%s gefunden — im Schweizer Hochdeutsch werden Guillemets (%s) verwendet",
};

}  // namespace

FindingDescriptionMap GermanFindings() { return BuildFindingDescriptions(kTemplates); }

Messages German() {
  return Messages{
      // Usage texts.
      .AppUsage = "KI-generierte Texte in Dokumenten mit heuristischer Analyse erkennen",
      .AppDescription =
          "Vestrel Korvane hilft Lehrkräften, KI-generierte Inhalte in Abgaben durch heuristische Textanalyse zu "
          "erkennen.",
      .AppCopyright = "Copyright © 2026 Vestrel. Alle Rechte vorbehalten.",
      .ArgDocument = "Pfad zum PDF oder Dokument",
      .FlagDisable = "Scanner- oder Regel-IDs zum Deaktivieren (mehrfach möglich)",
      .FlagReport = "Pfad für den PDF-Bericht (optional)",
      .FlagForceOCR = "OCR auf allen Seiten erzwingen, eingebetteten Text ignorieren",
      .FlagVerbose = "Ausführliche Ausgabe aktivieren",
      .FlagLogLevel = "Log-Level: debug, info, warn, error (Standard: warn)",
      .FlagLanguage = "Dokumentsprache: deu, eng, fra (Standard: deu)",
      .FlagUILanguage = "Sprache der Oberfläche: en, de (Standard: automatisch vom Betriebssystem)",
      .FlagLocale = "Zielregion: ch, de, at (Standard: ch). Steuert regionsspezifische Scanner wie swiss-german.",
      .UpdateCmdUsage = "Updates für Korvane prüfen und installieren",
      .UpdateCheckUsage = "Prüfen, ob eine neuere Version verfügbar ist",
      .UpdateApplyUsage = "Neuestes Update herunterladen und installieren",

      // Spinner texts.
      .SpinnerCheckingUpdates = "Suche nach Updates...",
      .SpinnerLoading = "Dokument wird geladen: %s",
      .SpinnerRunning = "%d Scanner werden ausgeführt...",
      .SpinnerGeneratingReport = "PDF-Bericht wird erstellt: %s",
      .SpinnerUpdateCheckFailed = "Update-Prüfung fehlgeschlagen",
      .SpinnerLatestVersion = "Sie verwenden bereits die neueste Version",
      .SpinnerUpdateAvailable = "Update verfügbar!",
      .SpinnerLoadFailed = "Dokument konnte nicht geladen werden",
      .SpinnerLoadSuccess = "%d Zeichen extrahiert (%s)",
      .SpinnerAnalysisFailed = "Analyse fehlgeschlagen",
      .SpinnerAnalysisComplete = "Analyse abgeschlossen — %d Ergebnis(se)",
      .SpinnerReportFailed = "Bericht konnte nicht erstellt werden",
      .SpinnerReportSaved = "Bericht gespeichert: %s",

      // Update texts.
      .UpdateCurrentVersion = "Aktuelle Version: %s",
      .UpdateLabelCurrent = "Aktuell:",
      .UpdateLabelLatest = "Neueste:",
      .UpdateLabelReleased = "Veröffentlicht:",
      .UpdateLabelDownload = "Download:",
      .UpdateBoxTitle = "Update verfügbar",
      .UpdateRunApply = "Führen Sie 'korvane update apply' aus, um automatisch zu aktualisieren.",
      .UpdateNoBinary = "Keine Version für Ihre Plattform verfügbar",
      .UpdateNoBinaryDetail = "Für Ihr Betriebssystem ist keine Version verfügbar.",
      .UpdateNoWritePermission = "Update nicht möglich — keine Schreibrechte",
      .UpdateNoWriteDetail = "Das Programmverzeichnis ist nicht beschreibbar. Versuchen Sie es mit erhöhten Rechten.",
      .UpdateDownloadManually = "Manuell herunterladen: %s",
      .UpdateChecksumFailed = "Update fehlgeschlagen — Prüfsumme stimmt nicht",
      .UpdateChecksumDetail =
          "Die heruntergeladene Datei stimmt nicht mit der erwarteten Prüfsumme überein — bitte erneut versuchen",
      .UpdateFailed = "Update fehlgeschlagen",
      .UpdateSuccessVersion = "Auf %s aktualisiert!",
      .UpdateSuccessDetail = "Korvane wurde von %s auf %s aktualisiert. Bitte neu starten.",
      .PassiveUpdateAvailable = "Update verfügbar: %s (aktuell: %s). Führen Sie 'korvane update apply' aus.",

      // Error prefixes.
      .ErrWrapCheckingUpdates = "Prüfung auf Updates",
      .ErrWrapApplyingUpdate = "Update installieren",
      .ErrWrapInvalidLogLevel = "ungültiges --log-level",
      .ErrWrapConfiguringLogging = "Logging konfigurieren",
      .ErrWrapRegisteringScanners = "Scanner registrieren",
      .ErrWrapLoadingDocument = "Dokument laden",
      .ErrWrapAnalysisFailed = "Analyse fehlgeschlagen",
      .ErrWrapGeneratingReport = "Bericht erstellen",

      // Scan output texts.
      .MissingDocument = "Argument fehlt: <document>",
      .ReportOverwritesDocument = "Der Bericht würde das Dokument überschreiben: %s",
      .ReportOverwritesProgram = "Der Bericht würde korvane selbst überschreiben: %s",
      .OutOfMemory = "Zu wenig Arbeitsspeicher: korvane braucht mehr Speicher, als dieser Prozess nutzen darf",
      .ReportDirectoryMissing = "Das Verzeichnis für den Bericht existiert nicht: %s",
      .ReportDirectoryNotWritable = "Das Verzeichnis für den Bericht ist nicht beschreibbar: %s",
      .FurtherArgumentsNotScanned =
          "%d weitere(s) Argument(e) nicht analysiert — ein Dokument pro Aufruf: jedes in einem eigenen Aufruf "
          "analysieren (siehe die Schleife im README).",
      .NoScanners = "Keine Scanner aktiv — nichts zu analysieren.",
      .NoText = "Aus dem Dokument konnte kein Text gelesen werden — nichts wurde analysiert.",
      .PoorlyRead =
          "Die Texterkennung konnte Seite(n) %s nur zu einem kleinen Teil lesen — dort können Ergebnisse fehlen; bitte "
          "den Scan prüfen.",
      .ReportPoorlyRead =
          "Die Texterkennung konnte Seite(n) %s nur zu einem kleinen Teil lesen — dort können Ergebnisse in diesem "
          "Bericht fehlen; bitte den Scan prüfen.",
      .ReportFailedScans = "%d Scanner fehlgeschlagen — ihre Ergebnisse fehlen in diesem Bericht.",
      .ResultBoxTitle = "Ergebnis",
      .ResultClean = "Keine Auffälligkeiten gefunden. Das Dokument erscheint unauffällig.",
      .BannerTitle = "Vestrel Korvane — KI-Texterkennung",
      .SummaryBoxTitle = "Zusammenfassung",
      .SummaryTotal = "Gesamt:",
      .SummaryTotalCount = "%d Ergebnis(se)",
      .SummaryHigh = "hohe Wahrscheinlichkeit",
      .SummaryMedium = "mittlere Wahrscheinlichkeit",
      .SummaryLow = "tiefe Wahrscheinlichkeit",
      .SummaryWarning = "Warnung:",
      .SummaryFailedScans = "%d Scanner fehlgeschlagen — Details im Protokoll",
      .FindingsTitle = "Ergebnisse",
      .BadgeHigh = " HOCH ",
      .BadgeMedium = " MITTEL ",
      .BadgeLow = " TIEF ",
      .LabelSection = "Abschnitt:",
      .LabelMatch = "Treffer:",
      .LabelContext = "Kontext:",
      .LabelPage = "Seite:",
      .LabelFullSection = "Ganzer Abschnitt:",
      .LabelUnknown = "unbekannt",

      // Report texts.
      .ReportTitle = "Vestrel Korvane Bericht — %s",
      .ReportHeading = "Vestrel Korvane Analysebericht",
      .ReportLabelDocument = "Dokument:",
      .ReportLabelGenerated = "Erstellt:",
      .ReportSummary = "Zusammenfassung",
      .ReportTotalFindings = "Ergebnisse gesamt",
      .ReportHighConfidence = "Hohe Wahrscheinlichkeit",
      .ReportMediumConfidence = "Mittlere Wahrscheinlichkeit",
      .ReportLowConfidence = "Tiefe Wahrscheinlichkeit",
      .ReportOverview = "Übersicht",
      .ReportTableHash = "#",
      .ReportTableScanner = "Scanner",
      .ReportTableConfidence = "Wahrscheinlichkeit",
      .ReportTableLocation = "Stelle",
      .ReportTableText = "Text",
      .ReportPagePrefix = "S. ",
      .ReportDetailedTitle = "Detaillierte Ergebnisse",
      .ReportLabelScanner = "Scanner:",
      .ReportLabelPage = "Seite",
      .ReportPageCounter = "Seite ",
      .ReportPageCounterOf = " von ",
      .ReportCopyright = "© 2026 Vestrel",
      .ReportFooter = "Erstellt von Vestrel Korvane — heuristische Analyse, keine abschliessende Beurteilung.",
      .ReportNoFindings = "Keine Ergebnisse vorhanden",

      .FindingDescriptions = GermanFindings(),
  };
}

}  // namespace korvane::locale
