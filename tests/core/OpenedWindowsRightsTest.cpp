// A window that another window opens, with no ribbon action of its own, asks the profile the
// right of what it shows: a registry's data the registry's right to view (a customer's analysis
// from the sale, a sale's items from a customer's or a seller's history), a report its opener's
// right to print (a preview, a report's window), an import its opener's right to insert. Each is walked here as the user
// reaches it (the opener opened as its ribbon action opens it, then clicked and typed), under
// the profile of a real user of the database: with the right the window comes up, without it
// the window stays closed and the profile's message says what is missing.
#include "support/CrmModules.h"
#include "support/LotModules.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include "core/PartyLookups.h"
#include "core/SaleRecords.h"
#include "core/ScreenRights.h"
#include "customers/registry/CadClienteDizimista.h"
#include "customers/registry/CadFornecedor.h"
#include "data/DMClient.h"
#include "finance/customertabs/AbaContasReceber.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "sales/NFCupom.h"
#include "sales/closing/NFCupomRecebiveis.h"
#include "sales/customertabs/AbasVendasCliente.h"
#include "sales/sellers/CadVendedor.h"

#include <QTest>

#include <optional>

namespace {

QString recusa(const QString &negado)
{
    return QStringLiteral("Atenção... O seu perfil de usuário não permite ") + negado
           + QStringLiteral(".\nSolicite a liberação ao administrador do sistema.");
}

// One way to a window: the rows of the profile that let the user reach it and see it, the row
// that then takes away what the window shows, the window's class and the refusal.
struct Caminho
{
    QString nome;
    std::map<QString, QString> concede; // action: levels "IEACP" ('-' denies)
    QString acaoNegada;
    QString niveisNegados;              // empty: the profile has no row for the action
    QString janela;
    QString recusa;
    std::function<void()> percorre;     // opens the opener and clicks through to the window
};

class OpenedWindowsRights : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        m_relatorios.emplace();
        m_crm = std::make_unique<CrmModules>();
        m_lotes = std::make_unique<LotModules>();
        // JOANA works under a profile of her own, as a shop's clerk does.
        db().execute("insert into PERFIL (PKIDPERFIL, NOME, DESCRICAO) values (5, 'CAIXA', "
                     "'OPERADOR DE CAIXA')");
        db().execute("update USUARIO set ADMINISTRADOR = 'N', FKIDPERFIL = 5 "
                     "where PKIDUSUARIO = 7");
        setting("USARANALISECLIENTECUPOM", "N");
        // Customer 10 bought today (a sale of one item) and had a service order.
        aCustomer({});
        aSale(900, "S");
        anItem(900, 1, 1, 50);
        db().execute("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                     "ID_VENDEDOR, ID_CFOP, ID_USUARIO, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, "
                     "VALIDADO, DESCONTO, ACRESCIMO) values (31, 1, 10, 1, 1, '5.102', 7, "
                     "current_date, '10:00:00', 80, 80, 'S', 0, 0)");
        // A supplier whose entry nota of today holds one item.
        db().execute("insert into FORNECEDORTIPO (ID, DESCRICAO) values (901, 'INSUMOS')");
        db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, "
                     "PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_MUNICIPIO, "
                     "ID_PAIS) values (1, 901, 'FORNECEDOR UM', 'FORNECEDOR UM LTDA', 'J', 0, 0, "
                     "0, 3550308, 1)");
        db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                     "ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, "
                     "HORA_ENTRADA_SAIDA, TIPO_OPERACAO, STATUS_NOTA, VALOR_TOTAL_PRODUTOS, "
                     "VALOR_TOTAL_NOTA) values (1, 1, 1, '1.102', 0, 7, current_date, "
                     "current_date, '09:00:00', 'E', 'V', 20, 20)");
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, "
                     "QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, PRECO_CUSTO) values (1, 1, :pa0, "
                     "'1.102', 10, 2, 20, 2)",
                     {m_product});
        // A plot of land the customer bought.
        db().execute("insert into LT_EMPREENDIMENTO (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, "
                     "ID_MUNICIPIO_ADM) values (12, 1, 'PARQUE DOZE', -1, -1)");
        db().execute("insert into LT_CARTORIO_RI (ID, NOME, ID_MUNICIPIO) values (1, 'CARTORIO UM', "
                     "3550308)");
        db().execute("insert into LT_LOTE (ID, ID_EMPRESA, ID_EMPREENDIMENTO, ID_CLIENTE, "
                     "ID_VENDEDOR, ID_CARTORIO_RI, LOTE_NUM, QUADRA, TAXA_FINANCIAMENTO, "
                     "VALOR_LOTE, STATUS) values (7, 1, 12, 10, 1, 1, 7, 'B', 1.5, 48000, 'V')");
    }

    void TearDown() override
    {
        fecharAbridor();
        m_lotes.reset();
        m_crm.reset();
        m_relatorios.reset();
        SalesTest::TearDown();
    }

    // The profile holds exactly these rows, each with the action itself allowed.
    void perfil(const std::map<QString, QString> &linhas)
    {
        db().execute("delete from PERFIL_PERMISSAO where PKIDPERFIL = 5");
        for (const auto &[acao, niveis] : linhas) {
            auto nivel = [&](int i) { return QString(niveis.mid(i, 1) == "-" ? "F" : "V"); };
            db().execute("insert into PERFIL_PERMISSAO (PKIDPERFIL, NOME, PERMISSAO, INSERIR, "
                         "EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR) values (5, :pa0, 'V', :pa1, :pa2, "
                         ":pa3, :pa4, :pa5)",
                         {acao, nivel(0), nivel(1), nivel(2), nivel(3), nivel(4)});
        }
    }

    // The windows that come up while the user works on the opener. Each is shown as a modal
    // run shows it, and so asks its rights as it opens; one that comes up is closed at once,
    // once whatever it does as it shows is done.
    QStringList janelasQueAbrem(const std::function<void()> &usuario)
    {
        QStringList abertas;
        const ModalRunner::Runner anterior = ModalRunner::setRunner([&abertas](QDialog *d) {
            d->setWindowModality(Qt::ApplicationModal);
            d->show();
            if (d->isVisible()) {
                const QString classe = QString::fromLatin1(d->metaObject()->className());
                abertas << classe;
                screenshotIfAsked(d, QStringLiteral("aberta-") + classe);
                d->reject();
            }
            return d->result();
        });
        usuario();
        QTest::qWait(0); // a refusal is told once the handler that opened the window is done
        ModalRunner::setRunner(anterior);
        return abertas;
    }

    // A registry opened as its ribbon action opens it, with a record brought up by `localiza`
    // and the tab given in front.
    template <typename Tela>
    Tela &registro(const QString &acao, const std::function<void(Tela &)> &localiza,
                   QWidget *Tela::*aba)
    {
        auto tela = std::make_unique<Tela>();
        Tela &form = *tela;
        m_abridor = std::move(tela);
        form.setNameMenuAction(acao);
        form.resize(kPageArea);
        form.show();
        activate(&form);
        localiza(form);
        UserInput::openPageOf(form.*aba);
        return form;
    }

    // A search on the registry's list, then its record viewed (F4).
    template <typename Tela>
    static void pesquisa(Tela &form, const QString &campo, int tipo, const QString &texto)
    {
        UserInput::choose(form.cbxCampos, campo);
        UserInput::choose(form.cboxTipoConsulta, tipo);
        UserInput::type(form.edtPesquisa, texto);
        UserInput::clickOn(form.bbLocalizar);
        UserInput::pressOnScreen(&form, Qt::Key_F4);
    }

    TfCadClienteDizimista &cliente(QWidget *TfCadClienteDizimista::*aba)
    {
        return registro<TfCadClienteDizimista>(
            "ac_cliente",
            [](TfCadClienteDizimista &form) { pesquisa(form, "Nome do Cliente", 1, "MARIA"); },
            aba);
    }

    TfNFCupom &venda()
    {
        auto tela = openScreen();
        TfNFCupom &form = *tela;
        m_abridor = std::move(tela);
        return form;
    }

    void fecharAbridor()
    {
        if (saleRecords().cdsCupomFiscal->isEditing())
            saleRecords().cdsCupomFiscal->cancel();
        m_abridor.reset();
        QTest::qWait(0);
    }

    std::optional<ReportModulesScope> m_relatorios;
    std::unique_ptr<CrmModules> m_crm;
    std::unique_ptr<LotModules> m_lotes;
    std::unique_ptr<QWidget> m_abridor;
};

} // namespace

