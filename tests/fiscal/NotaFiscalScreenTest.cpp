#include "support/SalesFixture.h"

#include "core/Mensagem.h"
#include "core/ParamRelDinamico.h"
#include "customers/ConsultaFornecedor.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "finance/accounts/payables/PayablesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/ConsNotasFiscaisEntrada.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "screens/NotaFiscal_QtdParcelasFatura.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "customers/reports/DMRelClient.h"
#include "customers/reports/DMRelServer.h"
#include "support/IssuerConfigurationForTest.h"
#include "support/Screenshots.h"
#include "support/LookupInput.h"
#include "support/UserInput.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

class NotaFiscalScreen : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute("update CONFIGURACOES_GERAIS set SERIE_NFE_PRINCIPAL_EMPRESA = '001'");
        db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                     "values (5, 'RAPIDO', 'RAPIDO LTDA', 3550308, 'S')");
        TfNotaFiscal::bCalcularDifal = false;
        TfNotaFiscal::bNotaImportacao = false;
        TfNotaFiscal::sUFFornecedor.clear();
        onDialog = [this](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                const QString file = m_dir.filePath(QStringLiteral("preview.pdf"));
                p->saveAsPdf(file);
                QProcess t;
                t.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
                t.waitForFinished(30000);
                previews << QString::fromUtf8(t.readAllStandardOutput());
                if (lerCodigos) {
                    // The barcodes of the first page, as a reader sees them.
                    const QString png = m_dir.filePath(QStringLiteral("pagina.png"));
                    p->document().pageImage(0, 300).save(png);
                    QProcess z;
                    z.start(QStringLiteral("zbarimg"), {QStringLiteral("-q"), QStringLiteral("--raw"), png});
                    z.waitForFinished(30000);
                    codigos = QString::fromUtf8(z.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
                }
                const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
                if (!folder.isEmpty())
                    QFile::copy(file, QDir(folder).filePath(
                                          QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                          + QStringLiteral("-%1.pdf").arg(previews.size())));
                return int(QDialog::Accepted);
            }
            if (auto *e = qobject_cast<TfParamRelDinamico *>(d)) {
                e->show();
                UserInput::clickOn(e->rgTipoParam->button(layout));
                UserInput::clickOn(e->bbOK);
                return int(QDialog::Accepted);
            }
            return -1;
        };
    }

    void TearDown() override
    {
        delete DMRelClient;
        delete DMRelServer;
        DMRelClient = nullptr;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    void aPartner(int id, const QString &uf, const QString &pfPj = "J", const QString &ie = "",
                  const QString &obs = "")
    {
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                     "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
                     "INSESTADUAL, CNPJ, OBS1, DEPOSITANTE) values (:pa0, 0, :pa1, :pa2, :pa3, 0, 0, 0, 1, "
                     "3550308, :pa4, :pa5, '12.345.678/0001-95', :pa6, 'N')",
                     {id, QStringLiteral("PARCEIRO %1").arg(id), QStringLiteral("PARCEIRO %1 LTDA").arg(id),
                      pfPj, uf, ie, obs});
    }

    void aNota(int id, const QString &tipo, const QString &status = "E", const QString &situacao = "E",
               const QString &numero = "00000007", const QDate &dia = QDate::currentDate())
    {
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                     "ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
                     "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
                     "FRETE_POR_CONTA, TIPO_NOTA) values (:pa0, 1, 20, '5.102', 5, 7, :pa1, '001', :pa2, :pa3, "
                     ":pa4, :pa5, :pa5, '10:00:00', 100, 100, '9', '1')",
                     {id, numero, status, situacao, tipo, dia});
    }

    // An item of a nota straight into the database.
    void anItem(int nota, int line, double quantidade, double unitario, double desconto = 0,
                double acrescimo = 0, double outro = 0, double ipi = 0)
    {
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, VALOR_ACRESCIMO, BASE_ICMS, TAXA_ICMS, "
                     "VALOR_ICMS, VALOR_IPI, VALOR_OUTRO, CST, NCM) values (:pa0, :pa1, :pa2, '6.102', :pa3, "
                     ":pa4, :pa5, :pa6, :pa7, :pa5, 18, :pa8, :pa9, :pa10, '0102', '61091000')",
                     {line, nota, m_product, quantidade, unitario, quantidade * unitario - desconto, desconto, acrescimo,
                      quantidade * unitario * 0.18, ipi, outro});
    }

    std::unique_ptr<TfNotaFiscal> openNota(const QString &tipo)
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, tipo);
        form->setNameMenuAction(tipo == "Saida" ? QStringLiteral("ac_mov_nfsaida") : QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Types a partner code and presses Enter, as a user does.
    void typePartner(TfNotaFiscal &form, int id)
    {
        UserInput::scan(form.DBEditIDFornecedor, QString::number(id));
    }

    void press(TfNotaFiscal &form, Qt::Key key) { UserInput::pressOnScreen(&form, key); }

    QVariant nota(int id, const QString &coluna)
    {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(coluna), {id});
    }
    int notaId() { return invoicingData().cdsNotaFiscal->fieldByName("ID")->asInteger(); }

    QStringList previews;
    int layout = 0;
    bool lerCodigos = false;
    QStringList codigos;
};

