/*
 * Drives the NF-e/NFC-e progress window end to end against a fake tax authority, a local mail
 * sink, a test database and a test certificate. A test usually queues the authority's answers,
 * builds a window for one job, runs it, and then reads the window's fields, the files under the
 * XML folder, the mail and the requests received. Answers, database rows and issuer settings must
 * be in place before the run, because the run consumes them. Two derived fixtures split off the
 * rest: one stops after the document model is filled and inspects it, the other first authorises a
 * nota and then sends events about it.
 */
#include "EmissionFixture.h"

#include "dfe/services/documents/NotasFiscais.h"
#include "support/MimeMessage.h"
#include "support/UserInput.h"
#include "support/PdfText.h"
#include "support/Screenshots.h"

#include "../NFeDocumentos.h"

#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>

namespace {

// The path is joined by the preprocessor, so BRENTA_TEST_FIXTURES_DIR has to be defined as a
// string literal; a bare path or a variable would not compile inside QStringLiteral.
QString procNFeSchema()
{
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/procNFe_v4.00.xsd");
}

} // namespace

TEST_F(EmissionTest, TransmittingAnExitNotaStoresTheAuthorisedDocumentAndMailsIt)
{
    // The access key is worked out before the run because both the canned answer and the expected
    // file name depend on it; an answer about another key would not belong to the document being
    // sent.
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto janela = janelaDaNota();
    executar(*janela);
    screenshotIfAsked(janela.get(), "Progresso_NFe_NFCe");

    const QString arquivo = pastaXml() + QStringLiteral("/NFe/Autorizada/") + chave
        + QStringLiteral("-procNFe.xml");
    // Fatal, because the checks below read this file. The window's memo and the dialog texts are
    // printed on failure, as they carry the reason the run stopped.
    ASSERT_TRUE(QFile::exists(arquivo)) << janela->MemoInfo->toPlainText().toStdString()
                                        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->WS_cStat, 100);
    EXPECT_EQ(janela->sWS_Protocolo, "135190000000002");
    // The window keeps the key with the "NFe" prefix, while file names and the protocol use the
    // bare key. The same split appears in the event tests.
    EXPECT_EQ(janela->sChaveAcessoNFe, "NFe" + chave);
    EXPECT_EQ(janela->sNomeCaminhoArquivoXML, arquivo);
    EXPECT_EQ(janela->lbl_ok->text(), "Processo concluído com sucesso!");

    const QString proc = lerArquivo(arquivo);
    EXPECT_TRUE(proc.contains("<nfeProc")) << proc.left(200).toStdString();
    EXPECT_TRUE(proc.contains("<nProt>135190000000002</nProt>"));
    // The helper returns its findings as text, so an empty string means the document matches the
    // schema. Any finding appears in the failure output instead of a bare false.
    EXPECT_EQ(nfe_teste::problemasXml(proc, procNFeSchema()), QString());
    EXPECT_EQ(TestPki::verifySignature(arquivo), QString());

    // The recipient gets the XML and its DANFE from the issuer's account.
    const auto mensagens = smtp.messages();
    // Fatal because first() on an empty list is undefined. The exact count also catches a second
    // mail going out for the same nota.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_EQ(mensagens.first().recipients, QList<QByteArray>{"compras@cliente.com.br"});
    const QString corpo = QString::fromUtf8(mensagens.first().data);
    EXPECT_TRUE(corpo.contains(chave + "-nfe.xml"));
    EXPECT_TRUE(corpo.contains(chave + "-nfe.pdf"));
    // Neither the certificate's nor the mail account's password is shown anywhere.
    for (const QString &texto : {janela->MemoInfo->toPlainText(), messages->texts().join('\n')}) {
        EXPECT_FALSE(texto.contains(QString::fromLatin1(TestPki::kSenha)));
        EXPECT_FALSE(texto.contains("segredo-smtp"));
    }
}

TEST_F(EmissionTest, TheJobRunsOnTheFirstActivationOnlyAndClosingTellsHowTheUserLeft)
{
    autorizarEmLote(chaveDaNota());
    auto janela = janelaDaNota(obArquivoTxt);
    janela->sCaminho_integracao_nfe = m_dir.path();
    executar(*janela);
    ASSERT_TRUE(janela->bProcesso_Geracao_OK);
    // Removing the file and lowering the flag wipes both traces of the first run. If the second
    // activation ran the job again, at least one of them would come back.
    QFile::remove(m_dir.filePath(janela->sNomeArquivoTxtGerado));
    janela->bProcesso_Geracao_OK = false;
    // Shown again: the window is activated again.
    janela->hide();
    executar(*janela);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_FALSE(QFile::exists(m_dir.filePath(janela->sNomeArquivoTxtGerado)));

    // Enabled by hand, since a click on a disabled button has no effect and the finished job gives
    // no assurance that abort is available.
    janela->btnAbortar->setEnabled(true);
    UserInput::clickOn(janela->btnAbortar);
    EXPECT_TRUE(janela->bAbortarLote);
    EXPECT_EQ(janela->sChaveAcessoNFe, janela->EditChave->text());
    // Shown again so that the close button is clicked on a visible window. The abort click raised
    // bAbortarLote; the ordinary close must lower it, which is how the caller tells the two ways
    // of leaving apart.
    janela->show();
    UserInput::clickOn(janela->bbFechar);
    EXPECT_FALSE(janela->bAbortarLote);
}

TEST_F(EmissionTest, TheTxtJobNamesItsFileByNumberAndExitDateAndReplacesOlderOnes)
{
    db().execute("update NOTAFISCAL set ID = ID where ID = :pa0", {kNota});
    auto janela = janelaDaNota(obArquivoTxt);
    // Number 123 and exit date 5 March 2024 give IntegracaoNFe_123_050324: the date is written as
    // two-digit day, month and year, without separators.
    janela->sNumNF = QStringLiteral("123");
    janela->dtDataSaida = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
    janela->sCaminho_integracao_nfe = m_dir.path();
    const QString base = m_dir.filePath(QStringLiteral("IntegracaoNFe_123_050324"));
    // Stale files are planted under both extensions because they meet different ends: the .txt
    // must be overwritten and the .xml must be gone. Each QFile closes at the end of its pass, so
    // the text is on disk before the window runs.
    for (const char *ext : {".txt", ".xml"}) {
        QFile velho(base + ext);
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("velho");
    }
    executar(*janela);
    EXPECT_TRUE(janela->bProcesso_Geracao_OK) << janela->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(janela->sNomeArquivoTxtGerado, "IntegracaoNFe_123_050324.txt");
    EXPECT_FALSE(QFile::exists(base + ".xml"));
    const QString txt = lerArquivo(base + ".txt");
    EXPECT_NE(txt, "velho");
    // The recipient field of the window keeps the slash of the CNPJ, but the text file must carry
    // the fourteen digits alone: 11444777/000161 becomes 11444777000161.
    EXPECT_TRUE(txt.contains("E02|11444777000161")) << txt.toStdString();
    EXPECT_EQ(janela->lbl_ok->text(), "(Arquivo.txt) NF-e gerada com sucesso!!!");
    EXPECT_EQ(janela->lblCaminhoSaldoTxt->text(), base + ".txt");
    // No authority was asked anything.
    EXPECT_TRUE(sefaz.received().isEmpty());
}

