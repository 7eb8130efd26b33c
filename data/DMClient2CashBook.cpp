// The cash book of the second module: the cash of the day of each company and user, the
// movements settlements post into it and take out again, and the cash selectors and sums the
// cash screens and the cash-flow summary read.
#include "data/DMClient2.h"

#include "data/CaixaDoDia.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"

namespace {

// Shared by CaixaFechado and CaixaFechadoData, so both checks hand openSelection the same title.
const QString kTituloCaixaFechado = QStringLiteral("Retorno Caixa Fechado ou Aberto ");

// The cash book's own message window: modal, with its OK button, on a coloured panel.
void mostrarAvisoCaixa(const QString &texto, const QColor &cor)
{
    UserFeedback::bringApplicationToFront();
    UserFeedback::WindowLook look;
    look.text = texto;
    look.secondLine = QStringLiteral("Korva - Brenta");
    look.module = QStringLiteral("Modulo - CAIXA TESOURARIA");
    look.okButton = true;
    look.panel = cor;
    UserFeedback::showModal(look);
}

// Only tells the user and then returns normally. A caller that must not go on has to follow it
// with abortSilently, as VincularAOCaixa and DesvincularAOCaixa do.
void avisarCaixaFechado()
{
    mostrarAvisoCaixa(QStringLiteral("Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o "
                                     "Usuário !!!\n(Para efetuar este procedimento o mesmo tem "
                                     "que ser aberto ou reaberto.)"),
                      Qt::yellow);
}

// Keeps two decimals even for round amounts, so 12.5 goes into the audit text with its trailing
// zero.
QString valor2Casas(double valor)
{
    return Format::formatFloat(QStringLiteral("0.00"), valor);
}

// The default number text of the audit rows (decimal comma).
QString valorTexto(double valor)
{
    // The replacement touches every point in the text, so it fits only text without thousands
    // separators.
    return Format::generalText(valor).replace(QLatin1Char('.'), Format::kDecimalSeparator);
}

} // namespace

// A valid m_fixedNow takes the place of the clock. The opening time of an automatic cash and the
// time of the audit rows both come from here, so new code in the cash book that stamps a time
// should call this too.
QDateTime TDMClient2::agora() const
{
    return m_fixedNow.isValid() ? m_fixedNow : QDateTime::currentDateTime();
}

// Gives the trimmed text of one field of the general settings, loading them on first use. Settings
// that cannot be read, an empty table and an unknown field all give an empty text, so a caller
// comparing with "N" takes them as "not N" and opens no automatic cash.
QString TDMClient2::configuracaoGeral(const char *campo) const
{
    ClientDataSet *config = DMClient->cdsConfiguracoesGerais;
    // Loads only when the dataset is closed; one that is already open is read as it stands. The
    // state is tested again afterwards because the load itself may have failed.
    if (!config->active())
        DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    if (!config->active() || config->isEmpty())
        return {};
    const Field *f = config->findField(QString::fromLatin1(campo));
    // Trimmed because a fixed-width column pads its text with blanks, which would defeat an exact
    // comparison.
    return f ? f->asString().trimmed() : QString();
}

// --- the cash of the day -----------------------------------------------------------------------

bool TDMClient2::CaixaFechado(int iIDUsuario, int iIDEmpresa, int iIDCaixa)
{
    // The placeholder cash 0 stands for settlements that skip the cash: always usable,
    // although its row is closed.
    if (iIDCaixa == 0)
        return true;
    // This dataset is shared by many methods of the class, so each result has to be read out
    // before another method that uses it is called.
    ClientDataSet *ds = sds_Exec_2Camadas;
    const bool found = openSelection(ds,
                                     QStringLiteral(" Select FECHADO  from CAIXA "
                                                    " Where ID = :pa0  and ID_Empresa = :pa1 "
                                                    " and ID_USUARIO = :pa2 "),
                                     {iIDCaixa, iIDEmpresa, iIDUsuario}, kTituloCaixaFechado);
    // A dataset still closed here means the query failed. The answer is then "not usable", so a
    // database error stops the operation instead of letting it through.
    if (!ds->active())
        return false;
    // Despite the method's name, true means the cash can be used. Only "S" blocks it: "N", an
    // empty flag and a cash with no row all give true. The flag is read before the close below,
    // while the row is still there.
    const bool usavel =
        !found
        || ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() != QLatin1String("S");
    ds->close();
    return usavel;
}

