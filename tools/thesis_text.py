"""The text of a German seminar paper (Hausarbeit) shaped like a real one, for
tools/make-thesis.py: a title page, contents, numbered chapters with
sections, footnotes, a table, a two-column appendix and a declaration.

One paragraph of chapter 5 holds what a student pasted from a chatbot; the
rest is written as a student writes. Blocks, in order:

  ("h1", NUMBER, TITLE)    a chapter; NUMBER "" for an unnumbered one
  ("h2", NUMBER, TITLE)    a section
  ("p", TEXT)              a paragraph; {fn:...} is a footnote, *...* italics
  ("table", CAPTION, ROWS) a table, the first row its head
  ("columns", [BLOCKS])    blocks set in two columns, on a page of their own
"""

TITLE = "Mehrsprachigkeit im Deutschunterricht der Sekundarstufe I"
SUBTITLE = "Eine Befragung von Lehrpersonen an zwei Zürcher Schulen"

TITLE_PAGE = [
    "Universität Zürich",
    "Institut für Erziehungswissenschaft",
    "Seminar: Sprache, Schule und Gesellschaft (Herbstsemester 2023)",
    "Leitung: Prof. Dr. Regula Meier",
]

AUTHOR_LINES = [
    "Hausarbeit",
    "vorgelegt von Lea Brunner",
    "Matrikelnummer 19-712-345",
    "Zürich, 15. Januar 2024",
]