TEST_F(EmissionTest, StatusCodesAreDescribedFromTheAuthoritysTable)
{
    TfProgresso_NFe_NFCe janela;
    // The cases mix codes that have a text with ones that do not. 566 is a gap between known
    // codes, 0 and 1000 lie at the outer ends, and all three must fall back to "Código:N -
    // consultar tabela.". The trailing blank after the text of 100 is part of the expected value.
    const struct
    {
        int codigo;
        const char *texto;
    } casos[] = {
        {100, "Autorizado o uso da NF-e "},
        {244, "CNPJ do Certificado Digital difere do CNPJ da Matriz e do CNPJ do Emitente"},
        {566, "Código:566 - consultar tabela."},
        {569, "Rejeição: Data de entrada em contingência muito atrasada"},
        {0, "Código:0 - consultar tabela."},
        {1000, "Código:1000 - consultar tabela."},
        // A text with quotes of its own reads as the manual writes it.
        {650, "Rejeição: Evento de \"Ciência da Emissão\" para NF-e Cancelada ou Denegada"},
        {651, "Rejeição: Evento de \"Desconhecimento da Operação\" para NF-e Cancelada ou Denegada"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.codigo);
        janela.DescricaoRetornoSEFAZ(c.codigo);
        EXPECT_EQ(janela.lbl_RespostaSEFAZ->text(), "NFe Status: " + QString::fromUtf8(c.texto));
        EXPECT_EQ(janela.lblStatus2->text(), QString::fromUtf8(c.texto));
        // isHidden reports whether the image itself was hidden. isVisible would not do here,
        // because it is also false while the parent window is not on screen.
        EXPECT_FALSE(janela.img_Resposta->isHidden());
    }
}

TEST_F(EmissionTest, DataChecksListEveryProblemAtOnce)
{
    // One case: mudar spoils a window whose recipient is already loaded, and linhas lists the memo
    // lines expected, in order. An empty list also means that ValidarDados must return true.
    struct Caso
    {
        const char *nome;
        std::function<void(TfProgresso_NFe_NFCe &)> mudar;
        QStringList linhas;
    };
    const QList<Caso> casos = {
        {"tudo certo", [](TfProgresso_NFe_NFCe &) {}, {}},
        {"CPF de noves",
         [](TfProgresso_NFe_NFCe &j) { j.Dest_CNPJCPF = QStringLiteral("99999999999"); },
         {"Validação: Campo CPF/CNPJ Destinatário  inválido. ->99999999999"}},
        {"estrangeiro com documento zerado aceito",
         [](TfProgresso_NFe_NFCe &j) {
             // A foreign recipient is recognised by UF "EX". An all-zero document passes for it,
             // but the two shipment fields must be filled too; the next case leaves them empty and
             // gets a line for each.
             j.Dest_EnderDest_UF = QStringLiteral("EX");
             j.Dest_CNPJCPF = QStringLiteral("00000000000");
             j.exporta_UFembarq = QStringLiteral("SP");
             j.exporta_xLocEmbarq = QStringLiteral("PORTO DE SANTOS");
         },
         {}},
        {"estrangeiro sem documento nem embarque",
         [](TfProgresso_NFe_NFCe &j) {
             // Written in lower case on purpose: "ex" must count as foreign just like "EX". With
             // no document and no shipment data, three lines are expected from a single call, so
             // the check does not stop at the first problem.
             j.Dest_EnderDest_UF = QStringLiteral("ex");
             j.Dest_CNPJCPF.clear();
         },
         {"Alerta:> Validação: Estrangeiro Documento Vazio...Campo CPF/CNPJ Destinatário  "
          "inválido. ->",
          "Validação: Campo UF Embarque do Destinatário vazio (Exportação/Venda para estrangeiro.",
          "Validação: Campo Endereço de Embarque do Destinatário vazio (Exportação/Venda para "
          "estrangeiro."}},
        {"município e totais vazios",
         [](TfProgresso_NFe_NFCe &j) {
             // A lone blank must count as empty. Clearing the code and the name of the
             // municipality gives two lines, and the totals are reported discount first although
             // the note total is cleared before it: the order is that of the checks, not of the
             // assignments.
             j.Dest_EnderDest_cMun = QStringLiteral(" ");
             j.Dest_EnderDest_xMun.clear();
             j.Total_ICMSTot_vII.clear(); // has no check
             j.Total_ICMSTot_vNF.clear();
             j.Total_ICMSTot_vDesc.clear();
         },
         {"Validação: Campo Código Municipio do Destinatário vazio.",
          "Validação: Campo Código Municipio do Destinatário vazio.",
          "Validação: Campo Total Desconto vazio.", "Validação: Campo Total Nota vazio."}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        auto janela = janelaDaNota();
        // The recipient is loaded before the case changes it; the other way round, the loading
        // would overwrite the Dest_ fields the case has just set.
        ASSERT_TRUE(janela->PreencherDestinatario());
        c.mudar(*janela);
        // Emptied so that the comparison below sees only what ValidarDados writes, not lines left
        // by the steps before it.
        janela->MemoInfo->clear();
        EXPECT_EQ(janela->ValidarDados(), c.linhas.isEmpty());
        const QString memo = janela->MemoInfo->toPlainText();
        // Splitting an empty string gives a list with one empty element, not an empty list, so an
        // empty memo is mapped by hand. Without that, the case with no problems would fail.
        EXPECT_EQ(memo.isEmpty() ? QStringList() : memo.split('\n'), c.linhas);
    }
}

TEST_F(EmissionTest, ARecipientIsLoadedFromItsRegistryRow)
{
    auto janela = janelaDaNota();
    // Only the loading step is called, not the whole job, so the fields below show what the
    // registry row gives before any later step could touch them.
    ASSERT_TRUE(janela->PreencherDestinatario());
    // A company keeps the "/" of its CNPJ: only dots and hyphens go.
    EXPECT_EQ(janela->Dest_CNPJCPF, "11444777/000161");
    EXPECT_EQ(janela->Dest_xNome, "CLIENTE ESPECIAL LTDA");
    EXPECT_EQ(janela->Dest_IE, "81234567");
    EXPECT_EQ(janela->Dest_EnderDest_Fone, "2122223333");
    EXPECT_EQ(janela->Dest_EnderDest_CEP, "22010000");
    EXPECT_EQ(janela->Dest_EnderDest_cMun, "3304557");
    EXPECT_EQ(janela->Dest_EnderDest_xMun, "Rio de Janeiro");
    EXPECT_EQ(janela->Dest_EnderDest_cPais, "1058");
    EXPECT_EQ(janela->Dest_email, "compras@cliente.com.br");
    EXPECT_EQ(janela->Dest_PessaoFJ, "J");
}

TEST_F(EmissionTest, AFailedValidationNeitherBuildsNorSendsTheDocument)
{
    // Only the service status gets an answer: the run has to get past that question and then stop
    // at validation, before an authorisation is requested.
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    // The address is emptied in the table and not in the window, because the run loads the
    // recipient from its row and would replace a value set on the window.
    db().execute("update FORNECEDOR set ENDERECO = '' where ID = :pa0", {kFornecedor});
    auto janela = janelaDaNota();
    executar(*janela);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->lbl_validar->text(), "Problemas na validação dos \"Dados\".");
    EXPECT_TRUE(janela->MemoInfo->toPlainText().contains(
        "Validação: Campo Endereço do Destinatário vazio."));
    EXPECT_TRUE(janela->MemoInfo->toPlainText().contains(
        "Alerta : analisar os erros apontados acima. NFe:57"));
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
    // After a failed run the user must still be able to leave, so the close button has to be
    // enabled although nothing was sent.
    EXPECT_TRUE(janela->bbFechar->isEnabled());
}