// True means the day can take movements, again the opposite of the name. It is more than a test:
// with no cash for the day and the treasury cash switched off in the settings, it opens one and
// answers true if that worked. A closed cash, a failed query, or a missing cash that the user has
// to open himself gives false.
bool TDMClient2::CaixaFechadoData(int iIDUsuario, int iIDEmpresa, const QDate &dtData)
{
    ClientDataSet *ds = sds_Exec_2Camadas;
    const bool found =
        openSelection(ds,
                      QStringLiteral(" Select FECHADO  from CAIXA "
                                     " Where ID_Empresa = :pa0  and ID_USUARIO = :pa1 "
                                     " and DATA = :pa2 "),
                      {iIDEmpresa, iIDUsuario, dtData}, kTituloCaixaFechado);
    if (!ds->active())
        return false;
    if (found) {
        const bool aberto =
            ds->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed() != QLatin1String("S");
        ds->close();
        return aberto;
    }
    // Closed first because IncluirCaixaAutomatico reads the new key through this same dataset.
    ds->close();
    // Only an explicit "N" allows the automatic cash. An empty or unreadable setting falls through
    // to false, and the user has to open the cash. RetornaID_CaixaDiaPorUsuario applies the same
    // rule, and the two must stay alike.
    if (configuracaoGeral("UTILIZA_CAIXA_TESOURARIA") == QLatin1String("N"))
        return IncluirCaixaAutomatico(dtData, iIDEmpresa, iIDUsuario) != 0;
    return false;
}

// True means the movement is still in the cash, found by its key, company and cash together.
// DesvincularAOCaixa takes false to mean that it was booked straight to a bank statement. The user
// plays no part in the search, and the selected amounts are not used.
bool TDMClient2::Caixa_Movimento_No_Banco(int iIDUsuario, int iIDEmpresa, int iIDCaixa,
                                          int iIDCaixaMovimento)
{
    Q_UNUSED(iIDUsuario);
    return selectExists(sds_Exec_2Camadas,
                        QStringLiteral(" Select VALOR_CREDITO, VALOR_DEBITO  From CAIXA_MOVIMENTO "
                                       " Where ID = :pa0  and ID_Empresa = :pa1 "
                                       " and ID_CAIXA = :pa2 "),
                        {iIDCaixaMovimento, iIDEmpresa, iIDCaixa},
                        QStringLiteral("Retorno Caixa Movimento Banco S/N "));
}

// Opens a cash for the day and returns its key, or 0 when the insert failed. It does not look for
// an existing cash, so callers must first have made sure that the day has none; both callers here
// do so with their own query.
int TDMClient2::IncluirCaixaAutomatico(const QDate &dData, int iID_Empresa, int iID_Usuario)
{
    const QString titulo = QStringLiteral("Abrir o caixa automaticamente.");
    // The automatic cash starts from zero: it never carries the previous day's balance. The
    // key comes from the table's trigger.
    if (!runStatement(QStringLiteral(
                          " Insert Into CAIXA (id_empresa, id_usuario, data, hora_abertura,"
                          " tipo_caixa, moeda, dinheiro, cheque_avista, saldo_inicial,"
                          " saldo_final, credito_movimento, debito_movimento,"
                          " faturamento_dinheiro, diferenca, fechado) "
                          " Values (:pa0, :pa1, :pa2, :pa3, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'N') "),
                      {iID_Empresa, iID_Usuario, dData, agora().time()}, titulo))
        return 0;
    // The insert does not hand back the key, so the row is found again by the company, user and
    // day just written. Should several match, the lowest key comes first.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select c.id  from caixa c  where c.id_empresa = :pa0 "
                                      " and c.id_usuario = :pa1  and c.data = :pa2 "
                                      " order by c.id "),
                       {iID_Empresa, iID_Usuario, dData}, QStringLiteral("ID"), titulo)
        .toInt();
}

