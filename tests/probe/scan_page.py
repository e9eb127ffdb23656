"""Makes a scanned-looking page for the recognition checks: a heading, a small ruled table and two
columns of text in one language, printed by LibreOffice, drawn at 300 dpi by pdftoppm and put
into a PDF of its own as a picture turned by a small angle (as a sheet lies a little askew on a
scanner). Also writes the text of the page in reading order (heading, the table row by row, the
left column, then the right one), the reference the recognised text is measured against.

    scan_page.py LANG OUT_DIR      writes OUT_DIR/LANG.pdf, OUT_DIR/LANG.txt, OUT_DIR/LANG.jpg

LANG is one of the program's ten codes. OUT_DIR/LANG.jpg is the page picture before it is
turned. Needs soffice and pdftoppm.

Also a module: character_error(reference, recognised) is the edit distance of the two texts,
blanks ignored, divided by the reference's length.
"""
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pdf_objects import write_pdf  # noqa: E402

# The page lies this many degrees askew on the scanner glass.
SKEW_DEGREES = 0.6
# The page is drawn at the resolution of an office scanner.
SCAN_DPI = 300

# Per language: heading, table rows (a header row and two rows of three cells), left column,
# right column. The columns are separate paragraphs of ordinary prose.
TEXTS = {
    "eng": ("Annual Report of the Harbour Board",
            [["Item", "Quantity", "Price"], ["Timber", "120", "45.50"], ["Granite", "36", "210.00"]],
            "The harbour board met in the spring to discuss the repair of the northern pier. "
            "Several members asked whether the old timber could be saved, and the engineer "
            "explained that most of it had rotted after years of storms. A new design was "
            "presented, with granite blocks at the base and steel railings along the edge.",
            "The cost of the work will be shared between the town and the fishing "
            "cooperative. Boats will moor in the southern basin while the pier is closed, and "
            "the ferry keeps its usual timetable. The board expects the new pier to open before "
            "the summer festival, when visitors fill every street of the old quarter."),
    "deu": ("Jahresbericht der Stadtbücherei",
            [["Bereich", "Anzahl", "Kosten"], ["Bücher", "480", "2.150"], ["Zeitschriften", "75", "890"]],
            "Die Bücherei öffnet ab März schon um acht Uhr, damit Schüler vor dem Unterricht "
            "lesen können. Im Erdgeschoß gibt es nun größere Tische, und die Fenster zur "
            "Straße wurden erneuert. Viele Besucher äußerten sich zufrieden über die ruhige "
            "Atmosphäre und die freundliche Beratung.",
            "Für das nächste Jahr plant die Leitung eine Reihe von Lesungen mit Autoren aus der "
            "Region. Außerdem sollen ältere Bestände digitalisiert werden, damit Forscher sie "
            "von zu Hause aus nutzen können. Die Gebühren für Jugendliche bleiben unverändert, "
            "und der Ausweis für Familien wird günstiger."),
    "pol": ("Sprawozdanie z prac rady osiedla",
            [["Zadanie", "Liczba", "Koszt"], ["Ławki", "24", "3.600"], ["Drzewa", "58", "1.740"]],
            "Rada osiedla spotkała się w środę, aby omówić remont placu zabaw i nowe ławki przy "
            "alejce. Mieszkańcy zgłosili, że oświetlenie jest zbyt słabe, zwłaszcza jesienią, "
            "gdy wcześnie zapada zmrok. Ustalono, że przed zimą zostaną wymienione lampy wzdłuż "
            "głównej ścieżki.",
            "Wiosną posadzimy także drzewa przy szkole, a dzieci pomogą w podlewaniu młodych "
            "sadzonek. Koszt prac pokryje budżet miasta oraz zbiórka wśród sąsiadów. Następne "
            "zebranie odbędzie się w październiku, a każdy może przynieść własne pomysły "
            "dotyczące zieleni i bezpieczeństwa na ulicach."),
    "nld": ("Jaarverslag van de roeivereniging",
            [["Onderdeel", "Aantal", "Bedrag"], ["Boten", "14", "8.400"], ["Riemen", "60", "1.320"]],
            "De vereniging groeide dit jaar met veertig nieuwe leden, vooral studenten uit de "
            "stad. Het botenhuis aan de rivier kreeg een nieuw dak en de steiger werd verlengd, "
            "zodat twee ploegen tegelijk kunnen vertrekken. Op zaterdag is de kantine weer "
            "open voor familie en vrienden.",
            "In het voorjaar organiseren wij een wedstrijd tegen de club uit Utrecht. De "
            "trainers vragen iedereen om op tijd aanwezig te zijn en de boten na afloop goed "
            "schoon te maken. Wie wil helpen bij het onderhoud kan zich melden bij het bestuur, "
            "dat elke eerste maandag van de maand vergadert."),
    "fra": ("Rapport annuel du jardin botanique",
            [["Secteur", "Nombre", "Prix"], ["Arbres", "85", "4.250"], ["Serres", "3", "12.900"]],
            "Le jardin a accueilli cette année plus de visiteurs que jamais, grâce à la "
            "nouvelle serre tropicale. Les élèves des écoles voisines viennent chaque semaine "
            "étudier les plantes et préparer des herbiers. Les jardiniers ont aussi restauré "
            "la fontaine près de l'entrée principale.",
            "Pour l'été prochain, nous prévoyons des visites guidées en soirée et un marché de "
            "graines rares. Le café du parc proposera des crêpes et des boissons fraîches. Nous "
            "remercions les bénévoles qui ont consacré leur temps à l'entretien des allées et "
            "à l'accueil du public."),
    "ita": ("Relazione annuale del museo civico",
            [["Sala", "Opere", "Visite"], ["Pittura", "140", "6.300"], ["Scultura", "52", "2.870"]],
            "Il museo ha riaperto le sale del primo piano dopo un lungo restauro dei soffitti "
            "dipinti. Le nuove luci permettono di vedere meglio i colori delle tele più antiche, "
            "e i visitatori possono ora sedersi davanti ai quadri principali. La biblioteca è "
            "aperta anche il sabato mattina.",
            "Nel prossimo anno saranno organizzate mostre dedicate agli artisti della città e "
            "laboratori per i bambini delle scuole. Il biglietto resterà gratuito per i "
            "residenti e per gli studenti. Ringraziamo i volontari che accompagnano i gruppi "
            "e raccontano la storia di ogni opera."),
    "por": ("Relatório anual da biblioteca municipal",
            [["Secção", "Livros", "Custo"], ["Romances", "310", "1.550"], ["História", "95", "780"]],
            "A biblioteca recebeu este ano uma grande doação de livros antigos, que foram "
            "catalogados pelos funcionários durante o inverno. A sala de leitura ganhou novas "
            "cadeiras e uma iluminação mais suave. Muitos estudantes passam as tardes aqui a "
            "preparar os seus exames.",
            "No próximo ano queremos abrir um espaço para crianças, com histórias contadas aos "
            "sábados de manhã. Também vamos organizar encontros com escritores da região e "
            "cursos de informática para os mais velhos. A entrada continua gratuita para todos "
            "os habitantes da cidade."),
    "rus": ("Годовой отчёт городской библиотеки",
            [["Раздел", "Книги", "Цена"], ["Романы", "240", "3.600"], ["История", "85", "1.270"]],
            "В этом году библиотека получила новые книги для детей и взрослых. Читальный зал "
            "отремонтировали, поставили удобные столы и яркие лампы. Многие студенты теперь "
            "приходят сюда после занятий, чтобы готовиться к экзаменам в тишине.",
            "В следующем году мы планируем открыть клуб любителей истории и проводить встречи "
            "с местными писателями. По субботам для школьников будут работать кружки чтения. "
            "Вход в библиотеку остаётся бесплатным для всех жителей города и его гостей."),
    "spa": ("Informe anual del club de montaña",
            [["Salida", "Socios", "Coste"], ["Pirineos", "42", "1.260"], ["Picos", "28", "980"]],
            "El club organizó este año doce excursiones, desde paseos sencillos por el valle "
            "hasta ascensiones largas en los Pirineos. Los nuevos socios recibieron un curso "
            "de orientación y primeros auxilios. El refugio de la sierra tiene ahora una cocina "
            "renovada y más camas.",
            "Para el próximo año queremos preparar una travesía de varios días por los Picos de "
            "Europa. También habrá salidas para familias con niños pequeños. Agradecemos a los "
            "guías voluntarios su paciencia y su buen humor, incluso en los días de lluvia y "
            "niebla."),
    "swe": ("Årsberättelse för stadens simhall",
            [["Avdelning", "Antal", "Kostnad"], ["Bassänger", "3", "45.000"], ["Kurser", "26", "7.800"]],
            "Simhallen har under året fått nya omklädningsrum och en större bastu. Många "
            "familjer kommer på söndagar, när barnen får leka i den varma bassängen. Personalen "
            "har gått en kurs i livräddning och kan nu hjälpa till vid olyckor både i vattnet "
            "och på land.",
            "Nästa år vill vi förlänga öppettiderna på kvällarna och erbjuda simskola för "
            "vuxna. Priset för årskort blir något lägre för pensionärer och studenter. Vi tackar "
            "alla besökare för deras tålamod under ombyggnaden och hoppas att de trivs i de "
            "nya lokalerna."),
}