TEST_F(EmissionTest, WithoutServiceStatusTheUserChoosesContingencyOrStops)
{
    // The status service answers that it is stopped.
    for (const bool aceita : {false, true}) {
        SCOPED_TRACE(aceita);
        sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-108.xml")});
        // The reply is set before the run because the question is raised, and answered, while the
        // job is executing. "No" keeps the normal emission type and "yes" switches it to SVCAN.
        aceita ? messages->answerYes() : messages->answerNo();
        auto janela = janelaDaNota();
        executar(*janela);
        // The contingency changes how the document is sent, never what it is.
        EXPECT_EQ(janela->NFe_Finalidade, obNormal);
        EXPECT_EQ(janela->NFe_TipoEmissao, aceita ? obteSVCAN : obteNormal);
        EXPECT_TRUE(messages->contains("Deseja o DANFE em Contigência ?"));
        // Cleared so that the question from the first pass cannot satisfy the check of the second.
        messages->clear();
    }
}

TEST_F(EmissionTest, ASaleIsEmittedAsAnNFCeWithItsQrCode)
{
    db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
    aCustomer(Customer{});
    db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                 "CEP = '01001-000', EMAIL1 = 'maria@exemplo.com.br' where ID = 10");
    // Sale 31 and customer 10 are the rows the window is pointed at below through
    // iID_Nota_ou_Cupom and iID_Destinatario; the identifiers have to agree for the window to find
    // them.
    aSale(31, "S", "E", 100, 100, QDate(2019, 8, 10));
    anItem(31, 1, 2, 50, 0, 0, "0000");
    // The key is built for model 65 and number 58. Both must match what the window emits, set
    // below through Tipo_Geracao_NF and sNumNF, or the queued answer would be about a different
    // document.
    const QString chave = chaveDaNota(65, 58);
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    sefaz.queueBody(QStringLiteral("NfeAutorizacao"), sobre(QStringLiteral("autorizacao-104.xml"), chave));

    auto janela = janelaDaNota();
    // The fixture's window is prepared for a nota, so the source module, document type, row
    // identifiers, number, CFOP and totals are replaced before the run. Changing only the document
    // type would leave it pointing at the nota's rows.
    janela->Modulo_Emissao_Sistema = mVendaCupom;
    janela->Tipo_Geracao_NF = obNFCe;
    janela->iID_Nota_ou_Cupom = 31;
    janela->iID_Destinatario = 10;
    janela->sNumNF = QStringLiteral("58");
    janela->sCFOP = QStringLiteral("5.102");
    janela->Total_ICMSTot_vBC = QStringLiteral("0");
    janela->Total_ICMSTot_vICMS = QStringLiteral("0");
    executar(*janela);

    const QString arquivo = pastaXml() + QStringLiteral("/NFe/Autorizada/") + chave
        + QStringLiteral("-procNFe.xml");
    ASSERT_TRUE(QFile::exists(arquivo)) << janela->MemoInfo->toPlainText().toStdString()
                                        << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->sWS_Protocolo, "135190000000002");
    const QString proc = lerArquivo(arquivo);
    EXPECT_TRUE(proc.contains("<mod>65</mod>"));
    EXPECT_TRUE(proc.contains("<qrCode>"));
    EXPECT_FALSE(proc.contains("<IPI>"));
    EXPECT_TRUE(proc.contains("<tPag>01</tPag>"));
    EXPECT_EQ(nfe_teste::problemasXml(proc, procNFeSchema()), QString());
    EXPECT_EQ(TestPki::verifySignature(arquivo), QString());
    // The CSC signs the QR code but is never shown.
    EXPECT_FALSE(janela->MemoInfo->toPlainText().contains("0123456789ABCDEF"));
    EXPECT_FALSE(messages->texts().join('\n').contains("0123456789ABCDEF"));
}

TEST_F(EmissionTest, AnNFCeWithoutCscStopsWithAClearMessage)
{
    // Only the CSC is cleared, the ID setting is left alone, yet the message must name both
    // fields, as the QR code needs the pair.
    config.set([](IssuerConfigurationForTest::Registro &r) { r.Codigo_CSC.clear(); });
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    auto janela = janelaDaNota();
    janela->Tipo_Geracao_NF = obNFCe;
    executar(*janela);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    // It says where the two are typed.
    EXPECT_TRUE(messages->contains("\"Código CSC Token NFC-e\" e \"ID CSC NFC-e\" em Configurações > "
                                   "\"Empresa\" (Alterar), aba \"Configura Dados NF-e\"."))
        << messages->texts().join('|').toStdString();
    // The stop must come before transmission: the status question is answered, but no
    // authorisation request may reach the authority.
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
}

// The filling, looked at in the document model before anything is generated.
class FillingTest : public EmissionTest
{
protected:
    // Runs the filling steps in the order the model needs them: configuration, recipient and items
    // first, then the document built from them. The returned reference points into the window's
    // own document list, so it is good only while that window lives and the list is not cleared;
    // callers keep the window in a local variable.
    TNFe &preencher(TfProgresso_NFe_NFCe &j)
    {
        j.ConfigurarNFe();
        // EXPECT is used because the fatal ASSERT macros return without a value and so cannot be
        // used in a function that returns a reference. A failed step is reported, but the steps
        // after it still run.
        EXPECT_TRUE(j.PreencherDestinatario());
        EXPECT_TRUE(j.SelecionarItens());
        // The list is emptied right before the document is built, so that Items(0) is the new
        // document and not one left by an earlier step.
        j.TucaNFe().NotasFiscais().Clear();
        EXPECT_TRUE(j.PreencherNFeTuca());
        return j.TucaNFe().NotasFiscais().Items(0).NFe();
    }
    // Converts the fixed-point amounts to double so that EXPECT_DOUBLE_EQ can compare them with
    // the literals.
    static double v(Currency c) { return c.toDouble(); }
};

