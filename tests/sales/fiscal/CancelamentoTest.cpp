// A cancellation the authority registered is one fact, whichever path of the program learns of
// it: the cancel button's answer (135), a second try answered 573 ("Duplicidade de evento")
// after an answer that never arrived, "Verificar NF-e", the next start after the program ended
// right after the 135, the next start after the follow-up failed, and two workstations at
// once. For a counter sale and for an entry nota, each path leaves the same tables: no payment,
// cash movement or payable of the cancelled document, its stock back, the cancellation's
// protocol recorded and one audit row of it. Everything runs on a Firebird server on
// 127.0.0.1, as a shop with several workstations has it.

#include "fiscal/emission/EmissionFixture.h"

#include "core/SaleRecords.h"
#include "data/ServerConnections.h"
#include "platform/data/SqlConnection.h"
#include "core/SenhaMaster.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "sales/NFCupom.h"
#include "sales/closing/CancelamentoVenda.h"
#include "sales/closing/FechamentoCupom.h"
#include "sales/closing/NFCupomEfetuaPagamento.h"
#include "support/EstacaoServida.h"
#include "support/FirebirdServer.h"
#include "support/UserInput.h"

#include <QDateEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QThread>

namespace {

using estacao_teste::EstacaoServida;
using estacao_teste::RespostaEstacao;
using estacao_teste::senhaDoServidor;

constexpr int kVendaCancelada = 31;
const QDate kDiaCancelamento(2019, 8, 10);
const QString kProtocoloCancelamento = QStringLiteral("135190000000301");

enum class DocumentoCancelado { Venda, NotaDeEntrada };
enum class CaminhoDoCancelamento {
    Cancelamento,      // the cancel button, answered 135
    Duplicidade,       // the cancel button again, answered 573; the query finds it cancelled
    Verificacao,       // "Verificar NF-e", answered 101
    InicioAposResposta, // the program ended right after the 135; the next start
    SeguimentoFalhou,  // recorded, its follow-up failed; the next start
    DuasEstacoes,      // two workstations record it at once
};

struct CasoDeCancelamento
{
    const char *nome;
    DocumentoCancelado documento;
    CaminhoDoCancelamento caminho;
};

const CasoDeCancelamento kCasosDeCancelamento[] = {
    {"Venda_Cancelamento", DocumentoCancelado::Venda, CaminhoDoCancelamento::Cancelamento},
    {"Venda_Duplicidade", DocumentoCancelado::Venda, CaminhoDoCancelamento::Duplicidade},
    {"Venda_Verificacao", DocumentoCancelado::Venda, CaminhoDoCancelamento::Verificacao},
    {"Venda_InicioAposResposta", DocumentoCancelado::Venda, CaminhoDoCancelamento::InicioAposResposta},
    {"Venda_SeguimentoFalhou", DocumentoCancelado::Venda, CaminhoDoCancelamento::SeguimentoFalhou},
    {"Venda_DuasEstacoes", DocumentoCancelado::Venda, CaminhoDoCancelamento::DuasEstacoes},
    {"Nota_Cancelamento", DocumentoCancelado::NotaDeEntrada, CaminhoDoCancelamento::Cancelamento},
    {"Nota_Duplicidade", DocumentoCancelado::NotaDeEntrada, CaminhoDoCancelamento::Duplicidade},
    {"Nota_Verificacao", DocumentoCancelado::NotaDeEntrada, CaminhoDoCancelamento::Verificacao},
    {"Nota_InicioAposResposta", DocumentoCancelado::NotaDeEntrada, CaminhoDoCancelamento::InicioAposResposta},
    {"Nota_SeguimentoFalhou", DocumentoCancelado::NotaDeEntrada, CaminhoDoCancelamento::SeguimentoFalhou},
    {"Nota_DuasEstacoes", DocumentoCancelado::NotaDeEntrada, CaminhoDoCancelamento::DuasEstacoes},
};

void PrintTo(const CasoDeCancelamento &c, std::ostream *os)
{
    *os << c.nome;
}

} // namespace

