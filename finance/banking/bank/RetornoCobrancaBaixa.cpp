#include "finance/banking/bank/RetornoCobrancaBaixa.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Titulo.h"
#include "core/FormSession.h"
#include "core/Utilities.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/FirebirdTransactions.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <memory>

namespace RetornoCobrancaBaixa {

namespace {

// The number without its leading zeros: "000123" and "123" are one title.
QString chave(const QString &nossoNumero)
{
    QString n = nossoNumero.trimmed().toUpper();
    qsizetype i = 0;
    while (i < n.size() - 1 && n.at(i) == QLatin1Char('0'))
        ++i;
    return n.mid(i);
}

QString chaveHistorico(int idReceber, const QDate &dia, const QString &ocorrencia)
{
    return QStringLiteral("%1|%2|%3").arg(idReceber).arg(dia.toJulianDay()).arg(ocorrencia);
}

// Amounts are shared in whole cents, so the parts add up to the whole exactly.
qint64 emCentavos(double v)
{
    return qRound64(Format::roundHalfAway(v, 2) * 100);
}

double reais(qint64 centavos)
{
    return double(centavos) / 100.0;
}

QString textoEmReais(double v)
{
    return QStringLiteral("R$ ") + Format::formatFloat(QStringLiteral("#,##0.00"), v);
}

QString textoDaData(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString nomeColuna()
{
    const Field *razao = clientSession().cdsConfiguracoesGerais->findField(
        QStringLiteral("CONTA_RECEBER_VER_RAZAO"));
    return razao && clientSession().cdsConfiguracoesGerais->active()
                   && razao->asString() == QLatin1String("S")
               ? QStringLiteral("RAZAO")
               : QStringLiteral("NOME");
}

// How many times a boleto's value with its interest a payment may be before it is taken for a
// damaged line.
constexpr int kVezesOValor = 10;

QString linhaDoTitulo(const TTucaTitulo &t, const QString &numero)
{
    return QStringLiteral("Linha %1, nosso nº %2").arg(t.LinhaRetorno).arg(numero);
}

// `total` shared in proportion to `pesos` (cents); the last part takes what the rounding of
// the others left, so the parts add up to the total.
QList<qint64> partilhar(qint64 total, const QList<qint64> &pesos)
{
    qint64 soma = 0;
    for (const qint64 p : pesos)
        soma += p;
    QList<qint64> partes;
    qint64 dado = 0;
    for (qsizetype i = 0; i < pesos.size(); ++i) {
        qint64 parte;
        if (i == pesos.size() - 1)
            parte = total - dado;
        else if (soma > 0)
            parte = qRound64(double(total) * double(pesos[i]) / double(soma));
        else
            parte = 0;
        dado += parte;
        partes << parte;
    }
    return partes;
}

// What the bank paid for a liquidated title. Layouts that report only the amount received
// (Bradesco's CNAB 400 among them) leave the paid value empty: the payment is then what the
// bank received.
double valorPago(const TTucaTitulo &t)
{
    return (t.ValorPago.isZero() ? t.ValorRecebido : t.ValorPago).toDouble();
}

// What reached the account: the amount received, or the paid value where the layout leaves
// the received one empty.
double valorRecebido(const TTucaTitulo &t)
{
    return (t.ValorRecebido.isZero() ? t.ValorPago : t.ValorRecebido).toDouble();
}

// What the run checks of a title before it writes anything: the fields a settlement or a fee
// stands on. `emissao`: the day its boleto was issued (null when no boleto is known). Empty
// when the line is sound.
QStringList defeitos(const TTucaTitulo &t, bool liquidado, const QDate &hoje, const QDate &emissao)
{
    QStringList d;
    const double tarifa = t.ValorDespesaCobranca.toDouble();
    const bool comTarifa = tarifa > 0;
    if (liquidado || comTarifa) {
        if (!t.DataOcorrencia.isValid())
            d << QStringLiteral("data da ocorrência inválida ou em branco");
        else if (t.DataOcorrencia > hoje)
            d << QStringLiteral("data da ocorrência (%1) posterior a hoje").arg(textoDaData(t.DataOcorrencia));
        else if (emissao.isValid() && t.DataOcorrencia < emissao)
            d << QStringLiteral("data da ocorrência (%1) anterior à emissão do boleto (%2)")
                     .arg(textoDaData(t.DataOcorrencia), textoDaData(emissao));
    }
    if (!std::isfinite(tarifa) || tarifa < 0)
        d << QStringLiteral("tarifa inválida");
    else if (tarifa > kTarifaMaxima)
        d << QStringLiteral("tarifa (%1) acima do limite de %2")
                 .arg(textoEmReais(tarifa), textoEmReais(kTarifaMaxima));
    if (!liquidado)
        return d;
    const double pago = valorPago(t);
    if (pago <= 0)
        d << QStringLiteral("valor pago zerado");
    else if (tarifa > pago && tarifa <= kTarifaMaxima)
        d << QStringLiteral("tarifa (%1) acima do valor pago (%2)").arg(textoEmReais(tarifa), textoEmReais(pago));
    const struct
    {
        const char *campo;
        double valor;
    } valores[] = {
        {"valor do título", t.ValorDocumento().toDouble()},
        {"valor pago", pago},
        {"valor recebido", t.ValorRecebido.toDouble()},
        {"desconto", t.ValorDesconto.toDouble()},
        {"abatimento", t.ValorAbatimento.toDouble()},
        {"juros", t.ValorMoraJuros.toDouble()},
    };
    for (const auto &v : valores) {
        if (!std::isfinite(v.valor) || v.valor < 0)
            d << QStringLiteral("%1 inválido").arg(QString::fromUtf8(v.campo));
    }
    // The interest is part of what was paid.
    const double juros = t.ValorMoraJuros.toDouble();
    // A boleto is paid at its value, give or take its charges: a payment of many times that is
    // a damaged line, not money.
    const double documento = t.ValorDocumento().toDouble();
    if (documento > 0 && pago > kVezesOValor * (documento + juros))
        d << QStringLiteral("valor pago (%1) acima de %2 vezes o valor do título (%3)")
                 .arg(textoEmReais(pago))
                 .arg(kVezesOValor)
                 .arg(textoEmReais(documento));
    if (pago > 0 && emCentavos(juros)
                        > emCentavos(pago) + emCentavos(t.ValorDesconto.toDouble())
                              + emCentavos(t.ValorAbatimento.toDouble()))
        d << QStringLiteral("juros (%1) acima do valor pago (%2)").arg(textoEmReais(juros), textoEmReais(pago));
    return d;
}

void anotarRecusa(Execucao *execucao, const QString &motivo, const QString &linha)
{
    if (!execucao)
        return;
    Recusados &recusados = execucao->recusados;
    auto grupo = std::find_if(recusados.begin(), recusados.end(),
                              [&](const auto &g) { return g.first == motivo; });
    if (grupo == recusados.end())
        grupo = recusados.insert(recusados.end(), {motivo, {}});
    grupo->second << linha;
}

// Keys of one table reserved from its generator a block at a time: a run of a thousand rows
// asks the database once. A key reserved and not used is a gap, as a cancelled insert leaves.
class Chaves
{
public:
    Chaves(SqlConnection &conexao, const char *tabela, int bloco)
        : m_conexao(conexao), m_tabela(QLatin1String(tabela)), m_bloco(qMax(1, bloco))
    {
    }
    int proxima()
    {
        if (m_proxima > m_ultima) {
            m_ultima = m_conexao
                           .value(QStringLiteral("select gen_id(GEN_%1_ID, %2) from "
                                                 "RDB$DATABASE")
                                      .arg(m_tabela)
                                      .arg(m_bloco))
                           .toLongLong();
            m_proxima = m_ultima - m_bloco + 1;
        }
        return int(m_proxima++);
    }

private:
    SqlConnection &m_conexao;
    QString m_tabela;
    int m_bloco;
    qint64 m_proxima = 0, m_ultima = -1;
};

// The return's transaction waits for another workstation's lock only a moment: a title held at
// a counter is passed over and listed instead of holding the whole file (and a second
// workstation processing the same file is told at once).
class EsperaCurta
{
public:
    EsperaCurta() : m_antes(FirebirdTransactions::lockTimeoutSeconds())
    {
        FirebirdTransactions::setLockTimeoutSeconds(1);
    }
    ~EsperaCurta() { FirebirdTransactions::setLockTimeoutSeconds(m_antes); }

private:
    int m_antes;
};

const QString kSemTitulo =
    QStringLiteral("Nenhum boleto desta conta tem este nosso número: nada foi baixado.");
const QString kDeVariosClientes = QStringLiteral(
    "O nosso número foi dado a lançamentos de mais de um cliente: nada foi baixado. Emita "
    "novamente os boletos desses lançamentos e baixe este pagamento à mão.");
const QString kEmUso = QStringLiteral(
    "Lançamento em uso em outra estação de trabalho: nada foi baixado nem lançado no extrato. "
    "Quando a outra estação terminar, baixe à mão o que o banco pagou.");
const QString kValoresSemPagamento = QStringLiteral(
    "Os valores do título não dão um pagamento positivo a cada parcela: nada foi baixado.");

} // namespace

bool liquidacao(TTucaTipoOcorrencia tipo)
{
    using enum TTucaTipoOcorrencia;
    switch (tipo) {
    case toRetornoLiquidado:
    case toRetornoLiquidadoAposBaixaOuNaoRegistro:
    case toRetornoLiquidadoEmCartorio:
    case toRetornoLiquidadoParcialmente:
    case toRetornoLiquidadoPorConta:
    case toRetornoLiquidadoSaldoRestante:
    case toRetornoLiquidadoSemRegistro:
        return true;
    default:
        return false;
    }
}

QString nossoNumeroFormatado(const TTucaBoleto &boleto, const TTucaTitulo &titulo)
{
    const int tamanho = boleto.Banco()->TamanhoMaximoNossoNum();
    const QString n = titulo.NossoNumero().trimmed().toUpper();
    return n.size() > tamanho ? n.right(tamanho) : n.rightJustified(tamanho, QLatin1Char('0'));
}

QDate Boleto::emissao() const
{
    QDate primeira;
    for (const Receber &r : receber) {
        if (r.emissao.isValid() && (!primeira.isValid() || r.emissao < primeira))
            primeira = r.emissao;
    }
    return primeira;
}

Titulos::Titulos(int idBancoConta)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    QSqlQuery q = conexao.query(
        QStringLiteral("select LAR.ID, LAR.NOSSONUMERO, LAR.ID_CLIENTE, LAR.DT_VENCIMENTO, C.%1, "
                       "coalesce(LAR.ANTECIPADO, 'N'), LAR.DT_EMISSAO from LANCAMENTO_A_RECEBER LAR "
                       "left join CLIENTE C on C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA "
                       "where LAR.ID_EMPRESA = :pa0 and LAR.ID_BANCO_CONTA = :pa1 "
                       "and LAR.NOSSONUMERO is not null order by C.%1, LAR.ID")
            .arg(nomeColuna()),
        {empresa, idBancoConta});
    while (q.next()) {
        const QString n = chave(q.value(1).toString());
        if (n.isEmpty())
            continue;
        m_porNumero[n].append({q.value(0).toInt(), q.value(2).toInt(), q.value(3).toDate(),
                               q.value(6).toDate(), q.value(4).toString(),
                               q.value(5).toString().trimmed() == QLatin1String("S")});
    }
    QSqlQuery t = conexao.query(QStringLiteral("select NOSSO_NUMERO, ID_CLIENTE from TITULO_COBRANCA "
                                               "where ID_BANCO_CONTA = :pa0 and ID_EMPRESA = :pa1"),
                                {idBancoConta, empresa});
    while (t.next())
        m_clienteDoTitulo.insert(QString::number(t.value(0).toLongLong()), t.value(1).toInt());
}

Boleto Titulos::boleto(const QString &nossoNumero) const
{
    const QString n = chave(nossoNumero);
    const QList<Receber> todos = m_porNumero.value(n);
    Boleto b;
    const auto registrado = m_clienteDoTitulo.constFind(n);
    if (registrado != m_clienteDoTitulo.constEnd()) {
        for (const Receber &r : todos) {
            if (r.idCliente == *registrado)
                b.receber << r;
        }
    } else {
        QSet<int> clientes;
        for (const Receber &r : todos)
            clientes.insert(r.idCliente);
        if (clientes.size() > 1) {
            b.recusa = kDeVariosClientes;
            return b;
        }
        b.receber = todos;
    }
    if (b.receber.isEmpty()) {
        b.recusa = kSemTitulo;
        return b;
    }
    std::stable_sort(b.receber.begin(), b.receber.end(), [](const Receber &a, const Receber &c) {
        return a.vencimento != c.vencimento ? a.vencimento < c.vencimento : a.id < c.id;
    });
    return b;
}

QString Titulos::nomeCliente(const QString &nossoNumero) const
{
    // The boleto's own customer where the number is one customer's.
    if (const Boleto b = boleto(nossoNumero); !b.receber.isEmpty())
        return b.receber.first().nomeCliente;
    const QList<Receber> r = m_porNumero.value(chave(nossoNumero));
    return r.isEmpty() ? QString() : r.first().nomeCliente;
}

QString conteudoDoArquivo(const QString &caminho)
{
    QFile arquivo(caminho);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!arquivo.open(QIODevice::ReadOnly) || !hash.addData(&arquivo))
        throw Error(QStringLiteral("Não foi possível ler o arquivo de retorno:\n") + caminho);
    return QString::fromLatin1(hash.result().toHex());
}

