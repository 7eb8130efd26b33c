// Postings made from several workstations at once, as a shop runs them: a Firebird server on
// 127.0.0.1 and workstation programs of their own (tests/support/workstation), each logged in as
// its own user. One workstation holds its posting open just before the commit while another
// makes the same posting; afterwards no title is paid beyond its value, stock and cash equal
// their movements, no number is used twice, and the workstation that lost was told once.
#include "support/FirebirdServer.h"
#include "support/EstacaoServida.h"
#include "support/SalesFixture.h"

#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/Cp1252.h"
#include "platform/ui/LockWaitNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QUuid>
#include <QSqlQuery>
#include <QThread>

namespace {

using estacao_teste::EstacaoServida;
using estacao_teste::RespostaEstacao;
using estacao_teste::senhaDoServidor;

const QString kJaSaldado =
    QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago.");
const QString kMaiorQueSaldo = QStringLiteral(
    "Atenção...\nPara pagar um valor maior que o Saldo, jogue o acréscimo em Juros ou Multa.");
const QString kVendaFechada = QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado.");
const QString kNotaFechada = QStringLiteral("Atenção... \nNota válidada, não pode ser alterado.");

// A line of a flat file: blanks with values put at 1-based positions.
QString emPosicoes(int tamanho, const QList<std::pair<int, QString>> &valores)
{
    QString texto(tamanho, QLatin1Char(' '));
    for (const auto &[inicio, valor] : valores)
        texto.replace(inicio - 1, valor.size(), valor);
    return texto;
}

QString centavosCnab(double v)
{
    return QString::number(qRound64(v * 100)).rightJustified(13, QLatin1Char('0'));
}

class PostagensConcorrentes : public SalesTest
{
protected:
    static void SetUpTestSuite()
    {
        s_servidor = new FirebirdServer(senhaDoServidor());
    }
    static void TearDownTestSuite()
    {
        delete s_servidor;
        s_servidor = nullptr;
    }
    std::unique_ptr<QTemporaryDir> databaseFolder() override
    {
        return std::make_unique<QTemporaryDir>(s_servidor->dataFolder() +
                                               QStringLiteral("/db-XXXXXX"));
    }
    QString databaseText(const QString &path) override { return s_servidor->database(path); }
    QString databasePassword() override { return senhaDoServidor(); }

