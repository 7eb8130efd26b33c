// Customers' cheques of the selected company and their follow-up rows (returned, the payments
// on a returned cheque, passed on), the sums of a customer's credit analysis, the totals of a
// returned cheque's payments, and the rule that refuses a cheque already registered.
#include "data/DMClient.h"

#include "data/UserFeedback.h"
#include "platform/Format.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// Reads a column as a number, with 0 for an empty record. A sum or average over no rows is null in
// SQL and becomes 0 here as well. A column name the record lacks also gives 0 and no error, so the
// names passed must match the aliases of the query.
double valor(const QSqlRecord &linha, const char *coluna)
{
    return linha.isEmpty() ? 0 : linha.value(QLatin1String(coluna)).toDouble();
}

} // namespace

bool TDMClient::SelecionarChequeExterno(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    // The company number is filled in before the caller's texts are joined on, so a percent sign
    // in them, as in a "like" pattern, is not taken for a placeholder. pSqlCompl starts with "and"
    // or is empty.
    return openSelection(cdsCheque_Externo,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO  where 1=1 "
                                        " and ID_EMPRESA = %1")
                                 .arg(idEmpresa_DM)
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Cheque Externo"));
}

// RecalcularTotaisCheque_Externo_Devolvido looks at the dataset opened here: it reads the payments
// again only when this one is open and has a row.
bool TDMClient::SelecionarChequeExternoDevolvidoID(int iID)
{
    return openSelection(cdsCheque_Externo_Devolvido,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO_DEVOLVIDO "
                                        " where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(idEmpresa_DM),
                         {}, QStringLiteral("Cheque Externo Devolvido ID"));
}

// Loads the payments that RecalcularTotaisCheque_Externo_Devolvido adds up. iID is the number of
// the cheque itself, not of its returned row.
bool TDMClient::SelecionarChequeExternoDevolvido_PG(int iID)
{
    return openSelection(cdsCheque_Externo_Dev_Pagto,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO_DEV_PAGTO "
                                        " where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(idEmpresa_DM),
                         {}, QStringLiteral("Cheque Externo Devolvido Pagamentos"));
}

bool TDMClient::SelecionarChequeExternoRepassadoID(int iID)
{
    return openSelection(cdsCheque_Externo_Repassado,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO_REPASSADO "
                                        " where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(idEmpresa_DM),
                         {}, QStringLiteral("Cheque Externo Repassado ID"));
}

// Gives the highest instalment number already paid on a returned cheque, not the next free one:
// instalments 1, 2 and 3 give 3. With no payments Max is null and toInt makes it 0, so adding 1
// yields the first instalment.
int TDMClient::SelecionarCheque_Externo_Dev_PG_MAX(int iID)
{
    UserFeedback::Busy wait;
    try {
        return connection()
            ->value(QStringLiteral(" Select Max(PARCELA_PG)as Parcela "
                                   " From CHEQUE_EXTERNO_DEV_PAGTO "
                                   "  Where  ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                        .arg(iID)
                        .arg(idEmpresa_DM))
            .toInt();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("MAX- Cheque Cliente Devolvido Pagto."), e.message());
        // A failed query also answers 0, after the message, so the caller cannot tell it from a
        // cheque without payments.
        return 0;
    }
}

bool TDMClient::PegaSomaChequeExterno(const QString &pSqlCompl, double &dSomaValor,
                                      double &dMediaPrazo, int &iQtd)
{
    // The results are cleared before the query, so a caller that ignores a false return reads
    // zeros and not values left from an earlier call.
    dSomaValor = dMediaPrazo = 0;
    iQtd = 0;
    UserFeedback::Busy wait;
    try {
        // The average is taken over the cheques and is not weighted by their value: terms of 30
        // and 60 give 45 even when the second cheque is far larger.
        QSqlQuery q = connection()->query(
            QStringLiteral(" Select Sum(VALOR)As SomaValor, Count(id)as ContaQtd  ,"
                           " Avg((vencimento-emissao))as MediaPrazo   from CHEQUE_EXTERNO "
                           " Where 1=1  and ID_EMPRESA = %1")
                .arg(idEmpresa_DM)
            + pSqlCompl);
        const QSqlRecord linha = q.next() ? q.record() : QSqlRecord();
        dSomaValor = valor(linha, "SOMAVALOR");
        dMediaPrazo = valor(linha, "MEDIAPRAZO");
        iQtd = int(valor(linha, "CONTAQTD"));
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Soma Valores - Cheques de Clientes."), e.message());
        return false;
    }
}