// "Nota de Saida" from its ribbon action on a new database: F1 draws the number after the
// series' last one, a partner of another state without state registration turns DIFAL on, F6
// stores the totals and the audit row, the period and status searches find the nota and the
// "Espelho da Nota" prints its header, items and invoices.
TEST_F(NotaFiscalScreen, AnExitNotaIsIncludedNumberedSavedFoundAndPrinted)
{
    db().execute("insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000041', '001', 1)");
    aPartner(20, "RJ", "J", "");
    auto form = openNota("Saida");
    EXPECT_EQ(form->windowTitle(), "Nota Fiscal de \"Saida\"");
    EXPECT_EQ(form->lblParceiroInferior->text(), "Destinatário :");

    press(*form, Qt::Key_F1);
    ClientDataSet *nf = invoicingData().cdsNotaFiscal;
    ASSERT_EQ(nf->state(), DataSetState::Insert) << messages->texts().join("|").toStdString();
    EXPECT_EQ(nf->fieldByName("NUMERO")->asString(), "00000042");
    EXPECT_EQ(nf->fieldByName("SERIE")->asString().trimmed(), "001");
    EXPECT_EQ(nf->fieldByName("ID_CFOP")->asString(), "6.102");
    EXPECT_EQ(nf->fieldByName("NFE_SITUACAO")->asString(), "E");
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000042' and SERIE = '001' and ID_EMPRESA = 1"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'I' and CAMPOS starting with 'Clicou Incluir Nota Saida ID: '"), 1);

    typePartner(*form, 20);
    EXPECT_EQ(form->EditNomeFornecedor->text(), "PARCEIRO 20 LTDA");
    EXPECT_TRUE(TfNotaFiscal::bCalcularDifal);
    EXPECT_TRUE(form->PaginaExtra->isTabVisible(form->PaginaExtra->indexOf(form->tbsDifal)));
    const int rapido = form->dblID_Transportadora->findText("RAPIDO");
    ASSERT_GE(rapido, 0);
    UserInput::choose(form->dblID_Transportadora, rapido);
    UserInput::type(form->DBEditValorFrete, "10");
    UserInput::choose(form->cbModalidadeFrete, 0);
    EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID_TRANSPORTADORA")->asInteger(), 5);

    // The item panel writes the header before its first item (the items come with their own
    // entry screen).
    form->CalcularTotaisNota();
    form->GravarTotaisNota();
    const int id = notaId();
    anItem(id, 1, 2, 50);
    anItem(id, 2, 1, 30, 5);
    invoicingData().SelecionaNotaFiscalItem(id);
    form->CalcularTotaisNota(); // what the item panel runs after each item it writes
    EXPECT_EQ(form->LSomaPecas->text(), "  Total quantidade peças : 3,0  | quantidade de Itens: 2");
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);
    screenshotIfAsked(form.get(), "notafiscal_dados");

    press(*form, Qt::Key_F6);
    ASSERT_FALSE(nf->isEditing()) << messages->texts().join("\n").toStdString();
    EXPECT_DOUBLE_EQ(nota(id, "VALOR_TOTAL_PRODUTOS").toDouble(), 130);
    EXPECT_DOUBLE_EQ(nota(id, "VALOR_TOTAL_NOTA").toDouble(), 135);
    EXPECT_DOUBLE_EQ(nota(id, "DESCONTO_ITENS").toDouble(), 5);
    // 18 % of each item's value with its share of the freight (100,00 + 7,69; 25,00 + 2,31):
    // 19,38 + 4,92.
    EXPECT_DOUBLE_EQ(nota(id, "VALOR_ICMS").toDouble(), 24.3);
    EXPECT_EQ(nota(id, "FRETE_POR_CONTA").toString(), "0");
    EXPECT_EQ(nota(id, "INDICADOR_FORMA_PAGAMENTO").toString(), "0");
    EXPECT_EQ(nota(id, "ID_FORNECEDOR").toInt(), 20);
    // The burden of the items (100,00 + 25,00) at the NCM's rates; goods of national origin
    // bear the national federal rate alone.
    EXPECT_DOUBLE_EQ(nota(id, "TOTAL_IBPT_ESTADUAL").toDouble(), 22.5);
    EXPECT_DOUBLE_EQ(nota(id, "TOTAL_IBPT_NACIONAL_FEDERAL").toDouble(), 16.81);
    EXPECT_DOUBLE_EQ(nota(id, "TOTAL_IBPT_IMPORTADO_FEDERAL").toDouble(), 0);
    EXPECT_EQ(nota(id, "VERSAO_IBPT").toString(), "24.1.A");
    EXPECT_EQ(count("LOG", "ACAO = 'I' and CAMPOS starting with 'Clicou Salvar Nota Saida ID: '"), 1);
    // The number was recorded when it was drawn; the save does not record it again.
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000042'"), 1);
    ClientDataSet *lista = invoicingData().cdsNotaFiscalRel_Resumido;
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), id);
    EXPECT_EQ(form->LQuantidade->text(), "1");
    EXPECT_EQ(form->LTotalValorLiquidoNaoFechado->text(), "R$ 135,00");

    // Period and status searches.
    UserInput::choose(form->cboxFiltroStatus, 2);
    UserInput::clickOn(form->bbLocalizar);
    EXPECT_EQ(lista->recordCount(), 0) << "the nota is in edition, not validated";
    UserInput::choose(form->cboxFiltroStatus, 1);
    UserInput::clickOn(form->bbLocalizar);
    ASSERT_EQ(lista->recordCount(), 1);
    EXPECT_EQ(form->StatusPanel1->text(), "Quantidade de Registros : 1");

    layout = 0;
    UserInput::clickOn(form->tbtnImprimir);
    ASSERT_EQ(previews.size(), 1) << messages->texts().join("|").toStdString();
    const QString pdf = previews.first();
    for (const char *esperado : {"Espelho - Nota Fiscal ( simples conferencia )", "00000042", "PARCEIRO 20",
                                 "RAPIDO", "6.102", "CAMISETA", "7890000000017", "FATURA :", "135,00"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado << "\n" << pdf.toStdString();
}

// The totals of the items and the nota's values; each item's other value counts once however
// often the totals are worked out.
TEST_F(NotaFiscalScreen, TotalsSumTheItemsAndTheNotaValues)
{
    aPartner(20, "SP");
    aNota(30, "E");
    db().execute("update NOTAFISCAL set VALOR_FRETE = 10, VALOR_ICMS_ST = 3, OUTRAS_DESPESAS_ACESSORIAS = 4 "
                 "where ID = 30");
    anItem(30, 1, 1, 105, 5, 0, 0, 1.5);
    anItem(30, 2, 1, 50, 0, 2, 1, 0);
    auto form = openNota("Entrada");
    invoicingData().RelNotaFiscal_Resumido(QDate::currentDate(), QDate::currentDate(), " and NF.ID_EMPRESA = 1", "E", true);
    press(*form, Qt::Key_F2);
    ASSERT_TRUE(invoicingData().cdsNotaFiscal->isEditing()) << messages->texts().join("|").toStdString();
    // Gross 100 + (50 + 2) + the discount 5 = 157; 157 - 5 + 3 + 10 + IPI 1.5 + the nota's 4
    // + the items' 1 = 171.50.
    // The screen works the totals out after every change of the nota: twice counts nothing twice.
    for (int vez = 0; vez < 2; ++vez) {
        form->CalcularTotaisNota();
        EXPECT_DOUBLE_EQ(form->vValorBruto, 157);
        EXPECT_DOUBLE_EQ(form->vValorLiquido, 171.5);
        EXPECT_DOUBLE_EQ(form->vDescontoItem, 5);
        form->GravarTotaisNota();
    }
    EXPECT_EQ(form->lblSubTotal->text(), "R$ 157,00");
    EXPECT_EQ(form->lblValorTotal->text(), "R$ 171,50");
    EXPECT_DOUBLE_EQ(invoicingData().cdsNotaFiscal->fieldByName("VALOR_IPI")->asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(nota(30, "OUTRAS_DESPESAS_ACESSORIAS").toDouble(), 4);
    EXPECT_DOUBLE_EQ(nota(30, "VALOR_TOTAL_NOTA").toDouble(), 171.5);

    // A nota discount shows its line.
    ClientDataSet *nf = invoicingData().cdsNotaFiscal;
    nf->fieldByName("VALOR_DESCONTO")->setValue(10);
    nf->fieldByName("TAXA_DESCONTO")->setValue(6.37);
    form->CalcularTotaisNota();
    EXPECT_EQ(form->lblDescrDescAcresc->text(), "Desconto : 6,37%");
    EXPECT_EQ(form->lblDescAcresc->text(), "R$ 10,00");
    EXPECT_DOUBLE_EQ(form->vValorLiquido, 161.5);
    // With a nota discount the burden follows the net total: the items' 152,00 at 18 % is
    // 27,36 of 157,00 of products, on 161,50.
    form->GravarTotaisNota();
    form->GravarImpostosIBPT(30);
    form->GravarTotaisNota();
    EXPECT_DOUBLE_EQ(nota(30, "TOTAL_IBPT_ESTADUAL").toDouble(), 28.14);

    // Freight "Sem Frete" is stored as 9; a nota with status "S" never has its totals written.
    UserInput::choose(form->cbModalidadeFrete, 3);
    form->GravarTotaisNota();
    EXPECT_EQ(nota(30, "FRETE_POR_CONTA").toString(), "9");
    db().execute("update NOTAFISCAL set STATUS_NOTA = 'S', VALOR_TOTAL_NOTA = 1 where ID = 30");
    nf->cancel();
    invoicingData().SelecionaNotaFiscalID(30);
    form->GravarTotaisNota();
    EXPECT_DOUBLE_EQ(nota(30, "VALOR_TOTAL_NOTA").toDouble(), 1);
}

// An entry nota starts without a number of its own; an exit include reserves one, and a
// cancelled include gives it back only when the settings say so.
TEST_F(NotaFiscalScreen, IncludeDefaultsAndTheReservedNumberOnCancel)
{
    {
        auto entrada = openNota("Entrada");
        press(*entrada, Qt::Key_F1);
        ClientDataSet *nf = invoicingData().cdsNotaFiscal;
        EXPECT_EQ(nf->fieldByName("NUMERO")->asString(), "0");
        EXPECT_EQ(nf->fieldByName("SERIE")->asString().trimmed(), "0");
        EXPECT_EQ(nf->fieldByName("ID_CFOP")->asString(), "5.102");
        EXPECT_EQ(nf->fieldByName("TIPO_OPERACAO")->asString(), "E");
        EXPECT_EQ(nf->fieldByName("FRETE_POR_CONTA")->asString(), "9");
        EXPECT_EQ(entrada->cbModalidadeFrete->currentText(), "Sem Frete");
        EXPECT_FALSE(entrada->sbEmitirNFe->isVisible());
        EXPECT_EQ(count("SEQUENCIAL_NFE"), 0);
        press(*entrada, Qt::Key_F5);
    }
    auto saida = openNota("Saida");
    press(*saida, Qt::Key_F1);
    EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("NUMERO")->asString(), "00000001")
        << "a series without numbers starts at 1";
    press(*saida, Qt::Key_F5);
    press(*saida, Qt::Key_F1);
    EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("NUMERO")->asString(), "00000002")
        << "with INCLUIR_NF_JA_COM_NUMERO 'N' a cancelled number stays used";
    setting("INCLUIR_NF_JA_COM_NUMERO", "S");
    press(*saida, Qt::Key_F5);
    EXPECT_EQ(count("SEQUENCIAL_NFE", "NUM_NOTA = '00000002'"), 0);
    EXPECT_EQ(count("LOG", "ACAO = 'D' and CAMPOS = 'Apagou a Sequencia para NF-e Nota Número: 00000002 Série: 001'"), 1);
}

