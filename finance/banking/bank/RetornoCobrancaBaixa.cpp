#include "finance/banking/bank/RetornoCobrancaBaixa.h"

#include "collection/Banco.h"
#include "collection/Boleto.h"
#include "collection/Titulo.h"
#include "core/FormSession.h"
#include "core/Utilities.h"
#include "finance/accounts/receivables/ReceivableSettlement.h"
#include "finance/accounts/receivables/ReceivablesData.h"
#include "finance/banking/BankingData.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"
#include "data/PostingAccounts.h"
#include "data/ServerConnections.h"
#include "data/BusinessClock.h"

#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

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

// What the run checks of a title before it writes anything: the fields a settlement or a fee
// stands on. Empty when the line is sound.
QStringList defeitos(const TTucaTitulo &t, bool liquidado, const QDate &hoje)
{
    QStringList d;
    const bool comTarifa = t.ValorDespesaCobranca.toDouble() > 0;
    if (liquidado || comTarifa) {
        if (!t.DataOcorrencia.isValid())
            d << QStringLiteral("data da ocorrência inválida ou em branco");
        else if (t.DataOcorrencia > hoje)
            d << QStringLiteral("data da ocorrência (%1) posterior a hoje")
                     .arg(t.DataOcorrencia.toString(QStringLiteral("dd/MM/yyyy")));
    }
    if (!liquidado)
        return d;
    const Currency pago = t.ValorPago.isZero() ? t.ValorRecebido : t.ValorPago;
    if (pago.toDouble() <= 0)
        d << QStringLiteral("valor pago zerado");
    const struct
    {
        const char *campo;
        double valor;
    } valores[] = {
        {"valor do título", t.ValorDocumento().toDouble()},
        {"valor pago", pago.toDouble()},
        {"valor recebido", t.ValorRecebido.toDouble()},
        {"desconto", t.ValorDesconto.toDouble()},
        {"abatimento", t.ValorAbatimento.toDouble()},
        {"juros", t.ValorMoraJuros.toDouble()},
        {"tarifa", t.ValorDespesaCobranca.toDouble()},
    };
    for (const auto &v : valores) {
        if (!std::isfinite(v.valor) || v.valor < 0)
            d << QStringLiteral("%1 inválido").arg(QString::fromUtf8(v.campo));
    }
    return d;
}

void inserirHistorico(SqlConnection &conexao, int empresa, int idReceber, const QDate &dia,
                      const QString &ocorrencia, const QTime &hora)
{
    conexao.execute(QStringLiteral("INSERT INTO HISTORICO_COBRANCA (ID, ID_EMPRESA, "
                                   "ID_LANCTO_A_RECEBER, DATA, OCORRENCIA, HORA) VALUES "
                                   "(GEN_ID(GEN_HISTORICO_COBRANCA_ID, 1), :pa0, :pa1, :pa2, "
                                   ":pa3, :pa4)"),
                    {empresa, idReceber, dia, ocorrencia, hora});
}

void anotarRecusa(Recusados *recusados, const QString &motivo, const QString &linha)
{
    if (!recusados)
        return;
    auto grupo = std::find_if(recusados->begin(), recusados->end(),
                              [&](const auto &g) { return g.first == motivo; });
    if (grupo == recusados->end())
        grupo = recusados->insert(recusados->end(), {motivo, {}});
    grupo->second << linha;
}

const QString kSemTitulo =
    QStringLiteral("Nenhum boleto desta conta tem este nosso número: nada foi baixado.");
const QString kDeVariosClientes = QStringLiteral(
    "O nosso número foi dado a lançamentos de mais de um cliente: nada foi baixado. Emita "
    "novamente os boletos desses lançamentos e baixe este pagamento à mão.");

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

