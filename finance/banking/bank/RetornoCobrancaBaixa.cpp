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
#include <optional>
#include <vector>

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

QString chaveCredito(const QString &documento, const QDate &dia, qint64 centavos)
{
    return QStringLiteral("%1|%2|%3").arg(documento.trimmed()).arg(dia.toJulianDay()).arg(centavos);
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

// What reached the account: the amount received, or the paid value where the layout leaves
// the received one empty.
double valorRecebido(const TTucaTitulo &t)
{
    return (t.ValorRecebido.isZero() ? t.ValorPago : t.ValorRecebido).toDouble();
}

// The value a title is bounded by: the larger of what the bank's line says it is worth and
// what its boleto's receivables are worth (changed since the boleto went out, or not given by
// the line). 0 when neither is known.
double valorDoTitulo(const TTucaTitulo &t, double valorDeFace)
{
    const double documento = t.ValorDocumento().toDouble();
    return std::max(std::max(0.0, valorDeFace),
                    std::isfinite(documento) && documento > 0 ? documento : 0.0);
}

// How many times what a title can owe (its value and charges) a payment may be before it is
// taken for a damaged line rather than an excess of the customer's.
constexpr qint64 kVezesOQueDeve = 10;

// What the run checks of a title before it writes anything: the fields a settlement or a fee
// stands on. `emissao`: the day its boleto was issued (null when no boleto is known);
// `valorDeFace`: what the boleto was issued for (0 when none is known). Empty when the line is
// sound.
QStringList defeitos(const TTucaTitulo &t, bool liquidado, const QDate &hoje, const QDate &emissao,
                     double valorDeFace)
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
        {"outros créditos", t.ValorOutrosCreditos.toDouble()},
    };
    bool validos = true;
    for (const auto &v : valores) {
        if (!std::isfinite(v.valor) || v.valor < 0) {
            d << QStringLiteral("%1 inválido").arg(QString::fromUtf8(v.campo));
            validos = false;
        }
    }
    if (!validos)
        return d;
    // A title owes its value, plus the interest and the fine of its delay, less its discount:
    // every field is bounded by that. Interest and fine beyond the title's own value, a
    // payment or a discount beyond what it could owe, are a damaged line, not money.
    const qint64 titulo = emCentavos(valorDoTitulo(t, valorDeFace));
    const qint64 encargos = emCentavos(t.ValorMoraJuros.toDouble())
                            + emCentavos(t.ValorOutrosCreditos.toDouble());
    const qint64 descontos =
        emCentavos(t.ValorDesconto.toDouble()) + emCentavos(t.ValorAbatimento.toDouble());
    // A payer may pay a little more than the title owes (a cent over, a fine paid twice):
    // that is money, settled with the excess kept for the customer. Many times what it can
    // owe is a damaged line.
    if (encargos > titulo)
        d << QStringLiteral("juros e multa (%1) acima do valor do título (%2)")
                 .arg(textoEmReais(reais(encargos)), textoEmReais(reais(titulo)));
    else if (emCentavos(pago) > kVezesOQueDeve * (titulo + encargos))
        d << QStringLiteral("valor pago (%1) acima de %2 vezes o que o título pode dever (%3)")
                 .arg(textoEmReais(pago))
                 .arg(kVezesOQueDeve)
                 .arg(textoEmReais(reais(titulo + encargos)));
    if (descontos > titulo)
        d << QStringLiteral("desconto e abatimento (%1) acima do valor do título (%2)")
                 .arg(textoEmReais(reais(descontos)), textoEmReais(reais(titulo)));
    // What reaches the account is what was paid less the bank's charges, plus its other
    // credits: never more.
    if (emCentavos(valorRecebido(t))
        > emCentavos(pago) + emCentavos(t.ValorOutrosCreditos.toDouble()))
        d << QStringLiteral("valor recebido (%1) acima do valor pago (%2)")
                 .arg(textoEmReais(valorRecebido(t)), textoEmReais(pago));
    // The interest is part of what was paid.
    const double juros = t.ValorMoraJuros.toDouble();
    if (pago > 0 && emCentavos(juros) > emCentavos(pago) + descontos)
        d << QStringLiteral("juros (%1) acima do valor pago (%2)").arg(textoEmReais(juros), textoEmReais(pago));
    return d;
}