// Deleting: validated or authorised notas are refused; a No keeps everything; a Yes removes
// the nota with its romaneio rows and writes the audit rows.
TEST_F(NotaFiscalScreen, DeleteRefusesClosedOrAuthorisedNotasAndAsksFirst)
{
    aPartner(20, "SP");
    const struct
    {
        int id;
        const char *status, *situacao;
        const char *mensagem;
    } recusas[] = {
        {31, "V", "E", "Atenção... Nota válidado, não pode ser excluido."},
        {32, "E", "A", "Atenção... Nota com status do SEFAZ diferente de \"Em Digitação\", não pode ser excluido."},
    };
    for (const auto &r : recusas)
        aNota(r.id, "E", r.status, r.situacao);
    aNota(33, "E", "E", "");
    db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, QUANTIDADE, "
                 "ID_NOTAFISCAL) values (1, 1, :pa0, 59, 2, 33)",
                 {m_product});
    auto form = openNota("Entrada");
    ClientDataSet *lista = invoicingData().cdsNotaFiscalRel_Resumido;
    UserInput::clickOn(form->bbLocalizar);
    for (const auto &r : recusas) {
        ASSERT_TRUE(lista->locate("ID", r.id));
        messages->clear();
        press(*form, Qt::Key_F3);
        EXPECT_EQ(messages->texts().value(0), QString::fromUtf8(r.mensagem));
        EXPECT_EQ(count("NOTAFISCAL", QStringLiteral("ID = %1").arg(r.id)), 1);
    }
    ASSERT_TRUE(lista->locate("ID", 33));
    messages->answerNo();
    press(*form, Qt::Key_F3);
    EXPECT_EQ(count("NOTAFISCAL", "ID = 33"), 1);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 33"), 1);
    EXPECT_EQ(count("LOG", "ACAO = 'D'"), 0);

    ASSERT_TRUE(lista->locate("ID", 33));
    messages->answerYes();
    press(*form, Qt::Key_F3);
    EXPECT_EQ(count("NOTAFISCAL", "ID = 33"), 0);
    EXPECT_EQ(count("PRODUTO_ROMANEIO", "ID_NOTAFISCAL = 33"), 0);
    EXPECT_EQ(count("LOG", "ACAO = 'D' and CAMPOS starting with 'Clicou Excluir Nota Entrada ID: 33'"), 1);
    EXPECT_TRUE(messages->texts().contains("Registro excluido com sucesso."));
}