    void SetUp() override
    {
        SalesTest::SetUp();
        aCustomer({});
        for (int usuario : {8, 9, 10})
            db().execute(
                "insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, ATIVO, "
                "ADMINISTRADOR, IND_AUTORIZACAO, DT_ALT) values (:pa0, 1, :pa1, :pa1, 'x', "
                "'S', 'S', 'N', current_date)",
                {usuario, QStringLiteral("CAIXA%1").arg(usuario)});
        db().execute(
            "insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO, ATIVO, "
            "DATA_ALT) values (2, 1, '01.01', 'RECEITAS', '+', 'A', 'S', current_timestamp)");
        db().execute(
            "insert into PLANO_CONTA (ID, ID_EMPRESA, CONTA, DESCRICAO, SINAL, TIPO, ATIVO, "
            "DATA_ALT) values (3, 1, '02.01', 'DESPESAS', '-', 'A', 'S', current_timestamp)");
        for (const char *conta : {"CONTA_RECEBER_ID_PLANO_CONTA", "VENDA_A_VISTA_ID_PLANO_CONTA",
                                  "VENDA_A_PRAZO_ID_PLANO_CONTA"})
            setting(QString::fromLatin1(conta), 2);
        setting("CONTA_PAGAR_ID_PLANO_CONTA", 3);
        setting("UTILIZA_CAIXA_TESOURARIA", "N"); // each user's cash of the day opens by itself
        db().execute(
            "insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
            "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
            "values (1, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        db().execute("update CFOP set MOV_ESTOQUE = 'S' where ID = '5.102'");
        db().execute("update PRODUTOESTOQUE set ESTOQUE = 1000 where ID_PRODUTO = :pa0",
                     {m_product});
        db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
        db().execute(
            "insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
            "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
            "INSESTADUAL, CNPJ, DEPOSITANTE) values (20, 0, 'TECELAGEM', 'TECELAGEM LTDA', 'J', "
            "0, 0, 3, 1, 3550308, 'SP', 'ISENTO', '12.345.678/0001-95', 'N')");
    }

    QString banco() const { return s_servidor->database(m_databasePath); }

    double soma(const QString &sql, const QVariantList &params = {})
    {
        return scalar(sql, params).toDouble();
    }

    // --- what the shop has --------------------------------------------------------------------
    void aPayable(int id, double valor)
    {
        db().execute(
            "insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, "
            "ID_CHEQUE_EXT, ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, "
            "PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, TOTAL_MULTA, "
            "TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, NUM_DOCUMENTO, "
            "IND_AUTORIZACAO, ID_PLANO_CONTA) values (:pa0, 1, 20, 1, 0, 0, 7, 'D', '123', "
            "'0', 1, 1, current_date, current_date, :pa1, 0, 0, 0, 0, 0, 0, 'NF-1', 'N', 3)",
            {id, valor});
    }
    // An exit nota of two units of the product.
    void anExitNota(int id)
    {
        db().execute(
            "insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
            "ID_USUARIO, NUMERO, SERIE, STATUS_NOTA, NFE_SITUACAO, TIPO_OPERACAO, DATA_EMISSAO, "
            "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
            "VALOR_FRETE, VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, VALOR_DESCONTO, "
            "VALOR_ICMS_ST, TAXA_DESCONTO, TAXA_ACRESCIMO, REGIME_SIMPLES, FRETE_POR_CONTA, "
            "TIPO_NOTA, INDICADOR_FORMA_PAGAMENTO) values (:pa0, 1, 20, '5.102', 5, 7, "
            ":pa1, '001', 'E', 'E', 'S', :pa2, :pa2, '10:00:00', 100, 100, 0, 0, 0, 0, 0, "
            "0, 0, 'N', '9', '1', '0')",
            {id, QString::number(id).rightJustified(9, QLatin1Char('0')), m_hoje});
        db().execute(
            "insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
            "VALOR_UNITARIO, VALOR_TOTAL, VALOR_DESCONTO, TAXA_IPI, TAXA_ICMS, BASE_ICMS, "
            "VALOR_ICMS, RED_BASE_CALC_ICMS, CST, NCM) values (1, :pa0, :pa1, '5.102', 2, "
            "50, 100, 0, 0, 18, 100, 18, 0, '000', '61091000')",
            {id, m_product});
    }
    // Bradesco's account 5 on CNAB 400, as the collection screens set it up, and the company
    // and customer data a boleto needs.
    void aCollectionAccount()
    {
        db().execute("update EMPRESA set CNPJ = '11.222.333/0001-81', RAZAOSOCIAL = 'LOJA EXEMPLO "
                     "LTDA', ENDERECO = 'RUA A', ENDERECONUM = '10', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000', UF = 'SP', ID_MUNICIPIO = 3550308, FONE1 = '1133334444' "
                     "where ID = 1");
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        db().execute("insert into BANCO (ID, CODIGO, NOME) values (237, '237', 'BRADESCO')");
        db().execute(
            "insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, "
            "AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, CORRENTISTA, "
            "CODIGO_CEDENTE, CONVENIO, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, "
            "MENS_LOCAL_PAGTO, VALOR_MORA_JUROS, VALOR_DESCONTO, VALOR_ABATIMENTO, "
            "VALOR_MULTA, DIAS_MORA_JUROS, DIAS_DESCONTO, DIAS_ABATIMENTO, PROTESTAR_APOS, "
            "RESPONSAVEL_EMISSAO_BOLETO, TIPO_CARTEIRA, ULTIMO_NOSSO_NUMERO, "
            "ULTIMA_REMESSA, MENSAGEM_INSTRUCOES, INSTRUCAO_1, INSTRUCAO_2, "
            "ID_TIPO_PGTO_COBRANCA) values (5, 237, 1, 2, 'C', '1234', 5, '12345', 6, "
            "'LOJA', '4567890', '1234567', '09', 'C400', 'DM', 'Não', "
            "'PAGAVEL EM QUALQUER BANCO', 0.50, 1.00, 0, 2, 1, 5, 0, 0, 0, 1, 10, null, "
            "'NAO RECEBER APOS 30 DIAS', ' 8', '123', 1)");
    }
    void anIssuedReceivable(int id, double valor)
    {
        aReceivable(id, 10, m_hoje, valor);
        db().execute("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', ID_BANCO_CONTA = 5, "
                     "NOSSONUMERO = :pa1 where ID = :pa0",
                     {id, QString::number(id)});
    }
    // Bradesco's return file numbered `numero` liquidating, at face value, the receivable of
    // that nosso número; its path.
    QString aReturnFile(int numero, int nossoNumero, double valor)
    {
        return aReturnFile(numero, {{QStringLiteral("06"), nossoNumero, valor, 0}});
    }
    // One title of a return: its occurrence ("06" paid at face value, "02" registered), its
    // nosso número, value and the bank's fee.
    struct Linha
    {
        QString ocorrencia;
        int nossoNumero;
        double valor, tarifa;
    };
    QString aReturnFile(int numero, const QList<Linha> &titulos)
    {
        const QString dia = m_hoje.toString(QStringLiteral("ddMMyy"));
        QStringList linhas{
            emPosicoes(400, {{1, "02RETORNO01COBRANCA"},
                             {27, "00000000000004567890"},
                             {47, "LOJA EXEMPLO LTDA"},
                             {77, "237BRADESCO"},
                             {95, dia},
                             {109, QString::number(numero).rightJustified(5, '0')},
                             {380, dia},
                             {395, "000001"}})};
        for (const Linha &t : titulos)
            linhas << emPosicoes(
                400, {{1, "102"},
                      {4, "11222333000181"},
                      {21, "00090123400123456"},
                      {71, QString::number(t.nossoNumero).rightJustified(11, '0')},
                      {109, t.ocorrencia + dia + "DOC       "},
                      {147, dia + centavosCnab(t.valor)},
                      {176, centavosCnab(t.tarifa)},
                      {241, centavosCnab(0) + centavosCnab(t.valor) + centavosCnab(0)},
                      {296, dia},
                      {319, "0000000000"}});
        linhas << emPosicoes(400, {{1, "9"},
                                   {395, QString::number(linhas.size() + 1).rightJustified(6, '0')}});
        const QString caminho = m_dir.filePath(QStringLiteral("CB%1.RET").arg(numero));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cp1252::encode(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return caminho;
    }

    // --- what must hold afterwards ------------------------------------------------------------
    // Every receivable's payments add up to at most its value and to its stored total, and the
    // cash book holds what the cash payments took.
    void expectReceivablesPaidAtMostOnce()
    {
        QSqlQuery q = db().query(
            "select R.ID, R.VALOR, coalesce(R.TOTAL_PAGO, 0), (select coalesce(sum(P.VALOR), 0) "
            "from LANCAMENTO_A_RECEBER_PG P where P.ID_LANCAMENTO_A_RECEBER = R.ID) "
            "from LANCAMENTO_A_RECEBER R");
        while (q.next()) {
            EXPECT_LE(q.value(3).toDouble(), q.value(1).toDouble() + 0.001) << q.value(0).toInt();
            EXPECT_DOUBLE_EQ(q.value(2).toDouble(), q.value(3).toDouble()) << q.value(0).toInt();
        }
        EXPECT_DOUBLE_EQ(soma("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO "
                              "where ID_PLANO_CONTA = 2 and ID > 0"),
                         soma("select coalesce(sum(P.VALOR), 0) from LANCAMENTO_A_RECEBER_PG P "
                              "join CAIXA_MOVIMENTO M on M.ID = P.ID_CAIXA_MOVIMENTO "
                              "where M.VALOR_CREDITO > 0"));
    }

    // A quote of two units of the product (100,00), open.
    void aQuote(int id)
    {
        db().execute(
            "insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
            "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, HORA, DATA_ALT, TOTALBRUTO, "
            "TOTALLIQUIDO, DESCONTO, ACRESCIMO, TAXADESCONTO, TAXAACRESCIMO, VALIDADO, "
            "ID_TRANSPORTADORA, ID_CUPOM_TRANSFERIDO) values (:pa0, 1, 10, 1, 1, 1, '5.102', 7, "
            "0, '0', :pa1, '10:00:00', :pa1, 100, 100, 0, 0, 0, 0, 'N', 0, 0)",
            {id, m_hoje});
        db().execute("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, "
                     "PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO, ICMS, ISS, IPI, PIS, COFINS) "
                     "values (:pa0, :pa0, :pa1, 2, 50, 25, 0, 0, 18, 0, 0, 0, 0)",
                     {id, m_product});
    }

    // The user's cash of today: its stored credits and the credits of its movements.
    std::pair<double, double> creditosDoCaixa(int usuario)
    {
        const QVariant caixa = scalar(
            "select ID from CAIXA where ID_USUARIO = :pa0 and DATA = :pa1", {usuario, m_hoje});
        return {soma("select CREDITO_MOVIMENTO from CAIXA where ID = :pa0", {caixa}),
                soma("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO where "
                     "ID_CAIXA = :pa0",
                     {caixa})};
    }

    static inline FirebirdServer *s_servidor = nullptr;
    const QDate m_hoje = QDate::currentDate();
};

// The loser of a race of two postings of the same title saw exactly one message, one of those
// the race may end with.
void expectOneOf(const RespostaEstacao &perdedora, const QStringList &admitidas)
{
    EXPECT_TRUE(perdedora.erro.isEmpty()) << perdedora.erro.toStdString();
    ASSERT_EQ(perdedora.mensagens.size(), 1)
        << perdedora.mensagens.join('|').toStdString() << " / result "
        << perdedora.resultado.toStdString() << " / " << perdedora.erro.toStdString();
    EXPECT_TRUE(admitidas.contains(perdedora.mensagens.first()))
        << perdedora.mensagens.first().toStdString();
}

// Sends the loser's posting while the winner holds its own open, sees that the loser waits for
// the winner's lock, and lets the winner commit.
RespostaEstacao corrida(EstacaoServida &vencedora, EstacaoServida &perdedora,
                        const QString &comandoVencedora, const QString &comandoPerdedora,
                        RespostaEstacao *daVencedora = nullptr)
{
    const RespostaEstacao segurada = vencedora.segura(comandoVencedora);
    perdedora.envia(comandoPerdedora);
    QThread::msleep(250);
    EXPECT_TRUE(perdedora.calada()) << "the second posting did not wait for the first";
    const RespostaEstacao liberada = vencedora.libera();
    if (daVencedora) {
        *daVencedora = segurada;
        daVencedora->erro = liberada.erro;
        daVencedora->mensagens << liberada.mensagens;
    }
    return EstacaoServida::resposta(perdedora.ate(QStringLiteral("done")));
}

// The loser's posting is taken to the point where it writes (its screen read, its payment
// taken) and waits there while the winner makes its own and holds it open; then it goes on,
// meets the winner's lock and waits for it; the winner commits.
RespostaEstacao corridaNaTrava(EstacaoServida &vencedora, EstacaoServida &perdedora,
                               const QString &comandoVencedora, const QString &comandoPerdedora,
                               RespostaEstacao *daVencedora = nullptr)
{
    perdedora.envia(comandoPerdedora + QStringLiteral(" espera"));
    perdedora.ate(QStringLiteral("waiting"));
    const RespostaEstacao segurada = vencedora.segura(comandoVencedora);
    perdedora.envia(QStringLiteral("go"));
    QThread::msleep(750);
    EXPECT_TRUE(perdedora.calada()) << "the second posting did not wait for the first";
    const RespostaEstacao liberada = vencedora.libera();
    if (daVencedora) {
        *daVencedora = segurada;
        daVencedora->erro = liberada.erro;
        daVencedora->mensagens << liberada.mensagens;
    }
    return EstacaoServida::resposta(perdedora.ate(QStringLiteral("done")));
}

} // namespace

// Twelve titles of 100,00: the same one paid by two cash desks, one holding its payment open when
// the other pays, or having paid when the other's screen still shows the old balance, or both
// paying 60,00 of it. Each is paid once; the loser is told it changed meanwhile or is settled.
TEST_F(PostagensConcorrentes, AReceivablePaidFromTwoWorkstationsIsPaidOnce)
{
    EstacaoServida a(banco(), 7), b(banco(), 8);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const int id = 1000 + i;
        aReceivable(id, 10, m_hoje, 100);
        EstacaoServida &primeira = i % 2 ? a : b;
        EstacaoServida &segunda = i % 2 ? b : a;
        if (i % 4 == 3) {
            // The second screen still shows 100,00 to pay.
            EXPECT_NE(primeira.executa(QStringLiteral("receber %1 100").arg(id)).resultado, "0");
            const RespostaEstacao r = segunda.executa(QStringLiteral("receber %1 100").arg(id));
            EXPECT_EQ(r.resultado, "0");
            expectOneOf(r, {kJaSaldado});
        } else if (i % 4 == 2) {
            RespostaEstacao vencedora;
            const RespostaEstacao r =
                corrida(primeira, segunda, QStringLiteral("receber %1 60").arg(id),
                        QStringLiteral("receber %1 60").arg(id), &vencedora);
            EXPECT_NE(vencedora.resultado, "0");
            EXPECT_EQ(r.resultado, "0");
            expectOneOf(r, {mensagemConcorrencia(), kMaiorQueSaldo});
            // Tried again, it meets the balance that is left.
            const RespostaEstacao outra = segunda.executa(QStringLiteral("receber %1 60").arg(id));
            expectOneOf(outra, {kMaiorQueSaldo});
        } else {
            const RespostaEstacao r =
                corrida(primeira, segunda, QStringLiteral("receber %1 100").arg(id),
                        QStringLiteral("receber %1 100").arg(id));
            EXPECT_EQ(r.resultado, "0");
            expectOneOf(r, {mensagemConcorrencia(), kJaSaldado});
        }
    }
    expectReceivablesPaidAtMostOnce();
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"), 9 * 100 + 3 * 60);
    EXPECT_EQ(count("LOG", "TABELA = 'Lancamento_A_Receber_PG'"), 12);
}

TEST_F(PostagensConcorrentes, APayablePaidFromTwoWorkstationsIsPaidOnce)
{
    EstacaoServida a(banco(), 7), b(banco(), 8);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const int id = 2000 + i;
        aPayable(id, 100);
        EstacaoServida &primeira = i % 2 ? a : b;
        EstacaoServida &segunda = i % 2 ? b : a;
        if (i % 3 == 2) {
            EXPECT_NE(primeira.executa(QStringLiteral("pagar %1 100").arg(id)).resultado, "0");
            expectOneOf(segunda.executa(QStringLiteral("pagar %1 100").arg(id)), {kJaSaldado});
        } else {
            const RespostaEstacao r =
                corrida(primeira, segunda, QStringLiteral("pagar %1 100").arg(id),
                        QStringLiteral("pagar %1 100").arg(id));
            EXPECT_EQ(r.resultado, "0");
            expectOneOf(r, {mensagemConcorrencia(), kJaSaldado});
        }
    }
    QSqlQuery q =
        db().query("select P.ID, P.VALOR, P.TOTAL_PAGO, (select coalesce(sum(G.VALOR), 0) "
                   "from LANCAMENTO_A_PAGAR_PG G where G.ID_LANCAMENTO_A_PAGAR = P.ID) "
                   "from LANCAMENTO_A_PAGAR P");
    while (q.next()) {
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 100) << q.value(0).toInt();
        EXPECT_DOUBLE_EQ(q.value(2).toDouble(), 100) << q.value(0).toInt();
    }
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR_DEBITO) from CAIXA_MOVIMENTO where ID > 0"), 900);
}

