/*
 * Tests the reader that cuts groups out of a fiscal XML text and converts their fields, along with
 * the tag index that can answer its searches. Arquivo holds the whole document and Grupo the group
 * cut last; rExtrai fills Grupo level by level from the outside in, and rCampo and rAtributo then
 * read from it. The first tests fix that behaviour on a sample NF-e and on small inline texts. The
 * index tests use plain text search as the reference and demand the same positions, groups and
 * fields from the index.
 */
#include "support/Printers.h"

#include "dfe/model/FiscalRoutines.h"
#include "dfe/model/Leitor.h"
#include "dfe/model/XmlTagIndex.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The access key of the sample document. It names the fixture file, and with NFe before it, it is
// the Id of infNFe and the target of the signature's Reference. It opens with state code 35 and
// contains the issuer's CNPJ, both read back below.
const QString kChaveLeitor = QStringLiteral("35190811222333000181550010000000571000000095");

QString fixtureLeitor(const QString &name)
{
    // The directory macro is joined to the literal by the compiler, so it has to expand to a
    // string literal.
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/") + name;
}

class SampleNFe : public ::testing::Test
{
protected:
    // Loading is done here and not in a constructor because ASSERT_TRUE returns from its function,
    // which a constructor does not allow. If it fails, the test body is not run.
    void SetUp() override
    {
        ASSERT_TRUE(leitor.CarregarArquivo(fixtureLeitor(QLatin1String("nfe-") + kChaveLeitor
                                                   + QLatin1String(".xml"))));
    }
    TLeitor leitor;
};

} // namespace

TEST_F(SampleNFe, CutsTheDocumentFromTheOutsideIn)
{
    // The returned group includes its own start and end tags, and it becomes the current group for
    // the reads that follow.
    const QString infNFe = leitor.rExtrai(1, QStringLiteral("infNFe"));
    ASSERT_TRUE(infNFe.startsWith(QLatin1String("<infNFe versao=\"4.00\"")));
    EXPECT_TRUE(infNFe.endsWith(QLatin1String("</infNFe>")));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("versao")).toString(), QStringLiteral("4.00"));
    // The attribute name may be given with its equals sign.
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("Id=")).toString(),
              QLatin1String("NFe") + kChaveLeitor);

    // Level 2 is searched inside the group cut at level 1, so infNFe has to be extracted first.
    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("ide")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("cUF")).toInt(), 35);
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("natOp")).toString(),
              QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(leitor.rCampo(tcDatHor, QStringLiteral("dhEmi")).toDateTime(),
              QDateTime(QDate(2019, 8, 5), QTime(10, 20, 30)));
    // A missing field is not an error: text gives an empty string, a number gives zero and a date
    // gives an invalid value.
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("ausente")).toString(), QString());
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("ausente")).toInt(), 0);
    EXPECT_FALSE(leitor.rCampo(tcDat, QStringLiteral("ausente")).toDateTime().isValid());

    // Another group at level 2 replaces ide as the current one, but is still looked for within
    // infNFe.
    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("emit")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("xNome")).toString(),
              QStringLiteral("Loja Exemplo & Filhos Ltda"));
    // One call serves both kinds of holder: it gives the 14 digits of a CNPJ here and the 11
    // digits of a CPF for the recipient below.
    EXPECT_EQ(leitor.rCampoCNPJCPF(), QStringLiteral("11222333000181"));
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("enderEmit")).isEmpty());
    // Field names are matched without regard to case, unlike group names.
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("CMUN")).toInt(), 3550308);

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("dest")).isEmpty());
    EXPECT_EQ(leitor.rCampoCNPJCPF(), QStringLiteral("52998224725"));

    // Groups repeated inside the level above are reached by their occurrence.
    const QString terceiro = leitor.rExtrai(2, QStringLiteral("det"), QString(), 3);
    EXPECT_TRUE(terceiro.startsWith(QLatin1String("<det nItem=\"3\">")));
    EXPECT_TRUE(terceiro.endsWith(QLatin1String("</det>")));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("nItem")).toString(), QStringLiteral("3"));
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("prod")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("cProd")).toString(), QStringLiteral("P003"));
    EXPECT_EQ(leitor.rCampo(tcDe4, QStringLiteral("qCom")).toDouble(), 3.0);
    EXPECT_EQ(leitor.rCampo(tcDe2, QStringLiteral("vProd")).toDouble(), 31.5);
    // Replaces prod at level 3 within the same third det, so the ICMS cut at level 4 belongs to
    // that item.
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("imposto")).isEmpty());
    ASSERT_FALSE(leitor.rExtrai(4, QStringLiteral("ICMS")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("CSOSN")).toString(), QStringLiteral("102"));
    // An occurrence past the last one gives an empty text. The failed search does not disturb
    // level 1, so transp is still found next.
    EXPECT_TRUE(leitor.rExtrai(2, QStringLiteral("det"), QString(), 6).isEmpty());

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("transp")).isEmpty());
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("vol"), QString(), 1).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcDe3, QStringLiteral("pesoL")).toDouble(), 1.25);
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("vol"), QString(), 2).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("esp")).toString(), QStringLiteral("PACOTE"));

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("infAdic")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("infCpl")).toString(),
              QStringLiteral("Pedido 123; entrega <urgente>"));
    // tcEsp returns the text as it stands in the XML, while tcStr above resolves the entities.
    EXPECT_EQ(leitor.rCampo(tcEsp, QStringLiteral("infCpl")).toString(),
              QStringLiteral("Pedido 123; entrega &lt;urgente&gt;"));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("xCampo")).toString(), QStringLiteral("Vendedor"));

    // Back to level 1, which searches the whole document again: the signature stands beside
    // infNFe, not inside it.
    ASSERT_FALSE(leitor.rExtrai(1, QStringLiteral("Signature")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("DigestValue")).toString(),
              QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("URI"), QStringLiteral("<Reference")).toString(),
              QLatin1String("#NFe") + kChaveLeitor);
    // Several elements of a signature have an Algorithm attribute, so the start of the wanted tag
    // is given to choose among them.
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("<SignatureMethod"))
                  .toString(),
              QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1"));
}