// The list's searches: fields with their kinds (the typed text quoted), the status and SEFAZ
// filters, a period the wrong way round, the quick ID filter.
TEST_F(NotaFiscalScreen, SearchesByFieldFilterAndPeriod)
{
    aPartner(20, "SP");
    aNota(40, "S", "E", "E", "00000042");
    aNota(41, "S", "V", "A", "00000142");
    aNota(42, "S", "E", "E", "00000420", QDate::currentDate().addDays(-3));
    auto form = openNota("Saida");
    ClientDataSet *lista = invoicingData().cdsNotaFiscalRel_Resumido;
    UserInput::clickOn(form->rgTipoPesquisa->button(1));
    UserInput::choose(form->cbxCampos, QStringLiteral("Numero"));
    const struct
    {
        int tipo;
        const char *texto;
        QList<int> ids;
    } casos[] = {
        {0, "00000042", {40}},
        {1, "42", {40, 41, 42}},
        {2, "000001", {41}},
        {2, "42", {}},
        {1, "' or 1=1 or '", {}},
    };
    for (const auto &c : casos) {
        UserInput::choose(form->cboxTipoConsulta, c.tipo);
        UserInput::type(form->edtPesquisa, QString::fromUtf8(c.texto));
        UserInput::clickOn(form->bbLocalizar);
        QList<int> ids;
        for (lista->first(); lista->active() && !lista->eof(); lista->next())
            ids << lista->fieldByName("ID")->asInteger();
        EXPECT_EQ(ids, c.ids) << c.tipo << " " << c.texto;
    }

    EXPECT_EQ(TfNotaFiscal::FiltroSEFAZ("Autorizada"), " and NF.NFE_SITUACAO = 'A' ");
    EXPECT_EQ(TfNotaFiscal::FiltroSEFAZ("lote em processamento"), " and NF.NFE_SITUACAO = 'L' ");
    EXPECT_EQ(TfNotaFiscal::FiltroSEFAZ("Nenhum"), "");
    UserInput::clickOn(form->rgTipoPesquisa->button(0));
    UserInput::typeDate(form->dtpInicio, QDate::currentDate().addDays(-5));
    UserInput::choose(form->cboxFiltroSEFAZ, QStringLiteral("Autorizada"));
    UserInput::clickOn(form->bbLocalizar);
    ASSERT_EQ(lista->recordCount(), 1);
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), 41);
    UserInput::choose(form->cboxFiltroSEFAZ, 0);
    UserInput::clickOn(form->bbLocalizar);
    EXPECT_EQ(lista->recordCount(), 3);
    EXPECT_EQ(form->LQuantidadeNaoFechado->text(), "2");
    // The list's money keeps its cents: 497,5 reads "497,50".
    db().execute("update NOTAFISCAL set VALOR_TOTAL_NOTA = 497.5 where ID = 41");
    UserInput::clickOn(form->bbLocalizar);
    {
        const DataSetModel *grade = form->Grid->dataModel();
        QStringList totais;
        for (int r = 0; r < grade->rowCount(); ++r)
            totais << grade->index(r, grade->columnOf("VALOR_TOTAL_NOTA")).data().toString();
        totais.sort();
        EXPECT_EQ(totais, (QStringList{"100,00", "100,00", "497,50"}));
    }
    screenshotIfAsked(form.get(), "notafiscal_lista");

    UserInput::scan(form->edtFiltroID, "42");
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), 42);
    messages->clear();
    UserInput::type(form->edtFiltroID, "99");
    UserInput::clickOn(form->sbFiltraID);
    EXPECT_EQ(messages->texts().value(0), "Nenhum registro encontrado para o Filtro !");

    // A period the wrong way round is refused before any query runs.
    lista->close();
    UserInput::typeDate(form->dtpInicio, QDate::currentDate().addDays(1));
    messages->clear();
    UserInput::clickOn(form->bbLocalizar);
    EXPECT_EQ(messages->texts().value(0), "A data inicial deve ser menor ou igual a data final.");
    EXPECT_FALSE(lista->active());
}