# LibreOffice's language tags for the codes (hyphenation and spelling stay off either way).
LANGUAGE_TAGS = {"eng": "en", "deu": "de", "pol": "pl", "nld": "nl", "fra": "fr", "ita": "it",
                 "por": "pt", "rus": "ru", "spa": "es", "swe": "sv"}

NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"')


def esc(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def document(lang):
    heading, rows, left, right = TEXTS[lang]
    tag = LANGUAGE_TAGS[lang]
    styles = (
        '<style:page-layout style:name="A4"><style:page-layout-properties fo:page-width="21cm" '
        'fo:page-height="29.7cm" fo:margin-top="2cm" fo:margin-bottom="2cm" fo:margin-left="2cm" '
        'fo:margin-right="2cm"/></style:page-layout>'
        '<style:style style:name="Body" style:family="paragraph"><style:paragraph-properties '
        'fo:margin-bottom="0.2cm" fo:text-align="justify"/><style:text-properties '
        'fo:font-family="Liberation Serif" fo:font-size="11pt" fo:language="%s" fo:country="none" '
        'fo:hyphenate="false"/></style:style>'
        '<style:style style:name="NextColumn" style:family="paragraph" '
        'style:parent-style-name="Body"><style:paragraph-properties fo:break-before="column"/>'
        '</style:style>'
        '<style:style style:name="Head" style:family="paragraph"><style:paragraph-properties '
        'fo:margin-bottom="0.4cm"/><style:text-properties fo:font-family="Liberation Sans" '
        'fo:font-size="16pt" fo:font-weight="bold"/></style:style>'
        '<style:style style:name="Tab" style:family="table"><style:table-properties '
        'style:width="10cm" table:align="left" fo:margin-bottom="0.6cm"/></style:style>'
        '<style:style style:name="Cell" style:family="table-cell"><style:table-cell-properties '
        'fo:border="0.5pt solid #000000" fo:padding="0.1cm"/></style:style>'
        '<style:style style:name="CellText" style:family="paragraph"><style:text-properties '
        'fo:font-family="Liberation Sans" fo:font-size="10pt" fo:language="%s" '
        'fo:country="none"/></style:style>'
        '<style:style style:name="Cols" style:family="section"><style:section-properties>'
        '<style:columns fo:column-count="2" fo:column-gap="1cm"/></style:section-properties>'
        '</style:style>' % (tag, tag))
    cells = "".join(
        '<table:table-row>%s</table:table-row>' % "".join(
            '<table:table-cell table:style-name="Cell" office:value-type="string">'
            '<text:p text:style-name="CellText">%s</text:p></table:table-cell>' % esc(c)
            for c in row) for row in rows)
    # The right column starts with a column break so that each column holds its own paragraph.
    body = ('<text:p text:style-name="Head">%s</text:p>'
            '<table:table table:name="T" table:style-name="Tab"><table:table-column '
            'table:number-columns-repeated="3"/>%s</table:table>'
            '<text:section text:style-name="Cols" text:name="C">'
            '<text:p text:style-name="Body">%s</text:p>'
            '<text:p text:style-name="NextColumn">%s</text:p></text:section>'
            % (esc(heading), cells, esc(left), esc(right)))
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<office:document %s office:version="1.2" '
            'office:mimetype="application/vnd.oasis.opendocument.text">'
            '<office:automatic-styles>%s</office:automatic-styles>'
            '<office:master-styles><style:master-page style:name="Standard" '
            'style:page-layout-name="A4"/></office:master-styles>'
            '<office:body><office:text>%s</office:text></office:body></office:document>\n'
            % (NAMESPACES, styles, body))