Resultado processar(TTucaBoleto &boleto, int idBancoConta, const QString &conteudo,
                    const std::function<void(int)> &progresso, Execucao *execucao)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    const int usuario = FormSession::loggedUser().id;
    const QDateTime agora = businessClock().agora();
    const int numeroArquivo = boleto.NumeroArquivo;
    const QVariant dataArquivo =
        boleto.DataArquivo.isValid() ? QVariant(boleto.DataArquivo) : QVariant();
    if (conteudo.size() != 64)
        throw Error(QStringLiteral("O conteúdo do arquivo de retorno não foi lido."));

    QSqlQuery conta = conexao.query(
        QStringLiteral("select ULTIMO_RET_COBRANCA, ID_TIPO_PGTO_COBRANCA from BANCO_CONTA "
                       "where ID = :pa0 and ID_EMPRESA = :pa1"),
        {idBancoConta, empresa});
    if (!conta.next())
        throw Error(QStringLiteral("Conta bancária não encontrada na empresa corrente."));
    // A null counter: this account never read a return.
    if (!conta.value(0).isNull() && numeroArquivo != 0 && conta.value(0).toInt() == numeroArquivo)
        return Resultado::JaProcessado;
    const int tipoPagamento = conta.value(1).toInt();
    const QString registrado = QStringLiteral(
        "select 1 from RETORNO_COBRANCA where ID_BANCO_CONTA = :pa0 and (HASH_SHA256 = :pa1 or "
        "(NUMERO_ARQUIVO > 0 and NUMERO_ARQUIVO = :pa2 and DATA_ARQUIVO = :pa3))");
    if (conexao.exists(registrado, {idBancoConta, conteudo, numeroArquivo, dataArquivo}))
        return Resultado::JaProcessado;

    const TListadeBoletos &lista = boleto.ListadeBoletos();
    const Titulos titulos(idBancoConta);
    // Every line the run stands on is checked before anything is written: a date or an amount
    // the bank's file cannot mean refuses the whole file, line by line.
    {
        QStringList erros;
        for (int i = 0; i < lista.Count(); ++i) {
            const TTucaTitulo &t = *lista[i];
            const QString numero = nossoNumeroFormatado(boleto, t);
            const QStringList d = defeitos(t, liquidacao(t.OcorrenciaOriginal.Tipo), agora.date(),
                                           titulos.boleto(numero).emissao());
            if (!d.isEmpty())
                erros << linhaDoTitulo(t, numero) + QStringLiteral(": ") + d.join(QStringLiteral("; "));
        }
        if (!erros.isEmpty())
            throw Error(QStringLiteral("O arquivo de retorno tem dados inválidos e nada foi "
                                       "gravado:\n")
                        + erros.join(QLatin1Char('\n')));
    }

    const int planoConta = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    // What the account's receivables already hold, read once: their collection history (a
    // title settled by an earlier file is not paid twice) and their last payment number.
    QSet<QString> historico;
    QHash<int, int> ultimaParcela;
    {
        QSqlQuery h = conexao.query(
            QStringLiteral("select H.ID_LANCTO_A_RECEBER, H.DATA, H.OCORRENCIA from HISTORICO_COBRANCA H "
                           "join LANCAMENTO_A_RECEBER LAR on LAR.ID = H.ID_LANCTO_A_RECEBER and "
                           "LAR.ID_EMPRESA = H.ID_EMPRESA where H.ID_EMPRESA = :pa0 and "
                           "LAR.ID_BANCO_CONTA = :pa1"),
            {empresa, idBancoConta});
        while (h.next())
            historico.insert(chaveHistorico(h.value(0).toInt(), h.value(1).toDate(), h.value(2).toString()));
        QSqlQuery p = conexao.query(
            QStringLiteral("select PG.ID_LANCAMENTO_A_RECEBER, max(PG.PARCELA_PG) from "
                           "LANCAMENTO_A_RECEBER_PG PG join LANCAMENTO_A_RECEBER LAR on LAR.ID = "
                           "PG.ID_LANCAMENTO_A_RECEBER and LAR.ID_EMPRESA = PG.ID_EMPRESA where "
                           "PG.ID_EMPRESA = :pa0 and LAR.ID_BANCO_CONTA = :pa1 group by 1"),
            {empresa, idBancoConta});
        while (p.next())
            ultimaParcela.insert(p.value(0).toInt(), p.value(1).toInt());
    }
    const QString tarifaTexto =
        QStringLiteral("TARIFAS DE COBRANÇA - RETORNO Nº %1").arg(numeroArquivo);
    const Field *contaPagar = clientSession().cdsConfiguracoesGerais->active()
                                  ? clientSession().cdsConfiguracoesGerais->findField(
                                        QStringLiteral("CONTA_PAGAR_ID_PLANO_CONTA"))
                                  : nullptr;
    // The fees go under the company's account of payments (the receivables' one when none is
    // fixed).
    const int planoTarifa =
        contaPagar && contaPagar->asInteger() > 0 ? contaPagar->asInteger() : planoConta;

    const EsperaCurta esperaCurta;
    try {
        SqlTransaction tx(conexao);
        // The file is recorded first: a second workstation processing it meets this row and
        // stops before it writes anything, and the counter's row is held from the start.
        try {
            conexao.execute(
                QStringLiteral("insert into RETORNO_COBRANCA (ID, ID_EMPRESA, ID_BANCO_CONTA, "
                               "NUMERO_ARQUIVO, DATA_ARQUIVO, HASH_SHA256, ID_USUARIO, DATA_HORA) "
                               "values (gen_id(GEN_RETORNO_COBRANCA_ID, 1), :pa0, :pa1, :pa2, "
                               ":pa3, :pa4, :pa5, :pa6)"),
                {empresa, idBancoConta, numeroArquivo, dataArquivo, conteudo, usuario, agora});
            conexao.execute(
                QStringLiteral("update BANCO_CONTA set ULTIMO_RET_COBRANCA = :pa0 where ID = :pa1"),
                {numeroArquivo, idBancoConta});
        } catch (const DatabaseError &e) {
            if (e.sqlCode() == -803)
                return Resultado::JaProcessado; // recorded meanwhile by another workstation
            if (conflitoDeAtualizacao(e))
                return Resultado::EmProcessamento;
            throw;
        }

        const int titulosNoArquivo = lista.Count();
        Chaves chavesExtrato(conexao, "BANCO_CONTA_EXTRATO", 2 * titulosNoArquivo + 4);
        BankingData::VinculosDoCaixa caixa(usuario, empresa, planoConta, agora, titulosNoArquivo);
        ReceivableSettlement::SaldosReceberTravados saldos;
        SqlStatement extrato(
            conexao, QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, "
                                    "ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, "
                                    "VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES "
                                    "(:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, 0, :pa7, :pa8, "
                                    "'S', :pa9)"));
        SqlStatement pagamento(
            conexao,
            QStringLiteral("INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                           "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                           "PARCELA_PG, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, TAXA_JUROS, TAXA_MULTA, "
                           "VALOR_MULTA, VALOR_DESCONTO, VALOR_JUROS, DIAS_PG, ID_BANCO_CONTA_EXTRATO) "
                           "VALUES (GEN_ID(GEN_LANCAMENTO_A_RECEBER_PG_ID, 1), :pa0, :pa1, :pa2, "
                           ":pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, 0, 0, :pa11, :pa12, "
                           ":pa13, :pa14)"));
        SqlStatement historicoCobranca(
            conexao, QStringLiteral("INSERT INTO HISTORICO_COBRANCA (ID, ID_EMPRESA, "
                                    "ID_LANCTO_A_RECEBER, DATA, OCORRENCIA, HORA) VALUES "
                                    "(GEN_ID(GEN_HISTORICO_COBRANCA_ID, 1), :pa0, :pa1, :pa2, "
                                    ":pa3, :pa4)"));
        QSet<int> pagos;
        QDate primeiroDia, ultimoDia;
        auto lancarExtrato = [&](const QString &tipo, const QString &descricao,
                                 const QString &documento, const QDate &data, int plano,
                                 double valor) {
            const int id = chavesExtrato.proxima();
            const bool credito = tipo == QLatin1String("C");
            extrato.execute({id, idBancoConta, plano, tipo, descricao.left(80), documento.left(30),
                             data, credito ? valor : 0.0, credito ? 0.0 : valor, agora});
            if (!primeiroDia.isValid() || data < primeiroDia)
                primeiroDia = data;
            if (!ultimoDia.isValid() || data > ultimoDia)
                ultimoDia = data;
            return id;
        };
        auto anotarHistorico = [&](int idReceber, const QDate &data, const QString &ocorrencia) {
            historicoCobranca.execute({empresa, idReceber, data, ocorrencia, agora.time()});
            historico.insert(chaveHistorico(idReceber, data, ocorrencia));
        };
        // The fees of the occurrences that settle nothing, by the day the bank charged them.
        QMap<QDate, qint64> tarifasDoDia;

        for (int i = 0; i < titulosNoArquivo; ++i) {
            const TTucaTitulo &t = *lista[i];
            if (progresso)
                progresso(i + 1);
            const QString numero = nossoNumeroFormatado(boleto, t);
            const QString linha = linhaDoTitulo(t, numero);
            const Boleto b = titulos.boleto(numero);
            const QDate data = t.DataOcorrencia;
            const qint64 tarifa = emCentavos(t.ValorDespesaCobranca.toDouble());
            if (!liquidacao(t.OcorrenciaOriginal.Tipo)) {
                if (tarifa > 0 && b.recusa.isEmpty())
                    tarifasDoDia[data] += tarifa;
                continue;
            }
            if (!b.recusa.isEmpty()) {
                anotarRecusa(execucao, b.recusa, linha);
                continue;
            }
            const QString ocorrencia = t.OcorrenciaOriginal.Descricao().left(200);
            // A title a file before settled (a bank that repeats its titles) is not paid
            // twice, nor its fee debited again.
            const bool jaLido = std::any_of(b.receber.begin(), b.receber.end(), [&](const Receber &r) {
                return historico.contains(chaveHistorico(r.id, data, ocorrencia));
            });
            if (jaLido)
                continue;

            const qint64 pago = emCentavos(valorPago(t));
            // The rebate the bank granted is a discount of the title.
            const qint64 desconto =
                emCentavos(t.ValorDesconto.toDouble()) + emCentavos(t.ValorAbatimento.toDouble());
            const qint64 juros = emCentavos(t.ValorMoraJuros.toDouble());
            const qint64 principal = pago - juros + desconto;

            // What the receivables owe as it stands now, each held until the return commits:
            // another workstation may have settled one since the file was read, or be settling
            // it now (then the title waits for a later, manual settlement).
            QList<qint64> devido;
            qint64 devidoTotal = 0;
            bool emUso = false;
            for (const Receber &r : b.receber) {
                qint64 saldo = 0;
                try {
                    saldo = std::max<qint64>(0, emCentavos(saldos.travar(r.id, empresa)));
                } catch (const RecusaDaPostagem &) {
                    saldo = 0;
                } catch (const DatabaseError &e) {
                    if (!registroEmUso(e))
                        throw;
                    emUso = true;
                    break;
                }
                devido << saldo;
                devidoTotal += saldo;
            }
            if (emUso) {
                anotarRecusa(execucao, kEmUso,
                             linha + QStringLiteral(": %1 pagos em %2").arg(textoEmReais(reais(pago)), textoDaData(data)));
                continue;
            }

            // The principal goes to the instalments in due-date order, each up to what it owes;
            // a payment of interest alone goes to the first instalment that owes. What is paid
            // beyond what they owe stays the customer's.
            QList<int> indices;
            QList<qint64> principais;
            qint64 resta = std::min(principal, devidoTotal);
            for (qsizetype k = 0; k < b.receber.size(); ++k) {
                const qint64 parte = std::min(devido[k], resta);
                if (parte > 0 || (principal == 0 && devido[k] > 0 && indices.isEmpty())) {
                    indices << int(k);
                    principais << parte;
                    resta -= parte;
                }
            }
            const QList<qint64> partesJuros = partilhar(juros, principais);
            const QList<qint64> partesDesconto = partilhar(desconto, principais);
            QList<qint64> partesPago;
            qint64 pagoAsParcelas = 0;
            bool semPagamento = false;
            for (qsizetype k = 0; k < indices.size(); ++k) {
                const qint64 v = principais[k] + partesJuros[k] - partesDesconto[k];
                if (v <= 0)
                    semPagamento = true;
                partesPago << v;
                pagoAsParcelas += v;
            }
            if (semPagamento) {
                anotarRecusa(execucao, kValoresSemPagamento, linha);
                continue;
            }
            const qint64 excedente = pago - pagoAsParcelas;

            // The money of an anticipated receivable came in when the bank anticipated it: the
            // return settles it without crediting it again.
            const double recebido = Format::roundHalfAway(valorRecebido(t), 2);
            qint64 antecipado = 0;
            for (qsizetype k = 0; k < indices.size(); ++k) {
                if (b.receber[indices[k]].antecipado)
                    antecipado += partesPago[k];
            }
            const double credito =
                antecipado == 0 ? recebido
                                : recebido - Format::roundHalfAway(recebido * double(antecipado)
                                                                       / double(pago),
                                                                   2);
            const QString pagador = t.Sacado().NomeSacado.trimmed();
            const QString descricao =
                pagador.isEmpty() ? b.receber.first().nomeCliente : t.Sacado().NomeSacado;
            // One credit for the title, whatever the number of receivables it pays, and the
            // bank's fee beside it: reversing the title's payment takes both off.
            int idCredito = 0;
            if (credito > 0)
                idCredito = lancarExtrato(QStringLiteral("C"), descricao, numero, data, planoConta,
                                          credito);
            if (tarifa > 0)
                lancarExtrato(QStringLiteral("D"), tarifaTexto, numero, data, planoTarifa,
                              reais(tarifa));
            if (excedente > 0 && execucao)
                execucao->excedentes.append({linha, b.receber.first().idCliente,
                                             b.receber.first().nomeCliente, reais(excedente)});
            if (indices.isEmpty()) {
                // Nothing owed: the bank's payment still goes into the boleto's history.
                anotarHistorico(b.receber.first().id, data, ocorrencia);
                continue;
            }

            // One movement for the title: its payments go and come back together.
            const int movimento = caixa.vincular(QStringLiteral("EXTRATO BANCO-") + t.Sacado().NomeSacado,
                                                 QStringLiteral("Nosso Nº ") + t.NossoNumero(),
                                                 QStringLiteral("C"), 0, 0);
            const double documento = t.ValorDocumento().toDouble();
            // A title of no value has no rate to give.
            const double taxaDesconto =
                documento != 0 ? Format::roundHalfAway(reais(desconto) / documento * 100, 4) : 0.0;
            const double taxaJuros =
                documento != 0 ? Format::roundHalfAway(reais(juros) / documento * 100, 4) : 0.0;
            for (qsizetype k = 0; k < indices.size(); ++k) {
                const Receber &r = b.receber[indices[k]];
                const QDate vencimento = t.Vencimento().isValid() ? t.Vencimento() : r.vencimento;
                const int parcelaPg = ++ultimaParcela[r.id];
                pagamento.execute({r.id, empresa, tipoPagamento, usuario, movimento,
                                   movimento == 0 ? 0 : caixa.idCaixa(), parcelaPg, data,
                                   reais(partesPago[k]), taxaDesconto, taxaJuros,
                                   reais(partesDesconto[k]), reais(partesJuros[k]),
                                   DiasEntreDatas(vencimento, data), idCredito});
                anotarHistorico(r.id, data, ocorrencia);
                pagos.insert(r.id);
            }
        }

        for (auto it = tarifasDoDia.constBegin(); it != tarifasDoDia.constEnd(); ++it)
            lancarExtrato(QStringLiteral("D"), tarifaTexto,
                          QStringLiteral("RETORNO %1").arg(numeroArquivo), it.key(), planoTarifa,
                          reais(it.value()));

        QList<int> ids(pagos.begin(), pagos.end());
        std::sort(ids.begin(), ids.end());
        // The totals are read from the payments this transaction wrote.
        receivablesData().RecalcularTotaisLancamentos_A_Receber(ids, empresa);
        // Every day from the first occurrence on gets its saved balance rebuilt.
        if (primeiroDia.isValid()) {
            const QDate salvo = bankingData().UltimoDiaSaldoConta(idBancoConta);
            bankingData().GravaSaldoContaDia(
                primeiroDia, salvo.isValid() && salvo > ultimoDia ? salvo : ultimoDia,
                QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = %2").arg(idBancoConta).arg(empresa),
                false);
        }
        tx.commit();
    } catch (const AbortError &) {
        return Resultado::Cancelado;
    }
    return Resultado::Concluido;
}

} // namespace RetornoCobrancaBaixa