TEST_F(FillingTest, UnitsAndLongDescriptionsFollowTheLayoutsLimits)
{
    const QString longa = QString(200, QLatin1Char('A'));
    db().execute("update PRODUTO set DESCRICAOLONGA = :pa0 where ID = :pa1", {longa, m_product});
    config.set([](IssuerConfigurationForTest::Registro &r) { r.UsarDescr_Longa_NF = "S"; });
    // The two units lie on either side of the length rule. "UN" has two characters and is padded,
    // with "." in the commercial unit and "x" in the taxable one; "CXA" has three and goes through
    // unchanged.
    for (const char *un : {"UN", "CXA"}) {
        SCOPED_TRACE(un);
        db().execute("update UNIDADEMEDIDA set UN_MED_ABREVIATURA = :pa0 where ID = 59",
                     {QString::fromLatin1(un)});
        auto janela = janelaDaNota();
        TNFe &nfe = preencher(*janela);
        const TDetCollectionItem &item = nfe.Det.Items(0);
        const bool curta = QString::fromLatin1(un).size() <= 2;
        EXPECT_EQ(item.Prod.uCom, curta ? "UN." : "CXA");
        EXPECT_EQ(item.Prod.uTrib, curta ? "UNx" : "CXA");
        // The 200-character description is cut to its first 119 characters in the product name,
        // while the additional information keeps all 200, so no text is lost.
        EXPECT_EQ(item.Prod.xProd, longa.left(119));
        EXPECT_EQ(item.infAdProd, longa);
        EXPECT_EQ(janela->EditChave->text(), nfe.infNFe.ID);
    }
}

TEST_F(FillingTest, TheDocumentDiscountIsSharedByTheItemsValuesAndTheyAddUpToIt)
{
    // These join the item the fixture already has. With 100,00 + 50,00 + 50,00 the items add up to
    // 200,00, which gives the shares one half, one quarter and one quarter.
    anItemOfTheNota(2, 1, 50, 0, "0000");
    anItemOfTheNota(3, 1, 50, 0, "0000");
    // Items of 100,00, 50,00 and 50,00: a half and two quarters of the note's discount, in
    // whole cents, the cents left going to the larger remainders (of 2,99: 1,495 and 0,7475
    // twice, whole 1,49 and 0,74 twice, the two cents left to the quarters). The note's own
    // discount is given apart, or is what the whole leaves beside the items' own (none here).
    const struct
    {
        double global, geral;
        // The first case divides evenly: 3,00 × 100/200 = 1,50 and 3,00 × 50/200 = 0,75 twice,
        // with no cents left over. The second passes no separate note discount and forces the
        // rounding, where 1,49 + 0,75 + 0,75 must still give 2,99.
        double primeiro, segundo, ultimo;
    } casos[] = {{3.00, 3.00, 1.50, 0.75, 0.75}, {0, 2.99, 1.49, 0.75, 0.75}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.geral);
        auto janela = janelaDaNota();
        janela->Total_Desc_Global = c.global;
        janela->Total_Desc_Geral = c.geral;
        TNFe &nfe = preencher(*janela);
        ASSERT_EQ(nfe.Det.Count(), 3);
        EXPECT_DOUBLE_EQ(v(nfe.Det.Items(0).Prod.vDesc), c.primeiro);
        EXPECT_DOUBLE_EQ(v(nfe.Det.Items(1).Prod.vDesc), c.segundo);
        EXPECT_DOUBLE_EQ(v(nfe.Det.Items(2).Prod.vDesc), c.ultimo);
        // The total must equal the sum of the shares above. Rounding each item on its own could
        // leave the two a cent apart.
        EXPECT_DOUBLE_EQ(v(nfe.Total.ICMSTot.vDesc), c.geral);
    }
}