// Looks across all users of the company and returns the lowest key of the day, or 0 when there is
// none. Unlike RetornaID_CaixaDiaPorUsuario it never opens a cash.
int TDMClient2::RetornaID_CaixaDia(const QDate &dData, int iID_Empresa)
{
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                                      " and ID_Empresa = :pa1  order by ID "),
                       {dData, iID_Empresa}, QStringLiteral("ID"),
                       QStringLiteral("Retorno Caixa ID Dia "))
        .toInt();
}

// Finds the user's cash of the day whether it is open or closed: FECHADO is not looked at. Code
// that posts must therefore ask CaixaFechadoData first, as VincularAOCaixa does. When no cash
// exists, it may open one under the same setting.
int TDMClient2::RetornaID_CaixaDiaPorUsuario(const QDate &dData, int iID_Empresa, int iID_Usuario)
{
    ClientDataSet *ds = sds_Exec_2Camadas;
    const bool found = openSelection(ds,
                                     QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                                                    " and ID_Empresa = :pa1  and ID_USUARIO = :pa2 "
                                                    " order by ID "),
                                     {dData, iID_Empresa, iID_Usuario},
                                     QStringLiteral("Retorno Caixa ID Dia por Usuário "));
    // A database error is no reason to open a second cash of the day.
    if (!ds->active())
        return 0;
    if (found) {
        // The key is copied before the close, since the row's fields cannot be read afterwards.
        const int id = ds->fieldByName(QStringLiteral("ID"))->asInteger();
        ds->close();
        return id;
    }
    ds->close();
    if (configuracaoGeral("UTILIZA_CAIXA_TESOURARIA") == QLatin1String("N"))
        return IncluirCaixaAutomatico(dData, iID_Empresa, iID_Usuario);
    return 0;
}

// --- movements ---------------------------------------------------------------------------------

