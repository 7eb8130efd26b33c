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

double centavos(double v)
{
    return Format::roundHalfAway(v, 2);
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

// A title's interest or discount shared among the receivables of a grouped boleto in
// proportion to what each owes; the last one takes the cents left over, so the shares add up.
QList<double> partilhar(double total, const QList<Receber> &receber)
{
    QList<double> partes;
    double soma = 0;
    for (const Receber &r : receber)
        soma += std::max(0.0, r.saldo);
    double dado = 0;
    for (qsizetype i = 0; i < receber.size(); ++i) {
        double parte;
        if (i == receber.size() - 1)
            parte = centavos(total - dado);
        else if (soma > 0)
            parte = centavos(total * std::max(0.0, receber[i].saldo) / soma);
        else
            parte = centavos(total / double(receber.size()));
        dado = centavos(dado + parte);
        partes << parte;
    }
    return partes;
}

// Why the title's receivables cannot take the bank's payment, empty when they can: a receivable
// that owes nothing any more, or principal (what was paid less interest, plus discount) above
// what they owe together. Each receivable's row is held until the return commits.
QString recusaDoTitulo(const QList<Receber> &receber, int empresa, double principal)
{
    qint64 devido = 0;
    bool saldado = false;
    for (const Receber &r : receber) {
        try {
            devido += qRound64(ReceivableSettlement::travarSaldoReceber(r.id, empresa) * 100);
        } catch (const RecusaDaPostagem &) {
            saldado = true;
        }
    }
    if (saldado)
        return ReceivableSettlement::mensagemJaSaldado();
    if (qRound64(centavos(principal) * 100) > devido)
        return ReceivableSettlement::mensagemMaiorQueSaldo();
    return {};
}

// What each receivable of a title is paid: its balance with its share of the interest, less
// its share of the discount, so that each one ends at exactly zero; the last one takes what the
// bank paid beyond (or short of) the others, so the payments add up to the title's.
QList<double> pagamentosDoTitulo(double pago, const QList<Receber> &receber,
                                 const QList<double> &juros, const QList<double> &desconto)
{
    QList<double> partes;
    double dado = 0;
    for (qsizetype i = 0; i < receber.size(); ++i) {
        const double parte = i == receber.size() - 1
                                 ? centavos(pago - dado)
                                 : centavos(receber[i].saldo + juros[i] - desconto[i]);
        dado = centavos(dado + parte);
        partes << parte;
    }
    return partes;
}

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
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral("select LAR.ID, LAR.VALOR, LAR.NOSSONUMERO, C.%1, LAR.VALOR + "
                       "coalesce(LAR.TOTAL_JUROS, 0) + coalesce(LAR.TOTAL_MULTA, 0) + "
                       "coalesce(LAR.TOTAL_OUTROS, 0) + coalesce(LAR.TOTAL_HONORARIOS, 0) - "
                       "coalesce(LAR.TOTAL_DESCONTO, 0) - coalesce(LAR.TOTAL_PAGO, 0), "
                       "coalesce(LAR.ANTECIPADO, 'N') from LANCAMENTO_A_RECEBER LAR "
                       "left join CLIENTE C on C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA "
                       "where LAR.ID_EMPRESA = :pa0 and LAR.ID_BANCO_CONTA = :pa1 "
                       "and LAR.NOSSONUMERO is not null order by C.%1, LAR.ID")
            .arg(nomeColuna()),
        {clientSession().idEmpresa_DM, idBancoConta});
    while (q.next()) {
        const QString n = chave(q.value(2).toString());
        if (n.isEmpty())
            continue;
        m_porNumero[n].append({q.value(0).toInt(), q.value(1).toDouble(), q.value(3).toString(),
                               centavos(q.value(4).toDouble()),
                               q.value(5).toString().trimmed() == QLatin1String("S")});
    }
}

QList<Receber> Titulos::porNossoNumero(const QString &nossoNumero) const
{
    return m_porNumero.value(chave(nossoNumero));
}