TEST_F(FillingTest, TaxGroupsFollowTheIssuersRegimeAndTheRecipient)
{
    // One combination of issuer regime, recipient state, purpose and stored tax situation, with
    // the group the item must end up in. The four-digit cst holds the origin in its first digit:
    // 0102 and 1102 differ only there, so they share csosn300 but not the origin.
    struct Caso
    {
        const char *nome;
        const char *regime;
        const char *uf;
        TNFe_Finalidade finalidade;
        const char *cst;
        TpcnCSOSNIcms csosn;
        TpcnOrigemMercadoria orig;
        double vICMS;
    };
    // The goods' origin is their situation's first digit (national goods sold abroad are
    // national); a Simples Nacional group of 101, 102 or 300 carries no ICMS of its own.
    const Caso casos[] = {
        {"Simples, estrangeiro", "S", "EX", obNormal, "0102", csosn300, oeNacional, 0},
        {"Simples, estrangeiro de origem estrangeira", "S", "EX", obNormal, "1102", csosn300,
         oeEstrangeiraImportacaoDireta, 0},
        {"Simples, devolução de 000", "S", "RJ", obDevolucao, "0000", csosn101, oeNacional, 0},
        {"Simples, doméstico", "S", "RJ", obNormal, "0102", csosn102, oeNacional, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The shop declared its Simples Nacional credit rate (the return keeps the credit).
        config.set([&](IssuerConfigurationForTest::Registro &r) {
            r.Emit_TipoRegime = c.regime;
            r.Emit_ICMS = 2.5;
        });
        // There is no where clause, so the change reaches each row in the table. It is repeated in
        // each case because rows and settings carry over from one pass to the next.
        db().execute("update NOTAFISCAL_ITEM set CST = :pa0", {QString::fromLatin1(c.cst)});
        db().execute("update FORNECEDOR set UF = :pa0", {QString::fromLatin1(c.uf)});
        auto janela = janelaDaNota();
        // Set before the filling, since the purpose decides the group: for the same domestic
        // recipient a return of 0000 gives csosn101, while a normal sale of 0102 gives csosn102.
        janela->NFe_Finalidade = c.finalidade;
        TNFe &nfe = preencher(*janela);
        const TICMS &icms = nfe.Det.Items(0).Imposto.ICMS;
        EXPECT_EQ(icms.CSOSN, c.csosn);
        EXPECT_EQ(icms.orig, c.orig);
        EXPECT_DOUBLE_EQ(v(icms.vICMS), c.vICMS);
        EXPECT_DOUBLE_EQ(v(icms.vBC), 0);
        EXPECT_DOUBLE_EQ(v(nfe.Total.ICMSTot.vBC), 0);
        EXPECT_EQ(nfe.Det.Items(0).Imposto.PIS.CST, pis99);
    }
}

TEST_F(FillingTest, ADomesticItemWithIpiCarriesItsBaseRateAndValue)
{
    // The stored tax fits the item's value: 10 % of 100,00 is 10,00. Base, rate and value can
    // therefore be checked separately below.
    db().execute("update NOTAFISCAL_ITEM set VALOR_IPI = 10, TAXA_IPI = 10");
    auto janela = janelaDaNota();
    // The note's IPI total is a text field of the window, not something read from the item row, so
    // it is set by hand to agree with the item's 10,00.
    janela->Total_ICMSTot_vIPI = QStringLiteral("10");
    TNFe &nfe = preencher(*janela);
    const TIPI &ipi = nfe.Det.Items(0).Imposto.IPI;
    EXPECT_EQ(ipi.cEnq, "999");
    EXPECT_EQ(ipi.CST, ipi50);
    EXPECT_DOUBLE_EQ(v(ipi.vBC), 100);
    EXPECT_DOUBLE_EQ(v(ipi.pIPI), 10);
    EXPECT_DOUBLE_EQ(v(ipi.vIPI), 10);
    EXPECT_DOUBLE_EQ(v(nfe.Total.ICMSTot.vIPI), 10);
}

TEST_F(FillingTest, PaymentsAreWrittenOnlyForLayoutFour)
{
    for (const char *versao : {"4.00", "3.10"}) {
        SCOPED_TRACE(versao);
        config.set([&](IssuerConfigurationForTest::Registro &r) {
            r.Versao_Processo_Emissao = versao;
        });
        auto janela = janelaDaNota();
        TNFe &nfe = preencher(*janela);
        const bool quatro = QString::fromLatin1(versao) == "4.00";
        // The two counts mirror each other. Under 4.00 the payment is in the document and the
        // dataset ends empty; under 3.10 the document has none and the record is still in the
        // dataset.
        EXPECT_EQ(nfe.pag.Count(), quatro ? 1 : 0);
        EXPECT_EQ(janela->cdsPagamentos->recordCount(), quatro ? 0 : 1);
    }
}

// Cancellation, correction letter and voiding of a nota authorised by the window itself.
class EventsTest : public EmissionTest
{
protected:
    // Runs a complete transmission, so it leaves more than the returned key behind: the authorised
    // XML, the protocol 135190000000002 and one mail to the recipient. Tests that count mails or
    // look for that protocol rely on this. The key comes back without the "NFe" prefix.
    QString autorizar()
    {
        const QString chave = chaveDaNota();
        autorizarEmLote(chave);
        auto janela = janelaDaNota();
        executar(*janela);
        EXPECT_TRUE(janela->bProcesso_Geracao_OK);
        return chave;
    }
    // Builds a window for an event on an existing document. The bare key is given the "NFe" prefix
    // here, in both the field and the edit box, so callers must not add it themselves.
    std::unique_ptr<TfProgresso_NFe_NFCe> janelaDeEvento(TNFe_Executar job, const QString &chave)
    {
        auto j = janelaDaNota(job);
        j->sChaveAcessoNFe = QStringLiteral("NFe") + chave;
        j->EditChave->setText(j->sChaveAcessoNFe); // read only: the calling screen fills it
        j->sCNPJ = QString::fromLatin1(TestPki::kCNPJ);
        return j;
    }
    // The window asks for the service status before the cancellation view, and the view again.
    void servicoEmOperacao()
    {
        sefaz.queue(QStringLiteral("NfeStatusServico"),
                    {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
    }
    // Adapts one stored answer to the document under test. The stored text has two keys, one with
    // a registered event and one with a refused event; the document's key is put in place of the
    // one whose outcome is wanted, so a single file serves both results.
    static QByteArray eventoSobre(const QString &chave, bool aceito, const char *tipo = "110111")
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile("evento-128.xml"));
        const QString outra = QStringLiteral("35190811222333000181550010000000581000000106");
        const QString kChave = QStringLiteral("35190811222333000181550010000000571000000095");
        if (aceito) {
            texto.replace(kChave, chave);
        } else {
            // The registered entry's key is blanked first so that it cannot match the document. In
            // the opposite order, a chave equal to kChave would be written in and then wiped out
            // by this replacement.
            texto.replace(kChave, QStringLiteral("#"));
            texto.replace(outra, chave);
        }
        // Each occurrence of the event code is replaced, so the answer stays consistent
        // throughout. With the default argument the code replaces itself and the text does not
        // change.
        texto.replace(QStringLiteral("110111"), QString::fromLatin1(tipo));
        return texto.toUtf8();
    }
};

TEST_F(EventsTest, ARegisteredCancellationKeepsItsProofAndARefusedOneTellsWhy)
{
    const QString chave = autorizar();
    // The name is the event type 110111, the 44-digit key and the two-digit sequence number 01.
    // The correction letters below follow the same pattern with 110110 and their own sequence.
    const QString prova = pastaXml() + "/NFe/Cancelado/110111" + chave + "01-procEventoNFe.xml";

    // Refused: the event's own code and reason, though the batch was processed (128).
    servicoEmOperacao();
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, false));
    auto recusada = janelaDeEvento(obCancelaNFe, chave);
    executar(*recusada);
    // Fatal, because clicks on a disabled button would be ignored and the checks that follow would
    // fail for a misleading reason.
    ASSERT_TRUE(recusada->bbCancelarNFe->isEnabled());
    // Clicked with the justification still empty: this must end in the message without sending
    // anything, which leaves the queued answer for the second click.
    UserInput::clickOn(recusada->bbCancelarNFe);
    EXPECT_TRUE(messages->contains("É necessário informar uma justificativa"));
    UserInput::type(recusada->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
    UserInput::clickOn(recusada->bbCancelarNFe);
    EXPECT_EQ(recusada->WS_cStat, 573);
    EXPECT_EQ(recusada->sRespostaSEFAZ, "573 - Rejeição: Duplicidade de evento");
    EXPECT_TRUE(messages->contains("Código:573\r\nMotivo: Rejeição: Duplicidade de evento"));
    EXPECT_EQ(recusada->lbl_ok->text(), "Não foi possível cancelar a NF-e");
    // A refusal must leave the button enabled so that the user can try again, and must not leave a
    // proof in Cancelado, since that file would claim a cancellation that did not happen.
    EXPECT_TRUE(recusada->bbCancelarNFe->isEnabled());
    EXPECT_FALSE(QFile::exists(prova));

    // Registered but not linked to the document (136): the nota is not cancelled, and the
    // user may try again.
    servicoEmOperacao();
    QByteArray naoVinculado = eventoSobre(chave, true);
    naoVinculado.replace("<cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>",
                         "<cStat>136</cStat><xMotivo>Evento registrado, mas não vinculado a NF-e</xMotivo>");
    // replace changes nothing, and says nothing, when the text is not found. This check makes sure
    // the answer really carries 136; otherwise the plain success answer would be tested instead.
    ASSERT_TRUE(naoVinculado.contains("<cStat>136</cStat>"));
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), naoVinculado);
    // The texts of the refused attempt are dropped so that the checks below match only what this
    // window shows.
    messages->clear();
    auto semVinculo = janelaDeEvento(obCancelaNFe, chave);
    executar(*semVinculo);
    UserInput::type(semVinculo->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
    UserInput::clickOn(semVinculo->bbCancelarNFe);
    EXPECT_EQ(semVinculo->WS_cStat, 136);
    EXPECT_TRUE(messages->contains("Código:136\r\nMotivo: Evento registrado, mas não vinculado a NF-e"))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(semVinculo->lbl_ok->text(), "Não foi possível cancelar a NF-e");
    EXPECT_TRUE(semVinculo->bbCancelarNFe->isEnabled());
    EXPECT_FALSE(QFile::exists(prova));

    // Registered: the proof is copied to Cancelado, an existing copy is kept.
    servicoEmOperacao();
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, true));
    QDir().mkpath(pastaXml() + "/NFe/Cancelado");
    auto cancelada = janelaDeEvento(obCancelaNFe, chave);
    executar(*cancelada);
    UserInput::type(cancelada->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
    UserInput::clickOn(cancelada->bbCancelarNFe);
    EXPECT_EQ(cancelada->WS_cStat, 135);
    EXPECT_EQ(cancelada->sWS_Protocolo, "135190000000301");
    EXPECT_EQ(cancelada->sNomeCaminhoArquivoXML, prova);
    EXPECT_EQ(cancelada->lbl_ok->text(), "Processo concluído com sucesso!");
    const QString texto = lerArquivo(prova);
    EXPECT_TRUE(texto.contains("<procEventoNFe")) << texto.left(200).toStdString();
    EXPECT_TRUE(texto.contains("<nProt>135190000000301</nProt>"));
    // The cancellation request names the document's own protocol.
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("RecepcaoEvento")).last().body);
    // Two protocols are in play: the one ending in 002 authorised the document and belongs in the
    // request, while the one ending in 301 is the event's own and comes back in the answer.
    EXPECT_TRUE(pedido.contains("<nProt>135190000000002</nProt>"));
    EXPECT_TRUE(pedido.contains("<chNFe>" + chave + "</chNFe>"));
    // The recipient has the authorisation mail and now the cancellation one, with the event's
    // XML and its printed form.
    ASSERT_EQ(smtp.messages().size(), 2);
    const QString pdfCancelamento = pastaXml() + "/NFe/Cancelado/110111" + chave + "01-procEventoNFe.pdf";
    EXPECT_TRUE(QFile::exists(pdfCancelamento));
    EXPECT_TRUE(pdfTextOf(pdfCancelamento).contains("CANCELAMENTO DE NF-E"));
    const QString correio = QString::fromUtf8(smtp.messages().last().data);
    EXPECT_TRUE(correio.contains("01-procEventoNFe.xml"));
    EXPECT_TRUE(correio.contains("01-procEventoNFe.pdf"));
    // The authorised document must not be attached again. The event's file does not trip this
    // check, because "-procEventoNFe.xml" does not contain "-procNFe.xml".
    EXPECT_FALSE(correio.contains("-procNFe.xml"));

    QFile velho(prova);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("copia anterior");
    // Closed explicitly because the object lives until the end of the test: unclosed, the marker
    // text could still sit in its buffer when the window looks at the file.
    velho.close();
    servicoEmOperacao();
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, true));
    auto deNovo = janelaDeEvento(obCancelaNFe, chave);
    executar(*deNovo);
    UserInput::type(deNovo->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
    UserInput::clickOn(deNovo->bbCancelarNFe);
    // The marker text surviving a second registered cancellation shows that the existing proof was
    // not overwritten, although the authority answered with success.
    EXPECT_EQ(lerArquivo(prova), "copia anterior");
}