int TDMClient2::VincularAOCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta,
                                const QDateTime &dtDataHora, const QString &sDescricao,
                                const QString &sNumDoc, const QString &sTipoCD, double dVCredito,
                                double dVDebito)
{
    // Only the day chooses the cash, while the movement keeps the full time in DATA_HORA. A
    // settlement at 23:59 still belongs to the cash of that day.
    const QDate dia = dtDataHora.date();
    // This check has to come before the key lookup: it refuses a closed cash, which the lookup
    // would return like an open one, and it opens the automatic cash when the settings ask for it.
    if (!CaixaFechadoData(idUsuario, iIDEmpresa, dia)) {
        avisarCaixaFechado();
        abortSilently();
    }

    const int idCaixa = RetornaID_CaixaDiaPorUsuario(dia, iIDEmpresa, idUsuario);
    // Settling without touching the cash has to pass three gates in turn: the user's confirmation,
    // the master password and the audit row. Failing any of them leaves through abortSilently,
    // before a placeholder or movement is written.
    if (idCaixa == 0) {
        UserFeedback::bringApplicationToFront();
        if (!UserFeedback::confirm(
                QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia.\n"
                               " Deseja baixar sem movimentar o Caixa ?")))
            abortSilently();
        if (!UserFeedback::askMasterPassword())
            abortSilently();
        // The settlement goes on only with its audit row: without it, it is undone.
        const bool auditado = DMClient->ExecutaSQLLog(
            idUsuario, QStringLiteral("B"),
            QStringLiteral(" | ID_EMPRESA=%1 | ID_PLANO_CONTA=%2 | DESCRICAO=%3 | DOCMENTO=%4"
                           " | ID_USUARIO=%5 | TIPO=%6 | VALOR_CREDITO=%7 | VALOR_DEBITO=%8"
                           " | DATA=%9")
                .arg(QString::number(iIDEmpresa), QString::number(iIDPlanoConta), sDescricao,
                     sNumDoc, QString::number(idUsuario), sTipoCD, valor2Casas(dVCredito),
                     valor2Casas(dVDebito), Format::formatDate(QStringLiteral("dd/mm/yyyy"), dia)),
            agora(), QStringLiteral("Não Movimentou o Caixa"));
        if (!auditado)
            abortSilently();
        // The placeholders the settlement points at normally exist: these only bring back a
        // missing one, and their refusal is expected and silent.
        DMClient->ExecutaSQL(QStringLiteral("INSERT INTO CAIXA (id,id_empresa,id_usuario,data,"
                                            "tipo_caixa) Values(0,%1,%2,'01.01.2000','T')")
                                 .arg(iIDEmpresa)
                                 .arg(idUsuario));
        // Comes second because this movement points at cash 0, which the insert above supplies
        // when it is missing.
        DMClient->ExecutaSQL(QStringLiteral("INSERT INTO CAIXA_MOVIMENTO (id,id_empresa,id_caixa,"
                                            "id_plano_conta,Descricao) Values(0,%1,0,0,"
                                            "'Não Movimenta Caixa')")
                                 .arg(iIDEmpresa));
        UserFeedback::bringApplicationToFront();
    }

    // The screens show the cash's movements, and the workstation's point of sale says how
    // its keys are stored.
    // A run of settlements into one cash inside one transaction (a bank return of a thousand
    // titles) appends to the list it read in that transaction instead of reading the whole
    // cash again for every title. A new transaction, or none, reads it anew: rows of a
    // transaction rolled back never stay in the list.
    const QString condicao =
        QStringLiteral(" and ID_EMPRESA = %1 and ID_CAIXA = %2").arg(iIDEmpresa).arg(idCaixa);
    // The order is part of the command text compared below, so changing it also changes which list
    // counts as already read.
    const QString ordem = QStringLiteral(" Order by TIPO,VALOR_CREDITO,VALOR_DEBITO");
    // A serial of 0 stands for "no transaction", and the list is then read anew on every call.
    const quint64 transacao = DMServer->Conexao->transactionSerial();
    const QString sql =
        QStringLiteral(" select *  from CAIXA_MOVIMENTO  where 1=1 ") + condicao + ordem;
    // All conditions must hold for the list to be reused. Suppose a title in transaction 7 was
    // posted into cash 12: the next title for cash 12 in transaction 7 appends to the same list.
    // One for cash 13 has another command text, and one in transaction 8 has another serial, so
    // both read again. Pending changes also force a new read, so that no unsaved row is carried
    // along.
    const bool listaLida = transacao != 0 && transacao == m_transacaoCaixaMovimento
                           && cdsCaixa_Movimento->active()
                           && cdsCaixa_Movimento->changeCount() == 0
                           && cdsCaixa_Movimento->commandText() == sql;
    if (!listaLida) {
        // SelecionaCaixaMovimento must build exactly the text held in sql above. If the two
        // drifted apart, the comparison would fail every time and each title would read the whole
        // cash again.
        SelecionaCaixaMovimento(condicao, ordem);
        // Stored even if the read failed. That does no harm, because a closed dataset fails the
        // test above and is read again on the next call.
        m_transacaoCaixaMovimento = transacao;
    }
    SelecinaPDVPadrao();
    // The lists above are refreshed even when nothing is posted. The returned 0 is the key of the
    // placeholder movement, and CaixaFechado accepts cash 0 when such a settlement is reversed.
    if (idCaixa == 0)
        return 0;

    ClientDataSet *mov = cdsCaixa_Movimento;
    if (!mov->active())
        abortSilently(); // the movements could not be read: already told
    // A point of sale that could not be read, or has no row, counts as type 0, so the key keeps
    // its sign.
    const int tipoConexao = cdsPDV->active() && !cdsPDV->isEmpty()
                                ? cdsPDV->fieldByName(QStringLiteral("TIPO_CONEXAO"))->asInteger()
                                : 0;
    mov->append();
    if (tipoConexao >= 1) {
        Field *id = mov->fieldByName(QStringLiteral("ID"));
        // Flips the sign of the key the new row holds after append, so 57 becomes -57. It must
        // happen before the post, because the key read after it is what the method returns and the
        // settlement refers to.
        id->setAsInteger(-id->asInteger());
    }
    mov->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(iIDEmpresa);
    mov->fieldByName(QStringLiteral("ID_CAIXA"))->setAsInteger(idCaixa);
    mov->fieldByName(QStringLiteral("ID_PLANO_CONTA"))->setAsInteger(iIDPlanoConta);
    mov->fieldByName(QStringLiteral("DATA_HORA"))->setAsDateTime(dtDataHora);
    // Longer texts are cut without notice: a description of 60 characters loses its last 10. The
    // audit row written for a settlement without cash carries the full text instead.
    mov->fieldByName(QStringLiteral("DESCRICAO"))->setAsString(sDescricao.left(50));
    mov->fieldByName(QStringLiteral("NUM_DOCUMENTO"))->setAsString(sNumDoc.left(40));
    mov->fieldByName(QStringLiteral("TIPO"))->setAsString(sTipoCD);
    // Both sides are written even when one is zero. The period selector and sum add VALOR_CREDITO
    // and VALOR_DEBITO, and in SQL a null on either side would make the total null and drop the
    // row from them.
    mov->fieldByName(QStringLiteral("VALOR_CREDITO"))->setAsFloat(dVCredito);
    mov->fieldByName(QStringLiteral("VALOR_DEBITO"))->setAsFloat(dVDebito);
    mov->post();
    // Read while the posted row is still the current one, before the changes are sent to the
    // database.
    const int idMovimento = mov->fieldByName(QStringLiteral("ID"))->asInteger();
    // A movement the database refused was reported by the save-error handler; the payment
    // must not be recorded against a movement that does not exist.
    if (mov->applyUpdates(0) > 0) {
        // Takes the refused row out of the list. Left there, it would stay a pending change and be
        // sent again with the next movement applied.
        mov->cancelUpdates();
        abortSilently();
    }
    return idMovimento;
}