class Cancelamentos : public EmissionTest, public ::testing::WithParamInterface<CasoDeCancelamento>
{
protected:
    static void SetUpTestSuite() { s_servidor = new FirebirdServer(senhaDoServidor()); }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }
    std::unique_ptr<QTemporaryDir> databaseFolder() override
    {
        return std::make_unique<QTemporaryDir>(s_servidor->dataFolder() + QStringLiteral("/db-XXXXXX"));
    }
    QString databaseText(const QString &path) override { return s_servidor->database(path); }
    QString databasePassword() override { return senhaDoServidor(); }

    void SetUp() override
    {
        EmissionTest::SetUp();
        // "Salvar XML" off, as a shop leaves it: the cancellation's proof is kept all the same.
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("S");
            r.Emit_Usar_NFCe = QStringLiteral("N");
            r.Salvar_XML = QStringLiteral("N");
            m_emissor = r;
        });
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        aCustomer(Customer{});
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000', EMAIL1 = 'maria@exemplo.com.br' where ID = 10");
        for (int usuario : {8, 9})
            db().execute("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                         "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (:pa0, 1, :pa1, :pa1, 'x', "
                         "'S', 'S', 'N', current_date)",
                         {usuario, QStringLiteral("CAIXA%1").arg(usuario)});
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        db().execute("update CFOP set MOV_ESTOQUE = 'S' where ID in ('5.102', '2.102')");
        setting("UTILIZA_CAIXA_TESOURARIA", "N"); // the user's cash of the day opens by itself
        setting("VENDA_A_VISTA_ID_PLANO_CONTA", 11);
        setting("VENDA_A_PRAZO_ID_PLANO_CONTA", 12);
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        setting("FORMA_VISUALIZAR_PREDANFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) { return janela(d); };
    }

    int janela(QDialog *d)
    {
        if (auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d)) {
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            executar(*j);
            if (depois)
                depois(*j);
            memo += j->MemoInfo->toPlainText() + QStringLiteral("\ncStat: %1\n").arg(j->WS_cStat);
            return int(QDialog::Accepted);
        }
        if (auto *p = qobject_cast<TfNFCupomEfetuaPagamento *>(d)) {
            p->show();
            choose(p->ComboTipoPagamento, 101);
            UserInput::typeAndLeave(p->EditValorPago, QStringLiteral("100,00"));
            UserInput::clickOn(p->botaoSim);
            if (p->isVisible())
                UserInput::clickOn(p->btnFimSair);
            return p->result();
        }
        if (qobject_cast<TfSenhaMaster *>(d)) {
            ++senhasPedidas;
            return int(QDialog::Rejected);
        }
        return -1;
    }

    // --- the documents --------------------------------------------------------------------------

    // The sale: 2 x 50,00 of the product, closed at the counter (paid in cash into the user's
    // cash book, its stock lowered), then its NF-e authorised.
    void umaVendaAutorizada()
    {
        aSale(kVendaCancelada, "N", "E", 100, 100, kDiaCancelamento);
        db().execute("update CUPOMFISCAL set SERIE = '1', VALOR_ICMS_ST = 0 where IDCUPOM = :pa0", {kVendaCancelada});
        anItem(kVendaCancelada, 1, 2, 50, 0, 0, "0000");
        db().execute("update CUPOMITEM set NCM = '61091000'");
        antes();
        {
            TFechamentoCupom fechamento(kVendaCancelada, "C");
            ASSERT_TRUE(fechamento.Fechar()) << messages->texts().join('|').toStdString();
        }
        ASSERT_EQ(estoque(), m_estoqueAntes - 2);
        ASSERT_NE(dinheiro(), m_dinheiroAntes);
        // The day of the sale is closed and counted before its document is cancelled.
        db().execute("update CAIXA set FECHADO = 'S' where DATA = :pa0", {kDiaCancelamento});
        m_diaFechado = scalar("select sum(M.VALOR_CREDITO - M.VALOR_DEBITO) || '/' || count(*) from "
                              "CAIXA_MOVIMENTO M join CAIXA C on C.ID = M.ID_CAIXA and C.ID_EMPRESA = "
                              "M.ID_EMPRESA where C.DATA = :pa0",
                              {kDiaCancelamento})
                           .toString();
        ASSERT_EQ(m_diaFechado, "100.00/1");
        m_chave = chaveDaNota(55, 1);
        autorizarEmLote(m_chave);
        auto form = abrirVenda();
        UserInput::clickOnItsTab(form->btnEmitirNFe);
        ASSERT_EQ(situacao(), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
    }

    // The entry nota 00000001 of the supplier in Rio de Janeiro: 2 x 61,45 bought (CFOP
    // 2.102), closed (its stock in, two payables of 61,45, its payment row and cost share),
    // then its NF-e authorised.
    void umaNotaDeEntradaAutorizada()
    {
        db().execute("update NOTAFISCAL set NUMERO = '00000001', SERIE = '1', TIPO_OPERACAO = 'E', "
                     "ID_CFOP = '2.102', STATUS_NOTA = 'E', NFE_SITUACAO = 'E', TIPO_NOTA = '1', "
                     "INDICADOR_FORMA_PAGAMENTO = '1', FRETE_POR_CONTA = '9', HORA_ENTRADA_SAIDA = "
                     "'14:30:00', VALOR_TOTAL_PRODUTOS = 122.90, VALOR_TOTAL_NOTA = 122.90, "
                     "BASE_CALC_ICMS = 122.90, VALOR_ICMS = 14.75, XMLNFEGERADO = 'N', "
                     "XMLNFEENVIADO = 'N', IDCUPOM = 0 where ID = :pa0",
                     {kNota});
        db().execute("update NOTAFISCAL_ITEM set ID_CFOP = '2.102', QUANTIDADE = 2, VALOR_UNITARIO = "
                     "61.45, VALOR_TOTAL = 122.90, BASE_ICMS = 122.90, VALOR_ICMS = 14.75 where "
                     "ID_NOTAFISCAL = :pa0",
                     {kNota});
        antes();
        // What its closing posted.
        db().execute("update NOTAFISCAL set STATUS_NOTA = 'V' where ID = :pa0", {kNota});
        db().execute("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + 2 where ID_PRODUTO = :pa0", {m_product});
        for (int parcela : {1, 2})
            db().execute("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
                         "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, "
                         "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
                         "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, ID_PLANO_CONTA) values "
                         "(:pa0, 1, :pa1, 1, 0, 0, 7, 'F', '00000001', '1', :pa2, 2, :pa3, :pa4, 61.45, 0, "
                         "0, 0, 0, 0, 0, 0)",
                         {900 + parcela, kFornecedor, parcela, kDiaCancelamento, kDiaCancelamento.addDays(30 * parcela)});
        db().execute("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) "
                     "values (1, :pa0, 101, :pa1, 122.90)",
                     {kNota, kDiaCancelamento});
        ASSERT_TRUE(invoicingData().InserirRateioProduto(kNota, m_product, "00000001", "1", kDiaCancelamento, 61.45, 0, 0,
                                                         7.37, 0, 54.08, 0, 0, 0));
        m_chave = chaveDaNota(55, 1);
        autorizarEmLote(m_chave);
        auto form = abrirNota();
        form->sbEmitirNFeClick(); // the entry screen's emission, as its routine runs it
        ASSERT_EQ(situacao(), "A") << memo.toStdString() << messages->texts().join('\n').toStdString();
    }

    // The tables as they stood before the closing: the money (but the user's cash book of the
    // day, which the closing opens first) and the stock.
    void antes()
    {
        m_dinheiroAntes = dinheiro();
        m_estoqueAntes = estoque();
    }
    QStringList dinheiro()
    {
        QStringList linhas = moneyTables();
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA: "); });
        return linhas;
    }
    // The same but the cash movements: a sale of a closed day keeps its movement there, and its
    // refund goes to today's cash book.
    QStringList dinheiroForaDoCaixa()
    {
        QStringList linhas = dinheiro();
        linhas.removeIf([](const QString &l) { return l.startsWith("CAIXA_MOVIMENTO: "); });
        return linhas;
    }
    double estoque()
    {
        return scalar("select ESTOQUE from PRODUTOESTOQUE where ID_EMPRESA = 1 and ID_PRODUTO = :pa0",
                      {m_product})
            .toDouble();
    }

    bool venda() const { return GetParam().documento == DocumentoCancelado::Venda; }
    QString doDocumento(const char *coluna)
    {
        return venda() ? scalar(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = :pa0")
                                    .arg(QLatin1String(coluna)),
                                {kVendaCancelada})
                             .toString()
                             .trimmed()
                       : scalar(QStringLiteral("select %1 from NOTAFISCAL where ID = :pa0").arg(QLatin1String(coluna)),
                                {kNota})
                             .toString()
                             .trimmed();
    }
    QString situacao() { return doDocumento("NFE_SITUACAO"); }

    // --- the screens ------------------------------------------------------------------------------

    std::unique_ptr<TfNFCupom> abrirVenda()
    {
        auto form = openScreen("C");
        voltarAoEmissor();
        DMClient->cdsConfiguracoesGerais->close();
        DMClient->cdsConfiguracoesGerais->open();
        form->AbrirListaPeriodo(kDiaCancelamento, kDiaCancelamento);
        EXPECT_TRUE(saleRecords().cdsCupomRel->locate(QStringLiteral("IDCUPOM"), kVendaCancelada));
        UserInput::press(form->Grid, Qt::Key_F4);
        EXPECT_EQ(form->Paginas->currentWidget(), form->pagCadastro);
        return form;
    }
    std::unique_ptr<TfNotaFiscal> abrirNota()
    {
        auto form = std::make_unique<TfNotaFiscal>(nullptr, QStringLiteral("Entrada"));
        form->setNameMenuAction(QStringLiteral("ac_mov_nfentrada"));
        form->resize(1366, 768);
        form->show();
        voltarAoEmissor();
        DMClient->cdsConfiguracoesGerais->close();
        UserInput::typeDate(form->dtpInicio, kDiaCancelamento);
        UserInput::typeDate(form->dtpFinal, kDiaCancelamento);
        UserInput::clickOn(form->bbLocalizar);
        EXPECT_TRUE(invoicingData().cdsNotaFiscalRel_Resumido->locate("ID", kNota));
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        EXPECT_EQ(invoicingData().cdsNotaFiscal->fieldByName("ID")->asInteger(), kNota);
        return form;
    }

    // The authority's answer to a cancellation of the key: registered (135) or a repeated
    // event (573), in a batch 128.
    static QByteArray evento(const QString &k, bool registrado)
    {
        QString texto = QString::fromUtf8(FakeTaxAuthority::answerFile("evento-128.xml"));
        const QString outra = QStringLiteral("35190811222333000181550010000000581000000106");
        const QString kChave = QStringLiteral("35190811222333000181550010000000571000000095");
        if (registrado) {
            texto.replace(kChave, k);
        } else {
            texto.replace(kChave, QStringLiteral("#"));
            texto.replace(outra, k);
        }
        return texto.toUtf8();
    }

    // The user cancels the document on its screen, giving the justification in the window.
    void cancelarNaTela(const QByteArray &resposta)
    {
        sefaz.queue(QStringLiteral("NfeStatusServico"),
                    {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
        sefaz.queueBody(QStringLiteral("RecepcaoEvento"), resposta);
        depois = [](TfProgresso_NFe_NFCe &j) {
            UserInput::type(j.EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
            UserInput::clickOn(j.bbCancelarNFe);
        };
        if (venda()) {
            auto form = abrirVenda();
            UserInput::clickOnItsTab(form->bbCancelarNFe);
        } else {
            auto form = abrirNota();
            UserInput::clickOnItsTab(form->bbCancelarNFe);
        }
        depois = nullptr;
    }
    void verificarNaTela()
    {
        if (venda()) {
            auto form = abrirVenda();
            UserInput::clickOnItsTab(form->btnLoteProc);
        } else {
            auto form = abrirNota();
            UserInput::clickTab(form->PaginaExtra, form->tbsInfoNFe);
            UserInput::clickOnItsTab(form->btnLoteProc);
        }
    }
    // The cancellation window alone, filled as the screen fills it, ending before the screen
    // records anything: what is left when the program ends right after the authority's 135.
    void cancelarSemGravar()
    {
        sefaz.queue(QStringLiteral("NfeStatusServico"),
                    {QStringLiteral("status-107.xml"), QStringLiteral("status-107.xml")});
        sefaz.queueBody(QStringLiteral("RecepcaoEvento"), evento(m_chave, true));
        TfProgresso_NFe_NFCe j;
        j.Aguardar = [](int) {};
        j.NFe_Executar = obCancelaNFe;
        j.Tipo_Operacao_NF = venda() ? obSaida : obEntrada;
        j.Modulo_Emissao_Sistema = venda() ? mVendaCupom : mNotaSaida;
        j.sID_NumeroNF_Vinco = QString::number(venda() ? kVendaCancelada : kNota);
        j.sNumNF = QStringLiteral("00000001");
        j.iSerie = 1;
        j.sChaveAcessoNFe = m_chave;
        j.sCNPJ = QString::fromLatin1(TestPki::kCNPJ);
        j.iID_Destinatario = venda() ? 10 : kFornecedor;
        prepararComponente(j);
        executar(j);
        UserInput::type(j.EditJustificativa, QStringLiteral("Venda desfeita a pedido do cliente"));
        UserInput::clickOn(j.bbCancelarNFe);
        ASSERT_EQ(j.WS_cStat, 135) << j.MemoInfo->toPlainText().toStdString();
    }

    std::function<void(TfProgresso_NFe_NFCe &)> depois;
    QString memo;
    int senhasPedidas = 0;
    QString m_chave;
    QString m_diaFechado;
    QStringList m_dinheiroAntes;
    double m_estoqueAntes = 0;
    static inline FirebirdServer *s_servidor = nullptr;
};

TEST_P(Cancelamentos, EveryPathLeavesTheSameTablesOnce)
{
    if (venda())
        umaVendaAutorizada();
    else
        umaNotaDeEntradaAutorizada();
    if (HasFatalFailure())
        return;
    messages->clear();

    const QString tabela = venda() ? QStringLiteral("CupomFiscal") : QStringLiteral("NotaFiscal");
    const QString rotulo = venda() ? QStringLiteral("Cupom ID: %1 ").arg(kVendaCancelada) : QStringLiteral("ID: %1 ").arg(kNota);
    switch (GetParam().caminho) {
    case CaminhoDoCancelamento::Cancelamento:
        cancelarNaTela(evento(m_chave, true));
        break;
    case CaminhoDoCancelamento::Duplicidade:
        // The first try's answer never came: the authority has the cancellation and answers the
        // second with 573; asked about the document, it says cancelled.
        sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-101.xml"), m_chave));
        cancelarNaTela(evento(m_chave, false));
        EXPECT_FALSE(messages->contains("NF-e não foi cancelada")) << messages->texts().join('\n').toStdString();
        break;
    case CaminhoDoCancelamento::Verificacao:
        sefaz.queueBody(QStringLiteral("NfeConsultaProtocolo"), sobre(QStringLiteral("situacao-101.xml"), m_chave));
        verificarNaTela();
        break;
    case CaminhoDoCancelamento::InicioAposResposta:
        cancelarSemGravar();
        ASSERT_EQ(situacao(), "A"); // the program ended before it recorded anything
        CancelamentoVenda::seguirPendentes(); // what the next start runs
        break;
    case CaminhoDoCancelamento::SeguimentoFalhou: {
        // The follow-up meets a failure of the database (a disk full, a lost connection): the
        // cancellation stays recorded, the user is told, and the next start follows it.
        const char *tabelaQueFalha = venda() ? "CUPOMPAGAMENTO" : "LANCAMENTO_A_PAGAR";
        db().execute("create exception E_FALHA 'falha de gravacao no servidor'");
        db().execute(QStringLiteral("create trigger T_FALHA for %1 before delete as begin exception E_FALHA; end")
                         .arg(QLatin1String(tabelaQueFalha)));
        cancelarNaTela(evento(m_chave, true));
        EXPECT_EQ(situacao(), "C");
        EXPECT_NE(dinheiro(), m_dinheiroAntes);
        EXPECT_TRUE(messages->contains("A NF-e foi cancelada, mas o estoque")) << messages->texts().join('\n').toStdString();
        EXPECT_TRUE(messages->contains("falha de gravacao no servidor"));
        db().execute("drop trigger T_FALHA");
        db().execute("drop exception E_FALHA");
        messages->clear();
        CancelamentoVenda::seguirPendentes(); // the next start
        break;
    }
    case CaminhoDoCancelamento::DuasEstacoes: {
        // Both workstations learned of the cancellation (one from its 135, the other from its
        // 573 and the query): one holds its record open while the other records it too.
        EstacaoServida a(s_servidor->database(m_databasePath), 8), b(s_servidor->database(m_databasePath), 9);
        const QString comando = QStringLiteral("%1 %2 %3")
                                    .arg(venda() ? QStringLiteral("cancelamento-venda") : QStringLiteral("cancelamento-nota"))
                                    .arg(venda() ? kVendaCancelada : kNota)
                                    .arg(kProtocoloCancelamento);
        const RespostaEstacao segurada = a.segura(comando);
        EXPECT_EQ(segurada.resultado, "recorded") << segurada.mensagens.join('|').toStdString();
        b.envia(comando);
        QThread::msleep(500);
        EXPECT_TRUE(b.calada()) << "the second workstation did not wait for the first";
        const RespostaEstacao liberada = a.libera();
        EXPECT_TRUE(liberada.erro.isEmpty()) << liberada.erro.toStdString();
        const RespostaEstacao segunda = EstacaoServida::resposta(b.ate(QStringLiteral("done")));
        EXPECT_EQ(segunda.resultado, "recorded");
        EXPECT_TRUE(segunda.erro.isEmpty()) << segunda.erro.toStdString();
        // Nothing was left for it to do, and it says nothing about it.
        EXPECT_TRUE(segunda.mensagens.isEmpty()) << segunda.mensagens.join('|').toStdString();
        EXPECT_TRUE(segurada.mensagens.isEmpty() && liberada.mensagens.isEmpty());
        break;
    }
    }

    // The same tables, whichever path.
    EXPECT_EQ(situacao(), "C") << memo.toStdString() << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(doDocumento("RESPOSTA_SEFAZ").endsWith(QStringLiteral("|Protocolo: ") + kProtocoloCancelamento))
        << doDocumento("RESPOSTA_SEFAZ").toStdString();
    EXPECT_DOUBLE_EQ(estoque(), m_estoqueAntes);
    if (venda()) {
        // No payment of it; its closed day stays as counted (its 100,00 in), and the 100,00
        // go back out of today's open cash book, by a refund naming the sale.
        EXPECT_EQ(dinheiroForaDoCaixa(), [this] {
            QStringList l = m_dinheiroAntes;
            l.removeIf([](const QString &x) { return x.startsWith("CAIXA_MOVIMENTO: "); });
            return l;
        }());
        EXPECT_EQ(doDocumento("VALIDADO"), "N");
        EXPECT_EQ(scalar("select sum(M.VALOR_CREDITO - M.VALOR_DEBITO) || '/' || count(*) from "
                         "CAIXA_MOVIMENTO M join CAIXA C on C.ID = M.ID_CAIXA and C.ID_EMPRESA = "
                         "M.ID_EMPRESA where C.DATA = :pa0",
                         {kDiaCancelamento})
                      .toString(),
                  m_diaFechado);
        EXPECT_EQ(scalar("select count(*) from CAIXA_MOVIMENTO M join CAIXA C on C.ID = M.ID_CAIXA and "
                         "C.ID_EMPRESA = M.ID_EMPRESA where C.DATA = current_date and "
                         "coalesce(C.FECHADO, 'N') <> 'S' and M.DESCRICAO = 'ESTORNO CUPOM DE VENDA' "
                         "and M.TIPO = 'D' and M.VALOR_DEBITO = 100 and M.VALOR_CREDITO = 0 and "
                         "M.NUM_DOCUMENTO starting with :pa0",
                         {QStringLiteral("Nº %1 ").arg(kVendaCancelada)})
                      .toInt(),
                  1)
            << dinheiro().join('\n').toStdString();
    } else {
        EXPECT_EQ(dinheiro(), m_dinheiroAntes); // no payment or payable of it
        EXPECT_EQ(doDocumento("STATUS_NOTA"), "E");
        EXPECT_EQ(count("NOTAFISCALPAGAMENTO", QStringLiteral("ID_NOTAFISCAL = %1").arg(kNota)), 0);
        EXPECT_EQ(count("PRODUTO_RATEIO_CUSTO", QStringLiteral("ID_NOTAFISCAL = %1").arg(kNota)), 0);
    }
    EXPECT_EQ(count("LOG", QStringLiteral("ACAO = 'C' and TABELA = '%1' and CAMPOS containing '%2' and "
                                          "CAMPOS containing 'ancel'")
                               .arg(tabela, rotulo)),
              1);
    // No password was asked for, and the engine's own words reached nobody.
    EXPECT_EQ(senhasPedidas, 0);
    for (const QString &texto : messages->texts())
        EXPECT_FALSE(texto.contains("erased") || texto.contains("record")) << texto.toStdString();
    // Sent to the authority once, or not at all.
    EXPECT_LE(sefaz.received(QStringLiteral("RecepcaoEvento")).size(), 1);
    // The proof of the cancellation in the fiscal archive, once, whichever path of this
    // workstation learned of it ("Salvar XML" off), and no error shown about it.
    if (GetParam().caminho != CaminhoDoCancelamento::DuasEstacoes) {
        const QVariantList documento{venda() ? kVendaCancelada : kNota,
                                     venda() ? QStringLiteral("NFS") : QStringLiteral("NFE")};
        EXPECT_EQ(serverConnections().ConexaoDBNFe
                      ->value("select count(*) from ARQUIVOSNFE where ID_NF_CUPOM = :pa0 and "
                              "TIPONOTAINTERNO = :pa1 and STATUSINTERNO = 'C'",
                              documento)
                      .toInt(),
                  1);
        const QString prova = QString::fromUtf8(
            serverConnections().ConexaoDBNFe
                ->value("select first 1 XML from ARQUIVOSNFE where ID_NF_CUPOM = :pa0 and "
                        "TIPONOTAINTERNO = :pa1 and STATUSINTERNO = 'C'",
                        documento)
                .toByteArray());
        EXPECT_TRUE(prova.contains("<tpEvento>110111</tpEvento>")) << prova.toStdString();
        EXPECT_TRUE(prova.contains(m_chave));
    }
    for (const QString &texto : messages->texts())
        EXPECT_FALSE(texto.contains("Não foi possível abrir o arquivo") || texto.contains("Erro SQL"))
            << texto.toStdString();

    // A cancelled document stays cancelled: it is neither put in edit (F2) nor closed again,
    // from its screen or by another path that closes it.
    if (GetParam().caminho == CaminhoDoCancelamento::Cancelamento) {
        messages->clear();
        if (venda()) {
            auto form = abrirVenda();
            UserInput::pressOnScreen(form.get(), Qt::Key_F2);
            EXPECT_FALSE(saleRecords().cdsCupomFiscal->isEditing());
            UserInput::clickOnItsTab(form->btnFecharCupom);
            form.reset();
            TFechamentoCupom outra(kVendaCancelada, "C");
            EXPECT_FALSE(outra.Fechar());
            EXPECT_EQ(messages->count("Cupom CANCELADO, não pode ser alterado."), 3)
                << messages->texts().join('\n').toStdString();
            EXPECT_EQ(doDocumento("VALIDADO"), "N");
            EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'ESTORNO CUPOM DE VENDA'"), 1);
        } else {
            auto form = abrirNota();
            UserInput::pressOnScreen(form.get(), Qt::Key_F2);
            EXPECT_FALSE(invoicingData().cdsNotaFiscal->isEditing());
            UserInput::clickOnItsTab(form->btnFecharNota);
            EXPECT_EQ(messages->count("Nota CANCELADO!, não pode ser alterado."), 2)
                << messages->texts().join('\n').toStdString();
            EXPECT_EQ(doDocumento("STATUS_NOTA"), "E");
            EXPECT_EQ(dinheiro(), m_dinheiroAntes);
        }
        EXPECT_DOUBLE_EQ(estoque(), m_estoqueAntes);
    }

    // Met again, the cancellation changes nothing more.
    const QStringList depoisDoCancelamento = dinheiro();
    CancelamentoVenda::seguirPendentes();
    EXPECT_EQ(dinheiro(), depoisDoCancelamento);
    EXPECT_DOUBLE_EQ(estoque(), m_estoqueAntes);
}

INSTANTIATE_TEST_SUITE_P(Caminhos, Cancelamentos, ::testing::ValuesIn(kCasosDeCancelamento),
                         [](const ::testing::TestParamInfo<CasoDeCancelamento> &info) { return std::string(info.param.nome); });