def reference_text(lang):
    heading, rows, left, right = TEXTS[lang]
    return "\n".join([heading] + [" ".join(row) for row in rows] + [left, right]) + "\n"


def jpeg_size(data):
    """Width and height from the JPEG's frame header."""
    i = 2
    while True:
        marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack(">HH", data[i + 5:i + 9])
            return width, height, data[i + 9]
        i += 2 + length


def run(*command, cwd=None):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        sys.exit("scan_page: %s failed: %s%s" % (command[0], result.stdout, result.stderr))


def picture_pdf(jpeg_path, pdf_path):
    """The JPEG as the only content of a PDF page of the picture's size in points, turned
    by SKEW_DEGREES about the page's centre."""
    data = open(jpeg_path, "rb").read()
    width, height, components = jpeg_size(data)
    space = b"/DeviceGray" if components == 1 else b"/DeviceRGB"
    w, h = width * 72 / SCAN_DPI, height * 72 / SCAN_DPI
    a = math.radians(SKEW_DEGREES)
    c, s = math.cos(a), math.sin(a)
    # Turn about the centre: translate to the centre, rotate, draw the picture centred.
    content = (b"1 g 0 0 %.2f %.2f re f q 1 0 0 1 %.3f %.3f cm %.6f %.6f %.6f %.6f 0 0 cm "
               b"%.3f 0 0 %.3f %.3f %.3f cm /Im0 Do Q"
               % (w, h, w / 2, h / 2, c, s, -s, c, w, h, -w / 2, -h / 2))
    write_pdf(pdf_path, [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %.2f %.2f] /Resources << /XObject "
        b"<< /Im0 5 0 R >> >> /Contents 4 0 R >>" % (w, h),
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace %s "
        b"/BitsPerComponent 8 /Filter /DCTDecode /Length %d >>\nstream\n"
        % (width, height, space, len(data)) + data + b"\nendstream",
    ])