// Takes a settlement's movement out of the cash again, in a fixed order: the cash must be usable,
// the movement is looked up, then deleted, then audited. The only return value is true, since
// every refusal leaves through abortSilently. A settlement made without the cash passes the first
// check because its cash is 0.
bool TDMClient2::DesvincularAOCaixa(int iIDUsuario, int iIDEmpresa, int iIDCaixa,
                                    int iIDCaixaMovimento, const QString &sTipoCD, double dValor)
{
    if (!CaixaFechado(iIDUsuario, iIDEmpresa, iIDCaixa)) {
        avisarCaixaFechado();
        abortSilently();
    }
    // This is only a notice and does not end the method. The delete below uses the same three keys
    // as this lookup, so in this case it matches no row.
    if (!Caixa_Movimento_No_Banco(iIDUsuario, iIDEmpresa, iIDCaixa, iIDCaixaMovimento)) {
        // It went straight to a bank statement: the user removes it there.
        mostrarAvisoCaixa(QStringLiteral("Atenção... Não lançado no Caixa para o Usuário !!!\n"
                                         "(Foi lançado direto no Extrato Bancário, o mesmo deve "
                                         "ser excluido manualmente.)"),
                          Qt::green);
    }
    // A reversal stands only whole: a movement left in the cash, or one gone without its audit
    // row, undoes it (each step told the user).
    if (!ExecutaSQL_ExceptionDM2(QStringLiteral(" Delete From CAIXA_MOVIMENTO  Where ID = %1"
                                                " AND ID_CAIXA = %2 AND ID_EMPRESA = %3")
                                     .arg(iIDCaixaMovimento)
                                     .arg(iIDCaixa)
                                     .arg(iIDEmpresa)))
        abortSilently();
    // The type and the amount serve the audit text alone; the delete above goes by the keys and
    // does not compare them.
    if (!DMClient->ExecutaSQLLog(iIDUsuario, QStringLiteral("D"),
                                 QStringLiteral(" ID=%1 | ID_CAIXA=%2 | ID_EMPRESA=%3 | TIPO=%4"
                                                " | VALOR=%5")
                                     .arg(QString::number(iIDCaixaMovimento),
                                          QString::number(iIDCaixa), QString::number(iIDEmpresa),
                                          sTipoCD, valorTexto(dValor)),
                                 agora(), QStringLiteral("Caixa Movimento")))
        abortSilently();
    return true;
}