TEST_F(OpenedWindowsRights, EachWindowOpenedFromAnotherIsRefusedWhatTheProfileDenies)
{
    const QString vendas = QStringLiteral("Venda Administrativa (Cliente)");
    const std::map<QString, QString> vendaToda{{"ac_mov_cupom", "IEACP"}};
    const std::vector<Caminho> caminhos = {
        {"a venda analisa o cliente digitado",
         {{"ac_mov_cupom", "IEACP"}, {"ac_cliente", "---C-"}},
         "ac_cliente",
         "IEA-P",
         "TfAnaliseClienteCompleta",
         recusa("visualizar os registros da tela \"Cliente\""),
         [this] {
             TfNFCupom &form = venda();
             UserInput::pressOnScreen(&form, Qt::Key_F1);
             UserInput::scan(form.DBEditIDCliente, "10");
             UserInput::clickOn(form.sbAnaliseCliente);
         }},
        {"a lista da venda prévia o Relatório Resumido no Período",
         vendaToda,
         "ac_mov_cupom",
         "IEAC-",
         "ReportPreview",
         recusa("imprimir na tela \"" + vendas + "\""),
         [this] {
             TfNFCupom &form = venda();
             UserInput::clickOn(form.bbLocalizar);
             UserInput::clickOn(form.Recebiveis->sbRelResumoPeriodo);
         }},
        {"a venda importa um XML de NF-e",
         vendaToda,
         "ac_mov_cupom",
         "-EACP",
         "TfrmImportaXMLNfe",
         recusa("incluir registros na tela \"" + vendas + "\""),
         [this] {
             TfNFCupom &form = venda();
             UserInput::chooseInButtonMenu(form.tbtnExpImp, form.ImportarXMLNFe1);
         }},
        {"o histórico de vendas do cliente abre os itens da venda",
         {{"ac_cliente", "IEACP"}, {"ac_mov_cupom", "---C-"}},
         "ac_mov_cupom",
         "",
         "TfVisualizaItensCupom",
         recusa("visualizar os registros da tela \"" + vendas + "\""),
         [this] {
             auto &form = cliente(&TfCadClienteDizimista::tshHistorio);
             auto *historico = form.findChild<AbaHistoricoVendas *>();
             ASSERT_NE(historico, nullptr);
             UserInput::press(historico->JvDBUltimGridVendas, Qt::Key_Return);
         }},
        {"o histórico de ordens de serviço do cliente abre os itens da ordem",
         {{"ac_cliente", "IEACP"}, {"ac_mov_ordemservico", "---C-"}},
         "ac_mov_ordemservico",
         "",
         "TfVisualizaItensOS",
         recusa("visualizar os registros da tela \"Ordem de Serviço\""),
         [this] {
             auto &form = cliente(&TfCadClienteDizimista::TabSheet1);
             auto *historico = form.findChild<AbaHistoricoOS *>();
             ASSERT_NE(historico, nullptr);
             UserInput::press(historico->JvDBUltimGrid7, Qt::Key_Return);
         }},
        {"o histórico de vendas do cliente prévia o seu resumo",
         {{"ac_cliente", "IEACP"}},
         "ac_cliente",
         "IEAC-",
         "ReportPreview",
         recusa("imprimir na tela \"Cliente\""),
         [this] {
             auto &form = cliente(&TfCadClienteDizimista::tshHistorio);
             auto *historico = form.findChild<AbaHistoricoVendas *>();
             ASSERT_NE(historico, nullptr);
             UserInput::clickOn(historico->sbVendasCliente);
         }},
        {"as contas a receber do cliente abrem o demonstrativo dos seus lotes",
         {{"ac_cliente", "IEACP"}, {"ac_mov_lancamentosareceber", "---CP"}},
         "ac_cliente",
         "IEAC-",
         "TfMostrar_Dados_Lotes_QuitadosAmortizados",
         recusa("imprimir na tela \"Cliente\""),
         [this] {
             auto &form = cliente(&TfCadClienteDizimista::tshLancamentoAReceber);
             auto *receber = form.findChild<AbaContasReceber *>();
             ASSERT_NE(receber, nullptr);
             UserInput::clickOn(receber->sbImprimirQuitacaoAmortizacaoLote);
         }},
        {"as vendas do vendedor abrem os itens da venda",
         {{"ac_cad_vendedor", "IEACP"}, {"ac_mov_cupom", "---C-"}},
         "ac_mov_cupom",
         "",
         "TfVisualizaItensCupom",
         recusa("visualizar os registros da tela \"" + vendas + "\""),
         [this] {
             auto &form = registro<TfCadVendedor>(
                 "ac_cad_vendedor",
                 [](TfCadVendedor &form) {
                     ASSERT_TRUE(partyLookups().cdsVendedor->locate("ID", 1));
                     UserInput::press(form.Grid, Qt::Key_Return);
                 },
                 &TfCadVendedor::tsVendasVendedor);
             UserInput::press(form.GridVendas, Qt::Key_Return);
         }},
        {"as notas do fornecedor abrem os itens da nota",
         {{"ac_cad_fornecedor", "IEACP"}, {"ac_mov_nfentrada", "---C-"}},
         "ac_mov_nfentrada",
         "",
         "TfVisualizaItensNota",
         recusa("visualizar os registros da tela \"Nota de Entrada\""),
         [this] {
             auto &form = registro<TfCadFornecedor>(
                 "ac_cad_fornecedor",
                 [](TfCadFornecedor &form) { pesquisa(form, "Código", 0, "1"); },
                 &TfCadFornecedor::tshHistorio);
             UserInput::clickOn(form.sbFiltrarNotas);
             UserInput::doubleClickCell(form.GridNotas, form.GridNotas->model()->index(0, 0));
         }},
    };

    // Every window whose class declares that it shows a registry's data is walked here; those
    // that write one (a quote's replication into sales, an order's settlement into an entry
    // nota) are walked by the tests of their screens, with and without that right.
    for (const auto &[classe, regra] : ScreenRights::declaradas()) {
        if (regra.cadastro.isEmpty() || regra.operacao != ScreenRights::Operacao::Abrir)
            continue;
        EXPECT_TRUE(std::any_of(caminhos.begin(), caminhos.end(),
                                [&](const Caminho &c) { return c.janela == classe; }))
            << classe.toStdString() << " is not walked";
    }

    for (const Caminho &c : caminhos) {
        SCOPED_TRACE(c.nome.toStdString());
        perfil(c.concede);
        messages->clear();
        QStringList abertas = janelasQueAbrem(c.percorre);
        EXPECT_TRUE(abertas.contains(c.janela))
            << abertas.join(", ").toStdString() << " | "
            << messages->texts().join(" | ").toStdString();
        EXPECT_FALSE(messages->texts().join("\n").contains("não permite"))
            << messages->texts().join(" | ").toStdString();
        fecharAbridor();

        std::map<QString, QString> negado = c.concede;
        if (c.niveisNegados.isEmpty())
            negado.erase(c.acaoNegada);
        else
            negado[c.acaoNegada] = c.niveisNegados;
        perfil(negado);
        messages->clear();
        abertas = janelasQueAbrem(c.percorre);
        EXPECT_FALSE(abertas.contains(c.janela)) << abertas.join(", ").toStdString();
        EXPECT_EQ(messages->count(c.recusa), 1) << messages->texts().join(" | ").toStdString();
        fecharAbridor();
    }
}