void anotarRecusa(Execucao *execucao, const QString &motivo, const QString &linha)
{
    if (!execucao)
        return;
    Listados &listados = execucao->listados;
    auto grupo = std::find_if(listados.begin(), listados.end(),
                              [&](const auto &g) { return g.first == motivo; });
    if (grupo == listados.end())
        grupo = listados.insert(listados.end(), {motivo, {}});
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

const QString kSemTitulo = QStringLiteral(
    "Nenhum boleto desta conta tem este nosso número: nada foi baixado. O que o banco creditou "
    "e debitou foi lançado no extrato como não identificado: identifique o pagador e baixe os "
    "títulos dele; a baixa oferece usar o crédito não identificado, sem lançar o dinheiro de "
    "novo, para um ou vários títulos, e o que sobrar dele fica como haver do cliente ou "
    "continua não identificado.");
const QString kDeVariosClientes = QStringLiteral(
    "O nosso número foi dado a lançamentos de mais de um cliente: nada foi baixado. O que o "
    "banco creditou e debitou foi lançado no extrato como não identificado. Emita novamente os "
    "boletos desses lançamentos e baixe os títulos deste pagamento; a baixa oferece usar o "
    "crédito não identificado, sem lançar o dinheiro de novo.");
const QString kEmUso = QStringLiteral(
    "Lançamento em uso em outra estação de trabalho: nada foi baixado nem lançado no extrato. "
    "Quando a outra estação terminar, processe este arquivo de novo.");
const QString kValoresSemPagamento = QStringLiteral(
    "Os valores do título não dão um pagamento positivo a cada parcela: nada foi baixado. O "
    "crédito e a tarifa do banco foram lançados no extrato como não identificados: baixe os "
    "títulos deste pagamento; a baixa oferece usar o crédito não identificado, sem lançar o "
    "dinheiro de novo.");
const QString kJaLancada = QStringLiteral(
    "Linhas já lançadas por um retorno processado antes: nada foi lançado de novo.");
const QString kSemValor = QStringLiteral(
    "Nenhum boleto desta conta tem este nosso número e a linha não dá o valor do título: sem "
    "saber quanto ele vale, nada desta linha foi lançado (nem crédito, nem tarifa). Confira-a "
    "com o banco.");
const QString kRecusada = QStringLiteral(
    "Linhas com valores ou datas impossíveis: nada delas foi lançado (nem crédito, nem tarifa), "
    "e as outras linhas do arquivo foram lançadas. Confira-as com o banco: corrigidas, o "
    "arquivo pode ser lido de novo e só elas serão lançadas.");
const QString kSubstituido = QStringLiteral(
    "Boleto de lançamentos renegociados ou refinanciados: o valor pago foi baixado nas parcelas "
    "que os substituíram.");

// What a line is, whatever file brings it: the title's number, the occurrence, its date, its
// values and fee.
QString textoDaIdentidade(const QString &numero, const TTucaTitulo &t)
{
    const QChar barra = QLatin1Char('|');
    return chave(numero) + barra + t.OcorrenciaOriginal.codeRead().trimmed() + barra
           + QString::number(int(t.OcorrenciaOriginal.Tipo)) + barra
           + (t.DataOcorrencia.isValid() ? t.DataOcorrencia.toString(Qt::ISODate) : QString())
           + barra + QString::number(emCentavos(t.ValorDocumento().toDouble())) + barra
           + QString::number(emCentavos(valorPago(t))) + barra
           + QString::number(emCentavos(valorRecebido(t))) + barra
           + QString::number(emCentavos(t.ValorDespesaCobranca.toDouble()));
}

// The SHA-256 of what a line is; `vez` tells apart lines a file repeats word for word.
QString identidade(const QString &texto, int vez)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((texto + QLatin1Char('|') + QString::number(vez)).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex());
}

// How a line not simply settled is listed: its place, the occurrence, its date and money.
QString descricaoDaLinha(const TTucaTitulo &t, const QString &numero, bool liquidado)
{
    QString texto = linhaDoTitulo(t, numero) + QStringLiteral(": ")
                    + t.OcorrenciaOriginal.Descricao();
    if (t.DataOcorrencia.isValid())
        texto += QStringLiteral(" em ") + textoDaData(t.DataOcorrencia);
    if (liquidado)
        texto += QStringLiteral(", crédito de ") + textoEmReais(valorRecebido(t));
    if (t.ValorDespesaCobranca.toDouble() > 0)
        texto += QStringLiteral(", tarifa de ") + textoEmReais(t.ValorDespesaCobranca.toDouble());
    return texto;
}

} // namespace

// Layouts that report only the amount received (Bradesco's CNAB 400 among them) leave the
// paid value empty: the payment is then what the bank received.
double valorPago(const TTucaTitulo &t)
{
    return (t.ValorPago.isZero() ? t.ValorRecebido : t.ValorPago).toDouble();
}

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
    for (const QList<Receber> *lista : {&receber, &substituidas}) {
        for (const Receber &r : *lista) {
            if (r.emissao.isValid() && (!primeira.isValid() || r.emissao < primeira))
                primeira = r.emissao;
        }
    }
    return primeira;
}

double Boleto::valorDeFace() const
{
    // A receivable closed by a renegotiation is both the boleto's and replaced: counted once,
    // at the value it was issued for.
    QHash<int, qint64> valores;
    for (const Receber &r : receber)
        valores.insert(r.id, emCentavos(r.valor));
    for (const Receber &r : substituidas)
        valores.insert(r.id, emCentavos(r.valor));
    qint64 total = 0;
    for (const qint64 v : std::as_const(valores))
        total += v;
    return reais(total);
}

