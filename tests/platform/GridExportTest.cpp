/*
 * Exports a small in-memory dataset, seen through a grid model, to CSV, HTML, XML, a workbook and
 * RTF, and reads the files back to check them. The fixture fills the dataset and sets up the
 * grid's columns; exported() writes one format, checks that the dataset was left as it was and
 * returns the bytes for the test to parse. Further tests cover failed writes, the choice of file
 * name and the dialog steps, where a replaced file chooser and scripted messages stand in for the
 * user.
 */
#include "support/Printers.h"
#include "support/ScriptedMessages.h"
#include "support/ZipArchive.h"

#include "platform/data/ClientDataSet.h"
#include "platform/os/Cp1252.h"
#include "platform/report/GridExport.h"
#include "platform/ui/DataSetModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

using GridExport::Kind;

namespace {

// Three sales whose texts hold every character some format must escape; the cursor sits on
// the second row, where the grid of a screen would have left it.
class GridExportTest : public ::testing::Test
{
protected:
    // Fields are declared before the dataset is created, and rows are added only after that.
    // exported() expects the cursor on record 2, and several tests count three rows, so a change
    // here has to be carried over to them.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The masks decide the texts the tests expect: 1234.5 becomes 1.234,50. Minutes are
        // written nn in the timestamp mask, which the workbook has to turn into mm.
        ds.declareFields("ID integer key; CLIENTE string(40); VALOR decimal(15,2) fmt(#,##0.00); "
                         "EMISSAO date fmt(dd/mm/yyyy); HORA timestamp fmt(dd/mm/yyyy hh:nn); "
                         "INTERNO string(10)");
        ds.fieldByName("CLIENTE")->setDisplayLabel("Cliente");
        ds.fieldByName("EMISSAO")->setDisplayLabel("Emissão");
        ds.fieldByName("INTERNO")->setVisible(false);
        ds.createDataSet();
        addSale(1, "José \"Zé\" da Silva; Filho", 1234.5, QDate(2024, 3, 5));
        addSale(2, "<b>A & B</b> {x} \\ €", -0.5, QDate());
        // The snowman does not exist in Windows-1252, so formats bound to that code page need a
        // substitute for it, and the line break inside the text needs its own form in CSV, HTML
        // and RTF.
        addSale(3, "Ação ☃\nNova", 0, QDate(2023, 12, 31));
        ds.setRecNo(2);
        // The grid shows value first and retitles two columns; INTERNO is hidden.
        grid.setDataSet(&ds);
        // Only two titles are given for five columns. The others fall back on the field's display
        // label, as in Cliente, or on the field name where no label was set, as in HORA.
        grid.setColumns({"VALOR", "ID", "CLIENTE", "EMISSAO", "HORA"},
                        {"Valor (R$)", "Código"});
    }