// The bank's return file liquidates a boleto while a cash desk takes the same receivable: the
// one that holds its posting wins. A return that finds the receivable settled keeps the bank's
// credit and lists the 100,00 as the customer's excess; one that finds it still held by the desk
// passes it over and says so, writing nothing for it; a desk that finds it settled by the return
// is told.
TEST_F(PostagensConcorrentes, TheBankReturnAndACashDeskSettleAReceivableOnce)
{
    aCollectionAccount();
    EstacaoServida banco_(banco(), 7), caixa(banco(), 8);
    const QString excedente = QStringLiteral("excedente de R$ 100,00");
    const QString emUso = QStringLiteral("Lançamento em uso em outra estação de trabalho");
    int creditosEsperados = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int id = 3000 + i;
        anIssuedReceivable(id, 100);
        const QString arquivo = aReturnFile(10 + i, id, 100);
        const QString retorno = QStringLiteral("retorno 5 ") + arquivo;
        const QString receber = QStringLiteral("receber %1 100").arg(id);
        const QString linha = QStringLiteral("Linha 2, nosso nº %1").arg(id, 11, 10, QLatin1Char('0'));
        if (i == 0) {
            RespostaEstacao doRetorno;
            const RespostaEstacao r = corrida(banco_, caixa, retorno, receber, &doRetorno);
            EXPECT_EQ(doRetorno.mensagens, QStringList{"Processo concluído com sucesso!"});
            expectOneOf(r, {mensagemConcorrencia(), kJaSaldado});
            ++creditosEsperados;
        } else if (i == 1) {
            RespostaEstacao doCaixa;
            const RespostaEstacao r = corrida(caixa, banco_, receber, retorno, &doCaixa);
            EXPECT_NE(doCaixa.resultado, "0");
            EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
            ASSERT_FALSE(r.mensagens.isEmpty());
            const QString &texto = r.mensagens.first();
            // Waiting a moment for the desk, the return either saw its payment or passed the
            // title over.
            EXPECT_TRUE((texto.contains(excedente) && texto.contains(linha))
                        || (texto.contains(emUso) && texto.contains(linha)))
                << texto.toStdString();
            creditosEsperados += texto.contains(excedente) ? 1 : 0;
        } else {
            // One after the other.
            EXPECT_NE(caixa.executa(receber).resultado, "0");
            const RespostaEstacao r = banco_.executa(retorno);
            ASSERT_FALSE(r.mensagens.isEmpty());
            EXPECT_TRUE(r.mensagens.first().contains(linha + QStringLiteral(", ")));
            EXPECT_TRUE(r.mensagens.first().contains(excedente)) << r.mensagens.first().toStdString();
            ++creditosEsperados;
        }
    }
    expectReceivablesPaidAtMostOnce();
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 4);
    // Every payment the bank made and the return took is on the statement, once.
    EXPECT_EQ(count("BANCO_CONTA_EXTRATO", "TIPO = 'C'"), creditosEsperados);
}

// The bank credited 100,00 under a number no boleto of account 5 carries: one unidentified
// credit on the statement. Two cash desks settle two receivables of 100,00 of the customer at
// once, each clerk taking the credit the settlement offers: the second answered the offer
// before the first took it, and its posting meets the first's lock. The credit is taken once:
// the first desk's title is paid by it, the second desk is told that the credit was used and
// writes nothing. The statement holds the 100,00 once, the cash book nothing, and the credit's
// one use names the one payment.
TEST_F(PostagensConcorrentes, TwoTillsTakingOneUnidentifiedCreditTakeItOnce)
{
    aCollectionAccount();
    aReceivable(3401, 10, m_hoje, 100);
    aReceivable(3402, 10, m_hoje, 100);
    EstacaoServida a(banco(), 7), b(banco(), 8);
    ASSERT_EQ(a.executa(QStringLiteral("retorno 5 ") + aReturnFile(30, 99999, 100)).mensagens.size(), 1);
    ASSERT_EQ(count("BANCO_CONTA_EXTRATO", "TIPO = 'C' and DESCRICAO starting with 'NÃO IDENTIFICADO'"), 1);

    RespostaEstacao primeira;
    const RespostaEstacao r = corridaNaTrava(a, b, QStringLiteral("receber 3401 100 credito"),
                                             QStringLiteral("receber 3402 100 credito"), &primeira);
    EXPECT_NE(primeira.resultado, "0") << primeira.mensagens.join('|').toStdString();
    EXPECT_EQ(r.resultado, "0");
    EXPECT_TRUE(r.mensagens.join('|').contains(
        QStringLiteral("O crédito não identificado de R$ 100,00 de %1 já foi usado ou saiu do "
                       "extrato (em outra estação de trabalho): não tem mais os R$ 100,00 desta "
                       "baixa. Nada foi gravado.")
            .arg(m_hoje.toString(QStringLiteral("dd/MM/yyyy")))))
        << r.mensagens.join('|').toStdString();
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || VALOR) from "
                     "LANCAMENTO_A_RECEBER_PG")
                  .toString(),
              "3401:100.00");
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || DESCRICAO, ';') from "
                     "BANCO_CONTA_EXTRATO")
                  .toString(),
              "C 100.00 CLIENTE");
    EXPECT_EQ(scalar("select U.ID_LANCAMENTO_A_RECEBER_PG from RETORNO_COBRANCA_USO U")
                  .toInt(),
              scalar("select ID from LANCAMENTO_A_RECEBER_PG").toInt());
    expectReceivablesPaidAtMostOnce();
    EXPECT_DOUBLE_EQ(soma("select coalesce(sum(VALOR_CREDITO), 0) from CAIXA_MOVIMENTO"), 0);
}

// One return file processed on two workstations at once, the first held just before its commit:
// the second waits for it and is refused, and every fee of the file (2,50 beside the paid title,
// 1,00 of a registration) is debited once. The file is numbered 0, as banks that do not number
// their returns send them: only its content tells it.
TEST_F(PostagensConcorrentes, OneReturnFileOnTwoWorkstationsDebitsEachFeeOnce)
{
    aCollectionAccount();
    anIssuedReceivable(3101, 100);
    anIssuedReceivable(3102, 70);
    const QString arquivo =
        aReturnFile(0, {{QStringLiteral("06"), 3101, 100, 2.50}, {QStringLiteral("02"), 3102, 70, 1.00}});
    EstacaoServida a(banco(), 7), b(banco(), 8);
    RespostaEstacao primeira;
    const RespostaEstacao segunda = corrida(a, b, QStringLiteral("retorno 5 ") + arquivo,
                                            QStringLiteral("retorno 5 ") + arquivo, &primeira);
    EXPECT_EQ(primeira.mensagens, QStringList{"Processo concluído com sucesso!"});
    expectOneOf(segunda,
                {QStringLiteral("Arquivo de retorno já processado! O processo será abortado."),
                 QStringLiteral("Outra estação de trabalho está processando um retorno ou uma "
                                "remessa desta conta agora. Nada foi gravado: tente novamente "
                                "em instantes.")});
    // Read again later on either workstation, it is refused.
    expectOneOf(b.executa(QStringLiteral("retorno 5 ") + arquivo),
                {QStringLiteral("Arquivo de retorno já processado! O processo será abortado.")});
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO, ';') from "
                     "(select * from BANCO_CONTA_EXTRATO order by ID)")
                  .toString(),
              "C 100.00 0.00;D 0.00 2.50;D 0.00 1.00");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(count("RETORNO_COBRANCA"), 1);
}

