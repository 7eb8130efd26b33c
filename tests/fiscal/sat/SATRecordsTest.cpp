/*
 * Exercises the data side of the SAT component without a device: splitting an answer into its
 * fields, the settings records, the folder a document is saved in, the decoding of a status answer
 * and the default library name. The settings records need an owner, from which they ask the
 * issuer's CNPJ and model name and to which they pass the XML library choice and the path hook;
 * Dono plays that part and remembers what it was given. The cases are mostly tables, with a fresh
 * object for each row so that no setting carries over.
 */
#include "support/Printers.h"

#include "fiscal/printing/sat/Rede.h"
#include "fiscal/printing/sat/SATRecords.h"
#include "platform/os/ProgramFolder.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The component side of the records, as the SAT component gives it.
class Dono : public SatRecordsOwner
{
public:
    QString cnpj;
    QString ganchoPasta;
    TSSLXmlSignLib bibliotecaXml = xsNone;
    QString satIssuerCnpj() const override { return cnpj; }
    QString satModelName() const override { return QStringLiteral("CFe"); }
    // Appends to the path it receives, as a hook may change the folder in place; with ganchoPasta
    // empty the path is left as it came.
    void satCalcPath(QString &APath, const QString &, const QDateTime &) override
    {
        if (!ganchoPasta.isEmpty())
            APath += ganchoPasta;
    }
    // Keeps the value so that a test can see that the settings record forwarded it.
    void satSetXmlSignLib(TSSLXmlSignLib value) override { bibliotecaXml = value; }
};

} // namespace

TEST(SATResposta, AnswersSplitIntoSessionCodesAndMessages)
{
    // The third field counts as an error code when it has exactly four digits. With "ABCD",
    // "12345" or an empty field there, the error is 0 and the rest moves one place to the left: in
    // "7|10000|ABCD|m|1|s" the message is "ABCD", the SEFAZ code comes from "m" and so is 0, and
    // the SEFAZ message is "1". The rows of one and three fields give the whole text as the
    // message.
    struct Caso
    {
        const char *resposta;
        int sessao, retorno, erro;
        const char *mensagem;
        int codigoSefaz;
        const char *mensagemSefaz;
        int campos;
    } casos[] = {
        {"123|06000|0000|Emitido com sucesso|0|ok|base64|x", 123, 6000, 0,
         "Emitido com sucesso", 0, "ok", 8},
        {"123|06001|Erro", 123, 6001, 0, "123|06001|Erro", 0, "", 3},
        {"sem barras", 0, 0, 0, "sem barras", 0, "", 1},
        {"7|10000|ABCD|m|1|s", 7, 10000, 0, "ABCD", 0, "1", 6},
        {"7|10000|12345|m|1|s", 7, 10000, 0, "12345", 0, "1", 6},
        {"7|07000|1234| Cancelado |105| Lote |", 7, 7000, 1234, "Cancelado", 105, "Lote", 7},
        {"x|y||a|b|c", 0, 0, 0, "", 0, "b", 6},
    };
    for (const Caso &c : casos) {
        TTucaSATResposta r;
        r.SetRetornoStr(QString::fromUtf8(c.resposta));
        EXPECT_EQ(r.numeroSessao(), c.sessao) << c.resposta;
        EXPECT_EQ(r.codigoDeRetorno(), c.retorno) << c.resposta;
        EXPECT_EQ(r.codigoDeErro(), c.erro) << c.resposta;
        EXPECT_EQ(r.mensagemRetorno(), QString::fromUtf8(c.mensagem)) << c.resposta;
        EXPECT_EQ(r.codigoSEFAZ(), c.codigoSefaz) << c.resposta;
        EXPECT_EQ(r.mensagemSEFAZ(), QString::fromUtf8(c.mensagemSefaz)) << c.resposta;
        // A trailing bar counts as one more, empty field: the answer ending in "Lote |" has 7.
        EXPECT_EQ(r.RetornoLst().size(), c.campos) << c.resposta;
        // The raw text is kept as received, even where the messages taken from it are trimmed.
        EXPECT_EQ(r.RetornoStr(), QString::fromUtf8(c.resposta));
    }
}