    // An invalid date leaves both EMISSAO and HORA null, which gives the tests their empty cells.
    // INTERNO is filled in every row although it is hidden, so there is something to leak if
    // hidden fields were exported.
    void addSale(int id, const QString &cliente, double valor, const QDate &emissao)
    {
        ds.append();
        ds.fieldByName("ID")->setAsInteger(id);
        ds.fieldByName("CLIENTE")->setAsString(cliente);
        ds.fieldByName("VALOR")->setAsFloat(valor);
        if (emissao.isValid()) {
            ds.fieldByName("EMISSAO")->setAsDate(emissao);
            ds.fieldByName("HORA")->setAsDateTime(QDateTime(emissao, QTime(14, 30)));
        }
        ds.fieldByName("INTERNO")->setAsString("segredo");
        ds.post();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // The checks are EXPECT and not ASSERT because a fatal assertion returns without a value,
    // which does not compile in a function that returns bytes.
    QByteArray exported(Kind kind, const QString &name)
    {
        GridExport::write(kind, grid, path(name));
        // Export reads the rows without moving the cursor or touching the rows.
        EXPECT_EQ(ds.recNo(), 2);
        EXPECT_EQ(ds.state(), DataSetState::Browse);
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return file.readAll();
    }

    // The cells of a workbook's first sheet by reference ("B3"), each with its type attribute
    // and its value, shared strings resolved.
    struct Cell
    {
        QString type, value;
        // Position in the cellXfs list of styles.xml; a cell without the attribute gets 0.
        int style = 0;
    };
    // Shared strings are read first because a text cell holds only an index into them.
    static QMap<QString, Cell> workbookCells(const ZipArchive &zip)
    {
        QStringList strings;
        QXmlStreamReader shared(zip.member("xl/sharedStrings.xml"));
        while (!shared.atEnd()) {
            // Each t element adds one entry, so the indexes match as long as a shared string is a
            // single piece of text; one split into several runs would shift those after it.
            if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
                strings << shared.readElementText();
        }
        EXPECT_FALSE(shared.hasError()) << shared.errorString().toStdString();

        QMap<QString, Cell> cells;
        QXmlStreamReader sheet(zip.member("xl/worksheets/sheet1.xml"));
        while (!sheet.atEnd()) {
            if (sheet.readNext() != QXmlStreamReader::StartElement || sheet.name() != u"c")
                continue;
            const QString ref = sheet.attributes().value("r").toString();
            Cell cell{sheet.attributes().value("t").toString(), QString(),
                      sheet.attributes().value("s").toInt()};
            // This walks the children of the cell and stops at its end tag. A child other than v
            // must be skipped whole, or the loop would step into it and stop at the wrong end tag.
            while (sheet.readNextStartElement()) {
                if (sheet.name() == u"v")
                    cell.value = sheet.readElementText();
                else
                    sheet.skipCurrentElement();
            }
            // An index beyond the list gives an empty text, so a bad reference shows up as a
            // failed comparison.
            if (cell.type == "s")
                cell.value = strings.value(cell.value.toInt());
            cells.insert(ref, cell);
        }
        EXPECT_FALSE(sheet.hasError()) << sheet.errorString().toStdString();
        return cells;
    }

    // The grid points at the dataset and is declared after it, so it is destroyed first.
    QTemporaryDir dir;
    ClientDataSet ds{"cdsVenda"};
    DataSetModel grid;
};

// Replaces the save dialog for one test.
struct Chooser
{
    // Installing a chooser hands back the one before it, which is kept so that the destructor can
    // restore it even when an assertion ends the test early.
    explicit Chooser(GridExport::FileNameChooser chooser)
        : previous(GridExport::setFileNameChooser(std::move(chooser)))
    {
    }
    ~Chooser() { GridExport::setFileNameChooser(previous); }
    GridExport::FileNameChooser previous;
};

} // namespace