// A cash desk holds one title of a return (its payment on the screen, not yet ended) while the
// bank's return of two titles is processed on another workstation: the return does not fail
// whole; it settles the other title and lists the one in use, writing nothing for it. The desk
// then ends its payment, and the file read again posts the line left: the bank's 100,00 go on
// the statement as the customer's excess, and the line settled before is not posted again.
TEST_F(PostagensConcorrentes, AReturnPassesOverATitleInUseAndSettlesTheRest)
{
    aCollectionAccount();
    anIssuedReceivable(3201, 100);
    anIssuedReceivable(3202, 80);
    const QString arquivo =
        aReturnFile(20, {{QStringLiteral("06"), 3201, 100, 0}, {QStringLiteral("06"), 3202, 80, 0}});
    EstacaoServida banco_(banco(), 7), caixa(banco(), 8);
    ASSERT_NE(caixa.segura(QStringLiteral("receber 3201 100")).resultado, "0");
    const RespostaEstacao r = banco_.executa(QStringLiteral("retorno 5 ") + arquivo);
    EXPECT_EQ(caixa.libera().erro, QString());
    EXPECT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    ASSERT_EQ(r.mensagens.size(), 1) << r.mensagens.join('|').toStdString();
    EXPECT_EQ(r.mensagens.first(),
              QStringLiteral("Processo concluído com sucesso!\n\nLançamento em uso em outra "
                             "estação de trabalho: nada foi baixado nem lançado no extrato. "
                             "Quando a outra estação terminar, processe este arquivo de "
                             "novo.\nLinha 2, nosso nº 00000003201: R$ 100,00 pagos em %1")
                  .arg(m_hoje.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(scalar("select list(ID_LANCAMENTO_A_RECEBER || ':' || VALOR, ';') from (select * "
                     "from LANCAMENTO_A_RECEBER_PG order by ID)")
                  .toString(),
              "3201:100.00;3202:80.00");
    EXPECT_EQ(scalar("select list(VALOR_CREDITO) from BANCO_CONTA_EXTRATO").toString(), "80.00");

    const RespostaEstacao deNovo = banco_.executa(QStringLiteral("retorno 5 ") + arquivo);
    ASSERT_FALSE(deNovo.mensagens.isEmpty()) << deNovo.erro.toStdString();
    EXPECT_TRUE(deNovo.mensagens.first().contains(
        "Linha 3, nosso nº 00000003202: 06-Liquidação Normal em "
        + m_hoje.toString(QStringLiteral("dd/MM/yyyy")) + ", crédito de R$ 80,00"))
        << deNovo.mensagens.first().toStdString();
    static const QRegularExpression excedente(
        QStringLiteral("\nLinha 2, nosso nº 00000003201, [^\n]*: excedente de R\\$ 100,00"));
    EXPECT_TRUE(deNovo.mensagens.first().contains(excedente))
        << deNovo.mensagens.first().toStdString();
    EXPECT_EQ(scalar("select list(VALOR_CREDITO, ';') from (select * from BANCO_CONTA_EXTRATO "
                     "order by ID)")
                  .toString(),
              "80.00;100.00");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 2);
    expectReceivablesPaidAtMostOnce();
}

// A return file processed on one workstation and held before its commit: another workstation
// reading it meanwhile is told that a return of the account is being processed, not that the
// file was processed. The first workstation is then killed before it commits: nothing of it
// stays, and the second one posts the file, each fee once.
TEST_F(PostagensConcorrentes, AReturnKilledBeforeItsCommitIsPostedByTheOtherWorkstation)
{
    aCollectionAccount();
    anIssuedReceivable(3301, 100);
    anIssuedReceivable(3302, 70);
    const QString retorno = QStringLiteral("retorno 5 ")
                            + aReturnFile(0, {{QStringLiteral("06"), 3301, 100, 2.50},
                                              {QStringLiteral("02"), 3302, 70, 1.00}});
    const QString emProcessamento = QStringLiteral(
        "Outra estação de trabalho está processando um retorno ou uma remessa desta conta agora. "
        "Nada foi gravado: tente novamente em instantes.");
    EstacaoServida a(banco(), 7), b(banco(), 8);
    EXPECT_EQ(a.segura(retorno).mensagens, QStringList{"Processo concluído com sucesso!"});
    EXPECT_EQ(b.executa(retorno).mensagens, QStringList{emProcessamento});
    a.mata();
    // The server lets the killed workstation's transaction go as soon as it sees it gone.
    RespostaEstacao depois;
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        depois = b.executa(retorno);
        if (depois.mensagens != QStringList{emProcessamento})
            break;
        QThread::msleep(500);
    }
    EXPECT_EQ(depois.mensagens, QStringList{"Processo concluído com sucesso!"})
        << depois.erro.toStdString();
    EXPECT_EQ(scalar("select list(TIPO || ' ' || VALOR_CREDITO || ' ' || VALOR_DEBITO, ';') from "
                     "(select * from BANCO_CONTA_EXTRATO order by ID)")
                  .toString(),
              "C 100.00 0.00;D 0.00 2.50;D 0.00 1.00");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG"), 1);
    EXPECT_EQ(count("RETORNO_COBRANCA"), 1);
    expectOneOf(b.executa(retorno),
                {QStringLiteral("Arquivo de retorno já processado! O processo será abortado.")});
}

// Boletos numbered from two workstations at once on one account: a sale's "Gerar Remessa" held
// open before its commit while another sale's runs, and then while the collection screen's
// runs. Every boleto gets a number of its own and every remittance its own number; the second
// workstation waits and takes the numbers after the first's. A collection list left on the
// screen while a sale sends one of its instalments cannot send it again: that remittance is
// refused, nothing of it written. The database refuses a number given twice.
TEST_F(PostagensConcorrentes, BoletosAndRemittancesAreNumberedOnceFromTwoWorkstations)
{
    aCollectionAccount();
    const auto instalment = [this](int id, int venda) {
        aReceivable(id, 10, m_hoje.addDays(30), 100);
        db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = :pa1, GEROUBOLETO = 'N', "
                     "NUM_DOCUMENTO = :pa2 where ID = :pa0",
                     {id, venda, QStringLiteral("DOC-%1").arg(id)});
    };
    instalment(4001, 901);
    instalment(4002, 901);
    instalment(4003, 902);
    instalment(4004, 902);
    EstacaoServida a(banco(), 7), b(banco(), 8);

    RespostaEstacao daPrimeira;
    const RespostaEstacao segunda =
        corrida(a, b, QStringLiteral("remessa-venda 901 10 5"),
                QStringLiteral("remessa-venda 902 10 5"), &daPrimeira);
    EXPECT_TRUE(daPrimeira.erro.isEmpty()) << daPrimeira.erro.toStdString();
    EXPECT_EQ(daPrimeira.resultado, "4001:11,4002:12")
        << daPrimeira.mensagens.join('|').toStdString();
    EXPECT_EQ(segunda.resultado, "4003:13,4004:14") << segunda.mensagens.join('|').toStdString();
    const QStringList confirmacao{"Deseja definir todos os vencimentos para o banco: BRADESCO?"};
    EXPECT_EQ(segunda.mensagens, confirmacao);

    // Against the collection screen: instalment 4005 is the held sale's, 4006 nobody's yet. The
    // collection list waits for the sale's instalment, and leaves it out once it is sent.
    instalment(4005, 903);
    instalment(4006, 0);
    const RespostaEstacao consulta =
        corrida(a, b, QStringLiteral("remessa-venda 903 10 5"),
                QStringLiteral("remessa-consulta 5"), &daPrimeira);
    EXPECT_EQ(daPrimeira.resultado, "4005:15");
    EXPECT_EQ(consulta.mensagens, confirmacao);
    EXPECT_TRUE(consulta.resultado.contains("4005:15,4006:16")) << consulta.resultado.toStdString();

    // A collection list on the screen while a sale sends one of its instalments: that
    // remittance is refused, nothing of it written, and run again it sends what is left.
    instalment(4007, 904);
    instalment(4008, 0);
    b.envia(QStringLiteral("remessa-consulta 5 espera"));
    b.ate(QStringLiteral("waiting"));
    EXPECT_EQ(a.executa(QStringLiteral("remessa-venda 904 10 5")).resultado, "4007:17");
    b.envia(QStringLiteral("go"));
    const RespostaEstacao recusada = EstacaoServida::resposta(b.ate(QStringLiteral("done")));
    EXPECT_EQ(recusada.mensagens.size(), 2) << recusada.mensagens.join('|').toStdString();
    EXPECT_TRUE(recusada.mensagens.join('|').contains(
        "O lançamento a receber 4007 foi alterado ou entregue a um banco em outra estação"));
    EXPECT_EQ(scalar("select coalesce(NOSSONUMERO, '-') from LANCAMENTO_A_RECEBER where ID = 4008")
                  .toString(),
              "-");
    EXPECT_TRUE(b.executa(QStringLiteral("remessa-consulta 5")).resultado.contains("4008:18"));

    // Eight boletos, six remittances: no number twice, none skipped.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "ID_BANCO_CONTA = 5"), 8);
    EXPECT_EQ(scalar("select count(distinct NOSSONUMERO) from LANCAMENTO_A_RECEBER where "
                     "ID_BANCO_CONTA = 5")
                  .toInt(),
              8);
    EXPECT_EQ(scalar("select list(NOSSO_NUMERO || '/' || NUM_REMESSA, ' ') from (select * from "
                     "TITULO_COBRANCA where ID_BANCO_CONTA = 5 order by NOSSO_NUMERO)")
                  .toString(),
              "11/1 12/1 13/2 14/2 15/3 16/4 17/5 18/6");
    EXPECT_EQ(scalar("select ULTIMO_NOSSO_NUMERO || '/' || ULTIMA_REMESSA from BANCO_CONTA "
                     "where ID = 5")
                  .toString(),
              "18/6");
    EXPECT_THROW(db().execute("insert into TITULO_COBRANCA (ID_BANCO_CONTA, NOSSO_NUMERO, "
                              "ID_EMPRESA, ID_CLIENTE) values (5, 12, 1, 10)"),
                 DatabaseError);
}

// The same sale closed from two desks, one holding its closing open when the other closes, or
// closing it while the other desk has its payment window open; and two sales of the same
// product closed at once. The stock row falls once per sale closed, each closed sale has one
// payment and one cash movement, and the desk that lost was told.
TEST_F(PostagensConcorrentes, ASaleIsClosedOnceAndStockFollowsTheClosedSales)
{
    EstacaoServida a(banco(), 7), b(banco(), 8);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        const int venda = 900 + 2 * i;
        aSale(venda);
        anItem(venda, 1, 2, 50);
        EstacaoServida &primeira = i % 2 ? a : b;
        EstacaoServida &segunda = i % 2 ? b : a;
        const QString fechar = QStringLiteral("fechar-venda %1 1").arg(venda);
        if (i % 3 == 0) {
            const RespostaEstacao r = corrida(primeira, segunda, fechar, fechar);
            EXPECT_EQ(r.resultado, "refused");
            expectOneOf(r, {mensagemConcorrencia(), kVendaFechada});
        } else if (i % 3 == 1) {
            // The second desk took the payment before the first closed the sale.
            segunda.envia(fechar + QStringLiteral(" espera"));
            segunda.ate(QStringLiteral("waiting"));
            EXPECT_EQ(primeira.executa(fechar).resultado, "closed");
            segunda.envia(QStringLiteral("go"));
            const RespostaEstacao r = EstacaoServida::resposta(segunda.ate(QStringLiteral("done")));
            EXPECT_EQ(r.resultado, "refused");
            expectOneOf(r, {kVendaFechada});
        } else {
            // Another sale of the same product: its stock row is the one the first is moving.
            const int outra = venda + 1;
            aSale(outra);
            anItem(outra, 1, 2, 50);
            // It waits for the first to commit, and then closes too.
            const RespostaEstacao r = corridaNaTrava(
                primeira, segunda, fechar, QStringLiteral("fechar-venda %1 1").arg(outra));
            EXPECT_EQ(r.resultado, "closed");
            EXPECT_TRUE(r.mensagens.isEmpty()) << r.mensagens.join('|').toStdString();
        }
    }
    const int fechadas = count("CUPOMFISCAL", "VALIDADO = 'S'");
    EXPECT_EQ(fechadas, 12); // one sale in each of six rounds, two in each of three
    EXPECT_EQ(count("CUPOMFISCAL", "VALIDADO <> 'S'"), 0);
    EXPECT_DOUBLE_EQ(
        soma("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}),
        1000 - 2 * fechadas);
    EXPECT_EQ(count("CUPOMPAGAMENTO"), fechadas);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'CUPOM DE VENDA'"), fechadas);
    EXPECT_DOUBLE_EQ(
        soma("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where DESCRICAO = 'CUPOM DE VENDA'"),
        100.0 * fechadas);
    EXPECT_EQ(count("LOG", "ACAO = 'F'"), fechadas);
}