QString Titulos::nomeCliente(const QString &nossoNumero) const
{
    const QList<Receber> r = porNossoNumero(nossoNumero);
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
        // The bank's fees of the file's titles, by the day it charged them: whatever the
        // occurrence, the bank takes them from the account.
        QMap<QDate, double> tarifas;
        const TListadeBoletos &lista = boleto.ListadeBoletos();
        for (int i = 0; i < lista.Count(); ++i) {
            const TTucaTitulo &t = *lista[i];
            if (progresso)
                progresso(i + 1);
            if (const double tarifa = centavos(t.ValorDespesaCobranca.toDouble()); tarifa > 0) {
                const QDate dia = t.DataOcorrencia.isValid() ? t.DataOcorrencia : agora.date();
                tarifas[dia] = centavos(tarifas.value(dia) + tarifa);
            }
            if (!liquidacao(t.OcorrenciaOriginal.Tipo))
                continue;
            const QString numero = nossoNumeroFormatado(boleto, t);
            const QList<Receber> todos = titulos.porNossoNumero(numero);
            if (todos.isEmpty())
                continue;
            const QDate dia = t.DataOcorrencia;
            const QString ocorrencia = t.OcorrenciaOriginal.Descricao().left(200);
            // A title already settled from an earlier reading of this file is not paid twice.
            QList<Receber> receber;
            for (const Receber &r : todos)
                if (!historico.contains(chaveHistorico(r.id, dia, ocorrencia)))
                    receber << r;
            if (receber.isEmpty())
                continue;

            const double documento = t.ValorDocumento().toDouble();
            // Layouts that report only the amount received (Bradesco's CNAB 400 among them)
            // leave the paid value empty: the payment is then what the bank received.
            const double pago = t.ValorPago.isZero() ? t.ValorRecebido.toDouble() : t.ValorPago.toDouble();
            // The rebate the bank granted is a discount of the title: liquidated, it owes
            // nothing more.
            const double desconto =
                centavos(t.ValorDesconto.toDouble() + t.ValorAbatimento.toDouble());
            const double juros = t.ValorMoraJuros.toDouble();
            // A title of no value has no rate to give.
            const double taxaDesconto = documento != 0 ? desconto / documento * 100 : 0;
            const double taxaJuros = documento != 0 ? juros / documento * 100 : 0;
            const QList<double> partesDesconto = partilhar(desconto, receber);
            const QList<double> partesJuros = partilhar(juros, receber);
            const QList<double> partesPago =
                pagamentosDoTitulo(centavos(pago), receber, partesJuros, partesDesconto);
            const QString pagador = t.Sacado().NomeSacado.trimmed();
            // The money of an anticipated receivable came in when the bank anticipated it:
            // the return settles it without crediting it again.
            const double recebido = centavos(t.ValorRecebido.toDouble());
            double naoAntecipado = 0;
            bool algumAntecipado = false;
            for (qsizetype k = 0; k < receber.size(); ++k) {
                if (receber[k].antecipado)
                    algumAntecipado = true;
                else
                    naoAntecipado += partesPago[k];
            }
            double credito = recebido;
            if (algumAntecipado)
                credito = pago != 0 ? centavos(recebido * naoAntecipado / pago) : 0;

            // One credit for the title, whatever the number of receivables it pays. A title of
            // one receivable names it in the payment, so reversing the payment takes it off.
            int idCredito = 0;
            if (credito > 0) {
                idCredito = serverConnections().GenID(QStringLiteral("BANCO_CONTA_EXTRATO"));
                conexao.execute(
                    QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, "
                                   "ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, "
                                   "VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES "
                                   "(:pa0, :pa1, :pa2, 'C', :pa3, :pa4, :pa5, 0, :pa6, 0, 'S', "
                                   ":pa7)"),
                    {idCredito, idBancoConta, planoConta,
                     (pagador.isEmpty() ? titulos.nomeCliente(numero) : t.Sacado().NomeSacado).left(80),
                     numero.left(30), dia, credito, agora});
                dataMovimento(dia);
            }
            const int linkCredito = receber.size() == 1 ? idCredito : 0;

            // What the receivables owe as it stands now, held until the return commits: another
            // workstation may have settled one since the file was read.
            const QString recusa = recusaDoTitulo(receber, empresa, pago - juros + desconto);
            if (!recusa.isEmpty() && recusados) {
                auto grupo = std::find_if(recusados->begin(), recusados->end(),
                                          [&](const auto &g) { return g.first == recusa; });
                if (grupo == recusados->end())
                    grupo = recusados->insert(recusados->end(), {recusa, {}});
                grupo->second << numero;
            }

            for (qsizetype k = 0; k < receber.size() && recusa.isEmpty(); ++k) {
                const Receber &r = receber[k];
                const int movimento = bankingData().VincularAOCaixa(
                    usuario, empresa, planoConta, agora,
                    QStringLiteral("EXTRATO BANCO-") + t.Sacado().NomeSacado,
                    QStringLiteral("Nosso Nº ") + t.NossoNumero(), QStringLiteral("C"), 0, 0);
                // The first movement may have opened the user's cash of the day.
                if (idCaixa == 0 && movimento != 0)
                    idCaixa = bankingData().RetornaID_CaixaDiaPorUsuario(agora.date(), empresa, usuario);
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
                    {r.id, empresa,
                     tipoPagamento, usuario, movimento, movimento == 0 ? 0 : idCaixa, parcelaPg,
                     dia, partesPago[k], Format::roundHalfAway(taxaDesconto, 4),
                     Format::roundHalfAway(taxaJuros, 4), partesDesconto[k], partesJuros[k],
                     DiasEntreDatas(t.Vencimento(), dia), linkCredito});
                conexao.execute(
                    QStringLiteral("INSERT INTO HISTORICO_COBRANCA (ID, ID_EMPRESA, "
                                   "ID_LANCTO_A_RECEBER, DATA, OCORRENCIA, HORA) VALUES "
                                   "(GEN_ID(GEN_HISTORICO_COBRANCA_ID, 1), :pa0, :pa1, :pa2, "
                                   ":pa3, :pa4)"),
                    {empresa, r.id, dia, ocorrencia, agora.time()});
                historico.insert(chaveHistorico(r.id, dia, ocorrencia));
                pagos.insert(r.id);
            }
            // A title passed over keeps its occurrence in the history all the same.
            for (qsizetype k = 0; k < receber.size() && !recusa.isEmpty(); ++k) {
                const int idReceber = receber[k].id;
                conexao.execute(
                    QStringLiteral("INSERT INTO HISTORICO_COBRANCA (ID, ID_EMPRESA, "
                                   "ID_LANCTO_A_RECEBER, DATA, OCORRENCIA, HORA) VALUES "
                                   "(GEN_ID(GEN_HISTORICO_COBRANCA_ID, 1), :pa0, :pa1, :pa2, "
                                   ":pa3, :pa4)"),
                    {empresa, idReceber, dia, ocorrencia, agora.time()});
                historico.insert(chaveHistorico(idReceber, dia, ocorrencia));
            }
        }

        // The fees: a debit a day under the company's account of payments (the receivables'
        // one when none is fixed), so the statement holds what the bank's does.
        if (!tarifas.isEmpty()) {
            const Field *fixa = clientSession().cdsConfiguracoesGerais->active()
                                    ? clientSession().cdsConfiguracoesGerais->findField(
                                          QStringLiteral("CONTA_PAGAR_ID_PLANO_CONTA"))
                                    : nullptr;
            const int planoTarifa = fixa && fixa->asInteger() > 0 ? fixa->asInteger() : planoConta;
            for (auto it = tarifas.constBegin(); it != tarifas.constEnd(); ++it) {
                conexao.execute(
                    QStringLiteral("INSERT INTO BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, "
                                   "ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, DATA, NUM_CHEQUE, "
                                   "VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) VALUES "
                                   "(GEN_ID(GEN_BANCO_CONTA_EXTRATO_ID, 1), :pa0, :pa1, 'D', :pa2, "
                                   ":pa3, :pa4, 0, 0, :pa5, 'S', :pa6)"),
                    {idBancoConta, planoTarifa,
                     QStringLiteral("TARIFAS DE COBRANÇA - RETORNO Nº %1")
                         .arg(boleto.NumeroArquivo),
                     QStringLiteral("RETORNO %1").arg(boleto.NumeroArquivo), it.key(), it.value(),
                     agora});
                dataMovimento(it.key());
            }
        }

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