TEST_F(GridExportTest, CsvHoldsTheGridsColumnsAndTextsInWindows1252)
{
    // The first customer is quoted because of its semicolon and quotes, and the quotes are
    // doubled. Null dates leave empty fields, the snowman becomes a question mark, and the line
    // break inside a quoted text stays a bare \n while records end in \r\n.
    const QString expected =
        "Valor (R$);Código;Cliente;Emissão;HORA\r\n"
        "1.234,50;1;\"José \"\"Zé\"\" da Silva; Filho\";05/03/2024;05/03/2024 14:30\r\n"
        "-0,50;2;<b>A & B</b> {x} \\ €;;\r\n"
        "0,00;3;\"Ação ?\nNova\";31/12/2023;31/12/2023 14:30\r\n";
    EXPECT_EQ(exported(Kind::Csv, "vendas.csv"), Cp1252::encode(expected));

    // Without columns of its own the grid shows, and the export writes, the visible fields.
    DataSetModel plain;
    // With no columns set, the order is that of the field declarations, so ID comes before VALOR,
    // and INTERNO is left out.
    plain.setDataSet(&ds);
    GridExport::write(Kind::Csv, plain, path("todas.csv"));
    QFile file(path("todas.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(Cp1252::decode(file.readLine()), "ID;Cliente;VALOR;Emissão;HORA\r\n");
}

TEST_F(GridExportTest, HtmlHasTheExportersHeaderAndFooterWithThePlaceholdersFilled)
{
    const QByteArray bytes = exported(Kind::Html, "vendas.html");
    // The cast matters where char is signed: a byte above 0x7F would be negative there and pass
    // the comparison.
    for (char c : bytes)
        ASSERT_LT(uchar(c), 0x80) << "characters beyond ASCII are references";
    const QStringList lines = QString::fromLatin1(bytes).split('\n', Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 8);
    EXPECT_EQ(lines[0], "<html><head><title>Grid to HTML Export</title>");
    EXPECT_EQ(lines[1], "<style type=text/css>");
    const int styleEnd = lines.indexOf("</style>");
    // A missing end tag gives -1 and an empty style block gives 2; both stop the test here, before
    // the index is used below.
    ASSERT_GT(styleEnd, 2);
    EXPECT_TRUE(lines.mid(2, styleEnd - 2).join('\n').contains("border-collapse"));
    EXPECT_EQ(lines[styleEnd + 1], "</head><body>");
    EXPECT_EQ(lines.last(), "</body></html>");
    EXPECT_FALSE(bytes.contains("#STYLE"));
    EXPECT_FALSE(bytes.contains("<#TITLE>"));

    const QString html = QString::fromLatin1(bytes);
    EXPECT_TRUE(html.contains("<th>Valor (R$)</th><th>C&#243;digo</th><th>Cliente</th>"));
    EXPECT_TRUE(html.contains("<td class=numero>1.234,50</td><td class=numero>1</td>"
                              "<td>Jos&#233; &quot;Z&#233;&quot; da Silva; Filho</td>"));
    EXPECT_TRUE(html.contains("<td>&lt;b&gt;A &amp; B&lt;/b&gt; {x} \\ &#8364;</td>"));
    EXPECT_TRUE(html.contains("<td>A&#231;&#227;o &#9731;<br>Nova</td>"));
    // One row of titles and three of data.
    EXPECT_EQ(html.count("<tr>"), 4);
}

TEST_F(GridExportTest, XmlIsWellFormedWithOneElementPerCell)
{
    QXmlStreamReader xml(exported(Kind::Xml, "vendas.xml"));
    QStringList titles;
    QList<QMap<QString, QString>> rows;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"column") {
            titles << xml.attributes().value("title").toString();
        } else if (xml.name() == u"row") {
            // The inner loop takes the children of this row, keyed by element name, and ends at
            // the row's end tag, so the outer loop goes on with the next row.
            rows.append(QMap<QString, QString>());
            while (xml.readNextStartElement())
                rows.last()[xml.name().toString()] = xml.readElementText();
        }
    }
    // The loop above also ends on a parse error, so this check tells a complete document from one
    // cut short.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(titles, QStringList({"Valor (R$)", "Código", "Cliente", "Emissão", "HORA"}));
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]["CLIENTE"], "José \"Zé\" da Silva; Filho");
    EXPECT_EQ(rows[0]["VALOR"], "1.234,50");
    EXPECT_EQ(rows[1]["CLIENTE"], "<b>A & B</b> {x} \\ €");
    EXPECT_EQ(rows[1]["EMISSAO"], "");
    EXPECT_EQ(rows[2]["CLIENTE"], "Ação ☃\nNova");
    EXPECT_FALSE(rows[0].contains("INTERNO"));
}