// Number and series are rewritten when their edits are left; partners decide DIFAL and the
// import rules; a save stops with the validation's messages.
TEST_F(NotaFiscalScreen, HeaderNumberSeriesPartnerRulesAndValidation)
{
    const QStringList numeros[] = {{"123", "00000123"}, {"", "00000000"}, {"00000042", "00000042"}};
    for (const auto &n : numeros)
        EXPECT_EQ(TfNotaFiscal::FormatarNumeroNota(n[0]), n[1]);
    EXPECT_THROW(TfNotaFiscal::FormatarNumeroNota("12A"), Error);
    // A supplier's number has the nine digits of its NF-e; an eight-digit one is read as the
    // same number.
    const QStringList entrada[] = {{"123", "000000123"}, {"", "000000000"},
                                   {"00000042", "000000042"}, {"123456789", "123456789"}};
    for (const auto &n : entrada)
        EXPECT_EQ(TfNotaFiscal::FormatarNumeroNota(n[0], 9), n[1]);

    aPartner(20, "RJ", "J", "");
    aPartner(21, "SP", "J", "");
    aPartner(22, "RJ", "J", "123456");
    aPartner(23, "EX", "J", "", "Entregar no porto");
    auto form = openNota("Entrada");
    press(*form, Qt::Key_F1);
    ClientDataSet *nf = invoicingData().cdsNotaFiscal;
    UserInput::typeAndLeave(form->DBEditSerie, "1");
    EXPECT_EQ(nf->fieldByName("SERIE")->asString(), "001");
    // The supplier's number takes the nine digits of its NF-e as the box is left.
    UserInput::typeAndLeave(form->DBEditNumero, "123");
    EXPECT_EQ(nf->fieldByName("NUMERO")->asString(), "000000123");
    EXPECT_EQ(form->DBEditNumero->text(), "000000123");

    const struct
    {
        int parceiro;
        bool difal;
    } difal[] = {{20, true}, {21, false}, {22, false}};
    for (const auto &d : difal) {
        typePartner(*form, d.parceiro);
        EXPECT_EQ(TfNotaFiscal::bCalcularDifal, d.difal) << d.parceiro;
        EXPECT_EQ(form->PaginaExtra->isTabVisible(form->PaginaExtra->indexOf(form->tbsDifal)), d.difal);
    }
    typePartner(*form, 23);
    EXPECT_TRUE(TfNotaFiscal::bNotaImportacao);
    // Goods received from abroad are an import (3.102), never an export.
    EXPECT_EQ(nf->fieldByName("ID_CFOP")->asString(), "3.102");
    EXPECT_FALSE(form->DBEditValorICMS->isReadOnly());
    EXPECT_TRUE(form->PaginaExtra->isTabVisible(form->PaginaExtra->indexOf(form->tbsDeclaracaoImportacao)));
    EXPECT_TRUE(dialogTexts.contains("Observações do Fornecedor: Entregar no porto"));

    // The lookup dialog: a confirmed row becomes the partner; a confirmation without rows says so.
    auto padrao = onDialog;
    QString procura = "PARCEIRO 20";
    onDialog = [&](QDialog *d) {
        if (auto *c = qobject_cast<TfConsultaFornecedor *>(d)) {
            c->show();
            UserInput::choose(c->cbxCampos, QStringLiteral("Nome Fantasia"));
            UserInput::choose(c->cboxTipoConsulta, 0);
            screenshotIfAsked(c, "consulta-fornecedor");
            return UserInput::searchAndPick(c, procura);
        }
        return padrao(d);
    };
    UserInput::clickOn(form->bbLocalizaFornecedor);
    EXPECT_EQ(nf->fieldByName("ID_FORNECEDOR")->asInteger(), 20);
    EXPECT_EQ(form->EditNomeFornecedor->text(), "PARCEIRO 20");
    EXPECT_TRUE(TfNotaFiscal::bCalcularDifal);
    EXPECT_FALSE(TfNotaFiscal::bNotaImportacao);
    procura = "NINGUEM";
    messages->clear();
    UserInput::clickOn(form->bbLocalizaFornecedor);
    EXPECT_TRUE(messages->texts().contains("Nenhum registro encontrado.")) << messages->texts().join("|").toStdString();
    onDialog = padrao;

    messages->clear();
    UserInput::scan(form->DBEditIDFornecedor, "999");
    EXPECT_EQ(messages->texts().value(0), "Atenção.. \nCódigo do Fornecedor não localizado.");

    // No carrier chosen: the save stops with its message and the nota stays in edition.
    nf->fieldByName("ID_FORNECEDOR")->setValue(21);
    // The list offers no empty entry, so no user event clears it: the state of a nota whose
    // carrier the list no longer holds (the new nota takes carrier 0, "VERIFICAR").
    form->dblID_Transportadora->setCurrentIndex(-1);
    // Freight by the issuer: the carrier must be named.
    UserInput::choose(form->cbModalidadeFrete, 0);
    messages->clear();
    press(*form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().value(0), "Atenção...\nÉ necessário informar a Transportadora.");
    EXPECT_TRUE(nf->isEditing());
    EXPECT_EQ(count("NOTAFISCAL"), 0);

    // A number and series the partner already has on another entry nota stop the save.
    aNota(90, "E");
    db().execute("update NOTAFISCAL set ID_FORNECEDOR = 21 where ID = 90");
    UserInput::choose(form->dblID_Transportadora, 0);
    nf->fieldByName("NUMERO")->setValue("7");
    nf->fieldByName("SERIE")->setValue("001");
    messages->clear();
    press(*form, Qt::Key_F6);
    EXPECT_EQ(messages->texts().value(0), "Atenção...\nNota Fiscal Numero : 7 e Série : 001 já cadastrada.")
        << messages->texts().join("|").toStdString();
    EXPECT_TRUE(nf->isEditing());
    EXPECT_EQ(count("NOTAFISCAL"), 1);
}