TEST_F(EventsTest, AKeyThatIsNotFortyFourDigitsIsRefused)
{
    // One key is too short and one is a path, which must not reach a file name. The last has 44
    // digits but starts with "CTe", so only the "NFe" prefix may be taken off before the length
    // and digits are checked.
    for (const char *chave : {"NFe123", "../../etc/passwd", "CTe35190811222333000181550010000000571000000095"}) {
        SCOPED_TRACE(chave);
        servicoEmOperacao();
        auto janela = janelaDeEvento(obCancelaNFe, QString());
        // Assigned after the window is built because janelaDeEvento would put "NFe" in front of
        // the value, and the third case needs its own prefix intact.
        janela->sChaveAcessoNFe = QString::fromLatin1(chave);
        executar(*janela);
        UserInput::type(janela->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
        UserInput::clickOn(janela->bbCancelarNFe);
        EXPECT_TRUE(messages->contains("A chave de acesso deve ter 44 dígitos."));
        EXPECT_TRUE(sefaz.received(QStringLiteral("RecepcaoEvento")).isEmpty());
        messages->clear();
    }
}

TEST_F(EventsTest, ACorrectionLetterIsFiledUnderItsSequenceNumber)
{
    const QString chave = autorizar();
    // The answer is retyped to 110110, the correction letter's event code. No service status is
    // queued, unlike for the cancellations, and the letter is sent by the run itself without a
    // button click.
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, true, "110110"));
    auto janela = janelaDeEvento(obCartaCorrecaoNFe, chave);
    // The sequence number takes two forms: 3 becomes "03" in sIDCarta and in the file names, but
    // is sent as a plain 3 in nSeqEvento.
    janela->nIDCarta = 3;
    // The letter's text comes from the nota screen, which fills the window before it opens.
    janela->EditJustificativa->setText(QStringLiteral("Endereço de entrega: Rua das Flores, 100"));
    executar(*janela);
    EXPECT_TRUE(janela->bProcesso_Geracao_OK) << messages->texts().join('\n').toStdString();
    EXPECT_EQ(janela->sIDCarta, "03");
    // Registered: "Visualizar DANFE" and "Enviar e-mail" on, "Cancelar Nf-e" off.
    EXPECT_TRUE(janela->bbDANFE->isEnabled());
    EXPECT_TRUE(janela->bbEnviarEmail->isEnabled());
    EXPECT_FALSE(janela->bbCancelarNFe->isEnabled());
    screenshotIfAsked(janela.get(), "carta-de-correcao");
    const QString copia = pastaXml() + "/NFe/CCe/110110" + chave + "03-procEventoNFe.xml";
    EXPECT_TRUE(QFile::exists(copia));
    const QString impresso = pdfTextOf(pastaXml() + "/NFe/CCe/110110" + chave + "03-procEventoNFe.pdf");
    EXPECT_TRUE(impresso.contains("CARTA DE CORREÇÃO ELETRÔNICA"));
    EXPECT_TRUE(impresso.contains("Rua das Flores, 100"));
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("RecepcaoEvento")).last().body);
    EXPECT_TRUE(pedido.contains("<nSeqEvento>3</nSeqEvento>"));
    EXPECT_TRUE(pedido.contains("Rua das Flores, 100"));
}