TEST_F(GridExportTest, WorkbookHoldsTypedNumbersAndDatesFormattedLikeTheGrid)
{
    // The screens name the file .xls; its content is an xlsx package.
    exported(Kind::Excel, "vendas.xls");
    const ZipArchive zip(path("vendas.xls"));
    ASSERT_TRUE(zip.isValid()) << zip.errorString().toStdString();
    EXPECT_TRUE(zip.contains("[Content_Types].xml"));
    EXPECT_TRUE(zip.contains("xl/workbook.xml"));
    EXPECT_TRUE(zip.member("xl/workbook.xml").contains("name=\"Planilha1\""));

    const QMap<QString, Cell> cells = workbookCells(zip);
    // The map is const, so asking for a missing reference gives an empty cell and adds nothing;
    // the contains() checks below stay meaningful.
    const QStringList titles = {cells["A1"].value, cells["B1"].value, cells["C1"].value,
                                cells["D1"].value, cells["E1"].value};
    EXPECT_EQ(titles, QStringList({"Valor (R$)", "Código", "Cliente", "Emissão", "HORA"}));
    EXPECT_FALSE(cells.contains("F1")) << "the hidden column is not exported";
    EXPECT_EQ(cells["C2"].type, "s");
    EXPECT_EQ(cells["C2"].value, "José \"Zé\" da Silva; Filho");
    EXPECT_EQ(cells["C3"].value, "<b>A & B</b> {x} \\ €");
    EXPECT_EQ(cells["C4"].value, "Ação ☃\nNova");

    // Numbers and dates are typed cells, not texts.
    const struct
    {
        const char *ref;
        double value;
    } numbers[] = {
        {"A2", 1234.5}, {"A3", -0.5}, {"A4", 0}, {"B4", 3},
        {"D2", 45356},                // 05/03/2024
        {"E2", 45356 + 14.5 / 24},    // 14:30 on that day
        {"D4", 45291},                // 31/12/2023
    };
    // Dates are day numbers with the time as a fraction. From 45291, 31/12/2023, to 05/03/2024 are
    // 31 + 29 + 5 = 65 days, giving 45356, and 14:30 adds 14.5 / 24. The tolerance of 1e-9 day is
    // under a millisecond.
    for (const auto &n : numbers) {
        ASSERT_TRUE(cells.contains(n.ref)) << n.ref;
        // A cell without a type attribute is a number, in contrast to the "s" of a shared string.
        EXPECT_EQ(cells[n.ref].type, "") << n.ref;
        EXPECT_NEAR(cells[n.ref].value.toDouble(), n.value, 1e-9) << n.ref;
    }
    EXPECT_FALSE(cells.contains("D3")) << "a date the row does not have is left blank";

    // Each typed column carries the grid's display format.
    QStringList cellFormats;
    // The codes are looked up while cellXfs is being read, which works because the numFmt elements
    // come before it in the style sheet.
    QMap<int, QString> formatCodes;
    QXmlStreamReader styles(zip.member("xl/styles.xml"));
    while (!styles.atEnd()) {
        if (styles.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (styles.name() == u"numFmt") {
            formatCodes[styles.attributes().value("numFmtId").toInt()] =
                styles.attributes().value("formatCode").toString();
        } else if (styles.name() == u"cellXfs") {
            while (styles.readNextStartElement()) {
                // One entry is added per style, in file order, so that a cell's style number is an
                // index into this list. A format id with no numFmt of its own adds an empty text,
                // which keeps the positions right.
                cellFormats << formatCodes.value(styles.attributes().value("numFmtId").toInt());
                styles.skipCurrentElement();
            }
        }
    }
    ASSERT_FALSE(styles.hasError()) << styles.errorString().toStdString();
    const auto formatOf = [&](const char *ref) { return cellFormats.value(cells[ref].style); };
    EXPECT_EQ(formatOf("A2"), "#,##0.00");
    EXPECT_EQ(formatOf("D2"), "dd/mm/yyyy");
    EXPECT_EQ(formatOf("E2"), "dd/mm/yyyy hh:mm");

    const QStringList files = QDir(dir.path()).entryList(QDir::Hidden | QDir::Files);
    EXPECT_EQ(files, QStringList{"vendas.xls"}) << "no temporary file is left beside it";
}

TEST_F(GridExportTest, WordDocumentIsAnRtfTableWithEscapedText)
{
    const QByteArray rtf = exported(Kind::Word, "vendas.doc");
    ASSERT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252"));
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        ASSERT_LT(uchar(rtf[i]), 0x80);
        if (rtf[i] == '\\') {
            ++i; // an escaped brace does not count
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            ASSERT_GE(--depth, 0);
        }
    }
    EXPECT_EQ(depth, 0);
    // One title row and three data rows; only the title row is marked as a header.
    EXPECT_EQ(rtf.count("\\row"), 4);
    EXPECT_EQ(rtf.count("\\trhdr"), 1);
    // A character beyond ASCII is written as its decimal Unicode number followed by a fallback for
    // readers without Unicode: 243 with 'f3, its Windows-1252 byte. The euro sign is 8364 with
    // '80, and the snowman, which has no such byte, falls back on a question mark.
    EXPECT_TRUE(rtf.contains("\\b C\\u243\\'f3digo\\cell"));
    EXPECT_TRUE(rtf.contains("\\qr 1.234,50\\cell"));
    EXPECT_TRUE(rtf.contains(" <b>A & B</b> \\{x\\} \\\\ \\u8364\\'80\\cell"));
    EXPECT_TRUE(rtf.contains(" A\\u231\\'e7\\u227\\'e3o \\u9731?\\line Nova\\cell"));
}