Titulos::Titulos(int idBancoConta)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    QSqlQuery q = conexao.query(
        QStringLiteral("select LAR.ID, LAR.NOSSONUMERO, LAR.ID_CLIENTE, LAR.DT_VENCIMENTO, C.%1, "
                       "coalesce(LAR.ANTECIPADO, 'N') from LANCAMENTO_A_RECEBER LAR "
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
                               q.value(4).toString(),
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

Resultado processar(TTucaBoleto &boleto, int idBancoConta,
                    const std::function<void(int)> &progresso, Recusados *recusados)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const int empresa = clientSession().idEmpresa_DM;
    const int usuario = FormSession::loggedUser().id;
    const QDateTime agora = businessClock().agora();

    QSqlQuery conta = conexao.query(
        QStringLiteral("select ULTIMO_RET_COBRANCA, ID_TIPO_PGTO_COBRANCA from BANCO_CONTA "
                       "where ID = :pa0 and ID_EMPRESA = :pa1"),
        {idBancoConta, empresa});
    if (!conta.next())
        throw Error(QStringLiteral("Conta bancária não encontrada na empresa corrente."));
    // A null counter: this account never read a return.
    if (!conta.value(0).isNull() && boleto.NumeroArquivo != 0
        && conta.value(0).toInt() == boleto.NumeroArquivo)
        return Resultado::JaProcessado;
    const int tipoPagamento = conta.value(1).toInt();

    // Every line the run stands on is checked before anything is written: a date the bank's
    // file cannot mean or a payment of nothing refuses the whole file, line by line.
    const TListadeBoletos &lista = boleto.ListadeBoletos();
    {
        QStringList erros;
        for (int i = 0; i < lista.Count(); ++i) {
            const TTucaTitulo &t = *lista[i];
            const QStringList d = defeitos(t, liquidacao(t.OcorrenciaOriginal.Tipo), agora.date());
            if (!d.isEmpty())
                erros << linhaDoTitulo(t, nossoNumeroFormatado(boleto, t)) + QStringLiteral(": ")
                             + d.join(QStringLiteral("; "));
        }
        if (!erros.isEmpty())
            throw Error(QStringLiteral("O arquivo de retorno tem dados inválidos e nada foi "
                                       "gravado:\n")
                        + erros.join(QLatin1Char('\n')));
    }

    const int planoConta = postingAccounts().RetornaIDFixoPlanoConta_Conta_Receber();
    int idCaixa = bankingData().RetornaID_CaixaDiaPorUsuario(agora.date(), empresa, usuario);
    const Titulos titulos(idBancoConta);

    // What the account's receivables already hold, read once: their collection history (a
    // title settled by an earlier reading of the file is not paid twice) and their last
    // payment number.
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
        QStringLiteral("TARIFAS DE COBRANÇA - RETORNO Nº %1").arg(boleto.NumeroArquivo);
    const Field *contaPagar = clientSession().cdsConfiguracoesGerais->active()
                                  ? clientSession().cdsConfiguracoesGerais->findField(
                                        QStringLiteral("CONTA_PAGAR_ID_PLANO_CONTA"))
                                  : nullptr;
    // The fees go under the company's account of payments (the receivables' one when none is
    // fixed).
    const int planoTarifa =
        contaPagar && contaPagar->asInteger() > 0 ? contaPagar->asInteger() : planoConta;

    try {
        SqlTransaction tx(conexao);
        QSet<int> pagos;
        QDate primeiroDia, ultimoDia;
        auto dataMovimento = [&](const QDate &dia) {
            if (!primeiroDia.isValid() || dia < primeiroDia)
                primeiroDia = dia;
            if (!ultimoDia.isValid() || dia > ultimoDia)
                ultimoDia = dia;
        };
        auto lancarExtrato = [&](const QString &tipo, const QString &descricao,
                                 const QString &documento, const QDate &dia, int plano,
                                 double valor) {
            const int id = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
            conexao.execute(
                QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, "
                               "ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, "
                               "VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES "
                               "(:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, 0, :pa7, :pa8, 'S', "
                               ":pa9)"),
                {id, idBancoConta, plano, tipo, descricao.left(80), documento.left(30), dia,
                 tipo == QLatin1String("C") ? valor : 0.0, tipo == QLatin1String("C") ? 0.0 : valor,
                 agora});
            dataMovimento(dia);
            return id;
        };
        // The fees of the occurrences that settle nothing, by the day the bank charged them.
        QMap<QDate, qint64> tarifasDoDia;

        for (int i = 0; i < lista.Count(); ++i) {
            const TTucaTitulo &t = *lista[i];
            if (progresso)
                progresso(i + 1);
            const QString numero = nossoNumeroFormatado(boleto, t);
            const QString linha = linhaDoTitulo(t, numero);
            const Boleto b = titulos.boleto(numero);
            const QDate dia = t.DataOcorrencia;
            const qint64 tarifa = emCentavos(t.ValorDespesaCobranca.toDouble());
            if (!liquidacao(t.OcorrenciaOriginal.Tipo)) {
                // A file numbered 0 may have been read before: it cannot tell whether these
                // fees were debited already.
                if (tarifa > 0 && b.recusa.isEmpty() && boleto.NumeroArquivo != 0)
                    tarifasDoDia[dia] += tarifa;
                continue;
            }
            if (!b.recusa.isEmpty()) {
                anotarRecusa(recusados, b.recusa, linha);
                continue;
            }
            const QString ocorrencia = t.OcorrenciaOriginal.Descricao().left(200);
            // A title already settled from an earlier reading of this file is not paid twice,
            // nor its fee debited again.
            const bool jaLido = std::any_of(b.receber.begin(), b.receber.end(), [&](const Receber &r) {
                return historico.contains(chaveHistorico(r.id, dia, ocorrencia));
            });
            if (jaLido)
                continue;

            // Layouts that report only the amount received (Bradesco's CNAB 400 among them)
            // leave the paid value empty: the payment is then what the bank received.
            const qint64 pago =
                emCentavos(t.ValorPago.isZero() ? t.ValorRecebido.toDouble() : t.ValorPago.toDouble());
            // The rebate the bank granted is a discount of the title.
            const qint64 desconto =
                emCentavos(t.ValorDesconto.toDouble()) + emCentavos(t.ValorAbatimento.toDouble());
            const qint64 juros = emCentavos(t.ValorMoraJuros.toDouble());
            const qint64 principal = pago - juros + desconto;

            // What the receivables owe as it stands now, held until the return commits: another
            // workstation may have settled one since the file was read.
            QList<qint64> devido;
            qint64 devidoTotal = 0;
            for (const Receber &r : b.receber) {
                qint64 saldo = 0;
                try {
                    saldo = std::max<qint64>(
                        0, emCentavos(ReceivableSettlement::travarSaldoReceber(r.id, empresa)));
                } catch (const RecusaDaPostagem &) {
                    saldo = 0;
                }
                devido << saldo;
                devidoTotal += saldo;
            }
            QString recusa;
            if (devidoTotal == 0)
                recusa = ReceivableSettlement::mensagemJaSaldado();
            else if (principal > devidoTotal || principal < 0)
                recusa = ReceivableSettlement::mensagemMaiorQueSaldo();
            // The principal goes to the instalments in due-date order, each up to what it owes;
            // a payment of interest alone goes to the first instalment that owes.
            QList<int> indices;
            QList<qint64> principais;
            qint64 resta = principal;
            for (qsizetype k = 0; k < b.receber.size() && recusa.isEmpty(); ++k) {
                const qint64 parte = std::min(devido[k], resta);
                if (parte > 0 || (principal == 0 && devido[k] > 0 && indices.isEmpty())) {
                    indices << int(k);
                    principais << parte;
                    resta -= parte;
                }
            }
            QList<qint64> partesJuros = partilhar(juros, principais);
            QList<qint64> partesDesconto = partilhar(desconto, principais);
            QList<qint64> partesPago;
            for (qsizetype k = 0; k < indices.size(); ++k) {
                const qint64 v = principais[k] + partesJuros[k] - partesDesconto[k];
                if (v <= 0)
                    recusa = QStringLiteral("Os valores do título não dão um pagamento positivo "
                                            "a cada parcela: nada foi baixado.");
                partesPago << v;
            }
            if (!recusa.isEmpty()) {
                anotarRecusa(recusados, recusa, linha);
                continue;
            }

            // The money of an anticipated receivable came in when the bank anticipated it: the
            // return settles it without crediting it again.
            const double recebido = Format::roundHalfAway(t.ValorRecebido.toDouble(), 2);
            qint64 naoAntecipado = 0;
            bool algumAntecipado = false;
            for (qsizetype k = 0; k < indices.size(); ++k) {
                if (b.receber[indices[k]].antecipado)
                    algumAntecipado = true;
                else
                    naoAntecipado += partesPago[k];
            }
            double credito = recebido;
            if (algumAntecipado)
                credito = pago != 0 ? Format::roundHalfAway(recebido * double(naoAntecipado) /
                                                                double(pago),
                                                            2)
                                    : 0;
            const QString pagador = t.Sacado().NomeSacado.trimmed();
            const QString descricao =
                pagador.isEmpty() ? b.receber.first().nomeCliente : t.Sacado().NomeSacado;
            // One credit for the title, whatever the number of receivables it pays, and the
            // bank's fee beside it: reversing the title's payment takes both off.
            int idCredito = 0;
            if (credito > 0)
                idCredito = lancarExtrato(QStringLiteral("C"), descricao, numero, dia, planoConta,
                                          credito);
            if (tarifa > 0)
                lancarExtrato(QStringLiteral("D"), tarifaTexto, numero, dia, planoTarifa,
                              reais(tarifa));

            // One movement for the title: its payments go and come back together.
            const int movimento = bankingData().VincularAOCaixa(
                usuario, empresa, planoConta, agora,
                QStringLiteral("EXTRATO BANCO-") + t.Sacado().NomeSacado,
                QStringLiteral("Nosso Nº ") + t.NossoNumero(), QStringLiteral("C"), 0, 0);
            // The first movement may have opened the user's cash of the day.
            if (idCaixa == 0 && movimento != 0)
                idCaixa = bankingData().RetornaID_CaixaDiaPorUsuario(agora.date(), empresa, usuario);
            const double documento = t.ValorDocumento().toDouble();
            for (qsizetype k = 0; k < indices.size(); ++k) {
                const Receber &r = b.receber[indices[k]];
                // A title of no value has no rate to give.
                const double taxaDesconto =
                    documento != 0 ? reais(desconto) / documento * 100 : 0;
                const double taxaJuros = documento != 0 ? reais(juros) / documento * 100 : 0;
                const QDate vencimento = t.Vencimento().isValid() ? t.Vencimento() : r.vencimento;
                const int parcelaPg = ++ultimaParcela[r.id];
                conexao.execute(
                    QStringLiteral(
                        "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, "
                        "ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, "
                        "PARCELA_PG, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, TAXA_JUROS, TAXA_MULTA, "
                        "VALOR_MULTA, VALOR_DESCONTO, VALOR_JUROS, DIAS_PG, ID_BANCO_CONTA_EXTRATO) "
                        "VALUES (GEN_ID(GEN_LANCAMENTO_A_RECEBER_PG_ID, 1), :pa0, :pa1, :pa2, "
                        ":pa3, :pa4, :pa5, :pa6, :pa7, :pa8, :pa9, :pa10, 0, 0, :pa11, :pa12, "
                        ":pa13, :pa14)"),
                    {r.id, empresa, tipoPagamento, usuario, movimento,
                     movimento == 0 ? 0 : idCaixa, parcelaPg, dia, reais(partesPago[k]),
                     Format::roundHalfAway(taxaDesconto, 4), Format::roundHalfAway(taxaJuros, 4),
                     reais(partesDesconto[k]), reais(partesJuros[k]),
                     DiasEntreDatas(vencimento, dia), idCredito});
                inserirHistorico(conexao, empresa, r.id, dia, ocorrencia, agora.time());
                historico.insert(chaveHistorico(r.id, dia, ocorrencia));
                pagos.insert(r.id);
            }
        }

        for (auto it = tarifasDoDia.constBegin(); it != tarifasDoDia.constEnd(); ++it)
            lancarExtrato(QStringLiteral("D"), tarifaTexto,
                          QStringLiteral("RETORNO %1").arg(boleto.NumeroArquivo), it.key(),
                          planoTarifa, reais(it.value()));

        QList<int> ids(pagos.begin(), pagos.end());
        std::sort(ids.begin(), ids.end());
        // The totals are read from the payments this transaction wrote.
        for (const int id : ids) {
            receivablesData().SelecionarLancamento_Receber_Cupom_PG(id, empresa);
            if (!receivablesData().RecalcularTotaisLancamento_A_Receber(id))
                abortSilently(); // the update told the user
        }
        // Every day from the first occurrence on gets its saved balance rebuilt.
        if (primeiroDia.isValid()) {
            const QDate salvo = bankingData().UltimoDiaSaldoConta(idBancoConta);
            bankingData().GravaSaldoContaDia(
                primeiroDia, salvo.isValid() && salvo > ultimoDia ? salvo : ultimoDia,
                QStringLiteral(" and bc.ID = %1 and bc.ID_EMPRESA = %2").arg(idBancoConta).arg(empresa),
                false);
        }
        conexao.execute(
            QStringLiteral("update BANCO_CONTA set ULTIMO_RET_COBRANCA = :pa0 where ID = :pa1"),
            {boleto.NumeroArquivo, idBancoConta});
        tx.commit();
    } catch (const AbortError &) {
        return Resultado::Cancelado;
    }
    return Resultado::Concluido;
}

} // namespace RetornoCobrancaBaixa