namespace {

// Deletes the movement of every link row the dataset holds: a sale or order paid in two
// money types posted two movements.
void excluirMovimentosVinculados(ClientDataSet *vinculos, TDMClient2 &dm)
{
    // Each link row names its own movement, company and cash, so the movements may lie in
    // different cashes. A sale paid part in money and part by card has two link rows and the loop
    // sends two deletes. The link rows themselves are only read here.
    for (vinculos->first(); !vinculos->eof(); vinculos->next()) {
        dm.ExecutaSQL_ExceptionDM2(
            QStringLiteral("DELETE FROM CAIXA_MOVIMENTO Where ID=%1 and ID_EMPRESA=%2"
                           " and ID_CAIXA=%3")
                .arg(vinculos->fieldByName(QStringLiteral("ID_CAIXA_MOVIMENTO"))->asInteger())
                .arg(vinculos->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger())
                .arg(vinculos->fieldByName(QStringLiteral("ID_CAIXA"))->asInteger()));
    }
}

} // namespace

// Guard for operations that need a cash: it returns only when the key is not 0. Otherwise it warns
// and leaves through abortSilently, so callers need no check of their own afterwards.
void exigirCaixaDoDia(int idCaixa)
{
    if (idCaixa != 0)
        return;
    UserFeedback::bringApplicationToFront();
    UserFeedback::warning(
        QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. "
                       "Erro de Lógica."));
    abortSilently();
}

// Removes the cash movements of one coupon. The user must have a cash for the given day, which the
// lookup may open automatically, but the movements are deleted from the cash each link row names,
// not from the one found here.
bool TDMClient2::ExcluirCupom_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDCupom,
                                              const QDateTime &dtDataHora)
{
    exigirCaixaDoDia(RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iIDEmpresa, iIDUsuario));
    // The selector leaves the link rows in the dataset that is passed on. A coupon without link
    // rows deletes nothing, and the method still returns true.
    if (SelecionaCupomCaixaMovimento(
            QStringLiteral(" and ID_CUPOM=%1 and ID_EMPRESA=%2").arg(iIDCupom).arg(iIDEmpresa)))
        excluirMovimentosVinculados(cdsCupomFiscal_Caixa_Movimento, *this);
    return true;
}

// Works as ExcluirCupom_Caixa_Movimento does, but over the link rows of a service order. A change
// to the rules of one will usually be needed in the other.
bool TDMClient2::ExcluirOS_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDOS,
                                           const QDateTime &dtDataHora)
{
    exigirCaixaDoDia(RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iIDEmpresa, iIDUsuario));
    if (SelecionaOSCaixaMovimento(
            QStringLiteral(" and ID_OS=%1 and ID_EMPRESA=%2").arg(iIDOS).arg(iIDEmpresa)))
        excluirMovimentosVinculados(cdsOrdemServico_Caixa_Movimento, *this);
    return true;
}

// --- cash selectors and sums -------------------------------------------------------------------

bool TDMClient2::SelecionaCaixaDiaJaExiste(const QDate &dData, int iID_Empresa, int iID_Usuario)
{
    // Answers silently and counts every cash of the user on that day. SelecionaCaixaJaExiste is
    // the variant that ignores the cash being edited and warns the user. Only the first bound of
    // the one-day period is needed, because DATA is compared with an equals sign.
    return selectExists(
        sds_Exec_2Camadas,
        QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                       "  and ID_Empresa = :pa1  and ID_USUARIO = :pa2 "),
        {periodParams(Period::DaysOnly, dData, dData).first(), iID_Empresa, iID_Usuario},
        QStringLiteral("Relatório Caixa Dia Existe "));
}