// The same exit nota closed from two screens: one holding its closing open, or one closing it
// while the other shows it still open. Its stock leaves once.
TEST_F(PostagensConcorrentes, ANotaIsClosedOnce)
{
    db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) "
                 "values (5, 'RAPIDO', 'RAPIDO LTDA', 3550308, 'S')");
    EstacaoServida a(banco(), 7), b(banco(), 8);
    const QString dia = m_hoje.toString(QStringLiteral("dd/MM/yyyy"));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const int nota = 500 + i;
        anExitNota(nota);
        EstacaoServida &primeira = i % 2 ? a : b;
        EstacaoServida &segunda = i % 2 ? b : a;
        const QString fechar = QStringLiteral("fechar-nota %1 %2").arg(nota).arg(dia);
        if (i % 3 != 2) {
            RespostaEstacao vencedora;
            const RespostaEstacao r = corrida(primeira, segunda, fechar, fechar, &vencedora);
            EXPECT_TRUE(vencedora.mensagens.isEmpty())
                << vencedora.mensagens.join('|').toStdString();
            expectOneOf(r, {mensagemConcorrencia(), kNotaFechada});
        } else {
            segunda.envia(fechar + QStringLiteral(" espera"));
            segunda.ate(QStringLiteral("waiting"));
            EXPECT_EQ(primeira.executa(fechar).resultado, "V");
            segunda.envia(QStringLiteral("go"));
            expectOneOf(EstacaoServida::resposta(segunda.ate(QStringLiteral("done"))),
                        {kNotaFechada});
        }
    }
    EXPECT_EQ(count("NOTAFISCAL", "STATUS_NOTA = 'V'"), 6);
    EXPECT_DOUBLE_EQ(
        soma("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}),
        1000 - 6 * 2);
    EXPECT_EQ(count("LOG", "ACAO = 'F'"), 6);
}

// Four workstations record numbers of one series at the same time: every number is used once,
// none is skipped, and nobody is told about a number another took first.
TEST_F(PostagensConcorrentes, FourWorkstationsDrawNFeNumbersOfOneSeries)
{
    std::vector<std::unique_ptr<EstacaoServida>> estacoes;
    for (int usuario : {7, 8, 9, 10})
        estacoes.push_back(std::make_unique<EstacaoServida>(banco(), usuario));
    for (auto &e : estacoes)
        e->envia(QStringLiteral("numeros 1 25"));
    QStringList todos;
    for (auto &e : estacoes) {
        const RespostaEstacao r = EstacaoServida::resposta(e->ate(QStringLiteral("done")));
        EXPECT_TRUE(r.mensagens.isEmpty()) << r.mensagens.join('|').toStdString();
        const QStringList numeros = r.resultado.split(QLatin1Char(','), Qt::SkipEmptyParts);
        EXPECT_EQ(numeros.size(), 25);
        todos << numeros;
    }
    QStringList esperados;
    for (int n = 1; n <= 100; ++n)
        esperados << QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
    todos.sort();
    EXPECT_EQ(todos, esperados);
    EXPECT_EQ(count("SEQUENCIAL_NFE", "SERIE = '1'"), 100);
}

// A shop issuing both documents from two workstations: the NF-e and the NFC-e are numbered
// each on its own sequence of the series. While the first workstation holds its NFC-e's window
// open (its number drawn, the document not yet sent), the second emits an NF-e, which takes the
// NF-e's first number, and an NFC-e, which takes the number after the one held; the first then
// finishes and emits an NF-e. Both sequences run 1, 2 without a gap.
TEST_F(PostagensConcorrentes, TwoWorkstationsNumberTheNFeAndTheNFCeEachOnItsOwn)
{
    db().execute("update NFE_CONFIGURACAO set USAR_NFCE = 'S', USAR_NFE_DIRETO = 'S' where ID_EMPRESA = 1");
    setting("FORMA_EMITIR_NFE", 1);
    setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
    const QDate dia = QDate::currentDate();
    for (int venda = 41; venda <= 44; ++venda) {
        aSale(venda, "S", "E", 50, 50, dia);
        anItem(venda, 1, 1, 50);
    }
    EstacaoServida primeira(banco(), 8);
    EstacaoServida segunda(banco(), 9);
    primeira.envia(QStringLiteral("emitir 41 65 espera"));
    EXPECT_EQ(primeira.ate(QStringLiteral("waiting")),
              QStringList({QStringLiteral("drew 00000001"), QStringLiteral("waiting")}));
    segunda.envia(QStringLiteral("emitir 42 55"));
    EXPECT_EQ(EstacaoServida::resposta(segunda.ate(QStringLiteral("done"))).resultado, "00000001/55");
    segunda.envia(QStringLiteral("emitir 43 65"));
    EXPECT_EQ(EstacaoServida::resposta(segunda.ate(QStringLiteral("done"))).resultado, "00000002/65");
    primeira.envia(QString());
    EXPECT_EQ(EstacaoServida::resposta(primeira.ate(QStringLiteral("done"))).resultado, "00000001/65");
    primeira.envia(QStringLiteral("emitir 44 55"));
    const RespostaEstacao ultima = EstacaoServida::resposta(primeira.ate(QStringLiteral("done")));
    EXPECT_EQ(ultima.resultado, "00000002/55");
    EXPECT_TRUE(ultima.mensagens.isEmpty()) << ultima.mensagens.join('|').toStdString();

    QStringList usados;
    QSqlQuery q = db().query("select MODELO, NUM_NOTA from SEQUENCIAL_NFE where SERIE = '1' "
                             "order by MODELO, NUM_NOTA");
    while (q.next())
        usados << q.value(0).toString() + "/" + q.value(1).toString().trimmed();
    EXPECT_EQ(usados, (QStringList{"55/00000001", "55/00000002", "65/00000001", "65/00000002"}));
    EXPECT_EQ(count("CUPOMFISCAL", "NFE_SITUACAO = 'A' and IDCUPOM between 41 and 44"), 4);
}

// Four tills sell the same product as fast as they can, fifteen sales each: every sale closes
// (a till meeting another's hold on the product's stock row waits for it), the stock falls by
// every unit sold and each user's cash holds its own sales.
TEST_F(PostagensConcorrentes, FourTillsSellingOneProductAllClose)
{
    std::vector<std::unique_ptr<EstacaoServida>> caixas;
    for (int usuario : {7, 8, 9, 10})
        caixas.push_back(std::make_unique<EstacaoServida>(banco(), usuario));
    constexpr int kVendasPorCaixa = 15;
    for (int c = 0; c < 4; ++c) {
        for (int v = 0; v < kVendasPorCaixa; ++v) {
            aSale(1000 + c * 100 + v);
            anItem(1000 + c * 100 + v, 1, 2, 50);
        }
    }
    for (int c = 0; c < 4; ++c) {
        for (int v = 0; v < kVendasPorCaixa; ++v)
            caixas[c]->envia(QStringLiteral("fechar-venda %1 1").arg(1000 + c * 100 + v));
    }
    for (int c = 0; c < 4; ++c) {
        for (int v = 0; v < kVendasPorCaixa; ++v) {
            SCOPED_TRACE(1000 + c * 100 + v);
            const RespostaEstacao r = EstacaoServida::resposta(caixas[c]->ate("done"));
            EXPECT_EQ(r.resultado, "closed") << r.erro.toStdString();
            EXPECT_TRUE(r.mensagens.isEmpty()) << r.mensagens.join('|').toStdString();
        }
    }
    // 60 sales of 2 units at 50,00: 120 units, 6.000,00; 1.500,00 in each user's cash.
    EXPECT_EQ(count("CUPOMFISCAL", "VALIDADO = 'S'"), 60);
    EXPECT_DOUBLE_EQ(
        soma("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}), 880);
    EXPECT_EQ(count("CUPOMPAGAMENTO"), 60);
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where DESCRICAO = "
                          "'CUPOM DE VENDA'"),
                     6000);
    for (int usuario : {7, 8, 9, 10})
        EXPECT_DOUBLE_EQ(creditosDoCaixa(usuario).second, 1500) << usuario;
    EXPECT_EQ(count("CAIXA", "DATA = '" + m_hoje.toString(Qt::ISODate) + "'"), 4);
}