TEST(SATConfig, OwnerEncodingAndDefaults)
{
    EXPECT_THROW(TTucaSATConfig(nullptr), ETucaSATErro);
    // Written out with try and catch because the message text is checked too, not just the
    // exception's type.
    try {
        TTucaSATConfigArquivos semDono(nullptr);
        FAIL();
    } catch (const ETucaSATErro &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Dono de TTucaSATConfig deve ser TTucaSAT"));
    }

    Dono dono;
    TTucaSATConfig config(&dono);
    EXPECT_DOUBLE_EQ(config.infCFe_versaoDadosEnt, 0.07);
    EXPECT_EQ(config.emit_cRegTribISSQN, RTISSMicroempresaMunicipal);
    // Switching UTF-8 off when it is not on leaves 1252 alone. After it has been on, switching it
    // off gives 0: the earlier page is not remembered.
    config.PaginaDeCodigo = 1252;
    config.SetEhUTF8(false);
    EXPECT_EQ(config.PaginaDeCodigo, 1252);
    config.SetEhUTF8(true);
    EXPECT_TRUE(config.EhUTF8());
    config.SetEhUTF8(false);
    EXPECT_EQ(config.PaginaDeCodigo, 0);

    config.SetXmlSignLib(xsLibXml2);
    EXPECT_EQ(dono.bibliotecaXml, xsLibXml2);
    config.PaginaDeCodigo = 65001;
    config.ide_numeroCaixa = 4;
    // Clear resets the document defaults, such as the till number, but keeps the code page.
    config.Clear();
    EXPECT_EQ(config.ide_numeroCaixa, 0);
    EXPECT_EQ(config.PaginaDeCodigo, 65001);
}

TEST(SATConfigArquivos, FoldersOfSavedDocuments)
{
    QTemporaryDir programa;
    ProgramFolder::setPath(programa.path());
    Dono dono;
    dono.cnpj = QStringLiteral("08.223.516/0001-07");
    TTucaSATConfigArquivos arquivos(&dono);
    // Read back from ProgramFolder because the expected value appends the folder name directly,
    // with no separator added here.
    const QString base = ProgramFolder::path();
    EXPECT_EQ(arquivos.PastaEnvio(), base + QString::fromUtf8("Enviado"));
    // Outer blanks and trailing slashes are both dropped before the folder is stored.
    arquivos.SetPastaCFeVenda(QStringLiteral("  /dados/vendas//  "));
    EXPECT_EQ(arquivos.PastaCFeVenda(), QStringLiteral("/dados/vendas"));

    // With this date the month folder is 201808, or 2018/08 when the year is separated as well,
    // and the day adds 15 below it.
    const QDateTime agosto(QDate(2018, 8, 15), QTime(10, 0));
    struct Caso
    {
        const char *nome;
        std::function<void(TTucaSATConfigArquivos &)> ligar;
        // A CNPJ given with the document wins; an empty one falls back to the owner's. Both end up
        // in the path as digits alone.
        const char *cnpj;
        const char *pasta;
    } casos[] = {
        {"nenhuma", [](TTucaSATConfigArquivos &) {}, "", "/dados/vendas/"},
        {"mês", [](TTucaSATConfigArquivos &a) { a.SetSepararPorMes(true); }, "",
         "/dados/vendas/201808/"},
        {"ano e mês",
         [](TTucaSATConfigArquivos &a) {
             a.SepararPorAno = true;
             a.SetSepararPorMes(true);
         },
         "", "/dados/vendas/2018/08/"},
        {"dia liga o mês", [](TTucaSATConfigArquivos &a) { a.SetSepararPorDia(true); }, "",
         "/dados/vendas/201808/15/"},
        {"CNPJ do documento",
         [](TTucaSATConfigArquivos &a) { a.SepararPorCNPJ = true; }, "11.111.111/0001-91",
         "/dados/vendas/11111111000191/"},
        {"CNPJ do emitente e modelo",
         [](TTucaSATConfigArquivos &a) {
             // Fixes the order of the levels too: the CNPJ folder comes above the model folder.
             a.SepararPorCNPJ = true;
             a.SepararPorModelo = true;
         },
         "", "/dados/vendas/08223516000107/CFe/"},
    };
    for (const Caso &c : casos) {
        TTucaSATConfigArquivos a(&dono);
        a.SetPastaCFeVenda(QStringLiteral("/dados/vendas"));
        c.ligar(a);
        EXPECT_EQ(a.CalcPath(QString(), QString::fromUtf8(c.cnpj), agosto), QString::fromUtf8(c.pasta))
            << c.nome;
    }

    // No month means no day; a given folder wins over the sales folder; the hook has a say.
    arquivos.SetSepararPorDia(true);
    // The order of the two calls matters: switching the day on also switches the month on, and
    // switching the month off then takes the day with it.
    arquivos.SetSepararPorMes(false);
    EXPECT_FALSE(arquivos.SepararPorDia());
    dono.ganchoPasta = QStringLiteral("/extra");
    EXPECT_EQ(arquivos.CalcPath(QStringLiteral("/canc"), QString(), agosto),
              QStringLiteral("/canc/extra/"));
}