bool TDMClient2::SelecionaCaixaJaExiste(const QDate &dData, int iID, int iID_Empresa,
                                        int iID_Usuario)
{
    ClientDataSet *ds = sds_Exec_2Camadas;
    const bool found = openSelection(
        ds,
        QStringLiteral(" select ID  from CAIXA  where DATA = :pa0 "
                       "  and ID_Empresa = :pa1  and ID_USUARIO = :pa2 "),
        {periodParams(Period::DaysOnly, dData, dData).first(), iID_Empresa, iID_Usuario},
        QStringLiteral("Relatório Caixa 1"));
    // The cash being edited is no clash with itself: with iID 15 and row 15 found the answer is
    // false, while with iID 0 for a new cash the same row gives true and the warning. The test on
    // found comes first, so that the key is read only when there is a row.
    const bool outro = found && ds->fieldByName(QStringLiteral("ID"))->asInteger() != iID;
    ds->close();
    if (outro) {
        UserFeedback::bringApplicationToFront();
        UserFeedback::warning(
            QStringLiteral("Atenção...\nO Caixa já foi aberto para este Dia. (%1)")
                .arg(Format::formatDate(QStringLiteral("dd/mm/yyyy"), dData)));
    }
    return outro;
}

// Both texts are appended as they come: the conditions must begin with " and", which the "1=1"
// makes possible, and the order must bring its own "order by". VincularAOCaixa compares against
// this exact text.
bool TDMClient2::SelecionaCaixaMovimento(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsCaixa_Movimento,
                         QStringLiteral(" select *  from CAIXA_MOVIMENTO  where 1=1 ") + pSqlCompl
                             + pSqlOrdem,
                         {}, QStringLiteral("Relatório Caixa Movimento Dinamico"));
}

// The period is widened to whole days because DATA_HORA carries a time; bounds at midnight would
// lose the last day's movements. It fills the same dataset VincularAOCaixa appends to, which
// notices the different command text and reads its own list again.
bool TDMClient2::SelecionaCaixaMovimentoPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsCaixa_Movimento,
                         QStringLiteral(" select *  from CAIXA_MOVIMENTO "
                                        " where DATA_HORA Between :pa0 and :pa1 "
                                        " and (VALOR_CREDITO + VALOR_DEBITO) <> 0 ")
                             + pSqlCompl + pSqlOrdem,
                         periodParams(Period::WholeDays, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Caixa Movimento Data"));
}