int Boleto::idCliente() const
{
    if (!receber.isEmpty())
        return receber.first().idCliente;
    return substituidas.isEmpty() ? 0 : substituidas.first().idCliente;
}

QString Boleto::nomeCliente() const
{
    if (!receber.isEmpty())
        return receber.first().nomeCliente;
    return substituidas.isEmpty() ? QString() : substituidas.first().nomeCliente;
}

Titulos::Titulos(int idBancoConta)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    const QString nome = nomeColuna();
    const auto receber = [](const QSqlQuery &q) {
        Receber r;
        r.id = q.value(0).toInt();
        r.idCliente = q.value(2).toInt();
        r.vencimento = q.value(3).toDate();
        r.nomeCliente = q.value(4).toString();
        r.antecipado = q.value(5).toString().trimmed() == QLatin1String("S");
        r.emissao = q.value(6).toDate();
        r.valor = q.value(7).toDouble();
        r.parcela = q.value(8).toInt();
        r.parcelaDe = q.value(9).toInt();
        return r;
    };
    // The columns `receber` reads, from a receivable (or its copy) `%2` whose key is `%3`, and
    // its customer `C`.
    const QString colunas = QStringLiteral(
        "%3, %2.NOSSONUMERO, %2.ID_CLIENTE, %2.DT_VENCIMENTO, C.%1, coalesce(%2.ANTECIPADO, "
        "'N'), %2.DT_EMISSAO, %2.VALOR, %2.PARCELA, %2.PARCELA_DE");
    QSqlQuery q = conexao.query(
        QStringLiteral("select %1 from LANCAMENTO_A_RECEBER LAR "
                       "left join CLIENTE C on C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA "
                       "where LAR.ID_EMPRESA = :pa0 and LAR.ID_BANCO_CONTA = :pa1 "
                       "and LAR.NOSSONUMERO is not null order by C.%2, LAR.ID")
            .arg(colunas.arg(nome, QStringLiteral("LAR"), QStringLiteral("LAR.ID")), nome),
        {empresa, idBancoConta});
    while (q.next()) {
        const QString n = chave(q.value(1).toString());
        if (!n.isEmpty())
            m_porNumero[n].append(receber(q));
    }
    QSqlQuery t = conexao.query(QStringLiteral("select NOSSO_NUMERO, ID_CLIENTE from TITULO_COBRANCA "
                                               "where ID_BANCO_CONTA = :pa0 and ID_EMPRESA = :pa1"),
                                {idBancoConta, empresa});
    while (t.next())
        m_clienteDoTitulo.insert(QString::number(t.value(0).toLongLong()), t.value(1).toInt());

    // The receivables of the account's boletos that a renegotiation or a refinancing replaced,
    // as its copy keeps them (an undone one has given them back), and the instalments it
    // marks: those it wrote in their place, and the old ones it closed, which owe nothing.
    const QString substituidas = QStringLiteral(
        "from LANCTO_A_REC_REFINAN B join LANCTO_A_REC_CONTRREFI F on F.ID = B.ID_REFINANCIAMENTO "
        "and F.ID_EMPRESA = B.ID_EMPRESA %1where B.ID_EMPRESA = :pa0 and B.ID_BANCO_CONTA = :pa1 "
        "and B.NOSSONUMERO is not null and coalesce(F.DESFEITO, 'N') <> 'S'");
    const QString deCopias = substituidas.arg(QStringLiteral(
        "left join CLIENTE C on C.ID = B.ID_CLIENTE and C.ID_EMPRESA = B.ID_EMPRESA "));
    QSqlQuery b = conexao.query(
        QStringLiteral("select %1, B.ID_REFINANCIAMENTO %2 order by C.%3, B.ID_LANCTO")
            .arg(colunas.arg(nome, QStringLiteral("B"), QStringLiteral("B.ID_LANCTO")), deCopias,
                 nome),
        {empresa, idBancoConta});
    while (b.next()) {
        const QString n = chave(b.value(1).toString());
        if (!n.isEmpty())
            m_substituidas[n].append({receber(b), b.value(10).toInt()});
    }
    if (m_substituidas.isEmpty())
        return;
    // A series may itself have been renegotiated or refinanced, and that one again: the debt
    // stands in every series down the chain, each backup naming the operation that had written
    // the instalment it keeps. The operations a boleto's payment reaches are those that follow
    // the one that replaced it, each not undone.
    QHash<int, QList<int>> seguintes;
    QSqlQuery e = conexao.query(
        QStringLiteral("select distinct B.ID_REFIN_ORIGEM, B.ID_REFINANCIAMENTO from "
                       "LANCTO_A_REC_REFINAN B join LANCTO_A_REC_CONTRREFI F on F.ID = "
                       "B.ID_REFINANCIAMENTO and F.ID_EMPRESA = B.ID_EMPRESA where B.ID_EMPRESA "
                       "= :pa0 and B.ID_REFIN_ORIGEM is not null and coalesce(F.DESFEITO, 'N') "
                       "<> 'S'"),
        {empresa});
    while (e.next())
        seguintes[e.value(0).toInt()].append(e.value(1).toInt());
    QHash<int, QList<Receber>> escritas;
    QSqlQuery s = conexao.query(
        QStringLiteral("select %1, LAR.ID_REFINANCIAMENTO from LANCAMENTO_A_RECEBER LAR "
                       "left join CLIENTE C on C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA "
                       "where LAR.ID_EMPRESA = :pa0 and LAR.ID_REFINANCIAMENTO in (select "
                       "B.ID_REFINANCIAMENTO from LANCTO_A_REC_REFINAN B where B.ID_EMPRESA = "
                       ":pa0 and (B.ID_REFIN_ORIGEM is not null or (B.ID_BANCO_CONTA = :pa1 and "
                       "B.NOSSONUMERO is not null))) order by LAR.DT_VENCIMENTO, LAR.ID")
            .arg(colunas.arg(nome, QStringLiteral("LAR"), QStringLiteral("LAR.ID"))),
        {empresa, idBancoConta});
    while (s.next())
        escritas[s.value(10).toInt()].append(receber(s));
    for (const QList<std::pair<Receber, int>> &trocadas : std::as_const(m_substituidas)) {
        for (const auto &[r, raiz] : trocadas) {
            if (m_serie.contains(raiz))
                continue;
            QList<int> cadeia{raiz};
            for (qsizetype i = 0; i < cadeia.size(); ++i) {
                m_serie[raiz] << escritas.value(cadeia[i]);
                for (int f : seguintes.value(cadeia[i])) {
                    if (!cadeia.contains(f))
                        cadeia << f;
                }
            }
        }
    }
}

