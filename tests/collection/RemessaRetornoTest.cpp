#include "CollectionFixture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using enum TTucaTipoCobranca;

class RemessaRetorno : public CollectionTest
{
};

TEST_F(RemessaRetorno, RemittanceChecksListThenPayee)
{
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("Lista de Boletos está vazia"));
    boleto.CriarTituloNaLista();
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }),
              QStringLiteral("Nome do cedente não informado"));

    useBank(cobBradesco);
    TTucaCedente &c = *boleto.Cedente();
    c.ContaDigito.clear();
    EXPECT_EQ(errorOf([&] { boleto.ChecarDadosObrigatorios(); }),
              QStringLiteral("Dígito da conta não informado"));
    boleto.Banco()->setTipoCobranca(cobBanestes);
    c.AgenciaDigito.clear();
    EXPECT_EQ(errorOf([&] { boleto.ChecarDadosObrigatorios(); }), QString());
    boleto.Banco()->setTipoCobranca(cobBradesco);
    c.ContaDigito = QStringLiteral(" "); // a blank counts as given
    EXPECT_EQ(errorOf([&] { boleto.ChecarDadosObrigatorios(); }),
              QStringLiteral("Dígito da agência não informado"));
    boleto.Banco()->setTipoCobranca(cobItau);
    EXPECT_EQ(errorOf([&] { boleto.ChecarDadosObrigatorios(); }), QString());
}

TEST_F(RemessaRetorno, RemittanceGoesIntoAFolderItCreatesAndCanDropAccents)
{
    useBank(cobBradesco);
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    t.Sacado().NomeSacado = QStringLiteral("Conceição");
    boleto.DirArqRemessa = dir.filePath(QStringLiteral("novas/remessas"));
    const QString path = boleto.GerarRemessa(1);
    EXPECT_EQ(path, dir.filePath(QStringLiteral("novas/remessas/cb050301.rem")));
    QByteArray bytes = readFile(path);
    EXPECT_TRUE(bytes.contains("CONCEI\xE7\xE3O")); // Windows-1252, letters a to z in capitals
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    boleto.RemoveAcentosArqRemessa = true;
    bytes = readFile(boleto.GerarRemessa(1));
    EXPECT_TRUE(bytes.contains("CONCEIcaO"));
    for (const char c : bytes)
        EXPECT_LT(static_cast<unsigned char>(c), 128);

    boleto.DirArqRemessa.clear();
    EXPECT_EQ(errorOf([&] { boleto.GerarRemessa(1); }), QStringLiteral("Diretório inválido:\r\n"));
}

// A remittance written before its numbers are committed stands under a hidden name of its own,
// which no bank's program takes for a remittance; named once they are committed, it takes the
// day's next free name (another remittance may have taken the one free when it was written),
// never replacing a file.
TEST_F(RemessaRetorno, ARemittanceHasNoRemittanceNameUntilItIsNamed)
{
    useBank(cobBradesco);
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    boleto.DirArqRemessa = dir.filePath(QStringLiteral("remessas"));
    const QString temporaria = boleto.GerarRemessaTemporaria(1);
    const QDir pasta(boleto.DirArqRemessa);
    EXPECT_EQ(pasta.entryList(QDir::Files), QStringList());
    EXPECT_EQ(QFileInfo(temporaria).fileName(), QStringLiteral(".cb050301.rem.gravando"));
    const QByteArray conteudo = readFile(temporaria);
    ASSERT_FALSE(conteudo.isEmpty());

    QFile outra(pasta.filePath(QStringLiteral("cb050301.rem")));
    ASSERT_TRUE(outra.open(QIODevice::WriteOnly));
    outra.write("OUTRA");
    outra.close();
    const QString nome = boleto.NomearRemessa(temporaria);
    EXPECT_EQ(nome, pasta.filePath(QStringLiteral("cb050302.rem")));
    EXPECT_EQ(readFile(nome), conteudo);
    EXPECT_EQ(readFile(pasta.filePath(QStringLiteral("cb050301.rem"))), QByteArray("OUTRA"));
    EXPECT_FALSE(QFile::exists(temporaria));
}