TEST_F(EventsTest, ACorrectionLetterWhoseMailFailsIsRecordedAndTheUserWarned)
{
    const QString chave = autorizar();
    // The mail server is gone.
    config.set([](IssuerConfigurationForTest::Registro &r) { r.Email_PORTA = 1; });
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, true, "110110"));
    auto janela = janelaDeEvento(obCartaCorrecaoNFe, chave);
    janela->nIDCarta = 2;
    // The letter's text comes from the nota screen, which fills the window before it opens.
    janela->EditJustificativa->setText(QStringLiteral("Endereço de entrega: Rua das Flores, 100"));
    executar(*janela);
    EXPECT_TRUE(janela->bProcesso_Geracao_OK);
    EXPECT_EQ(janela->WS_cStat, 135);
    EXPECT_EQ(janela->sWS_Protocolo, "135190000000301");
    EXPECT_TRUE(QFile::exists(pastaXml() + "/NFe/CCe/110110" + chave + "02-procEventoNFe.xml"));
    // The registration stands although the mail failed, so the user must read that the letter was
    // registered. The message that only reports a failed sending must not appear, as it could lead
    // to the same letter being sent twice.
    EXPECT_TRUE(messages->contains("A Carta de Correção foi registrada na SEFAZ"));
    EXPECT_FALSE(messages->contains("Não foi possível enviar a Carta de Correção"));
}

// A recipient without an e-mail address, and a workstation that keeps no XML of its own: the
// correction letter is registered, filed and printed from the proof the authority returned,
// nothing is mailed and no error is shown; the cancellation mails nothing either.
TEST_F(EventsTest, AnEventForARecipientWithoutEmailSendsNothingAndShowsNoError)
{
    const QString chave = autorizar();
    // Taken after the authorisation, which has already sent its mail, so that the final comparison
    // measures only the two events.
    const int enviados = int(smtp.messages().size());
    // The address is removed after the authorisation for the same reason: that step still mails,
    // and only the events meet a recipient without one.
    db().execute("update FORNECEDOR set EMAIL1 = null where ID = :pa0", {kFornecedor});
    config.set([](IssuerConfigurationForTest::Registro &r) { r.Salvar_XML = QStringLiteral("N"); });
    messages->clear();
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, true, "110110"));
    auto carta = janelaDeEvento(obCartaCorrecaoNFe, chave);
    carta->nIDCarta = 1;
    carta->EditJustificativa->setText(QStringLiteral("Endereço de entrega: Rua das Flores, 100"));
    executar(*carta);
    EXPECT_TRUE(carta->bProcesso_Geracao_OK);
    EXPECT_EQ(carta->WS_cStat, 135);
    EXPECT_TRUE(QFile::exists(pastaXml() + "/NFe/CCe/110110" + chave + "01-procEventoNFe.xml"));
    EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join('\n').toStdString();

    // Storing is switched back on before the cancellation, so only the letter is tested without
    // local XML files.
    config.set([](IssuerConfigurationForTest::Registro &r) { r.Salvar_XML = QStringLiteral("S"); });
    servicoEmOperacao();
    sefaz.queueBody(QStringLiteral("RecepcaoEvento"), eventoSobre(chave, true));
    auto cancelada = janelaDeEvento(obCancelaNFe, chave);
    executar(*cancelada);
    UserInput::type(cancelada->EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
    UserInput::clickOn(cancelada->bbCancelarNFe);
    EXPECT_EQ(cancelada->WS_cStat, 135);
    EXPECT_FALSE(messages->contains("Nenhum E-mail cadastrado para o destinatário."))
        << messages->texts().join('\n').toStdString();
    // One comparison covers both events, since neither the letter nor the cancellation may add to
    // the count.
    EXPECT_EQ(int(smtp.messages().size()), enviados);
}

TEST_F(EventsTest, ACorrectionLetterForAnNFCeIsRefusedBeforeSending)
{
    // No document is authorised here: the key alone is enough, as it carries the model, 65, in its
    // digits 21 and 22. The refusal must come before any event is sent, so no answer is queued
    // either.
    const QString chave = chaveDaNota(65, 58);
    auto janela = janelaDeEvento(obCartaCorrecaoNFe, chave);
    janela->nIDCarta = 1;
    // The letter's text comes from the nota screen, which fills the window before it opens.
    janela->EditJustificativa->setText(QStringLiteral("Endereço de entrega: Rua das Flores, 100"));
    executar(*janela);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    EXPECT_TRUE(messages->contains("não se aplica à NFC-e (modelo 65)"));
    EXPECT_TRUE(sefaz.received(QStringLiteral("RecepcaoEvento")).isEmpty());
}

TEST_F(EventsTest, VoidingNeedsFifteenCharactersAndReports102)
{
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    // Queued once although the button is clicked twice: the first click must be stopped by the
    // length check, leaving this answer for the second.
    sefaz.queue(QStringLiteral("NfeInutilizacao"), {QStringLiteral("inutilizacao-102.xml")});
    auto janela = janelaDaNota(obInutilizarNFe);
    janela->sNumNF = QStringLiteral("58");
    executar(*janela);
    ASSERT_TRUE(janela->btnInutilizar->isEnabled());
    // With its outer blanks the text has more than 15 characters and without them fewer, so it is
    // refused only if the blanks are dropped before counting.
    UserInput::type(janela->EditJustificativa, QStringLiteral("  Numero pulado  ")); // 14 characters
    UserInput::clickOn(janela->btnInutilizar);
    EXPECT_TRUE(messages->contains("É necessário informar no minimo 15 caracteres na justificativa."));
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeInutilizacao")).isEmpty());

    UserInput::type(janela->EditJustificativa, QStringLiteral("Numero pulado pelo sistema"));
    UserInput::clickOn(janela->btnInutilizar);
    EXPECT_EQ(janela->WS_cStat, 102);
    EXPECT_EQ(janela->lbl_ok->text(), "NF-e inutilizada com sucesso!!!");
    const QString pedido = QString::fromUtf8(sefaz.received(QStringLiteral("NfeInutilizacao")).last().body);
    EXPECT_TRUE(pedido.contains("<nNFIni>58</nNFIni>"));
    EXPECT_TRUE(pedido.contains("<ano>19</ano>"));
}