// A till that keeps the product's stock row longer than the other waits: the other shows that
// it waits for another workstation (its window painted meanwhile) and, after the wait, is told
// that the record is in use there and nothing was written; nothing of its sale is.
TEST_F(PostagensConcorrentes, ASaleWaitingLongerThanTheLockTimeIsToldAndWritesNothing)
{
    EstacaoServida a(banco(), 7), b(banco(), 8, 3);
    aSale(950);
    anItem(950, 1, 2, 50);
    aSale(951);
    anItem(951, 1, 2, 50);
    a.segura(QStringLiteral("fechar-venda 950 1"));
    QElapsedTimer espera;
    espera.start();
    const RespostaEstacao r = b.executa(QStringLiteral("fechar-venda 951 1"));
    EXPECT_GE(espera.elapsed(), 2900);
    EXPECT_EQ(r.resultado, "refused");
    expectOneOf(r, {mensagemRegistroEmUso()});
    EXPECT_EQ(r.avisos, QStringList{LockWaitNotice::text()});
    EXPECT_EQ(a.libera().erro, "");
    EXPECT_EQ(count("CUPOMFISCAL", "VALIDADO = 'S'"), 1);
    EXPECT_EQ(count("CUPOMPAGAMENTO", "IDCUPOM = 951"), 0);
    EXPECT_EQ(count("CAIXA_MOVIMENTO", "DESCRICAO = 'CUPOM DE VENDA'"), 1);
    EXPECT_DOUBLE_EQ(
        soma("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}), 998);

    // The same for a receivable a cash desk holds: the other desk's payment waits, shows it,
    // and is told the record is in use; the first desk's payment stands alone.
    aReceivable(960, 10, m_hoje, 100);
    a.segura(QStringLiteral("receber 960 100"));
    const RespostaEstacao pagamento = b.executa(QStringLiteral("receber 960 100"));
    EXPECT_EQ(pagamento.resultado, "0");
    expectOneOf(pagamento, {mensagemRegistroEmUso()});
    EXPECT_EQ(pagamento.avisos, QStringList{LockWaitNotice::text()})
        << pagamento.avisos.size() << " " << pagamento.avisos.join('|').toStdString();
    EXPECT_EQ(a.libera().erro, "");
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 960"), 1);
    EXPECT_DOUBLE_EQ(soma("select TOTAL_PAGO from LANCAMENTO_A_RECEBER where ID = 960"), 100);
}

// Document 77 of customer 10 in three instalments of 100,00 (2, 3 and 4), renegotiated while
// a cash desk pays instalment 3 (100,00): whichever comes first, no payment is left without
// its receivable, no paid instalment is renegotiated, and the loser is told and wrote nothing.
TEST_F(PostagensConcorrentes, ARenegotiationAndAPaymentOfOneOfItsInstalmentsNeverLoseThePayment)
{
    db().execute("insert into EMPRESA_COBRANCA (ID, ID_EMPRESA, ID_TIPO_COBRANCA, NOME, "
                 "ID_MUNICIPIO) values (1, 1, 2, 'COBRA BEM', -1)");
    const auto contrato = [this](int base) {
        for (int parcela = 1; parcela <= 3; ++parcela) {
            aReceivable(base + parcela, 10, m_hoje.addMonths(parcela), 100);
            db().execute("update LANCAMENTO_A_RECEBER set NUM_NOTA = :pa1, PARCELA = :pa2, "
                         "PARCELA_DE = 3 where ID = :pa0",
                         {base + parcela, base, parcela});
        }
    };
    const QString primeiro = m_hoje.addMonths(1).toString(QStringLiteral("dd/MM/yyyy"));
    const auto renegociar = [&](int nota, const QString &resto = QString()) {
        return QStringLiteral("renegociar 10 %1 1 3 2 %2 %3").arg(nota).arg(primeiro, resto);
    };
    const QString kAlteradas = QStringLiteral(
        "Atenção...\nAs parcelas desta renegociação foram pagas ou alteradas em outra estação de "
        "trabalho depois de mostradas nesta tela.\nNada foi gravado: feche a renegociação e "
        "abra-a de novo para ver o que ainda se deve.");
    EstacaoServida caixa(banco(), 7), cobranca(banco(), 8);

    // The desk holds its payment: the renegotiation waits for it, then finds instalment 2
    // paid and writes nothing.
    SCOPED_TRACE("the desk first");
    contrato(700);
    RespostaEstacao pagamento;
    const RespostaEstacao recusada =
        corridaNaTrava(caixa, cobranca, QStringLiteral("receber 702 100"), renegociar(700),
                       &pagamento);
    EXPECT_NE(pagamento.resultado, "0");
    EXPECT_EQ(recusada.resultado, "refused");
    expectOneOf(recusada, {kAlteradas});
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "NUM_NOTA = 700"), 3);
    EXPECT_EQ(count("LANCTO_A_REC_CONTRREFI"), 0);
    EXPECT_EQ(count("LANCTO_A_REC_REFINAN"), 0);
    EXPECT_EQ(count("COBRANCA_ACORDO"), 0);

    // The renegotiation holds its writing: the desk's payment waits, then finds the
    // instalment gone and is told; the renegotiation stands, owing 300,00 in two.
    SCOPED_TRACE("the renegotiation first");
    contrato(710);
    RespostaEstacao renegociada;
    const RespostaEstacao tarde = corridaNaTrava(cobranca, caixa, renegociar(710),
                                                 QStringLiteral("receber 712 100"), &renegociada);
    EXPECT_EQ(renegociada.resultado, "renegotiated");
    EXPECT_EQ(tarde.resultado, "0");
    expectOneOf(tarde, {mensagemConcorrencia()});
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 712"), 0);
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from LANCAMENTO_A_RECEBER where NUM_NOTA = 710"),
                     300);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "NUM_NOTA = 710"), 2);

    // One workstation's screen read before the desk paid: refused, nothing written.
    contrato(720);
    cobranca.envia(renegociar(720, QStringLiteral("espera")));
    cobranca.ate(QStringLiteral("waiting"));
    EXPECT_NE(caixa.executa(QStringLiteral("receber 722 40")).resultado, "0");
    cobranca.envia(QStringLiteral("go"));
    const RespostaEstacao velha = EstacaoServida::resposta(cobranca.ate(QStringLiteral("done")));
    EXPECT_EQ(velha.resultado, "refused");
    expectOneOf(velha, {kAlteradas});
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER", "NUM_NOTA = 720"), 3);

    // Read again, it renegotiates what is owed: 100,00 + 60,00 + 100,00 = 260,00 in two of
    // 130,00; instalment 2 keeps its payment of 40,00 and is closed at it.
    EXPECT_EQ(cobranca.executa(renegociar(720)).resultado, "renegotiated");
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from LANCAMENTO_A_RECEBER where NUM_NOTA = 720 and "
                          "ID_REFINANCIAMENTO is not null and ID <> 722"),
                     260);
    EXPECT_DOUBLE_EQ(soma("select VALOR from LANCAMENTO_A_RECEBER where ID = 722"), 40);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 722"), 1);

    // Every payment names a receivable, and the database refuses one that does not.
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG P", "not exists (select 1 from LANCAMENTO_A_RECEBER "
                                                 "R where R.ID = P.ID_LANCAMENTO_A_RECEBER)"),
              0);
    expectReceivablesPaidAtMostOnce();
    EXPECT_THROW(db().execute("delete from LANCAMENTO_A_RECEBER where ID = 722"), DatabaseError);
}

// A user's cash closed on one workstation while another workstation of the same user writes a
// sale into it: the closing waits for the sale and counts it; or the sale waits for the
// closing and is refused, nothing of it written. Either way the stored credits are the
// movements' credits.
TEST_F(PostagensConcorrentes, TheCashClosesWithEverySaleWrittenIntoIt)
{
    const QString caixaFechado = QStringLiteral(
        "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n(Para efetuar este "
        "procedimento o mesmo tem que ser aberto ou reaberto.)");
    for (int venda = 960; venda < 964; ++venda) {
        aSale(venda);
        anItem(venda, 1, 2, 50);
    }
    {
        // User 7: the sale holds the cash when the closing starts.
        EstacaoServida balcao(banco(), 7), gerencia(banco(), 7);
        EXPECT_EQ(balcao.executa(QStringLiteral("fechar-venda 960 1")).resultado, "closed");
        RespostaEstacao venda;
        const RespostaEstacao fechamento = corridaNaTrava(balcao, gerencia, "fechar-venda 961 1",
                                                          "fechar-caixa", &venda);
        EXPECT_EQ(venda.resultado, "closed");
        EXPECT_EQ(fechamento.resultado, "S");
        EXPECT_EQ(fechamento.janelas, QStringList{"CAIXA FECHADO COM SUCESSO !!!"});
        // Two sales of 100,00.
        EXPECT_EQ(creditosDoCaixa(7), std::make_pair(200.0, 200.0));
    }
    {
        // User 8: the closing holds the cash when the sale reaches it.
        EstacaoServida balcao(banco(), 8), gerencia(banco(), 8);
        EXPECT_EQ(balcao.executa(QStringLiteral("fechar-venda 962 1")).resultado, "closed");
        const RespostaEstacao venda =
            corridaNaTrava(gerencia, balcao, "fechar-caixa", "fechar-venda 963 1");
        EXPECT_EQ(venda.resultado, "refused");
        EXPECT_EQ(venda.janelas, QStringList{caixaFechado});
        EXPECT_TRUE(venda.mensagens.isEmpty()) << venda.mensagens.join('|').toStdString();
        EXPECT_EQ(creditosDoCaixa(8), std::make_pair(100.0, 100.0));
    }
    EXPECT_EQ(count("CUPOMFISCAL", "VALIDADO = 'S'"), 3);
    EXPECT_EQ(count("CUPOMPAGAMENTO", "IDCUPOM = 963"), 0);
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO", "ID_CUPOM = 963"), 0);
    EXPECT_DOUBLE_EQ(
        soma("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}), 994);
}

// The same quote closed from two workstations, one holding its closing open, or one closing it
// while the other has its payment window open: the second is refused as a closed quote, and
// the quote keeps one payment.
TEST_F(PostagensConcorrentes, AQuoteClosedFromTwoWorkstationsKeepsOnePayment)
{
    const QString kOrcamentoFechado =
        QStringLiteral("Atenção...\rOrçamento válidado, não pode ser alterado.");
    EstacaoServida a(banco(), 7), b(banco(), 8);
    aQuote(70);
    aQuote(71);
    RespostaEstacao primeira;
    const RespostaEstacao r =
        corridaNaTrava(a, b, "fechar-orcamento 70 1", "fechar-orcamento 70 1", &primeira);
    EXPECT_EQ(primeira.resultado, "S");
    EXPECT_TRUE(primeira.mensagens.filter("Orçamento válidado").isEmpty());
    expectOneOf(r, {kOrcamentoFechado});

    b.envia(QStringLiteral("fechar-orcamento 71 1 espera"));
    b.ate(QStringLiteral("waiting"));
    EXPECT_EQ(a.executa(QStringLiteral("fechar-orcamento 71 1")).resultado, "S");
    b.envia(QStringLiteral("go"));
    expectOneOf(EstacaoServida::resposta(b.ate(QStringLiteral("done"))), {kOrcamentoFechado});

    for (int orcamento : {70, 71}) {
        EXPECT_EQ(count("ORCAMENTO_PAGAMENTO", QStringLiteral("ID_ORCAMENTO = %1").arg(orcamento)),
                  1);
        EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = "
                              ":pa0",
                              {orcamento}),
                         100);
    }
}