TEST_F(GridExportTest, FailuresThrowAPortugueseErrorAndLeaveNoFile)
{
    for (const GridExport::ExportFormat &format : GridExport::formats()) {
        SCOPED_TRACE(format.name.toStdString());
        const QString missing = path("nao-existe/vendas" + format.extension);
        try {
            GridExport::write(format.kind, grid, missing);
            // ADD_FAILURE records the failure and goes on, so the remaining formats are still
            // tried.
            ADD_FAILURE() << "no error";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith("Não foi possível")) << e.what();
        }
        EXPECT_FALSE(QFile::exists(missing));
    }
    // The grid still points at the dataset, so what is refused here is a closed dataset, not a
    // missing one.
    ds.close();
    try {
        GridExport::write(Kind::Csv, grid, path("fechado.csv"));
        ADD_FAILURE() << "no error";
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), "A grade não tem dados abertos para exportar.");
    }
    EXPECT_FALSE(QFile::exists(path("fechado.csv")));
}

TEST(GridExportFileName, TheExtensionIsAddedOnlyWhenTheNameLacksIt)
{
    const struct
    {
        const char *chosen;
        Kind kind;
        const char *target;
    } cases[] = {
        {"/tmp/clientes", Kind::Csv, "/tmp/clientes.csv"},
        {"/tmp/clientes.csv", Kind::Csv, "/tmp/clientes.csv"},
        {"/tmp/clientes.CSV", Kind::Csv, "/tmp/clientes.CSV"},
        {"/tmp/clientes.csv", Kind::Html, "/tmp/clientes.csv.html"},
        {"/tmp/relatorio.htm", Kind::Html, "/tmp/relatorio.htm.html"},
        {"/home/ana/saida/notas", Kind::Xml, "/home/ana/saida/notas.xml"},
        {"planilha.xls", Kind::Excel, "planilha.xls"},
        {"carta", Kind::Word, "carta.doc"},
    };
    // The extension is compared without regard to case and the user's spelling is kept, as with
    // .CSV. Another format's extension counts as part of the name, so clientes.csv exported as
    // HTML becomes clientes.csv.html, and .htm is not taken for .html.
    for (const auto &c : cases) {
        EXPECT_EQ(GridExport::targetFileName(c.chosen, GridExport::format(c.kind)),
                  QString(c.target))
            << c.chosen;
    }
}

TEST_F(GridExportTest, TheDialogStepsWriteIntoTheChosenFolderAndTellTheUser)
{
    ScriptedMessages messages;
    QStringList filters;
    QString answer;
    // The chooser reads answer by reference, so each step sets it before calling the export. It is
    // declared after the variables it captures, and so is removed before they are destroyed.
    Chooser chooser([&](const GridExport::ExportFormat &format) {
        filters << format.filter;
        return answer;
    });

    // Cancelled: nothing written, nothing said.
    EXPECT_FALSE(GridExport::exportWithDialog(grid, Kind::Csv));
    EXPECT_EQ(filters, QStringList{"Arquivos CSV (Valores Separados por Vírgula) (*.CSV)|*.CSV"});
    EXPECT_TRUE(messages.shown().empty());

    // The XML goes to the chosen folder, whatever the current folder is.
    ASSERT_TRUE(QDir(dir.path()).mkdir("saida"));
    answer = path("saida/notas");
    bool wrapped = false;
    // The wrapper receives the writing as a function and decides when it runs: the file must not
    // exist before writeFile() is called, and the success message follows.
    EXPECT_TRUE(GridExport::exportWithDialog(grid, Kind::Xml, [&](const auto &writeFile) {
        EXPECT_FALSE(QFile::exists(path("saida/notas.xml")));
        writeFile();
        wrapped = true;
    }));
    EXPECT_TRUE(wrapped);
    EXPECT_TRUE(QFile::exists(path("saida/notas.xml")));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath("notas.xml")));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Information);
    EXPECT_EQ(messages.shown()[0].text, "Arquivo exportado com sucesso.");
    EXPECT_EQ(messages.shown()[0].title, "Informação do Sistema");

    // Clearing the messages lets the count below cover the failing export alone.
    messages.clear();
    answer = path("nao-existe/notas");
    // The folder does not exist. Where GridExport::write throws, the dialog version turns the
    // failure into a message and returns false.
    EXPECT_FALSE(GridExport::exportWithDialog(grid, Kind::Xml));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, Messages::Kind::Error);
    EXPECT_EQ(messages.shown()[0].text, "Ocorreu um erro na exportação dos dados.");
    EXPECT_EQ(messages.shown()[0].title, "Erro");
}