TEST(SATStatus, TextsAndStatusAnswersOf27And28Fields)
{
    // Shared by the calls below: it has to stay true through the recognised texts, in either
    // letter case, and turn false at the unknown one, which still yields a fallback value.
    bool ok = true;
    EXPECT_EQ(TTucaSATStatus::StrToStatusLan(ok, QStringLiteral("conectado")), lanCONECTADO);
    EXPECT_EQ(TTucaSATStatus::StrToStatusLan(ok, QStringLiteral("OFF")), lanNAO_CONECTADO);
    EXPECT_EQ(TTucaSATStatus::StrToNivelBateria(ok, QStringLiteral("medio")), batMEDIO);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TTucaSATStatus::StrToNivelBateria(ok, QStringLiteral("CHEIA")), batALTO);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TTucaSATStatus::EstadoOperacaoToStr(opBLOQUEIO_AUTONOMO),
              QStringLiteral("BLOQUEIO_AUTONOMO"));
    // A value outside the enumeration gives an empty text.
    EXPECT_EQ(TTucaSATStatus::StatusLanToStr(TTucaSATStatusLan(9)), QString());

    // These are fields 0 to 21 of a status answer. What follows starts at field 22, whose meaning
    // depends on the total length: the date of the last CF-e with 27 fields, the end of the list
    // with 28.
    const QStringList inicio = QStringLiteral(
        "5|10000|0000|Resposta com Sucesso|0|900000123|IPFIX|10.0.0.5|00:11:22:33:44:55|"
        "255.255.255.0|10.0.0.1|8.8.8.8|8.8.4.4|CONECTADO|MEDIO|2 GB|1 GB|20180815140507|"
        "01.00.00|0.07|000123|000100").split(QLatin1Char('|'));
    const QStringList datas = {QStringLiteral("20180815140000"), QStringLiteral("20180815"),
                               QStringLiteral("20150101"), QStringLiteral("20250101")};

    TRede rede;
    TTucaSATStatus status;
    QStringList campos27 = inicio + datas + QStringList{QStringLiteral("3")};
    ASSERT_EQ(campos27.size(), 27);
    DecodificarStatusOperacional(campos27, status, rede);
    EXPECT_EQ(status.NSERIE, QStringLiteral("900000123"));
    EXPECT_EQ(rede.tipoLan, lanIPFIX);
    EXPECT_EQ(rede.lanDNS2, QStringLiteral("8.8.4.4"));
    EXPECT_EQ(status.NIVEL_BATERIA, batMEDIO);
    EXPECT_EQ(status.DH_ATUAL, QDateTime(QDate(2018, 8, 15), QTime(14, 5, 7)));
    EXPECT_EQ(status.VER_LAYOUT, QStringLiteral("0.07"));
    EXPECT_TRUE(status.LISTA_FINAL.isEmpty());
    EXPECT_EQ(status.DH_CFe, QDateTime(QDate(2018, 8, 15), QTime(14, 0)));
    // A date without its time counts the missing parts as 0.
    EXPECT_EQ(status.DH_ULTIMA, QDateTime(QDate(2018, 8, 15), QTime(0, 0)));
    EXPECT_EQ(status.CERT_VENCIMENTO, QDateTime(QDate(2025, 1, 1), QTime(0, 0)));
    // The operating state is accepted as a number, "3" here, and as a name in the longer answer
    // below.
    EXPECT_EQ(status.ESTADO_OPERACAO, opBLOQUEIO_AUTONOMO);

    QStringList campos28 = inicio + QStringList{QStringLiteral("000122")} + datas
        + QStringList{QStringLiteral("BLOQUEIO_SEFAZ")};
    // Decodes into the same status object, so the values of the 27-field answer have to be
    // overwritten.
    DecodificarStatusOperacional(campos28, status, rede);
    EXPECT_EQ(status.LISTA_FINAL, QStringLiteral("000122"));
    EXPECT_EQ(status.DH_CFe, QDateTime(QDate(2018, 8, 15), QTime(14, 0)));
    EXPECT_EQ(status.ESTADO_OPERACAO, opBLOQUEIO_SEFAZ);

    // Month 13 and day 40 give an invalid date and no exception.
    EXPECT_FALSE(SatDataHora(QStringLiteral("20181340")).isValid());
}

TEST(SATBiblioteca, PathWithoutAFileNameGetsTheDefaultLibrary)
{
    // The default name is added when the text is empty or ends in a slash or a backslash, after
    // trimming; a path that already names a file is kept.
    EXPECT_EQ(NomeDLLNormalizado(QString()), QStringLiteral("SAT.DLL"));
    EXPECT_EQ(NomeDLLNormalizado(QStringLiteral("  /opt/sat/ ")), QStringLiteral("/opt/sat/SAT.DLL"));
    EXPECT_EQ(NomeDLLNormalizado(QStringLiteral("C:\\SAT\\")), QStringLiteral("C:\\SAT\\SAT.DLL"));
    EXPECT_EQ(NomeDLLNormalizado(QStringLiteral("/opt/sat/libsat.so")),
              QStringLiteral("/opt/sat/libsat.so"));
}