// A batch settlement reaches a receivable another cash desk is paying: it waits, finds it
// paid, passes it over and settles the others, and says which one it passed over.
TEST_F(PostagensConcorrentes, ABatchPassesOverATitlePaidElsewhereAndSettlesTheOthers)
{
    EstacaoServida balcao(banco(), 7), lote(banco(), 8);
    for (int id : {1101, 1102, 1103})
        aReceivable(id, 10, m_hoje, 100);
    db().execute("update LANCAMENTO_A_RECEBER set NUM_DOCUMENTO = 'NF-' || ID");
    const RespostaEstacao r =
        corridaNaTrava(balcao, lote, "receber 1102 100", "lote-receber 1101,1102,1103");
    EXPECT_EQ(r.resultado, "settled") << r.erro.toStdString();
    EXPECT_EQ(r.mensagens,
              QStringList{"Atenção...\nEstes lançamentos não foram baixados:\nMARIA SOUZA - "
                          "Documento NF-1102, parcela 1/1, vencimento "
                          + m_hoje.toString("dd/MM/yyyy")
                          + ": Lançamento já Saldado, não pode ser mais pago."});
    EXPECT_EQ(r.janelas, QStringList{"PROCESSO DE BAIXAR EM LOTE EFETUADO COM SUCESSO !!! \n(2 "
                                     "Registros baixados.)"});
    // Each title paid once, 100,00 each: 300,00, two of them by the batch's user.
    expectReceivablesPaidAtMostOnce();
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG"), 300);
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from LANCAMENTO_A_RECEBER_PG where ID_USUARIO = 8"),
                     200);
    EXPECT_EQ(count("LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER = 1102"), 1);
}

// The customer has 100,00 of credit. Two tills each take a sale that uses 60,00 of it: the
// second to close waits for the first and is refused (40,00 is left, not 60,00); nothing of
// its sale is written. A sale using the 40,00 left closes; one more using any is refused.
// Credit used: 60,00 + 40,00 = 100,00; the cash holds what the two closed sales took in
// money: 40,00 + 60,00 = 100,00.
TEST_F(PostagensConcorrentes, TwoTillsSpendingOneCreditSpendItOnce)
{
    db().execute("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                 "VALOR_HAVER_USADO) values (10, 1, 100, 0)");
    const auto vendaComHaver = [&](int id, double haver) {
        aSale(id, "N", "E", 100, 100 - haver);
        anItem(id, 1, 2, 50);
        db().execute("update CUPOMFISCAL set TOTALTROCA = :pa1 where IDCUPOM = :pa0", {id, haver});
    };
    vendaComHaver(960, 60);
    vendaComHaver(961, 60);
    vendaComHaver(962, 40);
    vendaComHaver(963, 0.01);
    const auto haver = [&] {
        return scalar("select VALOR_HAVER || '|' || VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER "
                      "where ID_CLIENTE = 10")
            .toString();
    };
    const QString recusa = QStringLiteral(
        "O Saldo em Haver do cliente agora é de R$ 40,00, menos que os R$ 60,00 de "
        "Troca/Devolução deste cupom: outra venda usou o haver enquanto este cupom era feito.");

    EstacaoServida a(banco(), 8), b(banco(), 9);
    const RespostaEstacao r =
        corridaNaTrava(a, b, QStringLiteral("fechar-venda 960 1"), QStringLiteral("fechar-venda 961 1"));
    EXPECT_EQ(r.resultado, "refused") << r.erro.toStdString();
    ASSERT_EQ(r.mensagens.size(), 1) << r.mensagens.join('|').toStdString();
    EXPECT_TRUE(r.mensagens.first().contains(recusa)) << r.mensagens.first().toStdString();
    EXPECT_EQ(haver(), "100.00|60.00");
    EXPECT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = 961").toString(), "N");
    EXPECT_EQ(count("CUPOMPAGAMENTO", "IDCUPOM = 961"), 0);
    EXPECT_EQ(count("CUPOMFISCAL_CAIXA_MOVIMENTO", "ID_CUPOM = 961"), 0);

    EXPECT_EQ(b.executa(QStringLiteral("fechar-venda 962 1")).resultado, "closed");
    EXPECT_EQ(haver(), "100.00|100.00");
    const RespostaEstacao ultima = a.executa(QStringLiteral("fechar-venda 963 1"));
    EXPECT_EQ(ultima.resultado, "refused");
    EXPECT_TRUE(ultima.mensagens.join('|').contains(
        "O Saldo em Haver do cliente agora é de R$ 0,00, menos que os R$ 0,01"))
        << ultima.mensagens.join('|').toStdString();
    EXPECT_EQ(haver(), "100.00|100.00");

    EXPECT_EQ(count("CUPOMFISCAL", "VALIDADO = 'S'"), 2);
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR) from CUPOMPAGAMENTO"), 100);
    EXPECT_DOUBLE_EQ(soma("select sum(VALOR_CREDITO) from CAIXA_MOVIMENTO where DESCRICAO = "
                          "'CUPOM DE VENDA'"),
                     100);
    EXPECT_DOUBLE_EQ(
        soma("select ESTOQUE from PRODUTOESTOQUE where ID_PRODUTO = :pa0", {m_product}), 996);
}

// A title listed without payments is paid on another workstation, committed or still held
// open, while the first one deletes it from its stale list: the delete waits for the payment,
// reads the title again and keeps it; its payment and the cash movement that paid it stay
// together. A title without payments is deleted as before.
TEST_F(PostagensConcorrentes, AStaleDeleteOfAPaidTitleKeepsItWithItsPayment)
{
    const QString kPossuiPagamentos =
        QStringLiteral("Atenção...\nLançamento possui pagamentos. Estorne-os antes de excluir.");
    const struct
    {
        const char *livro;
        const char *pagar, *excluir, *titulos, *pagamentos, *coluna;
    } livros[] = {
        {"payables", "pagar", "excluir-pagar", "LANCAMENTO_A_PAGAR", "LANCAMENTO_A_PAGAR_PG",
         "ID_LANCAMENTO_A_PAGAR"},
        {"receivables", "receber", "excluir-receber", "LANCAMENTO_A_RECEBER",
         "LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER"},
    };
    EstacaoServida balcao(banco(), 8), escritorio(banco(), 9);
    int id = 50;
    for (const auto &l : livros) {
        SCOPED_TRACE(l.livro);
        const auto umTitulo = [&](int novo) {
            if (QLatin1String(l.titulos) == QLatin1String("LANCAMENTO_A_PAGAR"))
                aPayable(novo, 100);
            else
                aReceivable(novo, 10, m_hoje, 100);
        };
        const auto excluir = [&](int titulo) {
            return QStringLiteral("%1 %2").arg(QLatin1String(l.excluir)).arg(titulo);
        };
        const auto pagar = [&](int titulo) {
            return QStringLiteral("%1 %2 100").arg(QLatin1String(l.pagar)).arg(titulo);
        };
        // Paid and held open while the delete comes.
        const int segurado = id++;
        umTitulo(segurado);
        RespostaEstacao r = corridaNaTrava(balcao, escritorio, pagar(segurado), excluir(segurado));
        EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
        EXPECT_EQ(r.mensagens, QStringList{kPossuiPagamentos});
        // Paid and committed after the list was read.
        const int pago = id++;
        umTitulo(pago);
        escritorio.envia(excluir(pago) + QStringLiteral(" espera"));
        escritorio.ate(QStringLiteral("waiting"));
        EXPECT_NE(balcao.executa(pagar(pago)).resultado, "0");
        escritorio.envia(QStringLiteral("go"));
        r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
        EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
        EXPECT_EQ(r.mensagens, QStringList{kPossuiPagamentos});
        // Never paid: deleted.
        const int livre = id++;
        umTitulo(livre);
        r = escritorio.executa(excluir(livre));
        EXPECT_EQ(r.resultado, "deleted") << r.mensagens.join('|').toStdString();
        EXPECT_EQ(r.mensagens, QStringList{"Atenção...\nRegistro excluido com sucesso."});

        // Each kept title has its payment of 100,00, and each payment the cash movement that
        // carries it.
        for (int titulo : {segurado, pago}) {
            EXPECT_EQ(count(l.titulos, QStringLiteral("ID = %1 and TOTAL_PAGO = 100").arg(titulo)),
                      1)
                << titulo;
            EXPECT_DOUBLE_EQ(
                soma(QStringLiteral("select sum(coalesce(M.VALOR_CREDITO, 0) + "
                                    "coalesce(M.VALOR_DEBITO, 0)) from %1 P join CAIXA_MOVIMENTO "
                                    "M on M.ID = P.ID_CAIXA_MOVIMENTO where P.%2 = :pa0")
                         .arg(QLatin1String(l.pagamentos), QLatin1String(l.coluna)),
                     {titulo}),
                100)
                << titulo;
        }
    }
    // No cash movement is left without the payment it was posted for.
    EXPECT_EQ(count("CAIXA_MOVIMENTO",
                    "ID > 0 and not exists (select 1 from LANCAMENTO_A_PAGAR_PG P where "
                    "P.ID_CAIXA_MOVIMENTO = CAIXA_MOVIMENTO.ID) and not exists (select 1 from "
                    "LANCAMENTO_A_RECEBER_PG R where R.ID_CAIXA_MOVIMENTO = CAIXA_MOVIMENTO.ID)"),
              0);
}