// CAIXA holds one date per row, so days are enough as bounds, and both ends are included. The key
// settles the order between the cashes of several users on one day.
bool TDMClient2::SelecionaCaixaPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlCompl)
{
    // The screen sees the query's order (newest day first), not an index of the dataset.
    return openSelection(cdsCaixa,
                         QStringLiteral(" select *  from CAIXA  where DATA Between :pa0 and :pa1 ")
                             + pSqlCompl + QStringLiteral(" order by DATA DESC, ID"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Caixa 1"), {.resetIndex = true});
}

// The period has no end, so the statement takes a single parameter and only the first bound is
// passed. The starting day itself is included.
bool TDMClient2::SelecionaCaixaPeriodo_APartir_De(const QDate &pDtInicio, const QString &pSqlCompl)
{
    // Oldest first: the following balances are recomputed in that order.
    return openSelection(cdsCaixa,
                         QStringLiteral(" select *  from CAIXA  where DATA >= :pa0 ") + pSqlCompl
                             + QStringLiteral(" order by DATA ASC, ID"),
                         {periodParams(Period::DaysOnly, pDtInicio, pDtInicio).first()},
                         QStringLiteral("Processar novos saldos de caixa"), {.resetIndex = true});
}

// The rows stay in cdsCupomFiscal_Caixa_Movimento, where ExcluirCupom_Caixa_Movimento walks
// through them. The result tells whether there are any.
bool TDMClient2::SelecionaCupomCaixaMovimento(const QString &sSqlTexto)
{
    return openSelection(cdsCupomFiscal_Caixa_Movimento,
                         QStringLiteral(" select *  from CUPOMFISCAL_CAIXA_MOVIMENTO  where 1=1 ")
                             + sSqlTexto,
                         {}, QStringLiteral("Seleciona Cupom Caixa Movimento"));
}

bool TDMClient2::SelecionaOSCaixaMovimento(const QString &sSqlTexto)
{
    return openSelection(cdsOrdemServico_Caixa_Movimento,
                         QStringLiteral(" select *  from ORDEMSERVICO_CAIXA_MOVIMENTO  where 1=1 ")
                             + sSqlTexto,
                         {}, QStringLiteral("Seleciona OS Caixa Movimento"));
}

namespace {

const QString kTituloSomaCaixa = QStringLiteral("Soma Valor Caixa Movimento Data");

} // namespace

// Credits and debits are added, not offset: a credit of 100 and a debit of 40 on one account give
// 140, not 60. The account's key is appended to the two period bounds and so becomes :pa2. A
// period without movements gives 0.
double TDMClient2::SomaCaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio, const QDate &pDtFim,
                                                        int iID_Plano_Conta,
                                                        const QString &pSqlCompl)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select Sum(VALOR_CREDITO + VALOR_DEBITO)as VALOR "
                                      " from CAIXA_MOVIMENTO "
                                      " where DATA_HORA Between :pa0 and :pa1 "
                                      " and ID_PLANO_CONTA = :pa2 "
                                      " and (VALOR_CREDITO + VALOR_DEBITO) <> 0 ")
                           + pSqlCompl,
                       periodParams(Period::WholeDays, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), kTituloSomaCaixa)
        .toDouble();
}

// Sums the amounts of the link rows by the account in the link, while the date comes from the
// movement. A movement of 150 linked as 100 on account 3 and 50 on account 7 gives 100 for account
// 3. Link rows whose movement no longer exists are left out by the inner join.
double TDMClient2::SomaOS_CaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                           const QDate &pDtFim, int iID_Plano_Conta,
                                                           const QString &pSqlCompl)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select Sum(os.VALOR)as VALOR "
                                      " from ORDEMSERVICO_CAIXA_MOVIMENTO os "
                                      " inner join CAIXA_MOVIMENTO cm "
                                      " on (cm.ID = os.ID_CAIXA_MOVIMENTO"
                                      " and cm.ID_EMPRESA = os.ID_EMPRESA) "
                                      " where cm.DATA_HORA Between :pa0 and :pa1 "
                                      " and os.ID_PLANO_CONTA = :pa2  and os.VALOR <> 0 ")
                           + pSqlCompl,
                       periodParams(Period::WholeDays, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), kTituloSomaCaixa)
        .toDouble();
}

// The coupon counterpart of the service order sum. No company is filtered here, so the caller puts
// it in pSqlCompl, and with an alias: both tables have ID_EMPRESA, and the bare name would be
// ambiguous.
double TDMClient2::SomaCupom_CaixaMovimentoPeriodo_PlanoConta(const QDate &pDtInicio,
                                                              const QDate &pDtFim,
                                                              int iID_Plano_Conta,
                                                              const QString &pSqlCompl)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select Sum(cf.VALOR)as VALOR "
                                      " from CUPOMFISCAL_CAIXA_MOVIMENTO cf "
                                      " inner join CAIXA_MOVIMENTO cm "
                                      " on (cm.ID = cf.ID_CAIXA_MOVIMENTO"
                                      " and cm.ID_EMPRESA = cf.ID_EMPRESA) "
                                      " where cm.DATA_HORA Between :pa0 and :pa1 "
                                      " and cf.ID_PLANO_CONTA = :pa2  and cf.VALOR <> 0 ")
                           + pSqlCompl,
                       periodParams(Period::WholeDays, pDtInicio, pDtFim) << iID_Plano_Conta,
                       QStringLiteral("VALOR"), kTituloSomaCaixa)
        .toDouble();
}