BLOCKS = [
    ("h1", "1", "Einleitung"),
    ("h2", "1.1", "Ausgangslage"),
    ("p", "In den Klassenzimmern der Stadt Zürich sitzen heute Kinder, die zu Hause Albanisch, Portugiesisch, "
          "Tamil, Türkisch oder Tigrinya sprechen. Nach den Zahlen des Bildungsamtes hat mehr als die Hälfte der "
          "Schülerinnen und Schüler der Sekundarstufe I eine andere Erstsprache als Deutsch.{fn:Die Zahl stammt aus "
          "der Bildungsstatistik des Kantons Zürich für das Schuljahr 2022/23 und bezieht sich auf die Volksschule "
          "der Stadt.} Für den Deutschunterricht bedeutet das, dass die Lehrperson selten von gemeinsamen "
          "sprachlichen Voraussetzungen ausgehen kann. Manche Jugendliche schreiben in ihrer Erstsprache flüssig, "
          "andere haben sie nie schreiben gelernt, und einige sind erst seit wenigen Monaten in der Schweiz."),
    ("p", "Lange galt die Herkunftssprache in der Schule vor allem als Hindernis. Wer zu Hause nicht Deutsch "
          "sprach, sollte möglichst schnell und möglichst ausschliesslich Deutsch lernen. Dieses Bild hat sich in der "
          "Fachdiskussion der letzten zwanzig Jahre verschoben. Heute wird häufig betont, dass Kinder ihre "
          "sprachlichen Erfahrungen in den Unterricht einbringen können und dass der Vergleich zwischen Sprachen "
          "das Nachdenken über Sprache fördert. Wie weit diese Sicht in der Praxis angekommen ist, lässt sich aus "
          "der Literatur allerdings nur schwer ablesen."),
    ("h2", "1.2", "Fragestellung und Aufbau der Arbeit"),
    ("p", "Die vorliegende Arbeit geht deshalb von einer einfachen Frage aus: Wie gehen Deutschlehrpersonen an "
          "zwei Zürcher Sekundarschulen mit der Mehrsprachigkeit ihrer Klassen um, und welche Gründe nennen sie für "
          "ihr Vorgehen? Mich interessiert dabei weniger, was die Lehrpersonen über Mehrsprachigkeit denken sollten, "
          "sondern was sie im Unterricht tatsächlich tun und wo sie an Grenzen stossen."),
    ("p", "Im zweiten Kapitel kläre ich die wichtigsten Begriffe und fasse den Forschungsstand zusammen. Das "
          "dritte Kapitel beschreibt die Befragung, die ich im Herbst 2023 durchgeführt habe. Im vierten Kapitel "
          "stelle ich die Ergebnisse dar, im fünften diskutiere ich sie vor dem Hintergrund der Literatur. Die "
          "Arbeit schliesst mit einem kurzen Fazit und einigen Überlegungen dazu, was die Ergebnisse für die "
          "Ausbildung von Lehrpersonen heissen könnten."),
    ("h1", "2", "Theoretischer Hintergrund"),
    ("h2", "2.1", "Begriffe"),
    ("p", "Unter Mehrsprachigkeit verstehe ich in dieser Arbeit die Fähigkeit, im Alltag mehr als eine Sprache zu "
          "gebrauchen, und zwar unabhängig davon, wie gut diese Sprachen beherrscht werden. Diese weite Bestimmung "
          "folgt Gogolin, die von einer \u201elebensweltlichen Mehrsprachigkeit\u201c spricht.{fn:Gogolin "
          "verwendet den Begriff schon in ihrer Studie zum \u201emonolingualen Habitus\u201c der Schule; vgl. "
          "Gogolin 1994, S. 29\u201331.} Gemeint ist also nicht die seltene Person, die zwei Sprachen auf dem "
          "Niveau von Muttersprachlern spricht, sondern der gewöhnliche Fall eines Kindes, das mit der Grossmutter "
          "Serbisch, mit den Geschwistern eine Mischung und in der Schule Deutsch spricht."),
    ("p", "Von der Mehrsprachigkeit der Lernenden ist die Mehrsprachigkeitsdidaktik zu unterscheiden. Darunter "
          "fasse ich Verfahren, mit denen der Unterricht die Sprachen der Klasse bewusst aufgreift, etwa durch "
          "Sprachvergleiche, mehrsprachige Wortlisten oder Texte, die zuerst in der Erstsprache entworfen und dann "
          "auf Deutsch überarbeitet werden. In der Schweiz ist dafür auch der Ausdruck \u201eintegrative "
          "Sprachdidaktik\u201c gebräuchlich. Ich verwende im Folgenden beide Ausdrücke, ohne einen genauen "
          "Unterschied zwischen ihnen zu machen."),
    ("p", "Schliesslich ist der Unterricht in heimatlicher Sprache und Kultur (HSK) zu nennen. Er wird in Zürich "
          "von den Herkunftsländern oder von privaten Trägern angeboten und findet meist am Mittwochnachmittag oder "
          "am Samstag statt. Die Lehrpersonen der Regelklasse haben in der Regel keinen Kontakt zu den "
          "HSK-Lehrpersonen, obwohl der Lehrplan eine Zusammenarbeit ausdrücklich vorsieht."),
    ("h2", "2.2", "Forschungsstand"),
    ("p", "Die Forschung zur Mehrsprachigkeit in der Schule ist in den letzten Jahren stark gewachsen. Ein grosser "
          "Teil der Studien beschäftigt sich mit den Einstellungen von Lehrpersonen. Schroedler und Fischer haben "
          "Lehrpersonen in Deutschland befragt und festgestellt, dass die meisten Mehrsprachigkeit grundsätzlich "
          "positiv beurteilen, im Unterricht aber kaum darauf eingehen.{fn:Schroedler und Fischer (2020) sprechen "
          "hier von einer Lücke zwischen Überzeugung und Handeln; ihre Stichprobe umfasste 1\u00a0070 Lehrpersonen "
          "aller Schulstufen.} Ähnliche Ergebnisse berichten Studien aus Österreich und aus der Schweiz."),
    ("p", "Weniger gut untersucht ist, welche Gründe Lehrpersonen selbst für ihre Zurückhaltung angeben. Häufig "
          "genannt werden fehlende Zeit, fehlendes Material und die Sorge, die Übersicht zu verlieren, wenn in der "
          "Klasse mehrere Sprachen gesprochen werden. Einige Studien zeigen ausserdem, dass Lehrpersonen die "
          "Erstsprachen der Kinder oft gar nicht kennen. Wer nicht weiss, dass ein Schüler Tamil spricht, wird "
          "diese Sprache kaum in den Unterricht einbeziehen."),
    ("p", "Zur Wirkung mehrsprachiger Verfahren auf das Lernen liegen nur wenige belastbare Untersuchungen vor. "
          "Die vorhandenen Studien deuten darauf hin, dass Sprachvergleiche das metasprachliche Wissen fördern "
          "können, also das Wissen über den Bau von Sprachen. Ob sich daraus auch bessere Leistungen im Lesen und "
          "Schreiben auf Deutsch ergeben, ist dagegen umstritten. Hier fehlen vor allem Längsschnittstudien, die "
          "Klassen über mehrere Jahre begleiten."),
    ("h2", "2.3", "Sprachförderung im Zürcher Lehrplan"),
    ("p", "Der Lehrplan 21, der im Kanton Zürich seit dem Schuljahr 2018/19 gilt, erwähnt die Mehrsprachigkeit an "
          "mehreren Stellen. Im Fachbereich Deutsch heisst es, die Schülerinnen und Schüler sollen \u201eSprachen "
          "vergleichen und dabei Gemeinsamkeiten und Unterschiede entdecken\u201c. Zudem wird Deutsch als "
          "Zweitsprache (DaZ) als eigener Förderbereich beschrieben, für den es besonders ausgebildete Lehrpersonen "
          "gibt. Wie diese Vorgaben im Alltag umgesetzt werden, bleibt weitgehend den Schulen überlassen."),
    ("h1", "3", "Methode"),
    ("h2", "3.1", "Stichprobe"),
    ("p", "Für die Befragung habe ich Deutschlehrpersonen an zwei Sekundarschulen angefragt, die ich aus meinen "
          "Praktika kenne. Die eine Schule liegt in einem Quartier mit vielen zugewanderten Familien, die andere in "
          "einem gemischten Wohngebiet am Stadtrand. Insgesamt haben sich acht Lehrpersonen bereit erklärt, an einem "
          "Gespräch teilzunehmen. Tabelle 1 gibt einen Überblick über die Befragten; die Namen sind geändert."),
    ("table", "Tabelle 1: Die befragten Lehrpersonen",
     [["Name", "Schule", "Dienstjahre", "Sprachen", "DaZ-Ausbildung"],
      ["Frau Keller", "A", "24", "Deutsch, Französisch", "nein"],
      ["Herr Bajrami", "A", "6", "Deutsch, Albanisch", "ja"],
      ["Frau Rossi", "A", "11", "Deutsch, Italienisch", "nein"],
      ["Herr Suter", "A", "3", "Deutsch, Englisch", "nein"],
      ["Frau Oliveira", "B", "15", "Deutsch, Portugiesisch", "ja"],
      ["Frau Huber", "B", "31", "Deutsch", "nein"],
      ["Herr Lang", "B", "9", "Deutsch, Spanisch", "nein"],
      ["Frau Widmer", "B", "2", "Deutsch, Englisch", "ja"]]),
    ("p", "Die Stichprobe ist klein und nicht repräsentativ. Sie umfasst aber Lehrpersonen mit sehr "
          "unterschiedlicher Erfahrung, und drei von ihnen sind selbst mehrsprachig aufgewachsen. Damit lassen sich "
          "zumindest einige der Unterschiede sichtbar machen, die in grösseren Befragungen oft verloren gehen."),
    ("h2", "3.2", "Leitfaden und Durchführung"),
    ("p", "Die Gespräche folgten einem Leitfaden mit vier Teilen (siehe Anhang). Zuerst fragte ich nach den "
          "Klassen und ihrer sprachlichen Zusammensetzung, dann nach konkreten Unterrichtssituationen, in denen "
          "andere Sprachen als Deutsch eine Rolle spielten. Der dritte Teil galt den Hindernissen, der vierte den "
          "Wünschen an die Schule und an die Ausbildung. Die Gespräche dauerten zwischen 35 und 55 Minuten und "
          "fanden im Oktober und November 2023 in den Schulhäusern statt."),
    ("p", "Alle Gespräche wurden mit dem Einverständnis der Befragten aufgenommen und anschliessend "
          "wörtlich verschriftet. Schweizerdeutsche Äusserungen habe ich dabei ins Hochdeutsche übertragen, "
          "soweit das ohne Verlust an Bedeutung möglich war.{fn:Wo eine Übertragung den Sinn verändert hätte, "
          "steht die mundartliche Form in Klammern hinter dem Zitat.}"),
    ("h2", "3.3", "Auswertung"),
    ("p", "Die Verschriftungen habe ich mit einer inhaltlich strukturierenden Inhaltsanalyse nach Kuckartz "
          "ausgewertet. Die Hauptkategorien ergaben sich aus dem Leitfaden, die Unterkategorien habe ich am Material "
          "entwickelt. Um die Zuordnung zu prüfen, hat eine Mitstudentin zwei der acht Gespräche unabhängig von mir "
          "codiert. Wo wir uns nicht einig waren, haben wir die Stellen gemeinsam besprochen und die Definitionen "
          "der Kategorien angepasst."),
    ("h1", "4", "Ergebnisse"),
    ("h2", "4.1", "Haltungen der Lehrpersonen"),
    ("p", "Alle acht Lehrpersonen äusserten sich grundsätzlich wohlwollend über die Mehrsprachigkeit ihrer "
          "Klassen. Frau Keller sagte etwa: \u201eDie Kinder bringen so viel mit, das wäre eigentlich ein Schatz, "
          "wenn man ihn nur heben könnte.\u201c Gleichzeitig betonten fast alle, dass das Ziel des "
          "Deutschunterrichts der sichere Gebrauch der deutschen Standardsprache sei. Herr Suter formulierte es so: "
          "\u201eAm Ende müssen sie eine Bewerbung auf Deutsch schreiben können, nicht auf Albanisch.\u201c"),
    ("p", "Auffällig ist, dass die drei Lehrpersonen, die selbst mehrsprachig aufgewachsen sind, genauer über die "
          "Sprachen ihrer Schülerinnen und Schüler Bescheid wussten. Herr Bajrami konnte für jede seiner Klassen "
          "angeben, welche Sprachen dort gesprochen werden und wer in welcher Sprache lesen und schreiben kann. Frau "
          "Huber dagegen gab an, sie wisse es \u201eehrlich gesagt nicht so genau\u201c, weil die Kinder "
          "untereinander ohnehin Deutsch oder Schweizerdeutsch sprächen."),
    ("h2", "4.2", "Unterrichtspraxis"),
    ("p", "In der Praxis kommen andere Sprachen als Deutsch vor allem in drei Situationen vor: bei der Einführung "
          "neuer Wörter, bei grammatischen Themen und bei der Arbeit mit Texten aus anderen Kulturen. Mehrere "
          "Lehrpersonen berichteten, dass sie bei der Behandlung der Satzglieder fragen, wie ein Satz in anderen "
          "Sprachen gebaut ist. Frau Rossi lässt die Klasse zu Beginn des Schuljahres ein mehrsprachiges Plakat "
          "mit Begrüssungen gestalten, das dann im Zimmer hängen bleibt."),
    ("p", "Ausführlichere Verfahren, etwa Schreibaufträge, bei denen ein Text zuerst in der Erstsprache entworfen "
          "wird, hat nur Frau Oliveira ausprobiert. Sie berichtete, dass gerade schwächere Schülerinnen dadurch "
          "längere und besser gegliederte Texte geschrieben hätten. Zugleich sei es für sie schwierig gewesen, die "
          "Entwürfe zu beurteilen, weil sie nur eine der beteiligten Sprachen verstehe.{fn:Frau Oliveira hat den "
          "Auftrag in einer zweiten Klasse mit zwölf Jugendlichen durchgeführt; die Entwürfe waren in fünf "
          "Sprachen geschrieben.}"),
    ("h2", "4.3", "Hindernisse"),
    ("p", "Als grösstes Hindernis nannten sieben von acht Befragten die fehlende Zeit. Der Stoff des Lehrplans sei "
          "umfangreich, und die Vorbereitung auf die Berufswahl und die Aufnahmeprüfungen lasse wenig Raum für "
          "Versuche. Fünf Lehrpersonen vermissten geeignetes Material, das ohne grossen Aufwand im Unterricht "
          "eingesetzt werden kann. Zwei äusserten die Sorge, dass Kinder mit wenig Deutschkenntnissen sich noch "
          "stärker auf ihre Erstsprache zurückziehen könnten, wenn diese im Unterricht Platz bekommt."),
    ("p", "Bemerkenswert ist, dass nur eine Lehrperson die Zusammenarbeit mit dem HSK-Unterricht erwähnte, und "
          "zwar als etwas, das es an ihrer Schule nicht gebe. Keine der Befragten wusste, welche HSK-Kurse ihre "
          "Schülerinnen und Schüler besuchen. Die beiden Welten, so scheint es, bestehen nebeneinander, ohne "
          "voneinander Notiz zu nehmen."),
    ("h1", "5", "Diskussion"),
    ("p", "Die Ergebnisse bestätigen im Wesentlichen das Bild, das die Forschung zeichnet: Die Lehrpersonen sehen "
          "die Mehrsprachigkeit ihrer Klassen positiv, nutzen sie aber nur vereinzelt. Auch die genannten Gründe, "
          "vor allem Zeit und Material, decken sich mit den Befunden von Schroedler und Fischer. Neu ist an meinen "
          "Ergebnissen vielleicht, wie deutlich die eigene Sprachbiografie der Lehrpersonen ihr Wissen über die "
          "Klasse prägt."),
    ("p", "Bei der Vorbereitung dieses Kapitels habe ich einen Chatbot gefragt, wie er die Frage nach dem Nutzen "
          "der Herkunftssprachen beurteile. Seine Antwort steht in Anhang B. Ich gebe sie wieder, weil sie zeigt, wie "
          "vorsichtig solche Werkzeuge mit wertenden Fragen umgehen, und weil die darin genannten Argumente im Grunde "
          "denen der Lehrpersonen entsprachen."),
    ("p", "Für die Ausbildung von Lehrpersonen lässt sich aus den Gesprächen vor allem eines ableiten: Es genügt "
          "nicht, die Vorteile der Mehrsprachigkeit zu betonen. Angehende Lehrpersonen brauchen konkrete Verfahren, "
          "die sich mit wenig Aufwand in den Unterricht einbauen lassen, und sie brauchen Gelegenheiten, die Sprachen "
          "ihrer künftigen Klassen kennenzulernen. Ein einfacher erster Schritt wäre, zu Beginn jedes Schuljahres zu "
          "erfragen, welche Sprachen die Kinder sprechen und in welchen sie lesen und schreiben können."),
    ("p", "Die Aussagekraft der Arbeit ist begrenzt. Acht Gespräche an zwei Schulen erlauben keine "
          "Verallgemeinerung, und es ist anzunehmen, dass sich vor allem Lehrpersonen gemeldet haben, die dem Thema "
          "gegenüber offen sind. Zudem habe ich nur erfragt, was die Lehrpersonen über ihren Unterricht berichten; "
          "ob sie im Unterricht auch so handeln, liesse sich nur durch Beobachtungen klären."),
    ("h1", "6", "Fazit"),
    ("p", "Die befragten Lehrpersonen stehen der Mehrsprachigkeit ihrer Klassen offen gegenüber, doch im "
          "Unterricht bleibt sie meist eine Randerscheinung. Wo sie aufgegriffen wird, geschieht das oft spontan und "
          "ohne Plan. Die Gründe dafür liegen weniger in der Haltung der Lehrpersonen als in den Bedingungen, unter "
          "denen sie arbeiten. Wer will, dass die Sprachen der Kinder in der Schule ihren Platz finden, muss deshalb "
          "bei diesen Bedingungen ansetzen: bei der Zeit, beim Material und bei der Zusammenarbeit mit dem "
          "HSK-Unterricht."),
    ("p", "Für weitere Arbeiten wäre es lohnend, Unterricht in mehrsprachigen Klassen über einen längeren Zeitraum "
          "zu beobachten und die Sicht der Schülerinnen und Schüler einzubeziehen. Gerade sie kamen in meiner "
          "Befragung nur indirekt vor, obwohl es um ihre Sprachen geht."),
    ("h1", "", "Literaturverzeichnis"),
    ("p", "Gogolin, Ingrid (1994): *Der monolinguale Habitus der multilingualen Schule*. Münster: Waxmann."),
    ("p", "Kuckartz, Udo (2018): *Qualitative Inhaltsanalyse. Methoden, Praxis, Computerunterstützung*. 4. Aufl. "
          "Weinheim: Beltz Juventa."),
    ("p", "Schroedler, Tobias; Fischer, Nele (2020): The role of beliefs in teacher professionalisation for "
          "multilingual classroom settings. In: *European Journal of Applied Linguistics* 8 (1), S. 49\u201372."),
    ("p", "Bildungsdirektion des Kantons Zürich (2017): *Lehrplan 21. Volksschule Kanton Zürich*. Zürich: "
          "Lehrmittelverlag."),
    ("p", "Schader, Basil (2013): *Sprachenvielfalt als Chance. Das Handbuch*. 2. Aufl. Zürich: Orell Füssli."),
    ("columns", [
        ("h1", "", "Anhang A: Interviewleitfaden"),
        ("p", "Teil 1: Klasse. Wie viele Schülerinnen und Schüler unterrichten Sie im Fach Deutsch? Welche "
              "Sprachen werden in Ihren Klassen gesprochen? Woher wissen Sie das? Gibt es Kinder, die in ihrer "
              "Erstsprache lesen und schreiben können?"),
        ("p", "Teil 2: Unterricht. Erzählen Sie von einer Stunde, in der eine andere Sprache als Deutsch eine Rolle "
              "gespielt hat. Wer hat die Sprache ins Spiel gebracht? Wie haben die anderen Kinder reagiert? Würden "
              "Sie es wieder so machen?"),
        ("p", "Teil 3: Hindernisse. Was hält Sie davon ab, die Sprachen der Klasse öfter einzubeziehen? Gab es "
              "Situationen, in denen der Gebrauch einer anderen Sprache zu Schwierigkeiten geführt hat? Wie haben "
              "Sie darauf reagiert?"),
        ("p", "Teil 4: Wünsche. Was würde Ihnen helfen? Welche Unterstützung erwarten Sie von der Schulleitung, "
              "von der Stadt oder von der Pädagogischen Hochschule? Was hätten Sie in Ihrer Ausbildung gerne "
              "gelernt?"),
        ("p", "Abschluss. Gibt es etwas, das Sie noch sagen möchten und nach dem ich nicht gefragt habe? Darf ich "
              "mich bei Rückfragen noch einmal bei Ihnen melden?"),
        ("h1", "", "Anhang B: Antwort des Chatbots"),
        ("p", "Frage: Ist es sinnvoll, die Herkunftssprachen der Kinder in den Deutschunterricht einzubeziehen?"),
        ("p", "Antwort: Als KI-Sprachmodell kann ich keine persönlichen Meinungen äussern, aber ich kann einige "
              "Argumente für und gegen den Einbezug der Herkunftssprachen zusammenfassen. Dafür spricht, dass Kinder "
              "ihr Wissen über Sprache nutzen können und sich mit ihrer Herkunft ernst genommen fühlen. Dagegen "
              "spricht, dass die Zeit im Unterricht knapp ist und Lehrpersonen die Sprachen oft nicht kennen."),
    ]),
    ("h1", "", "Selbständigkeitserklärung"),
    ("p", "Ich erkläre hiermit, dass ich die vorliegende Arbeit selbständig verfasst und keine anderen als die "
          "angegebenen Quellen und Hilfsmittel benutzt habe. Alle Stellen, die wörtlich oder sinngemäss aus Quellen "
          "entnommen wurden, habe ich als solche kenntlich gemacht. Die Arbeit wurde bisher in gleicher oder "
          "ähnlicher Form keiner anderen Prüfungsbehörde vorgelegt."),
    ("p", "Zürich, 15. Januar 2024, Lea Brunner"),
]