// Records go to the file as they are made: a title refused after others were written must
// still leave no file of its own, and a file already under the name as it was.
TEST_F(RemessaRetorno, ARemittanceRefusedAtALaterTitleLeavesTheEarlierFileAsItWas)
{
    useBank(cobBradesco);
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    const auto add = [&](const QString &documento) {
        TTucaTitulo &t = titulo(documento, QDate(2025, 3, 10), 10);
        t.setCarteira(QStringLiteral("09"));
        t.setNossoNumero(documento.left(5));
    };
    for (const TTucaLayoutRemessa layout : {TTucaLayoutRemessa::c400, TTucaLayoutRemessa::c240}) {
        SCOPED_TRACE(int(layout));
        boleto.ListadeBoletos().Clear();
        boleto.LayoutRemessa = layout;
        for (int n = 1; n <= 300; ++n)
            add(QString::number(n));
        const QString path = boleto.GerarRemessa(1);
        const QByteArray before = readFile(path);
        ASSERT_FALSE(before.isEmpty());

        // Hundreds of good titles first (more than the writing buffer holds), then one whose
        // document number does not fit its field.
        for (int n = 301; n <= 1000; ++n)
            add(QString::number(n));
        add(QStringLiteral("1234567890123456"));
        EXPECT_TRUE(errorOf([&] { boleto.GerarRemessa(1); })
                        .contains(QStringLiteral("Número do documento")));
        EXPECT_EQ(readFile(path), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"remessa.rem"});
    }
}

// A line break that reaches a record (a message typed on several lines) starts a line of
// its own, whichever break it is, and a bank file gets no empty line from it.
TEST_F(RemessaRetorno, ALineBreakInsideARecordStartsALineOfItsOwn)
{
    useBank(cobBradesco);
    boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
    TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
    t.setCarteira(QStringLiteral("09"));
    t.setNossoNumero(QStringLiteral("1"));
    t.Mensagem() = QStringList{QString()};
    const QStringList plain = records(readFile(boleto.GerarRemessa(1)));
    ASSERT_EQ(plain.size(), 3);
    const QString detail = plain[1];
    ASSERT_EQ(detail.size(), 400);

    // The message lies at 335-394: CR, LF, CR LF and an empty line between A, B, C and D.
    t.Mensagem() = QStringList{QStringLiteral("A\rB\nC\r\n\r\nD")};
    const QStringList split = records(readFile(boleto.GerarRemessa(1)));
    const QStringList expected{plain[0],         detail.left(334) + QLatin1Char('A'),
                               QStringLiteral("B"), QStringLiteral("C"),
                               QLatin1Char('D') + detail.mid(344), plain[2]};
    EXPECT_EQ(split, expected);
}

// Layouts written straight in the file's bytes (CNAB 240 Santander and Bradesco, CNAB 400
// Itaú): the titles stay exactly as they were, down to a part never filled, and a line break
// in a value still starts a line of its own, as in a record made as text.
TEST_F(RemessaRetorno, ARemittanceWrittenInBytesLeavesTheTitlesAndCutsLinesAsText)
{
    const struct
    {
        TTucaTipoCobranca banco;
        TTucaLayoutRemessa layout;
        const char *carteira;
    } kCases[] = {{cobSantander, TTucaLayoutRemessa::c240, "101"},
                  {cobBradesco, TTucaLayoutRemessa::c240, "09"},
                  {cobItau, TTucaLayoutRemessa::c400, "109"}};
    for (const auto &c : kCases) {
        SCOPED_TRACE(int(c.banco));
        boleto.ListadeBoletos().Clear();
        useBank(c.banco);
        boleto.Cedente()->CodigoTransmissao = QStringLiteral("123400001234567");
        boleto.LayoutRemessa = c.layout;
        boleto.NomeArqRemessa = QStringLiteral("remessa.rem");
        TTucaTitulo &t = titulo(QStringLiteral("1"), QDate(2025, 3, 10), 10);
        t.setCarteira(QString::fromLatin1(c.carteira));
        t.setNossoNumero(QStringLiteral("1"));
        TTucaSacado &s = t.Sacado();
        s.NomeSacado = QStringLiteral("Maria");
        s.Logradouro = QStringLiteral("Rua Um");
        s.Numero = QStringLiteral("1");
        s.CEP = QStringLiteral("01310-100");
        const QStringList plain = records(readFile(boleto.GerarRemessa(1)));
        EXPECT_TRUE(s.Complemento.isNull());
        EXPECT_TRUE(s.Bairro.isNull());
        EXPECT_EQ(s.NomeSacado, QStringLiteral("Maria"));
        EXPECT_EQ(s.CEP, QStringLiteral("01310-100"));

        // The name broken by CR LF: the detail ends after "MA", "RIA" and the rest of the
        // record go on the next line, and every other line is as before.
        s.NomeSacado = QStringLiteral("Ma\r\nria");
        const QStringList split = records(readFile(boleto.GerarRemessa(1)));
        ASSERT_EQ(split.size(), plain.size() + 1);
        const auto named = [](const QString &r) {
            return r.contains(QStringLiteral("MARIA"), Qt::CaseInsensitive);
        };
        const int line = int(std::find_if(plain.begin(), plain.end(), named) - plain.begin());
        ASSERT_LT(line, plain.size());
        // "Maria" and 35 blanks of the 40 (30) of the field are "Ma", then "ria" and 33
        // (in capitals where the layout writes them).
        const qsizetype at = plain[line].indexOf(QStringLiteral("MARIA"), 0, Qt::CaseInsensitive);
        EXPECT_EQ(split[line], plain[line].left(at + 2));
        EXPECT_EQ(split[line + 1], plain[line].mid(at + 2, 3) + plain[line].mid(at + 7));
        for (int i = 0; i < plain.size(); ++i) {
            if (i != line) {
                EXPECT_EQ(split[i < line ? i : i + 1], plain[i]);
            }
        }
    }
}