// Works like PegaSomaChequeExterno, but over cheques joined to their returned rows, so a cheque
// that was not returned is left out. The sums rely on one returned row per cheque: with two, its
// VALOR and its count would enter twice. Conditions on ID_EMPRESA need an alias, because both
// tables have that column.
bool TDMClient::PegaSomaChequeExternoDevolvido(const QString &pSqlCompl, double &dSomaValor,
                                               double &dMediaPrazo, double &dPago,
                                               double &dMulta, double &dJuros,
                                               double &dDesconto, int &iQtd)
{
    dSomaValor = dMediaPrazo = dPago = dMulta = dJuros = dDesconto = 0;
    iQtd = 0;
    UserFeedback::Busy wait;
    try {
        // The caller's condition names the cheque as ch.
        QSqlQuery q = connection()->query(
            QStringLiteral(" Select Sum(ch.VALOR)As SomaValor, Count(ch.id)as ContaQtd  ,"
                           " Avg((ch.vencimento-ch.emissao))as MediaPrazo   ,"
                           " sum(chdev.total_pago)as SomaValorPagoDev  ,"
                           " sum(chdev.total_multa)as SomaMultaDev  ,"
                           " sum(chdev.total_juros)as SomaJurosDev  ,"
                           " sum(chdev.total_desconto)as SomaDescontoDev "
                           " from Cheque_Externo ch, cheque_externo_devolvido chdev "
                           "  Where ch.id = chdev.id_cheque_externo "
                           " and ch.id_empresa = chdev.id_empresa  and ch.ID_EMPRESA = %1")
                .arg(idEmpresa_DM)
            + pSqlCompl);
        const QSqlRecord linha = q.next() ? q.record() : QSqlRecord();
        dSomaValor = valor(linha, "SOMAVALOR");
        dMediaPrazo = valor(linha, "MEDIAPRAZO");
        iQtd = int(valor(linha, "CONTAQTD"));
        dPago = valor(linha, "SOMAVALORPAGODEV");
        dMulta = valor(linha, "SOMAMULTADEV");
        dJuros = valor(linha, "SOMAJUROSDEV");
        dDesconto = valor(linha, "SOMADESCONTODEV");
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Soma Valores - Cheques de Clientes Devolvido."),
                       e.message());
        return false;
    }
}

// Adds up the payments of a returned cheque and passes the totals on to be stored. When no
// returned cheque is loaded, the rows already in cdsCheque_Externo_Dev_Pagto are summed as they
// stand, so they must belong to pID.
void TDMClient::RecalcularTotaisCheque_Externo_Devolvido(int pID)
{
    // The payments are read again when the returned cheque is loaded: the caller has just
    // saved or removed one.
    if (cdsCheque_Externo_Devolvido->active() && !cdsCheque_Externo_Devolvido->isEmpty())
        SelecionarChequeExternoDevolvido_PG(pID);
    ClientDataSet *pagtos = cdsCheque_Externo_Dev_Pagto;
    double pago = 0, juros = 0, multa = 0, desconto = 0;
    int quantidade = 0;
    QDate ultimo;
    // With the dataset closed the loop is skipped, and zeros, a count of 0 and an invalid date are
    // passed on, the same as for a cheque without payments.
    if (pagtos->active()) {
        // The loop moves the dataset's own cursor, so bound controls are held still until
        // enableControls below; the two calls must stay paired.
        pagtos->disableControls();
        for (pagtos->first(); !pagtos->eof(); pagtos->next()) {
            pago += pagtos->fieldByName(QStringLiteral("VALOR"))->asFloat();
            juros += pagtos->fieldByName(QStringLiteral("VALOR_JUROS"))->asFloat();
            multa += pagtos->fieldByName(QStringLiteral("VALOR_MULTA"))->asFloat();
            desconto += pagtos->fieldByName(QStringLiteral("VALOR_DESCONTO"))->asFloat();
            // The payments made, and the latest day one was made, whatever order they come in.
            ++quantidade;
            const QDate dia = pagtos->fieldByName(QStringLiteral("DT_PAGAMENTO"))->asDate();
            // Payments dated the 10th, the 3rd and the 20th leave ultimo at the 10th, the 10th and
            // then the 20th. A payment without a date still counts in the sums but does not touch
            // ultimo.
            if (dia.isValid() && (!ultimo.isValid() || dia > ultimo))
                ultimo = dia;
        }
        // The position held before the loop is not restored; the cursor ends on the first payment.
        pagtos->first();
        pagtos->enableControls();
    }
    // Rounding once, after the sum, removes the binary remainder of adding doubles: 0.1 + 0.2
    // comes out slightly above 0.3 and is passed as 0.30. The four amounts go in the order fine,
    // interest, discount, paid, which differs from the order of the sums above, and a swap would
    // still compile.
    AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(
        pID, quantidade, Format::roundHalfAway(multa, 2), Format::roundHalfAway(juros, 2),
        Format::roundHalfAway(desconto, 2), Format::roundHalfAway(pago, 2), ultimo);
}