Boleto Titulos::boleto(const QString &nossoNumero) const
{
    const QString n = chave(nossoNumero);
    const QList<Receber> todos = m_porNumero.value(n);
    const QList<std::pair<Receber, int>> trocadas = m_substituidas.value(n);
    Boleto b;
    const auto registrado = m_clienteDoTitulo.constFind(n);
    int cliente = 0;
    if (registrado != m_clienteDoTitulo.constEnd()) {
        cliente = *registrado;
    } else {
        QSet<int> clientes;
        for (const Receber &r : todos)
            clientes.insert(r.idCliente);
        for (const auto &[r, f] : trocadas)
            clientes.insert(r.idCliente);
        if (clientes.size() > 1) {
            b.recusa = kDeVariosClientes;
            return b;
        }
        cliente = clientes.isEmpty() ? 0 : *clientes.begin();
    }
    for (const Receber &r : todos) {
        if (r.idCliente == cliente)
            b.receber << r;
    }
    QSet<int> dela;
    for (const Receber &r : std::as_const(b.receber))
        dela.insert(r.id);
    QSet<int> series, vistas;
    for (const auto &[r, f] : trocadas) {
        if (r.idCliente != cliente)
            continue;
        b.substituidas << r;
        if (series.contains(f))
            continue;
        series.insert(f);
        for (const Receber &p : m_serie.value(f)) {
            if (p.idCliente == cliente && !dela.contains(p.id) && !vistas.contains(p.id)) {
                vistas.insert(p.id);
                b.substitutas << p;
            }
        }
    }
    if (b.receber.isEmpty() && b.substituidas.isEmpty()) {
        b.recusa = kSemTitulo;
        return b;
    }
    const auto porVencimento = [](const Receber &a, const Receber &c) {
        return a.vencimento != c.vencimento ? a.vencimento < c.vencimento : a.id < c.id;
    };
    std::stable_sort(b.receber.begin(), b.receber.end(), porVencimento);
    std::stable_sort(b.substitutas.begin(), b.substitutas.end(), porVencimento);
    return b;
}