// A customer or supplier with documents is not deleted from another workstation either. Its
// sale held open at the closing on the till while the office presses F3: the registry says
// what holds the customer. A customer with nothing when the office's registry looked, given a
// sale that the till closes while the office reads the question: the database refuses the
// delete. A receivable another workstation is writing at that moment: the delete waits for it
// and the database refuses. A supplier given a payable while the question is read: the same.
// Every document keeps its party.
TEST_F(PostagensConcorrentes, APartyIsNotDeletedUnderADocumentOfAnotherWorkstation)
{
    const QString kAtivo =
        QStringLiteral("\nPara que não seja mais usado, desmarque \"Cliente Ativo\" no cadastro.");
    for (int id : {11, 12, 13}) {
        Customer c;
        c.id = id;
        c.nome = QStringLiteral("CLIENTE %1").arg(id);
        aCustomer(c);
    }
    db().execute(
        "insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
        "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
        "INSESTADUAL, CNPJ, DEPOSITANTE) values (21, 0, 'MALHARIA', 'MALHARIA LTDA', 'J', "
        "0, 0, 3, 1, 3550308, 'SP', 'ISENTO', '11.444.777/0001-61', 'N')");
    EstacaoServida caixa(banco(), 8), escritorio(banco(), 9);

    // The sale of customer 10 held open at its closing.
    aSale(970);
    anItem(970, 1, 2, 50);
    caixa.segura(QStringLiteral("fechar-venda 970 1"));
    RespostaEstacao r = escritorio.executa(QStringLiteral("excluir-cliente 10"));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_EQ(r.mensagens,
              QStringList{"Atenção...\nEste cliente não pode ser excluído: ele tem 1 venda."
                          + kAtivo});
    EXPECT_TRUE(caixa.libera().erro.isEmpty());
    EXPECT_EQ(scalar("select VALIDADO from CUPOMFISCAL where IDCUPOM = 970").toString(), "S");

    // Customer 11 had nothing when the office looked; the till then sells to it and closes.
    escritorio.envia(QStringLiteral("excluir-cliente 11 espera"));
    escritorio.ate(QStringLiteral("waiting"));
    aSale(971);
    anItem(971, 1, 2, 50);
    db().execute("update CUPOMFISCAL set ID_CLIENTE = 11 where IDCUPOM = 971");
    EXPECT_EQ(caixa.executa(QStringLiteral("fechar-venda 971 1")).resultado, "closed");
    escritorio.envia(QStringLiteral("go"));
    r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_TRUE(r.mensagens.join('|').contains("Há vendas que dependem deste registro"))
        << r.mensagens.join('|').toStdString();

    // A receivable of customer 12 written on another workstation while the office reads the
    // question, and not yet committed: the delete waits for it and is refused.
    escritorio.envia(QStringLiteral("excluir-cliente 12 espera"));
    escritorio.ate(QStringLiteral("waiting"));
    {
        SqlTransaction lancamento(db());
        aReceivable(972, 12, m_hoje, 80);
        escritorio.envia(QStringLiteral("go"));
        QThread::msleep(750);
        EXPECT_TRUE(escritorio.calada()) << "the delete did not wait for the receivable";
        lancamento.commit();
    }
    r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_TRUE(
        r.mensagens.join('|').contains("Há lançamentos a receber que dependem deste registro"))
        << r.mensagens.join('|').toStdString();

    // Supplier 21 given a payable while the office reads the question.
    escritorio.envia(QStringLiteral("excluir-fornecedor 21 espera"));
    escritorio.ate(QStringLiteral("waiting"));
    aPayable(973, 120);
    db().execute("update LANCAMENTO_A_PAGAR set ID_FORNECEDOR = 21 where ID = 973");
    escritorio.envia(QStringLiteral("go"));
    r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_TRUE(r.mensagens.join('|').contains("Há lançamentos a pagar que dependem deste registro"))
        << r.mensagens.join('|').toStdString();

    // Customer 13 with nothing goes.
    EXPECT_EQ(escritorio.executa(QStringLiteral("excluir-cliente 13")).resultado, "deleted");

    // No document names a customer or supplier that is not in the registry.
    for (const char *tabela : {"LANCAMENTO_A_RECEBER", "CUPOMFISCAL", "CHEQUE_EXTERNO"})
        EXPECT_EQ(count(tabela, "ID_CLIENTE <> 0 and not exists (select 1 from CLIENTE C where "
                                "C.ID = ID_CLIENTE and C.ID_EMPRESA = ID_EMPRESA)"),
                  0)
            << tabela;
    EXPECT_EQ(count("LANCAMENTO_A_PAGAR", "not exists (select 1 from FORNECEDOR F where F.ID = "
                                          "ID_FORNECEDOR)"),
              0);
    EXPECT_EQ(count("CLIENTE", "ID in (10, 11, 12)"), 3);
    EXPECT_EQ(count("FORNECEDOR", "ID = 21"), 1);
}

// A quote keeps its customer and a purchase order its supplier, whichever workstation writes
// them and whenever: a quote written on another workstation and not yet committed when the
// office presses F3 makes the delete wait, and the database refuses it; a quote the counter
// commits while the office reads the question is refused the same way; a quote for a customer
// the office already deleted is refused. A purchase order given to the supplier while the
// question is read keeps the supplier. What the registry found first it says itself.
TEST_F(PostagensConcorrentes, AQuoteOrAPurchaseOrderOfAnotherWorkstationKeepsItsParty)
{
    for (int id : {31, 32, 33, 34}) {
        Customer c;
        c.id = id;
        c.nome = QStringLiteral("CLIENTE %1").arg(id);
        aCustomer(c);
    }
    db().execute(
        "insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
        "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS, ID_MUNICIPIO, UF, "
        "INSESTADUAL, CNPJ, DEPOSITANTE) values (41, 0, 'TECELAGEM', 'TECELAGEM LTDA', 'J', "
        "0, 0, 3, 1, 3550308, 'SP', 'ISENTO', '11.222.333/0001-81', 'N')");
    const auto quoteOf = [&](int id, int cliente) {
        aQuote(id);
        db().execute("update ORCAMENTO set ID_CLIENTE = :pa0 where ID = :pa1", {cliente, id});
    };
    const QString kAtivo =
        QStringLiteral("\nPara que não seja mais usado, desmarque \"Cliente Ativo\" no cadastro.");
    EstacaoServida escritorio(banco(), 9);

    // Written first: the registry says what holds the customer.
    quoteOf(980, 31);
    RespostaEstacao r = escritorio.executa(QStringLiteral("excluir-cliente 31"));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_EQ(r.mensagens,
              QStringList{"Atenção...\nEste cliente não pode ser excluído: ele tem 1 orçamento."
                          + kAtivo});

    // Written on another workstation and not committed when F3 is answered: the delete cannot
    // go before it ends, and then the database refuses.
    escritorio.envia(QStringLiteral("excluir-cliente 32 espera"));
    escritorio.ate(QStringLiteral("waiting"));
    {
        SqlTransaction orcamento(db());
        quoteOf(981, 32);
        escritorio.envia(QStringLiteral("go"));
        orcamento.commit();
    }
    r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_TRUE(r.mensagens.join('|').contains("Há orçamentos que dependem deste registro"))
        << r.mensagens.join('|').toStdString();

    // Committed while the office reads the question: refused.
    escritorio.envia(QStringLiteral("excluir-cliente 33 espera"));
    escritorio.ate(QStringLiteral("waiting"));
    quoteOf(982, 33);
    escritorio.envia(QStringLiteral("go"));
    r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_TRUE(r.mensagens.join('|').contains("Há orçamentos que dependem deste registro"))
        << r.mensagens.join('|').toStdString();

    // Deleted first: a quote for the customer that is gone is refused.
    EXPECT_EQ(escritorio.executa(QStringLiteral("excluir-cliente 34")).resultado, "deleted");
    EXPECT_THROW(quoteOf(983, 34), DatabaseError);
    EXPECT_EQ(count("ORCAMENTO", "ID_CLIENTE = 34"), 0);

    // A purchase order given to the supplier while the question is read.
    escritorio.envia(QStringLiteral("excluir-fornecedor 41 espera"));
    escritorio.ate(QStringLiteral("waiting"));
    db().execute("insert into PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                 "ID_TRANSPORTADORA, ID_USUARIO, ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, "
                 "CANCELADA) values (990, 1, 41, '1.102', 0, 7, 0, :pa0, 'N')",
                 {m_hoje});
    escritorio.envia(QStringLiteral("go"));
    r = EstacaoServida::resposta(escritorio.ate(QStringLiteral("done")));
    EXPECT_EQ(r.resultado, "kept") << r.erro.toStdString();
    EXPECT_TRUE(r.mensagens.join('|').contains("Há pedidos de compra que dependem deste registro"))
        << r.mensagens.join('|').toStdString();
    EXPECT_EQ(count("CLIENTE", "ID in (31, 32, 33)"), 3);
    EXPECT_EQ(count("FORNECEDOR", "ID = 41"), 1);
    EXPECT_EQ(count("ORCAMENTO", "ID_CLIENTE <> 0 and not exists (select 1 from CLIENTE C where "
                                 "C.ID = ID_CLIENTE and C.ID_EMPRESA = ID_EMPRESA)"),
              0);
}