// The buttons follow the nota's status and fiscal situation, and stay hidden when the company
// does not issue NF-e itself.
TEST_F(NotaFiscalScreen, ButtonsFollowStatusAndSituation)
{
    aPartner(20, "SP");
    const struct
    {
        const char *situacao;
        bool danfe, cancelar, emitir, inutilizar;
    } casos[] = {
        {"R", false, false, true, false}, {"E", false, false, true, true}, {"A", true, true, false, false},
        {"C", false, false, false, false}, {"N", false, false, false, false},
    };
    int id = 50;
    for (const auto &c : casos)
        aNota(id++, "S", "V", c.situacao);
    auto form = openNota("Saida");
    IssuerConfigurationForTest emissor;
    emissor.set([](IssuerConfigurationForTest::Registro &r) { r.Emit_Usar_NFe_Direto = "S"; });
    // The tab's buttons are the emission's; here only their enabling is looked at.
    for (QPushButton *b : {form->bbReimprimirDANFE, form->bbCancelarNFe, form->btnInutilizar})
        b->setProperty("aguardaModulo", false);
    id = 50;
    for (const auto &c : casos) {
        invoicingData().SelecionaNotaFiscalID(id++);
        form->AjustarTelaStatusNota(); // the rule the screen runs on every nota it loads
        EXPECT_FALSE(form->ImageValidadorOK->isHidden());
        EXPECT_EQ(form->bbReimprimirDANFE->isEnabled(), c.danfe) << c.situacao;
        EXPECT_EQ(form->bbCancelarNFe->isEnabled(), c.cancelar) << c.situacao;
        EXPECT_EQ(form->sbEmitirNFe->isEnabled(), c.emitir) << c.situacao;
        EXPECT_EQ(form->btnInutilizar->isEnabled(), c.inutilizar) << c.situacao;
    }
    emissor.set([](IssuerConfigurationForTest::Registro &r) { r.Emit_Usar_NFe_Direto = "N"; });
    invoicingData().SelecionaNotaFiscalID(52);
    form->AjustarTelaStatusNota();
    EXPECT_TRUE(form->sbEmitirNFe->isHidden());
}