TEST(Leitor, FieldsAreConvertedByType)
{
    TLeitor l;
    // Setting Grupo directly is enough for rCampo; neither a document nor an extraction is needed.
    l.Grupo = QStringLiteral(
        "<g><i>-12</i><d1>10,50</d1><d2>10.50</d2><d3>1.000,50</d3><x>abc</x>"
        "<dh>2019-03-05T14:07:09-03:00</dh><dt>2019-03-05</dt><h>14:07:09</h>"
        "<dc>20190305</dc><hc>140709</hc><dv>05/03/2019</dv><dhc>20190305140709</dhc>"
        "<attr a=\"1\">7</attr><vazio/><A>maiuscula</A><ent>&#x41;&amp;B</ent>"
        "<bad>2019-13-05</bad></g>");
    // The sign does not come through: -12 reads as 12.
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("i")).toInt(), 12);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("d1")).toDouble(), 10.5);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("d2")).toDouble(), 10.5);
    // A comma or a point alone is taken as the decimal mark, but a text with both, 1.000,50, is no
    // number and gives zero without an error.
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("d3")).toDouble(), 0.0);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("x")).toDouble(), 0.0);
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("x")).toInt(), 0);
    const QDate dia(2019, 3, 5);
    // The offset is not applied: 14:07:09-03:00 stays 14:07:09 on the same day.
    EXPECT_EQ(l.rCampo(tcDatHor, QStringLiteral("dh")).toDateTime(), QDateTime(dia, QTime(14, 7, 9)));
    EXPECT_EQ(l.rCampo(tcDat, QStringLiteral("dt")).toDateTime(), QDateTime(dia, QTime(0, 0)));
    EXPECT_EQ(l.rCampo(tcHor, QStringLiteral("h")).toDateTime().time(), QTime(14, 7, 9));
    // A value with a time and no date is placed on the fiscal zero date, which callers have to
    // ignore.
    EXPECT_EQ(l.rCampo(tcHor, QStringLiteral("h")).toDateTime().date(), fiscalZeroDate());
    // The CFe types read digits without separators: 20190305 is 5 March 2019 and 140709 is
    // 14:07:09.
    EXPECT_EQ(l.rCampo(tcDatCFe, QStringLiteral("dc")).toDateTime().date(), dia);
    EXPECT_EQ(l.rCampo(tcHorCFe, QStringLiteral("hc")).toDateTime().time(), QTime(14, 7, 9));
    // tcDatVcto expects the day first, so 05/03/2019 is 5 March.
    EXPECT_EQ(l.rCampo(tcDatVcto, QStringLiteral("dv")).toDateTime().date(), dia);
    EXPECT_EQ(l.rCampo(tcDatHorCFe, QStringLiteral("dhc")).toDateTime(),
              QDateTime(dia, QTime(14, 7, 9)));
    // An element with an attribute on its own tag, or self-closing, is not found.
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("attr")).toInt(), 0);
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("vazio")).toString(), QString());
    // Asked for in lower case, the field is found as the element A.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("a")).toString(), QStringLiteral("maiuscula"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("ent")).toString(), QStringLiteral("A&B"));
    // Dates are stricter than numbers: month 13, or text that is no date, raises an error instead
    // of giving an empty value.
    EXPECT_THROW(l.rCampo(tcDat, QStringLiteral("bad")), ConversionError);
    EXPECT_THROW(l.rCampo(tcDat, QStringLiteral("x")), ConversionError);
    try {
        l.rCampo(tcBoolStr, QStringLiteral("x"));
        // Reached if nothing was raised. The try block is used in place of EXPECT_THROW because
        // the message is checked too, and it names the tag in upper case.
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tag <X> com conteúdo inválido. abc"));
    }
}