TEST_F(EmissionTest, TheStatusPageShowsTheServiceAnswer)
{
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    auto janela = janelaDaNota(obStatusWService);
    executar(*janela);
    // For this job the result is a page of the window: it must be in front and show the answer's
    // fields, and no document is built or sent.
    EXPECT_EQ(janela->paginas->currentWidget(), janela->tbsStatus);
    EXPECT_EQ(janela->WS_cStat, 107);
    EXPECT_EQ(janela->cStat->text(), "107");
    EXPECT_EQ(janela->xMotivo->text(), "Serviço em Operação");
    EXPECT_EQ(janela->verAplic->text(), "SP_NFE_PL009_V4");
    EXPECT_EQ(janela->lbl_Ambiente2->text(), "Ambiente: Homologação");
    EXPECT_EQ(janela->lblStatus2->text(), "Serviço em Operação");
    // The two images are alternatives, so both are checked: the one for a working service shown
    // and the other hidden.
    EXPECT_FALSE(janela->img_Status_WS_OK->isHidden());
    EXPECT_TRUE(janela->img_Status_WS_Nao->isHidden());
    EXPECT_TRUE(janela->MemoInfo->toPlainText().contains("UF: 35 - SP"));
}

TEST_F(EmissionTest, VerificationJoinsTheProtocolToTheDocumentSignedAtTransmission)
{
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto transmissao = janelaDaNota();
    executar(*transmissao);
    ASSERT_TRUE(transmissao->bProcesso_Geracao_OK);
    const QString autorizada = transmissao->sNomeCaminhoArquivoXML;
    // Read before the file is deleted. It is compared later to show that the stored document is
    // the one signed at transmission and not one signed again.
    const QString assinaturaOriginal =
        nfe_teste::entre(lerArquivo(autorizada), "<SignatureValue>", "</SignatureValue>");
    // With the authorised file gone, finding it again below can only be the work of the
    // verification.
    QFile::remove(autorizada);

    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"),
                    sobre(QStringLiteral("situacao-100.xml"), chave));
    auto verificacao = janelaDaNota(obVerificarNFe_a);
    executar(*verificacao);
    EXPECT_TRUE(verificacao->bProcesso_Geracao_OK);
    EXPECT_EQ(verificacao->WS_cStat, 100);
    EXPECT_EQ(verificacao->sWS_Protocolo, "135190000000002");
    EXPECT_EQ(verificacao->sRespostaSEFAZ, "100 - Autorizado o uso da NF-e");
    // No receipt is asked for; the stored file is the one signed and sent.
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeRetAutorizacao")).size() == 1);
    ASSERT_TRUE(QFile::exists(autorizada));
    const QString proc = lerArquivo(autorizada);
    EXPECT_EQ(nfe_teste::entre(proc, "<SignatureValue>", "</SignatureValue>"), assinaturaOriginal);
    EXPECT_TRUE(proc.contains("<nProt>135190000000002</nProt>"));
    EXPECT_EQ(TestPki::verifySignature(autorizada), QString());
}

TEST_F(EmissionTest, VerificationWithoutTheSignedCopyStoresNothing)
{
    const QString chave = chaveDaNota();
    // The same favourable answer as in the test before, but with no transmission beforehand, so
    // there is no signed document to join the protocol to.
    sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"),
                    sobre(QStringLiteral("situacao-100.xml"), chave));
    auto verificacao = janelaDaNota(obVerificarNFe_a);
    executar(*verificacao);
    // The authority's answer is still reported as 100. What must be missing is the file, and the
    // memo has to say that it was not stored.
    EXPECT_EQ(verificacao->WS_cStat, 100);
    EXPECT_FALSE(QFile::exists(pastaXml() + "/NFe/Autorizada/" + chave + "-procNFe.xml"));
    EXPECT_TRUE(verificacao->MemoInfo->toPlainText().contains("não foi gravado"));
}

// Goods whose substitution was charged before, sold to a company: in production the
// authority wants the substitute's ICMS written, as zero when it is not known (938).
TEST_F(FillingTest, ProductionWritesTheSubstitutesIcmsOfARetainedSubstitution)
{
    // The stored 060 reads as origin 0 and situation 60, which the XML below shows as separate
    // orig and CST elements.
    db().execute("update NOTAFISCAL_ITEM set CST = '060', TAXA_ICMS_ST = 18");
    // 2 is the test environment and 1 is production. The rest of the ICMS60 group must be the same
    // in both; only vICMSSubstituto depends on the environment.
    for (const int ambiente : {2, 1}) {
        SCOPED_TRACE(ambiente);
        config.set([&](IssuerConfigurationForTest::Registro &r) { r.WebService_AMBIENTE = ambiente; });
        auto janela = janelaDaNota();
        preencher(*janela);
        // The check is made on the generated XML and not on the model, because the point is
        // whether the element is written at all, even when its value is zero.
        const QString xml = janela->TucaNFe().NotasFiscais().Items(0).XML();
        EXPECT_TRUE(xml.contains("<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>0.00</vBCSTRet>"))
            << xml.toStdString();
        EXPECT_EQ(xml.contains("<vICMSSubstituto>0.00</vICMSSubstituto>"), ambiente == 1);
    }
}

// A value the nota keeps as it was given (the ICMS of goods brought in from abroad) and that
// differs from its base at its rate stops the sending: the window names the item, the
// authority sees nothing.
TEST_F(EmissionTest, AnItemsIcmsOffItsBaseAndRateIsCaughtBeforeSending)
{
    db().execute("update FORNECEDOR set UF = 'EX' where ID = :pa0", {kFornecedor});
    // 12 % of 100,00 is 12,00: 15,00 is planted.
    db().execute("update NOTAFISCAL_ITEM set VALOR_ICMS = 15 where ID_NOTAFISCAL = :pa0", {kNota});
    sefaz.queue(QStringLiteral("NfeStatusServico"), {QStringLiteral("status-107.xml")});
    auto janela = janelaDaNota();
    // An entry from a foreign supplier is the case in which the stored ICMS is kept as given, so
    // the planted 15,00 reaches the check without being recalculated to 12,00.
    janela->Tipo_Operacao_NF = obEntrada;
    // A foreign recipient without shipment data is stopped by the data checks, so both fields are
    // filled to let the run get as far as the item's ICMS.
    janela->exporta_UFembarq = QStringLiteral("SP");
    janela->exporta_xLocEmbarq = QStringLiteral("SANTOS");
    executar(*janela);
    EXPECT_FALSE(janela->bProcesso_Geracao_OK);
    const QString memo = janela->MemoInfo->toPlainText();
    // The message has the form of an authority's rejection, but it comes from the window's own
    // check: the line below confirms that no authorisation request was sent.
    EXPECT_TRUE(memo.contains("528-Rejeição: Valor do ICMS difere do produto BC e Alíquota [nItem: 1]"))
        << memo.toStdString();
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
}