TEST_F(RemessaRetorno, ReturnFrameRecognisesTheLayoutByTheFirstLine)
{
    useBank(cobBradesco);
    const QString path = dir.filePath(QStringLiteral("retorno.ret"));
    struct Case { QString first; QString error; };
    const Case cases[] = {
        {RecordText(240).at(1, QStringLiteral("237")).at(143, QStringLiteral("1")),
         path + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240")},
        {RecordText(400).at(1, QStringLiteral("01REMESSA")),
         path + QStringLiteral("\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400")},
        {QString(399, 'X'),
         path + QStringLiteral("\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400")},
        {QString(401, 'X'),
         path + QStringLiteral("\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400")},
        {RecordText(400).at(1, QStringLiteral("02RETORNO")).at(77, QStringLiteral("001")),
         QStringLiteral("Arquivo de retorno de banco diferente do Cedente")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(errorOf([&] { lerRetorno({c.first}); }), c.error);

    // A file of nothing but blanks holds no record.
    for (const QStringList &vazio : {QStringList(), QStringList{QString(400, ' ')}}) {
        EXPECT_EQ(errorOf([&] { lerRetorno(vazio); }),
                  QStringLiteral("O Arquivo de Retorno:\r\n%1\r\nestá vazio.\r\n Não há dados "
                                 "para processar")
                      .arg(path));
    }
    boleto.NomeArqRetorno.clear();
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(); }),
              QStringLiteral("NomeArqRetorno deve ser informado."));
    boleto.NomeArqRetorno = QStringLiteral("nenhum.ret");
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(); }),
              QStringLiteral("Arquivo não encontrado:\r\n") +
                  dir.filePath(QStringLiteral("nenhum.ret")));

    QBuffer stream;
    stream.setData("01REMESSA");
    stream.open(QIODevice::ReadOnly);
    EXPECT_EQ(errorOf([&] { boleto.LerRetorno(&stream); }),
              QStringLiteral("\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400"));
}

TEST_F(RemessaRetorno, ReturnOfAnotherBankSelectsItOnlyWhenAskedToTakeThePayee)
{
    useBank(cobSafraBradesco); // 237 through its correspondent
    const QString bradesco =
        RecordText(400).at(1, QStringLiteral("02RETORNO")).at(77, QStringLiteral("237"));
    // The component hands the file to the layout, which looks for its correspondent (422).
    EXPECT_EQ(errorOf([&] { lerRetorno({bradesco}); }),
              QStringLiteral("retorno.ret não é um arquivo de retorno do Banco Safra"));

    const QString brasil =
        RecordText(400).at(1, QStringLiteral("02RETORNO")).at(77, QStringLiteral("001"));
    EXPECT_EQ(errorOf([&] { lerRetorno({brasil}); }),
              QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
    boleto.LeCedenteRetorno = true;
    EXPECT_EQ(errorOf([&] { lerRetorno({brasil, RecordText(400).at(1, QStringLiteral("9"))}); }),
              QString());
    EXPECT_EQ(boleto.Banco()->TipoCobranca(), cobBancoDoBrasil);
}

} // namespace