// Answers true only when another cheque with the same account, number, branch, bank and holder's
// document is found, and warns the user first. False covers no match, the cheque being edited, an
// unknown column, an unusable number and a failed query; the last three show a message of their
// own.
bool TDMClient::VerificaChequeExternoCadastrado(const QString &sCampo, const QString &sCPFouCNPJ,
                                                const QString &sNumConta,
                                                const QString &sAgencia,
                                                const QString &sNumCheque, int iID_Banco, int iID,
                                                const QString &sSQLComplemento)
{
    const QString title = QStringLiteral("Verifica Cheque Externo Cadastrado");
    // The holder's document is one of two columns; the typed values are bound. The company is
    // not part of the rule: the same cheque cannot come in twice through two companies.
    const QString campo = sCampo.trimmed().toUpper();
    // A column name cannot be bound as a parameter and goes into the SQL as text, so nothing but
    // these two names is let through. Case and outer spaces do not matter: " cpf " is accepted as
    // CPF.
    if (campo != QLatin1String("CPF") && campo != QLatin1String("CNPJ")) {
        reportSqlError(title, QStringLiteral("Campo desconhecido: %1").arg(sCampo));
        return false;
    }
    bool numerico = false;
    // NUM_CHEQUE is compared as a number, so "001234" finds cheque 1234. An empty text, one with
    // letters or dashes, or a number too large for an int fails the conversion and stops the
    // check.
    const int numero = sNumCheque.trimmed().toInt(&numerico);
    if (!numerico) {
        reportSqlError(title, QStringLiteral("Número de cheque inválido: %1").arg(sNumCheque));
        return false;
    }
    UserFeedback::Busy wait;
    int id = 0;
    QString nome, vencimento, quanto;
    try {
        // A typed text longer than its column is simply not there (bound as the column's own
        // type, the engine would refuse it as a truncation instead of finding nothing).
        openValueQuery(QStringLiteral(" Select ID,CPF,CNPJ,CORRENTISTA,VALOR,VENCIMENTO,EMISSAO "
                                      " From CHEQUE_EXTERNO "
                                      " Where NUM_CONTA = cast(:pa0 as varchar(255)) "
                                      " And NUM_CHEQUE = :pa1 "
                                      " And AGENCIA = cast(:pa2 as varchar(255)) "
                                      " And ID_BANCO = :pa3  And %1 = cast(:pa4 as varchar(255))")
                               .arg(campo)
                           + sSQLComplemento,
                       {sNumConta, numero, sAgencia, iID_Banco, sCPFouCNPJ});
        if (sds_Con_2Camadas->isEmpty()) {
            sds_Con_2Camadas->close();
            return false;
        }
        // The values are copied out so that the shared query dataset can be closed before the
        // message appears, while the user may take any time to answer.
        id = sds_Con_2Camadas->fieldByName(QStringLiteral("ID"))->asInteger();
        nome = sds_Con_2Camadas->fieldByName(QStringLiteral("CORRENTISTA"))->asString();
        vencimento = Format::formatDate(
            QStringLiteral("dd/mm/yyyy"),
            sds_Con_2Camadas->fieldByName(QStringLiteral("VENCIMENTO"))->asDate());
        quanto = Format::formatFloat(
            QStringLiteral("#,##0.00"),
            sds_Con_2Camadas->fieldByName(QStringLiteral("VALOR"))->asFloat());
        sds_Con_2Camadas->close();
    } catch (const Error &e) {
        // An error can strike with the dataset open, so it is closed on this path too, before the
        // message.
        sds_Con_2Camadas->close();
        reportSqlError(title, e.message());
        return false;
    }
    // The cheque being edited finds itself.
    if (id == iID)
        return false;
    UserFeedback::bringApplicationToFront();
    // The three texts are filled in by a single arg call, so a holder's name that contains
    // something like %2 is shown as typed and not replaced.
    UserFeedback::warning(QStringLiteral("Cheque já cadastrado :\nID : %1\nVencimento : %2\n"
                                         "Valor : %3\nNome : %4")
                              .arg(id)
                              .arg(vencimento, quanto, nome));
    return true;
}