// The other prints: the period summary (refused after a field search), the detailed and simple
// layouts, the romaneio labels.
TEST_F(NotaFiscalScreen, PeriodSummaryLayoutsAndRomaneioLabels)
{
    aPartner(20, "SP");
    aNota(60, "E");
    anItem(60, 1, 3, 10);
    db().execute("insert into PRODUTO_ROMANEIO (ID, ID_EMPRESA, ID_PRODUTO, ID_UNIDADEMEDIDA, QUANTIDADE, "
                 "ID_NOTAFISCAL, NR_ARMAZ_LOTE, NR_ARMAZ_SUBLOTE, LARGURA, COMPRIMENTO, COR, ID_UNIEMABLAGEM, SALDO) "
                 "values (1, 1, :pa0, 59, 2, 60, '12345', 1, 1.5, 2, 'AZUL', 59, 2)",
                 {m_product});
    db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, 20)", {m_product});
    auto form = openNota("Entrada");
    UserInput::clickOn(form->rgTipoPesquisa->button(1));
    messages->clear();
    UserInput::clickOn(form->sbRelResumoPeriodo);
    EXPECT_EQ(messages->texts().value(0), "Atenção... Relatório para consulta do tipo Período e não Campos.");
    UserInput::clickOn(form->rgTipoPesquisa->button(0));
    UserInput::clickOn(form->bbLocalizar);
    UserInput::clickOn(form->sbRelResumoPeriodo);
    ASSERT_EQ(previews.size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(previews[0].contains("Relatório de Nota Fiscal Resumido"));
    EXPECT_TRUE(previews[0].contains(QStringLiteral("Período de : %1 à %1").arg(QDate::currentDate().toString("dd/MM/yyyy"))));
    EXPECT_TRUE(previews[0].contains("PARCEIRO 20"));

    for (int l : {1, 2}) {
        layout = l;
        UserInput::clickOn(form->tbtnImprimir);
    }
    ASSERT_EQ(previews.size(), 3);
    EXPECT_TRUE(previews[1].contains("simples conferencia detalhada dos produtos"));
    EXPECT_TRUE(previews[1].contains("CAMISETA"));
    EXPECT_TRUE(previews[2].contains("Nota Fiscal ( Listagem simples )"));
    EXPECT_TRUE(previews[2].contains("30,00"));

    press(*form, Qt::Key_F4);
    lerCodigos = true;
    UserInput::clickTab(form->PaginaExtra, form->tbsRomaneio); // the labels' button is on its tab
    UserInput::clickOn(form->spbImprimir);
    EXPECT_EQ(codigos, QStringList{"12345"});
    ASSERT_EQ(previews.size(), 4) << messages->texts().join("|").toStdString();
    for (const char *esperado : {"PARCEIRO 20", "NOTA FISCAL", "00000007-001", "12345-1", "AZUL", "ATRIBUTOS DE ENTRADA"})
        EXPECT_TRUE(previews[3].contains(QString::fromUtf8(esperado))) << esperado << "\n" << previews[3].toStdString();
}