TEST(Leitor, AStopTagKeepsAFieldInItsOwnGroup)
{
    TLeitor l;
    l.Grupo = QStringLiteral("<dest><enderDest><UF>SP</UF></enderDest><IE>1</IE></dest>");
    // UF is inside enderDest, yet without a stop tag it is found from the outer group; that is how
    // a field of an inner group could be taken for one of dest.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("UF")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("UF"), QStringLiteral("enderDest")).toString(),
              QString());
    // The stop holds for what comes after the group as well: IE follows the closed enderDest and
    // still reads as empty. A stop tag that is not in the text, as in the next check, changes
    // nothing.
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("IE"), QStringLiteral("enderDest")).toString(),
              QString());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("IE"), QStringLiteral("outro")).toString(),
              QStringLiteral("1"));
}

TEST(Leitor, GroupAndAttributeMatchingIsCaseSensitive)
{
    TLeitor l;
    // One attribute in single quotes and one in double quotes; both forms have to be read.
    l.Arquivo = QStringLiteral("<a><B x='um' y=\"dois\">1</B></a>");
    EXPECT_TRUE(l.rExtrai(1, QStringLiteral("b")).isEmpty());
    EXPECT_FALSE(l.rExtrai(1, QStringLiteral("B")).isEmpty());
    EXPECT_EQ(l.rAtributo(QStringLiteral("x")).toString(), QStringLiteral("um"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("y")).toString(), QStringLiteral("dois"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("X")).toString(), QString());
    EXPECT_EQ(l.rAtributo(QString()).toString(), QString());
    EXPECT_THROW(l.rExtrai(11, QStringLiteral("B")), Error);
    // Positions count from 1, with 0 for not found: in <B></B> the last B is the sixth character.
    EXPECT_EQ(TLeitor::PosLast(QStringLiteral("B"), QStringLiteral("<B></B>")), 6);
    EXPECT_EQ(TLeitor::PosLast(QStringLiteral("z"), QStringLiteral("<B></B>")), 0);

    QBuffer buffer;
    // Accented text in the bytes shows that loading from a device decodes them and does not just
    // copy them.
    buffer.setData(QByteArrayLiteral("<x>ção</x>"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(l.CarregarArquivo(buffer));
    EXPECT_EQ(l.Arquivo, QStringLiteral("<x>ção</x>"));
    // A file that cannot be opened raises an error; it is not reported through the boolean result.
    EXPECT_THROW(l.CarregarArquivo(QStringLiteral("/nonexistent/file.xml")), Error);
}

namespace {

// The same document for a reader that reads it through its index of tags and for one that
// must search its text: a comment holding "<" after the root keeps the index from standing
// for it, and no search of a field or group meets the comment.
QString comoTexto(const QString &xml)
{
    // A comment after the root keeps the document well formed, and since it is added at the end,
    // no position in the original text moves.
    return xml + QStringLiteral("<!-- < -->");
}

// A document with what the index has to get right: names differing only by case, a start
// tag with a space before ">", an end tag with a space, a tab after a name, empty elements
// with and without attributes, an element inside one of its own name, a CDATA section, a
// comment and a processing instruction without "<", and characters outside ASCII and
// outside the Basic Multilingual Plane before the tags they are searched for.
const QString kDocumentoDificil = QStringLiteral(
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<!-- nota -->\r\n"
    "<raiz xmlns=\"urn:teste\"><a>1</a><A>2</A><a x=\"1\">3</a><b/><b y=\"\u00e9\"/>"
    "<c ><d>4</d></c ><det nItem=\"1\"><prod><x>a\u00e7\u00e3o \U0001F600</x><CST>00</CST>"
    "</prod></det><det nItem=\"2\"><prod><x>&amp;&#x41;&lt;b&gt;</x><cst>10</cst></prod>"
    "</det>\r\n<det nItem=\"3\" ><e><e>dentro</e></e><ICMS><CST>20</CST></ICMS></det>"
    "<![CDATA[ texto & mais ]]><?pi dados?><vazio></vazio><tab\tt=\"1\">5</tab>"
    "<enderDest><UF>SP</UF></enderDest><UF>RJ</UF></raiz>\r\n");

// Collects the element names of a text in order of appearance. Declarations, comments and
// processing instructions are skipped because no letter follows their opening character.
QStringList nomesDasTags(const QString &xml)
{
    static const QRegularExpression tag(QStringLiteral("</?([A-Za-z_][A-Za-z0-9_.-]*)"));
    QStringList nomes;
    for (const QRegularExpressionMatch &m : tag.globalMatch(xml))
        nomes << m.captured(1);
    // Duplicates are compared with case, so a and A both stay, as the tests need.
    nomes.removeDuplicates();
    // A name neither document has, so that failed searches are compared as well.
    nomes << QStringLiteral("ausente");
    return nomes;
}

} // namespace

// Every search the reader makes, over windows of the text cut at and around its tags,
// answered by the index as searching the text answers it.
TEST(LeitorIndice, FindsWhereSearchingTheTextFinds)
{
    QFile arquivo(fixtureLeitor(QLatin1String("nfe-") + kChaveLeitor + QLatin1String(".xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    for (const QString &xml : {QString::fromUtf8(arquivo.readAll()), kDocumentoDificil}) {
        const std::shared_ptr<const XmlTagIndex> indice = XmlTagIndex::build(xml);
        // Both documents must be accepted by the index, or there would be nothing to compare.
        ASSERT_TRUE(indice);
        QStringList nomes;
        // The upper and lower case forms make case-sensitive and case-insensitive searches give
        // different answers.
        for (const QString &nome : nomesDasTags(xml))
            nomes << nome << nome.toUpper() << nome.toLower();
        // Names that carry an attribute, as when an item is looked for by its number. In the
        // hand-written document item 3 has a space before its closing bracket, so it is found with
        // the space suffix and not with the bracket.
        nomes << QStringLiteral("det nItem=\"2\"") << QStringLiteral("det nItem=\"3\"")
              << QStringLiteral("det nItem") << QStringLiteral("a x=\"1\"");
        nomes.removeDuplicates();
        // Windows from the start, to the end and between tags, cut also one character off.
        QList<qsizetype> cortes{0, xml.size()};
        for (int parte = 1; parte < 4; ++parte) {
            // Takes the first tag at or after one, two and three quarters of the text, and cuts
            // before it, one character into it and just past its end. The middle cut leaves a tag
            // without its opening character, which must then not be found.
            const qsizetype p = xml.indexOf(QLatin1Char('<'), xml.size() * parte / 4);
            cortes << p << p + 1 << xml.indexOf(QLatin1Char('>'), p) + 1;
        }
        int achados = 0;
        for (const QString &nome : nomes) {
            for (const bool fechando : {false, true}) {
                // The character after the name ends the match, so that <a> is not confused with a
                // longer name beginning with a.
                for (const QStringView sufixo : {QStringView(u">"), QStringView(u" "),
                                                 QStringView(u":")}) {
                    const QString padrao = (fechando ? QStringLiteral("</") : QStringLiteral("<"))
                        + nome + sufixo.toString();
                    for (const Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
                        for (const qsizetype de : cortes) {
                            for (const qsizetype ate : cortes) {
                                // Windows run forward. Equal ends are kept: an empty window must
                                // find nothing.
                                if (ate < de)
                                    continue;
                                // The reference answer. The match has to lie wholly inside the
                                // window, and its position is relative to the window's start.
                                const qsizetype p =
                                    QStringView(xml).mid(de, ate - de).indexOf(padrao, 0, cs);
                                const std::optional<qsizetype> achado =
                                    indice->find(fechando, nome, sufixo, de, ate, cs);
                                // An empty optional would mean that the index cannot answer at
                                // all, which is different from -1, the answer for not found.
                                ASSERT_TRUE(achado) << qPrintable(padrao);
                                // The position is shifted back to the whole text: a match at 7 in
                                // a window starting at 100 must be reported as 107.
                                ASSERT_EQ(*achado, p < 0 ? -1 : de + p)
                                    << qPrintable(padrao) << " em [" << de << ", " << ate << ")";
                                achados += p < 0 ? 0 : 1;
                            }
                        }
                    }
                }
            }
        }
        // Guards against a test that passes by agreeing on -1 everywhere.
        EXPECT_GT(achados, 1000);
    }
}

// Texts the index cannot stand for are left to the search of the text; the others name their
// root as libxml2 read it.
TEST(LeitorIndice, StandsOnlyForWholeDocumentsWhereEveryLessThanOpensATag)
{
    struct Caso
    {
        const char *porque;
        QString xml;
        bool indexado;
    };
    // Refusal is not limited to broken XML. Well-formed texts are turned down as well when they
    // have a document type, prefixed or non-ASCII element names, or a less-than sign that opens no
    // tag. A prefix on an attribute alone is accepted.
    const Caso casos[] = {
        {"vazio", QString(), false},
        {"texto antes da raiz", QStringLiteral("Item <det><x>1</x></det>"), false},
        {"cortado", QStringLiteral("<a><b>1</b>"), false},
        {"mal formado", QStringLiteral("<a><b></a></b>"), false},
        {"duas raizes", QStringLiteral("<a/><b/>"), false},
        {"entidade desconhecida", QStringLiteral("<a>&nbsp;</a>"), false},
        {"tipo de documento", QStringLiteral("<!DOCTYPE a><a/>"), false},
        {"prefixo", QStringLiteral("<p:a xmlns:p=\"urn:p\"><p:b/></p:a>"), false},
        {"prefixo sem declaracao", QStringLiteral("<a><p:b/></a>"), false},
        {"nome fora do ASCII", QStringLiteral("<a><a\u00e7ao/></a>"), false},
        {"< num comentario", QStringLiteral("<a><!-- <b> --></a>"), false},
        {"< num CDATA", QStringLiteral("<a><![CDATA[<b>]]></a>"), false},
        {"< numa instrucao", QStringLiteral("<a><?pi <b>?></a>"), false},
        {"marca de ordem e outra codificacao",
         QStringLiteral("\xFEFF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\u00e7</a>"), true},
        {"atributo com prefixo", QStringLiteral("<a xmlns:p=\"urn:p\" p:x=\"1\"/>"), true},
        {"comentario, CDATA e instrucao sem <",
         QStringLiteral("<a><!-- b --><![CDATA[x & y]]><?pi z?></a>"), true},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.porque);
        // The index is built directly here and through the reader below; the two must agree on
        // whether it can stand for the text.
        EXPECT_EQ(bool(XmlTagIndex::build(caso.xml)), caso.indexado);
        TLeitor leitor;
        leitor.Arquivo = caso.xml;
        QString raiz, nameSpace;
        EXPECT_EQ(leitor.RaizIndexada(raiz, nameSpace), caso.indexado);
    }
    TLeitor leitor;
    leitor.Arquivo = kDocumentoDificil;
    QString raiz, nameSpace;
    ASSERT_TRUE(leitor.RaizIndexada(raiz, nameSpace));
    // The root's name and its default namespace come from the index, with no group extracted
    // first.
    EXPECT_EQ(raiz, QStringLiteral("raiz"));
    EXPECT_EQ(nameSpace, QStringLiteral("urn:teste"));
}

// Groups and fields read through the index are the ones searching the text gives: every group
// of every name and occurrence at two levels, and every field of each, with and without a
// stop tag.
TEST(LeitorIndice, ReadsTheGroupsAndFieldsThatSearchingTheTextReads)
{
    QFile arquivo(fixtureLeitor(QLatin1String("nfe-") + kChaveLeitor + QLatin1String(".xml")));
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    for (const QString &xml : {QString::fromUtf8(arquivo.readAll()), kDocumentoDificil}) {
        TLeitor indexado, texto;
        indexado.Arquivo = xml;
        texto.Arquivo = comoTexto(xml);
        QString raiz, nameSpace;
        // These two checks give the comparison its meaning: one reader has an index and the other
        // has to search. If both took the same path, their agreement would prove nothing.
        ASSERT_TRUE(indexado.RaizIndexada(raiz, nameSpace));
        ASSERT_FALSE(texto.RaizIndexada(raiz, nameSpace));

        const QStringList nomes = nomesDasTags(xml);
        int grupos = 0;
        // Compares the fields of whatever group both readers hold at the moment, so it must be
        // called after both have moved to the same one. A failed ASSERT leaves just this function,
        // not the test, but is still recorded.
        const auto campos = [&]() {
            for (const QString &nome : nomes) {
                for (const QString &parada : {QString(), QStringLiteral("enderDest"),
                                              QStringLiteral("prod")}) {
                    // The raw form is compared, so a difference in the text cannot be hidden by
                    // entity decoding.
                    ASSERT_EQ(indexado.rCampo(tcEsp, nome, parada).toString(),
                              texto.rCampo(tcEsp, nome, parada).toString())
                        << qPrintable(nome) << " parando em " << qPrintable(parada);
                }
            }
        };
        for (const QString &nome : nomes) {
            // Three occurrences reach the last det of the hand-written document, and for most
            // names they go past the end, where both readers must come back empty.
            for (int item = 1; item <= 3; ++item) {
                const QString grupo = indexado.rExtrai(1, nome, QString(), item);
                ASSERT_EQ(grupo, texto.rExtrai(1, nome, QString(), item))
                    << qPrintable(nome) << " " << item;
                // The current group is compared besides the returned text, because the field reads
                // depend on it.
                ASSERT_EQ(indexado.Grupo, texto.Grupo);
                campos();
                grupos += grupo.isEmpty() ? 0 : 1;
                // Runs even when the outer group was not found, so extraction inside an empty
                // group is compared too.
                for (const QString &dentro : nomes) {
                    for (int subitem = 1; subitem <= 2; ++subitem) {
                        ASSERT_EQ(indexado.rExtrai(2, dentro, QString(), subitem),
                                  texto.rExtrai(2, dentro, QString(), subitem))
                            << qPrintable(nome) << " " << item << " / " << qPrintable(dentro);
                        ASSERT_EQ(indexado.Grupo, texto.Grupo);
                    }
                }
                // Both readers now hold what the last inner extraction left, and that one was for
                // the absent name; field reads after a failed extraction must agree as well.
                campos();
            }
        }
        // Makes sure that real groups were compared and not mainly empty results.
        EXPECT_GT(grupos, 20);
        // The whole document as the group, as the readers set it for the signature.
        indexado.Grupo = indexado.Arquivo;
        // This group also contains the added comment, which holds no element and so must not
        // change any field.
        texto.Grupo = texto.Arquivo;
        campos();
    }
}