def make(lang, out):
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, lang + ".fodt"), "w", encoding="utf-8") as f:
            f.write(document(lang))
        run("soffice", "-env:UserInstallation=file://%s/profile" % work, "--headless",
            "--convert-to", "pdf", "--outdir", work, lang + ".fodt", cwd=work)
        run("pdftoppm", "-r", str(SCAN_DPI), "-gray", "-jpeg", "-jpegopt", "quality=90", "-f", "1", "-l", "1", "-singlefile",
            os.path.join(work, lang + ".pdf"), os.path.join(out, lang))
    picture_pdf(os.path.join(out, lang + ".jpg"), os.path.join(out, lang + ".pdf"))
    with open(os.path.join(out, lang + ".txt"), "w", encoding="utf-8") as f:
        f.write(reference_text(lang))


def character_error(reference, recognised):
    """Edit distance of the two texts with every blank taken out, over the reference's length."""
    ref = "".join(reference.split())
    got = "".join(recognised.replace("\ufeff", "").split())
    previous = list(range(len(got) + 1))
    for i, r in enumerate(ref, 1):
        current = [i] + [0] * len(got)
        for j, g in enumerate(got, 1):
            current[j] = min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (r != g))
        previous = current
    return previous[-1] / max(1, len(ref))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--error":
        print("%.4f" % character_error(open(sys.argv[2], encoding="utf-8").read(),
                                       open(sys.argv[3], encoding="utf-8").read()))
        sys.exit(0)
    if len(sys.argv) != 3 or sys.argv[1] not in TEXTS:
        sys.exit(__doc__)
    make(sys.argv[1], sys.argv[2])