// The instalment count and the entry-nota lookup.
TEST_F(NotaFiscalScreen, InstalmentDialogAndEntryNotaLookup)
{
    TfNotaFiscal_QtdParcelasFatura parcelas;
    EXPECT_EQ(parcelas.editQtdParcelas->value(), 1);
    EXPECT_EQ(parcelas.editQtdParcelas->maximum(), 250);
    parcelas.show();
    // Past the bound the count is refused as the box is left, saying the bound, and the box
    // holds the count it had; at the bound the arrow key goes no further.
    messages->clear();
    UserInput::typeOver(parcelas.editQtdParcelas, "300");
    QTest::keyClick(parcelas.editQtdParcelas, Qt::Key_Tab);
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts().front().endsWith("deve estar entre 1 e 250: 300"))
        << messages->texts().front().toStdString();
    EXPECT_EQ(parcelas.editQtdParcelas->value(), 1);
    UserInput::typeOver(parcelas.editQtdParcelas, "250");
    QTest::keyClick(parcelas.editQtdParcelas, Qt::Key_Up);
    EXPECT_EQ(parcelas.editQtdParcelas->value(), 250);
    EXPECT_FALSE(parcelas.bConfirmado);
    UserInput::clickOn(parcelas.bbtOK);
    EXPECT_TRUE(parcelas.bConfirmado);

    aPartner(20, "SP");
    db().execute("update FORNECEDOR set NOMEFANTASIA = 'D''AVILA' where ID = 20");
    aNota(70, "E");
    aNota(71, "S");
    TfConsNotasFiscaisEntrada cons;
    cons.sTipoOperacao = "E";
    cons.show();
    UserInput::choose(cons.cbxCampos, QStringLiteral("Fornecedor"));
    UserInput::choose(cons.cboxTipoConsulta, 1);
    UserInput::type(cons.edtPesquisa, "d'av");
    UserInput::clickOn(cons.bbLocalizar);
    ClientDataSet *lista = invoicingData().cdsNotaFiscalRel_Resumido;
    ASSERT_TRUE(lista->active()) << messages->texts().join("|").toStdString();
    ASSERT_EQ(lista->recordCount(), 1);
    EXPECT_EQ(lista->fieldByName("ID")->asInteger(), 70);
    EXPECT_EQ(TfConsNotasFiscaisEntrada::ColunaDoCampo("número"), "NF.NUMERO");
}

} // namespace

namespace {

// Alter refuses a validated nota and opens an abroad partner's nota as an import; view and
// navigation load the chosen nota; the payables tab and the mirror's invoices list its
// instalments.
TEST_F(NotaFiscalScreen, AlterViewNavigateAndInvoicesOfAnEntryNota)
{
    aPartner(20, "EX");
    aNota(80, "E", "E", "", "00000080");
    aNota(81, "E", "V", "", "00000081");
    anItem(81, 1, 1, 40);
    db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                 "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, PARCELA_DE, "
                 "DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_NOTA, SERIE_NOTA, TOTAL_PAGO, TOTAL_MULTA, "
                 "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS) values (1, 1, 20, 1, 0, 0, 0, "
                 "'N', 1, 1, current_date, '2027-01-10', 1234.5, '00000081', '001', 0, 0, 0, 0, 0, 0)");
    auto form = openNota("Entrada");
    UserInput::clickOn(form->bbLocalizar);
    ClientDataSet *lista = invoicingData().cdsNotaFiscalRel_Resumido;
    ClientDataSet *nf = invoicingData().cdsNotaFiscal;
    ASSERT_TRUE(lista->locate("ID", 81));
    messages->clear();
    press(*form, Qt::Key_F2);
    EXPECT_EQ(messages->texts().value(0), "Atenção...\n Nota válidada, não pode ser alterado.");
    EXPECT_FALSE(nf->isEditing());

    ASSERT_TRUE(lista->locate("ID", 80));
    press(*form, Qt::Key_F2);
    ASSERT_TRUE(nf->isEditing());
    EXPECT_EQ(nf->fieldByName("ID")->asInteger(), 80);
    EXPECT_TRUE(TfNotaFiscal::bNotaImportacao);
    EXPECT_TRUE(form->PaginaExtra->isTabVisible(form->PaginaExtra->indexOf(form->tbsDeclaracaoImportacao)));
    EXPECT_EQ(form->cbModalidadeFrete->currentText(), "Sem Frete");
    EXPECT_EQ(count("LOG", "ACAO = 'U' and CAMPOS = 'Clicou Alterar Nota Entrada ID: 80 Número: 00000080'"), 1);
    press(*form, Qt::Key_F5);

    UserInput::clickOn(form->tbtnUltimo);
    EXPECT_EQ(nf->fieldByName("ID")->asInteger(), 81);
    EXPECT_EQ(form->LSomaPecas->text(), "  Total quantidade peças : 1,0  | quantidade de Itens: 1");
    press(*form, Qt::Key_F4);
    EXPECT_EQ(form->Paginas->currentWidget(), form->pagCadastro);
    EXPECT_FALSE(form->ImageValidadorOK->isHidden());
    EXPECT_FALSE(form->gbCabecalho->isEnabled());
    UserInput::clickTab(form->PaginaExtra, form->tshHistorio);
    EXPECT_EQ(payablesData().cdsLancamento_A_Pagar->recordCount(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(form->tbtnIncluir->isHidden());
    EXPECT_EQ(form->tbtnPrimeiro->text(), "Primeiro");
    UserInput::clickTab(form->PaginaExtra, form->tshCadastroExtra);

    QCoreApplication::processEvents(); // the tool bar lays its buttons out again before the user reaches them
    UserInput::clickOn(form->tbtnImprimir);
    ASSERT_EQ(previews.size(), 1) << messages->texts().join("|").toStdString();
    // The PDF's text keeps the words of the line, not its blanks.
    EXPECT_TRUE(previews[0].simplified().contains("FATURA : Vencimento: 10/01/2027 - Valor: R$ 1.234,50"))
        << previews[0].toStdString();
}

} // namespace