QString Titulos::nomeCliente(const QString &nossoNumero) const
{
    const QString n = chave(nossoNumero);
    // A number no receivable of the account carries (the usual line of a return of thousands
    // of someone else's titles) is told at once.
    if (!m_porNumero.contains(n) && !m_substituidas.contains(n))
        return QString();
    // The boleto's own customer where the number is one customer's.
    if (const Boleto b = boleto(nossoNumero); b.recusa.isEmpty())
        return b.nomeCliente();
    const QList<Receber> r = m_porNumero.value(n);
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
        QStringLiteral("select ID_TIPO_PGTO_COBRANCA from BANCO_CONTA where ID = :pa0 and "
                       "ID_EMPRESA = :pa1"),
        {idBancoConta, empresa});
    if (!conta.next())
        throw Error(QStringLiteral("Conta bancária não encontrada na empresa corrente."));
    const int tipoPagamento = conta.value(0).toInt();

    const TListadeBoletos &lista = boleto.ListadeBoletos();
    const int titulosNoArquivo = lista.Count();
    const Titulos titulos(idBancoConta);
    // Each line once: its padded number, its boleto and what it is.
    struct Linha
    {
        QString numero;
        Boleto boleto;
        QString identidade;
        // A liquidation of no boleto of the account whose line gives the title no value: no
        // bound holds it, and it is refused alone.
        bool semValor = false;
        // What makes the line impossible (a date or an amount the bank cannot mean): it is
        // refused alone, named with its reasons, and read again once the bank corrects it.
        QString defeitos;
    };
    std::vector<Linha> linhas(size_t(std::max(0, titulosNoArquivo)));
    QDate primeiraData, ultimaData;
    bool semData = false;
    // Every line the run stands on is checked before anything is written: a date or an amount
    // the bank's file cannot mean refuses that line, and the others post.
    {
        QHash<QString, int> vezes;
        for (int i = 0; i < titulosNoArquivo; ++i) {
            const TTucaTitulo &t = *lista[i];
            Linha &l = linhas[size_t(i)];
            l.numero = nossoNumeroFormatado(boleto, t);
            l.boleto = titulos.boleto(l.numero);
            const QString texto = textoDaIdentidade(l.numero, t);
            l.identidade = identidade(texto, ++vezes[texto]);
            const QDate dia = t.DataOcorrencia;
            if (!dia.isValid())
                semData = true;
            else {
                if (!primeiraData.isValid() || dia < primeiraData)
                    primeiraData = dia;
                if (!ultimaData.isValid() || dia > ultimaData)
                    ultimaData = dia;
            }
            const bool liquidado = liquidacao(t.OcorrenciaOriginal.Tipo);
            if (liquidado && !l.boleto.recusa.isEmpty()
                && emCentavos(valorDoTitulo(t, l.boleto.valorDeFace())) <= 0) {
                l.semValor = true;
                continue;
            }
            const QStringList d = defeitos(t, liquidado, agora.date(), l.boleto.emissao(),
                                           l.boleto.valorDeFace());
            l.defeitos = d.join(QStringLiteral("; "));
        }
    }
    if (execucao)
        execucao->linhas = titulosNoArquivo;

    const int planoConta = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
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
        // The account's row is held first: a second workstation processing a return of this
        // account meets it and stops before it reads or writes anything, and what it reads
        // after this one ended is what this one committed.
        try {
            conexao.execute(
                QStringLiteral("update BANCO_CONTA set ULTIMO_RET_COBRANCA = :pa0 where ID = :pa1"),
                {numeroArquivo, idBancoConta});
        } catch (const DatabaseError &e) {
            if (conflitoDeAtualizacao(e) || registroEmUso(e))
                return Resultado::EmProcessamento;
            throw;
        }
        // A file an earlier version processed: its lines were not kept, only its content.
        if (conexao.exists(QStringLiteral("select 1 from RETORNO_COBRANCA where ID_BANCO_CONTA = "
                                          ":pa0 and HASH_SHA256 = :pa1 and LINHAS_REGISTRADAS is "
                                          "null"),
                           {idBancoConta, conteudo}))
            return Resultado::JaProcessado;
        // The lines of the file posted before, by any file.
        QSet<QString> lancadas;
        {
            const QString ja = QStringLiteral(
                "select IDENTIDADE from RETORNO_COBRANCA_LINHA where ID_BANCO_CONTA = :pa0 and %1");
            if (primeiraData.isValid()) {
                QSqlQuery q = conexao.query(ja.arg(QStringLiteral("DATA_OCORRENCIA between :pa1 and :pa2")),
                                            {idBancoConta, primeiraData, ultimaData});
                while (q.next())
                    lancadas.insert(q.value(0).toString().trimmed());
            }
            if (semData) {
                QSqlQuery q = conexao.query(ja.arg(QStringLiteral("DATA_OCORRENCIA is null")),
                                            {idBancoConta});
                while (q.next())
                    lancadas.insert(q.value(0).toString().trimmed());
            }
        }
        int novas = 0;
        for (const Linha &l : linhas)
            novas += lancadas.contains(l.identidade) ? 0 : 1;
        if (novas == 0
            && (titulosNoArquivo > 0
                || conexao.exists(QStringLiteral("select 1 from RETORNO_COBRANCA where "
                                                 "ID_BANCO_CONTA = :pa0 and HASH_SHA256 = :pa1"),
                                  {idBancoConta, conteudo})))
            return Resultado::JaProcessado;

        const int idRetorno =
            conexao
                .value(QStringLiteral(
                           "insert into RETORNO_COBRANCA (ID, ID_EMPRESA, ID_BANCO_CONTA, "
                           "NUMERO_ARQUIVO, DATA_ARQUIVO, HASH_SHA256, ID_USUARIO, DATA_HORA, "
                           "LINHAS_REGISTRADAS) values (gen_id(GEN_RETORNO_COBRANCA_ID, 1), "
                           ":pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, 'S') returning ID"),
                       {empresa, idBancoConta, numeroArquivo, dataArquivo, conteudo, usuario, agora})
                .toInt();

        // What the account's receivables already hold, read once: their collection history (a
        // title an earlier version settled is not paid twice) and their last payment number.
        // The history read here is that of the runs before this one: a second payment of a
        // title on one day in this file is not the first one's history.
        QSet<QString> historico;
        QHash<int, int> ultimaParcela;
        // The credits an earlier version wrote for the lines it settled (it kept no lines):
        // the account's credits of the file's days that no recorded line names, by document,
        // day and value. Each tells one line apart, once.
        QHash<QString, int> creditosAnteriores;
        if (primeiraData.isValid()) {
            QSqlQuery c = conexao.query(
                QStringLiteral("select E.DOCUMENTO, E.DATA, E.VALOR_CREDITO from "
                               "BANCO_CONTA_EXTRATO E where E.ID_BANCO_CONTA = :pa0 and E.TIPO "
                               "= 'C' and E.DATA between :pa1 and :pa2 and not exists (select 1 "
                               "from RETORNO_COBRANCA_LINHA L where L.ID_BANCO_CONTA_EXTRATO = "
                               "E.ID)"),
                {idBancoConta, primeiraData, ultimaData});
            while (c.next())
                ++creditosAnteriores[chaveCredito(c.value(0).toString(), c.value(1).toDate(),
                                                  emCentavos(c.value(2).toDouble()))];
        }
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
                               "PG.ID_EMPRESA = :pa0 and (LAR.ID_BANCO_CONTA = :pa1 or "
                               "LAR.ID_REFINANCIAMENTO is not null) group by 1"),
                {empresa, idBancoConta});
            while (p.next())
                ultimaParcela.insert(p.value(0).toInt(), p.value(1).toInt());
        }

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
        // The record of each line posted, by what it holds: a line of no date moves no money;
        // the credit it wrote, if any; an unidentified credit with the description it was
        // given (put back when a payment that took it over is reversed). The usual two are
        // prepared once (a prepared text takes no null).
        const QString registroSemData = QStringLiteral(
            "INSERT INTO RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, IDENTIDADE, ID_EMPRESA, "
            "ID_RETORNO_COBRANCA, LINHA, NOSSO_NUMERO) VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, "
            ":pa5)");
        const QString registroNaoIdentificado = QStringLiteral(
            "INSERT INTO RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, IDENTIDADE, ID_EMPRESA, "
            "ID_RETORNO_COBRANCA, LINHA, NOSSO_NUMERO, DATA_OCORRENCIA, ID_BANCO_CONTA_EXTRATO, "
            "NAO_IDENTIFICADO, DESCRICAO_CREDITO) VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, "
            ":pa6, :pa7, 'S', :pa8)");
        SqlStatement registroSemCredito(
            conexao, QStringLiteral("INSERT INTO RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, "
                                    "IDENTIDADE, ID_EMPRESA, ID_RETORNO_COBRANCA, LINHA, "
                                    "NOSSO_NUMERO, DATA_OCORRENCIA) VALUES (:pa0, :pa1, :pa2, "
                                    ":pa3, :pa4, :pa5, :pa6)"));
        SqlStatement registroComCredito(
            conexao, QStringLiteral("INSERT INTO RETORNO_COBRANCA_LINHA (ID_BANCO_CONTA, "
                                    "IDENTIDADE, ID_EMPRESA, ID_RETORNO_COBRANCA, LINHA, "
                                    "NOSSO_NUMERO, DATA_OCORRENCIA, ID_BANCO_CONTA_EXTRATO) "
                                    "VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7)"));
        // The description of the unidentified credit the line being posted wrote (empty for
        // none).
        QString naoIdentificado;
        QSet<int> pagos;
        // What this run's payments took off each receivable's balance, in cents (an
        // instalment that replaced several boletos is paid by several lines).
        QHash<int, qint64> baixadoNestaExecucao;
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
        };
        // The fees of the occurrences that settle nothing, by the day the bank charged them.
        QMap<QDate, qint64> tarifasDoDia;
        // What the bank credited and debited for a line that settles nothing: on the
        // statement, named as unidentified.
        auto lancarSemBaixa = [&](const TTucaTitulo &t, const QString &numero) {
            const qint64 tarifa = emCentavos(t.ValorDespesaCobranca.toDouble());
            if (!liquidacao(t.OcorrenciaOriginal.Tipo)) {
                if (tarifa > 0)
                    tarifasDoDia[t.DataOcorrencia] += tarifa;
                return 0;
            }
            int idCredito = 0;
            const double recebido = Format::roundHalfAway(valorRecebido(t), 2);
            const QString pagador = t.Sacado().NomeSacado.trimmed();
            if (recebido > 0) {
                naoIdentificado = (QStringLiteral("NÃO IDENTIFICADO")
                                   + (pagador.isEmpty() ? QString()
                                                        : QStringLiteral(" - ") + pagador))
                                      .left(80);
                idCredito = lancarExtrato(QStringLiteral("C"), naoIdentificado, numero,
                                          t.DataOcorrencia, planoConta, recebido);
            }
            if (tarifa > 0)
                lancarExtrato(QStringLiteral("D"), tarifaTexto, numero, t.DataOcorrencia,
                              planoTarifa, reais(tarifa));
            return idCredito;
        };

        // Posts a line not posted before: its credit on the statement (0 when it wrote none),
        // or nothing for a line whose receivables another workstation holds.
        auto lancarLinha = [&](const TTucaTitulo &t, const Linha &l) -> std::optional<int> {
            const QString &numero = l.numero;
            const QString linha = linhaDoTitulo(t, numero);
            const Boleto &b = l.boleto;
            const QDate data = t.DataOcorrencia;
            const qint64 tarifa = emCentavos(t.ValorDespesaCobranca.toDouble());
            const bool liquidado = liquidacao(t.OcorrenciaOriginal.Tipo);
            if (!b.recusa.isEmpty()) {
                anotarRecusa(execucao, b.recusa, descricaoDaLinha(t, numero, liquidado));
                return lancarSemBaixa(t, numero);
            }
            if (!liquidado) {
                if (tarifa > 0)
                    tarifasDoDia[data] += tarifa;
                return 0;
            }
            const QString ocorrencia = t.OcorrenciaOriginal.Descricao().left(200);
            // What the title pays: the boleto's own receivables, then the instalments that
            // replaced receivables of it.
            QList<Receber> alvo = b.receber;
            alvo << b.substitutas;
            // A line an earlier version settled (a bank that repeats its titles) is not paid
            // twice, nor its fee debited again. That version kept no lines: the occurrence in
            // the history of the boleto's own receivables (the instalments that replaced
            // several boletos take the payments of all of them), with the statement credit it
            // wrote for this very line (its document, day and value, named by no recorded
            // line), tell it; a second payment of the title that day is another line.
            const bool historicoAnterior =
                std::any_of(b.receber.begin(), b.receber.end(), [&](const Receber &r) {
                    return historico.contains(chaveHistorico(r.id, data, ocorrencia));
                });
            bool jaLido = false;
            if (historicoAnterior) {
                // That version credited what the line says was received, or what was paid
                // where the layout leaves the received value empty.
                for (const double valor : {t.ValorRecebido.toDouble(), valorRecebido(t)}) {
                    const auto credito = creditosAnteriores.find(
                        chaveCredito(numero, data, emCentavos(valor)));
                    if (credito != creditosAnteriores.end() && *credito > 0) {
                        --*credito;
                        jaLido = true;
                        break;
                    }
                }
            }
            if (jaLido) {
                anotarRecusa(execucao, kJaLancada, descricaoDaLinha(t, numero, liquidado));
                return 0;
            }

            const qint64 pago = emCentavos(valorPago(t));
            // The rebate the bank granted is a discount of the title.
            const qint64 desconto =
                emCentavos(t.ValorDesconto.toDouble()) + emCentavos(t.ValorAbatimento.toDouble());
            const qint64 juros = emCentavos(t.ValorMoraJuros.toDouble());
            const qint64 principal = pago - juros + desconto;

            // What the receivables owe as it stands now, each held until the return commits:
            // another workstation may have settled one since the file was read, or be settling
            // it now (then the title waits for the file read again).
            QList<qint64> devido;
            qint64 devidoTotal = 0;
            bool emUso = false;
            for (const Receber &r : alvo) {
                qint64 saldo = 0;
                try {
                    // The stored totals take this run's payments only at its end.
                    saldo = std::max<qint64>(0, emCentavos(saldos.travar(r.id, empresa))
                                                    - baixadoNestaExecucao.value(r.id));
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
                return std::nullopt;
            }

            // The principal goes to the instalments in due-date order, each up to what it owes;
            // a payment of interest alone goes to the first instalment that owes. What is paid
            // beyond what they owe stays the customer's.
            QList<int> indices;
            QList<qint64> principais;
            qint64 resta = std::min(principal, devidoTotal);
            for (qsizetype k = 0; k < alvo.size(); ++k) {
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
                anotarRecusa(execucao, kValoresSemPagamento, descricaoDaLinha(t, numero, true));
                return lancarSemBaixa(t, numero);
            }
            const qint64 excedente = pago - pagoAsParcelas;

            // The money of an anticipated receivable came in when the bank anticipated it: the
            // return settles it without crediting it again.
            const double recebido = Format::roundHalfAway(valorRecebido(t), 2);
            qint64 antecipado = 0;
            for (qsizetype k = 0; k < indices.size(); ++k) {
                if (alvo[indices[k]].antecipado)
                    antecipado += partesPago[k];
            }
            const double credito =
                antecipado == 0 ? recebido
                                : recebido - Format::roundHalfAway(recebido * double(antecipado)
                                                                       / double(pago),
                                                                   2);
            const QString pagador = t.Sacado().NomeSacado.trimmed();
            const QString descricao = pagador.isEmpty() ? b.nomeCliente() : t.Sacado().NomeSacado;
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
                execucao->excedentes.append({linha, b.idCliente(), b.nomeCliente(), reais(excedente)});
            // The instalments of the new series that the payment reached, for the user.
            QStringList novas;
            for (const int k : std::as_const(indices)) {
                if (k >= b.receber.size())
                    novas << QStringLiteral("%1/%2").arg(alvo[k].parcela).arg(alvo[k].parcelaDe);
            }
            if (!novas.isEmpty())
                anotarRecusa(execucao, kSubstituido,
                             QStringLiteral("%1, %2: %3 nas parcelas %4")
                                 .arg(linha, b.nomeCliente(), textoEmReais(reais(pagoAsParcelas)),
                                      novas.join(QStringLiteral(", "))));
            if (indices.isEmpty()) {
                // Nothing owed: the bank's payment still goes into the boleto's history.
                if (!alvo.isEmpty())
                    anotarHistorico(alvo.first().id, data, ocorrencia);
                return idCredito;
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
                const Receber &r = alvo[indices[k]];
                const QDate vencimento = t.Vencimento().isValid() ? t.Vencimento() : r.vencimento;
                const int parcelaPg = ++ultimaParcela[r.id];
                pagamento.execute({r.id, empresa, tipoPagamento, usuario, movimento,
                                   movimento == 0 ? 0 : caixa.idCaixa(), parcelaPg, data,
                                   reais(partesPago[k]), taxaDesconto, taxaJuros,
                                   reais(partesDesconto[k]), reais(partesJuros[k]),
                                   DiasEntreDatas(vencimento, data), idCredito});
                anotarHistorico(r.id, data, ocorrencia);
                pagos.insert(r.id);
                baixadoNestaExecucao[r.id] += principais[k];
                if (k == 0 && excedente > 0 && execucao)
                    execucao->excedentes.last().idPagamento =
                        conexao
                            .value(QStringLiteral("SELECT ID FROM LANCAMENTO_A_RECEBER_PG WHERE "
                                                  "ID_LANCAMENTO_A_RECEBER = :pa0 AND "
                                                  "ID_EMPRESA = :pa1 AND PARCELA_PG = :pa2"),
                                   {r.id, empresa, parcelaPg})
                            .toInt();
            }
            return idCredito;
        };

        for (int i = 0; i < titulosNoArquivo; ++i) {
            const TTucaTitulo &t = *lista[i];
            if (progresso)
                progresso(i + 1);
            const Linha &l = linhas[size_t(i)];
            const QString &numero = l.numero;
            const QDate data = t.DataOcorrencia;
            if (lancadas.contains(l.identidade)) {
                anotarRecusa(execucao, kJaLancada,
                             descricaoDaLinha(t, numero, liquidacao(t.OcorrenciaOriginal.Tipo)));
                continue;
            }
            // Not posted, so not kept: the line corrected by the bank is read again.
            if (l.semValor) {
                anotarRecusa(execucao, kSemValor, descricaoDaLinha(t, numero, true));
                continue;
            }
            if (!l.defeitos.isEmpty()) {
                anotarRecusa(execucao, kRecusada,
                             linhaDoTitulo(t, numero) + QStringLiteral(": ") + l.defeitos);
                continue;
            }
            // The line is this run's once posted, whatever became of it: the statement's credit
            // it wrote, if any. One a counter holds is not: it stays to be posted when the file
            // is read again.
            naoIdentificado.clear();
            const std::optional<int> lancada = lancarLinha(t, l);
            if (!lancada)
                continue;
            const QVariantList registro{idBancoConta, l.identidade, empresa, idRetorno,
                                        t.LinhaRetorno, chave(numero)};
            if (!data.isValid())
                conexao.execute(registroSemData, registro);
            else if (*lancada <= 0)
                registroSemCredito.execute(registro + QVariantList{data});
            else if (!naoIdentificado.isEmpty())
                conexao.execute(registroNaoIdentificado,
                                registro + QVariantList{data, *lancada, naoIdentificado});
            else
                registroComCredito.execute(registro + QVariantList{data, *lancada});
            lancadas.insert(l.identidade);
            if (execucao)
                ++execucao->lancadas;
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
